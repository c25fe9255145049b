// Test frames of smart meters: SML (own small encoder), IEC 62056-21 and DSMR P1.
#include "MeterFrames.h"

#include "meter/core/Crc16.h"
#include "platform/DateFormat.h"

#include <cmath>

namespace testmeter {

namespace {

// SML type-length fields.
QByteArray Octets(const QByteArray& s) {
    // The length counts the leading byte too: the 10-byte server id gets 0x0b. It has only the low
    // four bits, so s may hold at most 14 bytes.
    return QByteArray(1, char(s.size() + 1)) + s;
}
const QByteArray kNone("\x01", 1); // an optional field left out
// The high digit of the leading byte is the type (6 unsigned, 5 signed), the low digit the length
// including that byte: 0x62 announces two bytes in all, 0x65 five and 0x59 nine.
QByteArray U8(int v) {
    return QByteArray("\x62", 1) + char(v);
}
QByteArray I8(int v) {
    return QByteArray("\x52", 1) + char(v);
}
QByteArray U16(int v) {
    return QByteArray("\x63", 1) + char(v >> 8) + char(v);
}
QByteArray U32(uint32_t v) {
    QByteArray b("\x65", 1);
    for (int i = 3; i >= 0; --i) b += char(v >> (8 * i));
    return b;
}
QByteArray I64(int64_t v) {
    QByteArray b("\x59", 1);
    // The cast to unsigned makes a negative value go out as its two's complement bits, high byte
    // first.
    for (int i = 7; i >= 0; --i) b += char(uint64_t(v) >> (8 * i));
    return b;
}
// For a list the low digit counts elements, not bytes. Above 15, n would spill into the type bits.
QByteArray List(int n) {
    return QByteArray(1, char(0x70 | n));
}

QByteArray Message(int id, uint32_t tag, const QByteArray& body) {
    QByteArray m =
        List(6) + Octets(QByteArray::number(id)) + U8(0) + U8(0) + List(2) + U32(tag) + body;
    // The checksum is taken before its own field and the closing zero byte are appended, so it
    // covers neither. Both still count among the six elements announced by List(6).
    const uint16_t crc = Crc16X25(m);
    return m + U16(crc) + QByteArray(1, '\0');
}

QByteArray Entry(const QByteArray& obis, int unit, int scaler, int64_t value) {
    return List(7) + Octets(obis) + kNone + kNone + U8(unit) + I8(scaler) + I64(value) + kNone;
}

QByteArray SmlFile(const TMeterReading& r) {
    const QByteArray server = QByteArray::fromHex("0a01454d480000a1b2c3");
    QByteArray file = Message(
        1, 0x0101, List(6) + kNone + kNone + Octets("file1") + Octets(server) + kNone + kNone);
    // The list header comes before its entries, so the count has to be known here and must match
    // what is appended below.
    const int n = r.PowerKw ? 3 : 2;
    // A scaler of -1 makes one count a tenth of a Wh, hence the factor 10000 from kWh: 1.5 kWh is
    // stored as 15000, which reads as 1500.0 Wh.
    QByteArray list =
        List(n) +
        Entry(QByteArray::fromHex("0100010800ff"), 30, -1, std::llround(r.ImportKwh * 10000)) +
        Entry(QByteArray::fromHex("0100020800ff"), 30, -1, std::llround(r.ExportKwh * 10000));
    if (r.PowerKw)
        list +=
            Entry(QByteArray::fromHex("0100100700ff"), 27, -1, std::llround(*r.PowerKw * 10000));
    file +=
        Message(2, 0x0701, List(7) + kNone + Octets(server) + kNone + kNone + list + kNone + kNone);
    file += Message(3, 0x0201, List(1) + kNone);
    return file;
}

QByteArray Frame(QByteArray file) {
    const QByteArray esc("\x1b\x1b\x1b\x1b", 4);
    // The outer modulo turns a remainder of 4 into 0: a file of 10 bytes gets 2 bytes of padding,
    // one of 12 gets none.
    const int pad = int((4 - file.size() % 4) % 4);
    file += QByteArray(pad, '\0');
    QByteArray f = esc + QByteArray("\x01\x01\x01\x01", 4);
    for (qsizetype i = 0; i < file.size(); i += 4) {
        const QByteArray chunk = file.mid(i, 4);
        f += chunk;
        // A data chunk equal to the escape sequence is sent twice, so that a reader does not take
        // it for the end of the frame.
        if (chunk == esc) f += esc;
    }
    // The number of padding bytes goes into the end mark so that a reader can strip them. It is
    // added before the checksum is taken and is covered by it, like the start mark and the doubled
    // escapes.
    f += esc + '\x1a' + char(pad);
    const uint16_t crc = Crc16X25(f);
    // The frame's checksum goes low byte first, unlike the numbers inside the messages.
    return f + char(crc & 0xff) + char(crc >> 8);
}

// The width includes the decimal point: 12.5 with width 10 and 3 decimals becomes 000012.500. A
// longer number is not cut.
QByteArray Num(double v, int width, int decimals) {
    return QByteArray::number(v, 'f', decimals).rightJustified(width, '0');
}

QByteArray IecLines(const TMeterReading& r, bool longIds) {
    const QByteArray pre = longIds ? "1-0:" : "", post = longIds ? "*255" : "";
    QByteArray t = pre + "1.8.0" + post + "(" + Num(r.ImportKwh, 13, 4) + "*kWh)\r\n" + pre +
                   "2.8.0" + post + "(" + Num(r.ExportKwh, 13, 4) + "*kWh)\r\n";
    // Power is given in kW but written in W: 0.25 becomes 000250.00. Without a power the line is
    // left out altogether.
    if (r.PowerKw) t += pre + "16.7.0" + post + "(" + Num(*r.PowerKw * 1000, 9, 2) + "*W)\r\n";
    return t;
}

// The season only picks the letter at the end; the time itself is not shifted.
QByteArray DsmrTime(TDateTime t, bool summer = false) {
    return FormatDateTime(QStringLiteral("yymmddhhnnss"), t).toLatin1() + (summer ? 'S' : 'W');
}

QByteArray DsmrBody(int version, TDateTime time, const TMeterReading& r, std::optional<double> gas,
                    TDateTime gasTime, bool summer = false) {
    QByteArray t = version >= 5 ? "/Ene5\\XS210 ESMR 5.0\r\n\r\n1-3:0.2.8(50)\r\n"
                                : "/KFM5KAIFA-METER\r\n\r\n1-3:0.2.8(42)\r\n";
    t += "0-0:1.0.0(" + DsmrTime(time, summer) +
         ")\r\n0-0:96.1.1(4530303034303031353934373534343134)\r\n";
    // The second tariff is the remainder, so that both add up to the import: 10 kWh gives
    // 000004.000 and 000006.000.
    const double t1 = r.ImportKwh * 0.4, t2 = r.ImportKwh - t1;
    t += "1-0:1.8.1(" + Num(t1, 10, 3) + "*kWh)\r\n1-0:1.8.2(" + Num(t2, 10, 3) + "*kWh)\r\n";
    t += "1-0:2.8.1(" + Num(r.ExportKwh, 10, 3) + "*kWh)\r\n1-0:2.8.2(000000.000*kWh)\r\n";
    // The power line is there even when no power is given; it then reads 00.000.
    t += "0-0:96.14.0(0002)\r\n1-0:1.7.0(" + Num(r.PowerKw.value_or(0), 6, 3) +
         "*kW)\r\n1-0:2.7.0(00.000*kW)\r\n";
    if (gas)
        t += "0-1:24.1.0(003)\r\n0-1:24.2.1(" + DsmrTime(gasTime) + ")(" + Num(*gas, 9, 3) +
             "*m3)\r\n";
    // The body ends with the exclamation mark because the checksum runs from the slash up to and
    // including it. Callers append just the four digits and the line end.
    return t + "!";
}

} // namespace

QByteArray SmlFrame(const TMeterReading& r) {
    return Frame(SmlFile(r));
}

QByteArray BrokenSml(const TMeterReading& r) {
    QByteArray f = SmlFrame(r);
    // Behind the 8 bytes of the start mark, byte 40 is the last byte of the server id in the first
    // message, 0xc3, which becomes 0xd3. The length bytes stay intact, so the frame keeps its
    // structure and only the checksums disagree.
    f[40] = char(f[40] ^ 0x10);
    return f;
}

QByteArray IecModeD(const TMeterReading& r) {
    return "/ESY5Q3DA1004 V3.04\r\n\r\n1-0:0.0.0*255(1ESY1160000000)\r\n" + IecLines(r, true) +
           "!\r\n";
}

QByteArray IecIdentification() {
    return QByteArrayLiteral("/ISK5MT174-0001\r\n");
}

QByteArray IecModeCData(const TMeterReading& r) {
    const QByteArray body = "0.0.0(00339188)\r\n" + IecLines(r, false) + "!\r\n\x03";
    // The check character is the XOR of everything after STX up to and including ETX, which is why
    // body already ends in ETX and STX is put in front afterwards.
    char bcc = 0;
    for (const char c : body) bcc ^= c;
    return '\x02' + body + bcc;
}

QByteArray DsmrTelegram(int version, TDateTime time, const TMeterReading& r,
                        std::optional<double> gas, TDateTime gasTime) {
    const QByteArray body = DsmrBody(version, time, r, gas, gasTime);
    // The checksum is always four upper-case hex digits: 0x1af is written as 01AF.
    return body + QByteArray::number(Crc16Arc(body), 16).toUpper().rightJustified(4, '0') + "\r\n";
}

QByteArray DsmrSeasonTelegram(TDateTime time, bool summer, const TMeterReading& r) {
    const QByteArray body = DsmrBody(5, time, r, std::nullopt, 0, summer);
    return body + QByteArray::number(Crc16Arc(body), 16).toUpper().rightJustified(4, '0') + "\r\n";
}

QByteArray BrokenDsmr(TDateTime time, const TMeterReading& r) {
    const QByteArray body = DsmrBody(5, time, r, std::nullopt, 0);
    // Flipping two bits guarantees a different value that still has four digits: 1A2B would become
    // 1B2A. The text of the telegram stays untouched.
    return body + QByteArray::number(Crc16Arc(body) ^ 0x0101, 16).toUpper().rightJustified(4, '0') +
           "\r\n";
}

} // namespace testmeter

// Framing and checks of DSMR P1 telegrams and IEC 62056-21 datagrams.
#include "TextFrames.h"

#include "meter/core/Crc16.h"
#include "meter/core/ObisText.h"

namespace {

// Longer than any telegram a meter sends: what grows beyond it is noise.
constexpr qsizetype kMaxFrame = 16384;
constexpr char kStx = 0x02, kEtx = 0x03, kAck = 0x06;

bool ReadHex4(QByteArrayView t, uint16_t& v) {
    bool ok = false;
    v = uint16_t(t.toByteArray().toUInt(&ok, 16));
    // toUInt also accepts fewer than four digits, so the length is checked as well.
    return ok && t.size() == 4;
}

// Values of a checked frame; dropped when they do not parse or hold no energy register.
bool Values(QByteArrayView data, TMeterValues& v) {
    return ReadObisLines(data, v) && v.Import.has_value();
}

} // namespace

// An unfinished telegram stays in FBuf for the next call; the loop goes on because one read may
// complete several.
void TDsmrDecoder::Feed(QByteArrayView bytes, std::vector<TMeterValues>& out) {
    FBuf.append(bytes);
    for (;;) {
        const qsizetype start = FBuf.indexOf('/');
        if (start < 0) {
            FBuf.clear();
            return;
        }
        FBuf.remove(0, start);
        const qsizetype bang = FBuf.indexOf('!');
        const qsizetype next = FBuf.indexOf('/', 1);
        // A '/' before the '!' means the end of the first telegram was lost; reading resumes at
        // the second.
        if (next > 0 && (bang < 0 || next < bang)) { // a telegram cut short by the next one
            ++FDropped;
            FBuf.remove(0, next);
            continue;
        }
        if (bang < 0) {
            if (FBuf.size() > kMaxFrame) ++FDropped, FBuf.clear();
            return;
        }
        // The '!' and four hex digits make five bytes.
        if (FBuf.size() < bang + 5) return;
        uint16_t crc = 0;
        TMeterValues v;
        // The CRC covers everything from '/' up to and including '!'.
        const QByteArrayView telegram = QByteArrayView(FBuf).first(bang + 1);
        if (ReadHex4(QByteArrayView(FBuf).sliced(bang + 1, 4), crc) && crc == Crc16Arc(telegram) &&
            Values(telegram, v))
            out.push_back(v);
        else
            ++FDropped;
        // A line end after the CRC stays behind and is dropped when the next '/' is looked for.
        FBuf.remove(0, bang + 5);
    }
}

void TIecDecoder::Take(QByteArrayView data, std::vector<TMeterValues>& out) {
    TMeterValues v;
    if (Values(data, v))
        out.push_back(v);
    else
        ++FDropped;
}

// Handles three forms: a lone identification line in request mode, a '/' datagram without a check,
// and an STX block with a check character.
void TIecDecoder::Feed(QByteArrayView bytes, std::vector<TMeterValues>& out) {
    FBuf.append(bytes);
    for (;;) {
        qsizetype start = -1;
        // Whichever of the two starts comes first decides how the bytes are read.
        for (qsizetype i = 0; i < FBuf.size() && start < 0; ++i)
            if (FBuf[i] == '/' || FBuf[i] == kStx) start = i;
        if (start < 0) {
            FBuf.clear();
            return;
        }
        FBuf.remove(0, start);
        if (FBuf[0] == '/' && FRequest) { // mode C: the identification stands alone
            const qsizetype eol = FBuf.indexOf("\r\n");
            if (eol < 0) {
                if (FBuf.size() > kMaxFrame) FBuf.clear();
                return;
            }
            // Kept until TRecorder fetches it with TakeIdentification(); a newer one replaces it.
            FIdent = FBuf.left(eol);
            FBuf.remove(0, eol + 2);
            continue;
        }
        const qsizetype end = FBuf.indexOf("!\r\n");
        const qsizetype next = FBuf.indexOf('/', 1);
        // Applies to '/' datagrams only; a slash inside an STX block does not cut it short.
        if (FBuf[0] == '/' && next > 0 && (end < 0 || next < end)) { // cut short by the next
            ++FDropped;
            FBuf.remove(0, next);
            continue;
        }
        if (end < 0) {
            if (FBuf.size() > kMaxFrame) ++FDropped, FBuf.clear();
            return;
        }
        if (FBuf[0] == '/') {
            Take(QByteArrayView(FBuf).first(end + 1), out);
            FBuf.remove(0, end + 3);
            continue;
        }
        if (FBuf.size() < end + 5) return; // ETX and the block check still to come
        char bcc = 0;
        // The check is the XOR of all bytes after STX up to and including ETX. With end = 100, ETX
        // is at 103 and the check at 104, so 105 bytes are needed.
        for (qsizetype i = 1; i <= end + 3; ++i) bcc ^= FBuf[i];
        if (FBuf[end + 3] == kEtx && bcc == FBuf[end + 4])
            Take(QByteArrayView(FBuf).sliced(1, end), out);
        else
            ++FDropped;
        FBuf.remove(0, end + 5);
    }
}

QByteArray IecRequest() {
    return QByteArrayLiteral("/?!\r\n");
}

QByteArray IecAcknowledge(char baudChar) {
    // For '5' this gives ACK, "050" and CR LF.
    return QByteArray(1, kAck) + '0' + baudChar + "0\r\n";
}

int IecBaudOf(const QByteArray& ident) {
    // The rate character is at index 4, hence at least five bytes. 0 means unknown, and StepModeC
    // then stays at 300.
    if (ident.size() < 5 || ident[0] != '/') return 0;
    static const int rates[] = {300, 600, 1200, 2400, 4800, 9600, 19200};
    const char z = ident[4];
    return z >= '0' && z <= '6' ? rates[z - '0'] : 0;
}

// The meters' frames: checksums, framing over any cut of the stream, values and units.
#include "meter/core/Crc16.h"
#include "meter/core/ObisText.h"
#include "meter/core/SmlFrames.h"
#include "meter/core/TextFrames.h"
#include "tests/support/MeterFrames.h"

#include <gtest/gtest.h>

using namespace testmeter;

namespace {

// Feeds the stream in pieces of `step` bytes.
std::vector<TMeterValues> Decode(TMeterDecoder& d, const QByteArray& stream, int step) {
    std::vector<TMeterValues> out;
    // The last piece may be shorter, and sliced() must not reach past the end: 10 bytes in steps
    // of 7 give pieces of 7 and 3. Feed appends, so `out` gathers the readings of all pieces.
    for (qsizetype i = 0; i < stream.size(); i += step)
        d.Feed(QByteArrayView(stream).sliced(i, std::min<qsizetype>(step, stream.size() - i)), out);
    return out;
}

// The imports differ by 0.0334 kWh, well above the widest tolerance used below (0.002), so a
// reading taken from the wrong frame shows.
const TMeterReading kA{1234.5678, 12.5, 0.42}, kB{1234.6012, 12.5, 1.75};

} // namespace

TEST(Crc16, CheckValuesOfBothForms) {
    EXPECT_EQ(Crc16X25("123456789"), 0x906E);
    EXPECT_EQ(Crc16Arc("123456789"), 0xBB3D);
}

// Every protocol: two good frames around a broken one, fed whole, byte by byte and in odd
// pieces, give the two readings and one dropped frame; noise before them is passed over.
TEST(MeterDecoders, GoodFramesReadAndBrokenOnesCounted) {
    struct TCase {
        const char* Name;
        TMeterProtocol Protocol;
        QByteArray Stream;
        double Tolerance;
    };
    const TDateTime t = EncodeDateTime(2024, 3, 1, 12, 0, 0);
    // The second dsmr4 telegram breaks off after 120 bytes and the next follows at once, so the
    // decoder must find the new start inside an unfinished frame. DSMR carries energy with three
    // decimals, hence the wider tolerance: 1234.5678 can come back as 1234.568.
    const TCase cases[] = {
        {"sml", mpSml, "\x1b\x1b\x00junk" + SmlFrame(kA) + BrokenSml(kA) + SmlFrame(kB), 1e-6},
        {"iec-d", mpIec,
         "garbage" + IecModeD(kA) + IecModeD(kA).replace("1.8.0*255(", "1.8.0*255(x") +
             IecModeD(kB),
         1e-6},
        {"dsmr5", mpDsmr,
         "!junk" + DsmrTelegram(5, t, kA) + BrokenDsmr(t, kA) + DsmrTelegram(5, t, kB), 2e-3},
        {"dsmr4", mpDsmr,
         DsmrTelegram(4, t, kA) + DsmrTelegram(4, t, kA).left(120) + DsmrTelegram(4, t, kB), 2e-3},
    };
    for (const TCase& c : cases) {
        for (const int step : {1, 7, 64, 100000}) {
            SCOPED_TRACE(std::string(c.Name) + " step " + std::to_string(step));
            // A new decoder for each run: it keeps partial frames and the dropped count between
            // calls.
            const auto d = MakeMeterDecoder(c.Protocol);
            const auto out = Decode(*d, c.Stream, step);
            ASSERT_EQ(out.size(), 2u);
            EXPECT_EQ(d->Dropped(), 1);
            EXPECT_NEAR(*out[0].Import, kA.ImportKwh, c.Tolerance);
            EXPECT_NEAR(*out[1].Import, kB.ImportKwh, c.Tolerance);
            EXPECT_NEAR(*out[1].Export, kB.ExportKwh, c.Tolerance);
            EXPECT_NEAR(*out[1].Power, *kB.PowerKw, c.Tolerance);
        }
    }
}

TEST(MeterDecoders, SmlEscapedEscapeInTheData) {
    // A register whose bytes hold the escape sequence at an aligned place is sent doubled.
    for (int64_t raw = 0x1b1b1b1b; raw < 0x1b1b1b1b + 8; ++raw) {
        // The first value, 0x1b1b1b1b = 454761243, is sent for 45476.1243 kWh; the next seven
        // change only the last byte. No power is given, and it must come back as absent, not as 0.
        const TMeterReading r{double(raw) / 10000, 0, std::nullopt};
        TSmlDecoder d;
        const auto out = Decode(d, SmlFrame(r), 5);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(*out[0].Import, r.ImportKwh, 1e-6);
        EXPECT_FALSE(out[0].Power);
        EXPECT_EQ(d.Dropped(), 0);
    }
}

TEST(MeterDecoders, IecModeCDataBlockChecked) {
    TIecDecoder d;
    d.SetRequestMode(true);
    QByteArray bad = IecModeCData(kA);
    // One flipped bit in the last byte leaves the rest of the block as it was, so its values still
    // look readable and the block must be dropped all the same.
    bad[bad.size() - 1] = char(bad[bad.size() - 1] ^ 1);
    const auto out = Decode(d, IecIdentification() + bad + IecModeCData(kB), 3);
    EXPECT_EQ(d.TakeIdentification(), QByteArray("/ISK5MT174-0001"));
    // The character after the three letters of the maker gives the speed: 5 means 9600, 0 means
    // 300, and X, which stands for none, gives 0.
    EXPECT_EQ(IecBaudOf("/ISK5MT174-0001"), 9600);
    EXPECT_EQ(IecBaudOf("/ISK0MT174"), 300);
    EXPECT_EQ(IecBaudOf("/ISKXMT174"), 0);
    // The literal is split because a hex escape takes in all hex digits that follow: "\x06050"
    // would be one character.
    EXPECT_EQ(IecAcknowledge('5'), QByteArray("\x06"
                                              "050\r\n"));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(d.Dropped(), 1);
    EXPECT_NEAR(*out[0].Import, kB.ImportKwh, 1e-6);
}

TEST(ObisText, UnitsTimesAndGas) {
    TMeterValues v;
    ASSERT_TRUE(ReadObisLines("1-0:1.8.0*255(1234567.8*Wh)\r\n1-0:16.7.0*255(-250*W)\r\n"
                              "0-1:24.2.1(240301115500S)(01234.567*m3)\r\n"
                              "0-0:1.0.0(240301120010W)\r\n",
                              v));
    // Wh and W are turned into kWh and kW: 1234567.8 Wh is 1234.5678, and -250 W is -0.25.
    EXPECT_NEAR(*v.Import, 1234.5678, 1e-9);
    EXPECT_NEAR(*v.Power, -0.25, 1e-9);
    EXPECT_NEAR(*v.Gas, 1234.567, 1e-9);
    // The closing S or W does not shift the time: 115500S stays 11:55:00 as printed.
    EXPECT_DOUBLE_EQ(*v.GasTime, EncodeDateTime(2024, 3, 1, 11, 55, 0));
    EXPECT_DOUBLE_EQ(*v.Time, EncodeDateTime(2024, 3, 1, 12, 0, 10));
    TMeterValues bad;
    EXPECT_FALSE(ReadObisLines("1-0:1.8.1(12.5*MWh)\r\n", bad));
    EXPECT_FALSE(ReadDsmrTime("240230120000W")); // 30 February
    // Ten digits, so the seconds are absent and the time is refused.
    EXPECT_FALSE(ReadDsmrTime("2403011200W"));
}

// Windows-1252, the code page of the device software's files, and UTF-8 with it as fallback.
#include "TextCodec.h"

#include <QStringDecoder>

#include <array>

namespace {
// The code page maps each byte to one character: Latin-1 but for 0x80..0x9F, whose five bytes
// without a character stand for the control character of their number. A table of its own:
// Qt's converters know the code page only with ICU, which the Windows build lacks.
const std::array<char16_t, 256>& Win1252Table() {
    static const std::array<char16_t, 256> table = [] {
        static constexpr char16_t k80[32] = {
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = i >= 0x80 && i < 0xA0 ? k80[i - 0x80] : char16_t(i);
        return t;
    }();
    return table;
}
} // namespace

QString DecodeWin1252(const QByteArray& bytes) {
    return DecodeWin1252(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString DecodeWin1252(std::string_view bytes) {
    QString s(qsizetype(bytes.size()), Qt::Uninitialized);
    DecodeWin1252To(bytes, reinterpret_cast<char16_t*>(s.data()));
    return s;
}

void DecodeWin1252To(std::string_view bytes, char16_t* out) {
    const std::array<char16_t, 256>& table = Win1252Table();
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = table[static_cast<unsigned char>(bytes[i])];
}

QByteArray EncodeWin1252(const QString& text) {
    // The characters of bytes 0x80..0x9F, as the decoder gives them, so that encoding undoes
    // decoding. The converter's own encoder writes an unmapped character as 0x1A, not "?".
    static const std::array<char16_t, 32> high = [] {
        std::array<char16_t, 32> h{};
        QByteArray b;
        for (int i = 0; i < 32; ++i) b += char(0x80 + i);
        const QString s = DecodeWin1252(b);
        for (int i = 0; i < 32 && i < s.size(); ++i) h[i] = s.at(i).unicode();
        return h;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char b = '?';
        for (int k = 0; k < 32; ++k)
            if (high[k] == u) b = char(0x80 + k);
        // A character beyond 16 bits is one "?", not two.
        if (b == '?' && QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate())
            ++i;
        out += b;
    }
    return out;
}

QString DecodeUtf8OrWin1252(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = dec.decode(bytes);
    return dec.hasError() ? DecodeWin1252(bytes) : text;
}

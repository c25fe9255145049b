// Plot engine: text attributes, aligned and rotated text with raised and lowered pieces.
#include "plot/Winplot.h"

#include "platform/TextCodec.h"

#include <cmath>

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) {
    return int(std::nearbyint(v));
}

QString StripMarkup(QString s) {
    s.remove(QLatin1Char('_'));
    s.remove(QLatin1Char('^'));
    return s;
}

bool IsMarker(QChar c) {
    return c == QLatin1Char('_') || c == QLatin1Char('^');
}

// OEM characters $80..$FF to their ANSI forms (blank where there is none).
constexpr unsigned char OemTable[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE9, 0xE8, 0xEF, 0xEE, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x20, 0x20,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0x61, 0x6F, 0xBF, 0x20, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x20, 0x20, 0x20, 0xA6, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0xAD, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0xDF, 0xB6, 0x20, 0x20, 0x20, 0xB5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0xB1, 0x20, 0x20, 0x20, 0x20, 0xF7, 0x20, 0xB0, 0x20, 0xB7, 0x20, 0xB3, 0xB2, 0x20, 0x20};

} // namespace

// Works one character at a time: find its byte, map that byte through the table, decode the
// result. A b of -1 means the character has no byte, and it is then copied unchanged.
QString OEMToAnsi(const QString& s) {
    QString result;
    result.reserve(s.size());
    for (QChar ch : s) {
        // The character's byte in the ANSI code page; C1 controls stand for their own byte.
        const char16_t u = ch.unicode();
        int b = -1;
        if (u < 0x80 || (u >= 0x80 && u <= 0x9F)) {
            b = u;
        } else {
            const QByteArray enc = EncodeWin1252(QString(ch));
            // A real question mark is below 0x80 and took the branch above, so a '?' here stands
            // for a character the code page lacks.
            if (enc.size() == 1 && enc[0] != '?') b = static_cast<unsigned char>(enc[0]);
        }
        // Lies below the table's range, so it needs its own case ahead of the lookup.
        if (b == 0x15)
            b = 0xA7;
        else if (b >= 0x80)
            b = OemTable[b - 0x80];
        result += b < 0 ? ch : DecodeWin1252(QByteArray(1, char(b)));
    }
    return result;
}

double TPlot::GetTextHeight() const {
    return TextHgt;
}

// Measured in device pixels and divided by scx0, so the result is in plot units. The markers '_'
// and '^' take no width; without a canvas the width is 0.
double TPlot::GetTextWidth(const QString& s) const {
    if (!PlotCanvas) return 0;
    return PlotCanvas->TextWidth(StripMarkup(s)) / scx0;
}

void TPlot::SetTextFont(const QString& FName) {
    if (!PlotCanvas) return;
    if (PlotCanvas->Font.Name.compare(FName, Qt::CaseInsensitive) == 0) return;
    PlotCanvas->Font.Name = FName;
    FontChange = true;
}

// TextHgt keeps the unrounded height in plot units, while the font gets whole pixels. The minus
// sign follows the Windows convention for character height, as opposed to cell height.
void TPlot::SetTextHeight(double ASize) {
    if (!PlotCanvas) return;
    TextHgt = float(ASize);
    PlotCanvas->Font.SetHeight(-RoundEven(ASize * scy0));
    FontChange = true;
}

// Goes the other way from SetTextHeight: the font's size is set first and TextHgt follows from the
// resulting pixel height. With a height of -20 and a scy0 of 40, TextHgt becomes 0.5.
void TPlot::SetTextSize(double ASize) {
    if (!PlotCanvas) return;
    const int n = RoundEven(ASize);
    if (PlotCanvas->Font.Size() != n) PlotCanvas->Font.SetSize(n);
    TextHgt = float(std::abs(PlotCanvas->Font.Height()) / scy0);
    FontChange = true;
}

void TPlot::SetTextStyle(int Style) {
    if (!PlotCanvas) return;
    TFontStyles st = 0;
    switch (Style) {
    case 1:
        st = fsItalic;
        break;
    case 2:
        st = fsBold;
        break;
    case 3:
        st = fsBold | fsItalic;
        break;
    default:
        break;
    }
    if (st != TextStyle) {
        TextStyle = st;
        FontChange = true;
    }
}

void TPlot::SetTextDir(double Angle) {
    if (!PlotCanvas) return;
    // Compared as float because TextAngle is stored as one; a double such as 0.1 would differ from
    // its stored value and raise FontChange on each call.
    if (float(Angle) != TextAngle) {
        TextAngle = float(Angle);
        FontChange = true;
    }
}

void TPlot::PlotStr(double X, double Y, const QString& S, bool Format, int Align,
                    std::uint16_t TPFarbe) {
    PlotColStr(X, Y, S, Format, Align, PaletteColor(TPFarbe));
}

void TPlot::PlotFontStr(double X, double Y, const QString& S, bool Format, int Align, TColor Farbe,
                        const QString& FName) {
    SetTextFont(FName);
    PlotColStr(X, Y, S, Format, Align, Farbe);
}

void TPlot::PlotColStr(double X, double Y, const QString& S, bool Format, int Align, TColor Farbe) {
    if (!PlotCanvas) return;
    TCanvas& cv = *PlotCanvas;
    const TColor oldColor = cv.Font.Color;
    cv.Font.Color = Farbe;

    TLogFont lf;
    lf.FaceName = cv.Font.Name;
    lf.Height = -RoundEven(TextHgt * scy0);
    // Windows fonts take their angle in tenths of a degree, so 45.5 degrees becomes 455.
    const int tenths = RoundEven(TextAngle * 10.0);
    // With y growing upwards the device turns the text the other way round.
    lf.Escapement = lf.Orientation = RotReverse ? tenths : -tenths;
    lf.Weight = (TextStyle & fsBold) ? 600 : 400;
    lf.Italic = TextStyle & fsItalic;
    // Selected before anything is measured below, since alignment and the advance between pieces
    // depend on the width in this font. The previous font is kept for the end.
    const std::optional<TLogFont> oldFont = cv.SelectFont(lf);
    FontChange = false;

    QString text = POEMConvert ? OEMToAnsi(S) : S;
    QString M = text;
    const QString stripped = StripMarkup(text);
    // A text without markers has the same length after stripping and is drawn in one piece.
    const bool format = Format && stripped.size() != text.size();

    const double W = GetTextWidth(stripped);
    const double H = 0.9 * GetTextHeight();
    const double rad = TextAngle * M_PI / 180.0;
    const double s = std::sin(rad), c = std::cos(rad);

    double fx = 0, fy = 0;
    // Codes 1 to 3 start at X, 4 to 6 are centred on it and 7 to 9 end at it. The time axis passes
    // 6: fx is 0.5, row is (6 - 1) % 3 = 2 and fy is 0.1. Code 0 applies no offset, and the sign
    // of Align has no effect.
    const int code = std::abs(Align) % 10;
    if (code != 0) {
        fx = code <= 3 ? 0 : code <= 6 ? 0.5 : 1;
        const int row = (code - 1) % 3; // 0 bottom, 1 middle, 2 top
        fy = row == 0 ? 1 : row == 1 ? 0.55 : 0.1;
    }
    // The offsets are turned with the text: fx acts along the writing direction (c, s), fy across
    // it along (-s, c). At 0 degrees this is just X - fx * W and Y + fy * H.
    X = X - fx * W * c - fy * H * s;
    Y = Y - fx * W * s + fy * H * c;

    cv.SetBkMode(TextBackMode ? TRANSPARENT : OPAQUE);
    // The shift adds up over the pieces, so a marker moves relative to the current level. In
    // "10^3_" the 10 is drawn at 0, the 3 at 0.4 H, and the closing '_' brings the level back to 0
    // with an empty piece.
    double shift = 0;
    do {
        QString piece;
        if (format) {
            if (M.startsWith(QLatin1Char('^'))) {
                shift += 0.4 * H;
                M.remove(0, 1);
            } else if (M.startsWith(QLatin1Char('_'))) {
                shift -= 0.4 * H;
                M.remove(0, 1);
            }
            // One marker at most is taken per pass. If another follows directly, the piece is
            // empty and the next pass takes it, so "^^" raises by 0.8 H.
            qsizetype end = 0;
            while (end < M.size() && !IsMarker(M[end])) ++end;
            piece = M.left(end);
            M.remove(0, end);
        } else {
            piece = M;
            M.clear();
        }
        int gx, gy;
        // The shift is applied here and not added to X and Y, which stay on the base line for the
        // next piece.
        Scale(X - s * shift + UserOrigin.X, Y + c * shift + UserOrigin.Y, gx, gy);
        cv.TextOut(gx, gy, piece);
        const double w = GetTextWidth(piece) + 0.02;
        X += c * w;
        Y += s * w;
    } while (!M.isEmpty());

    cv.SelectFont(oldFont);
    cv.Font.Color = oldColor;
}

// Drops characters from the end until the rest fits into x plot units; the result is empty when
// not even one character fits.
QString TPlot::StrTrunc(const QString& s, double x) const {
    QString r = s;
    while (!r.isEmpty() && GetTextWidth(r) > x) r.chop(1);
    return r;
}

// Writing a month's readings as delimited text that spreadsheet programs read.
#include "CsvExport.h"

#include "platform/DateFormat.h"
#include "platform/FileWrite.h"
#include "platform/TextCodec.h"
#include "store/MonthStore.h"
#include "util/NumberUtils.h"

// A text already w long or longer comes back unchanged, which also keeps the count of spaces below
// from going negative. PadLeft("0.004", 8) puts three spaces in front.
QString PadLeft(const QString& s, int w) {
    if (s.size() >= w) return s;
    return QString(w - s.size(), QLatin1Char(' ')) + s;
}

// The order matters: padding after quoting leaves the spaces outside the quotes. With Enclose,
// Fill and CWidth 8, Zeit becomes two spaces followed by "Zeit" in its quotes.
QString ExportField(const TExportFormat& fmt, const QString& s) {
    QString f = s;
    if (fmt.Enclose) f = QLatin1Char('"') + f + QLatin1Char('"');
    if (fmt.Fill) f = PadLeft(f, fmt.CWidth);
    return f;
}

namespace {

// Joins the fields of one line without ending it; BuildExportOf adds the line end.
QString Line(const TExportFormat& fmt, const QStringList& fields) {
    QString line;
    for (const QString& f : fields) line += ExportField(fmt, f) + fmt.Sep;
    return line;
}

} // namespace

// The order is that of the fields in ExportDataLine, and BuildXlsx takes entries 2 and 3 by index,
// so a change here must be followed in both.
QStringList ExportHeaderTexts(TDisplayMode dm) {
    QString energy, power;
    switch (dm) {
    case dmStrom:
        energy = QStringLiteral("Energie/kWh");
        power = QStringLiteral("Spitzenleistung/kW");
        break;
    case dmGas:
        energy = QStringLiteral("Gasverbrauch/m\u00B3");
        power = QStringLiteral("Gesamtverbrauch/m\u00B3");
        break;
    case dmWasser:
        energy = QStringLiteral("Wasserverbrauch/m\u00B3");
        power = QStringLiteral("Gesamtverbrauch/m\u00B3");
        break;
    }
    return {QStringLiteral("Zeit"), QStringLiteral("Adresse"), energy, power};
}

QString ExportHeaderLine(const TExportFormat& fmt, TDisplayMode dm) {
    return Line(fmt, ExportHeaderTexts(dm));
}

QString ExportDataLine(const TExportFormat& fmt, const TZData& z) {
    return Line(fmt,
                {FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), z.Zeit), QString::number(z.Nr),
                 FloatToStrNum(ffFixed, 6, 3, z.E), FloatToStrNum(ffFixed, 6, 2, z.P)});
}

// The two choices exclude each other: with selectedOnly the month adt is not looked at, and
// without it the marks are not.
QByteArray BuildExport(const TDataArray& data, bool selectedOnly, TDateTime adt, TDisplayMode dm,
                       const TExportFormat& fmt) {
    std::vector<TZData> taken;
    for (const TSData& s : data)
        if (selectedOnly ? s.IsSelected : IsSameMonth(s.Data.Zeit, adt)) taken.push_back(s.Data);
    return BuildExportOf(taken, dm, fmt);
}

// An empty list still gives the header line.
QByteArray BuildExportOf(const std::vector<TZData>& readings, TDisplayMode dm,
                         const TExportFormat& fmt) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = ExportHeaderLine(fmt, dm) + crlf;
    for (const TZData& z : readings) text += ExportDataLine(fmt, z) + crlf;
    // Encoded once at the end; the superscript three of the gas and water captions is a single
    // byte in Windows-1252.
    return EncodeWin1252(text);
}

// Counts marks whatever their month, so it equals the number of data lines BuildExport writes with
// selectedOnly.
int CountSelected(const TDataArray& data) {
    int n = 0;
    for (const TSData& s : data) n += s.IsSelected ? 1 : 0;
    return n;
}

TStatus WriteExportFile(const QString& fileName, const QByteArray& bytes) {
    return WriteWholeFile(fileName, bytes);
}

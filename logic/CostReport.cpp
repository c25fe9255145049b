// Texts of the reports' cost section.
#include "logic/CostReport.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"

namespace {

// Turns a finished TCostSum into the texts of the cost table and draws them. CostReportRows
// formats one row per cost line plus two closing rows, and PaintCostRows sets these beneath the
// captions and moves y down row by row. The mode of the sum decides the units, and its Priced()
// decides whether totals appear as numbers or as dashes. The notes are built apart from the table,
// so a caller places them itself.
QString Fixed(double v, int decimals, const TFormatSettings& fs) {
    return FloatToStrF(v, ffFixed, 15, decimals, fs);
}

// Only gas gets the second part: 10 m³ at a factor of 10.64 read "10,000 m³ = 106,4 kWh" with a
// decimal comma. When kwhKnown is false a dash replaces the kWh figure.
QString Amount(double consumption, double kwh, TDisplayMode dm, bool kwhKnown,
               const TFormatSettings& fs) {
    QString s = Fixed(consumption, 3, fs) +
                (dm == dmStrom ? QStringLiteral(" kWh") : QStringLiteral(" m³"));
    if (dm == dmGas)
        s += QStringLiteral(" = ") +
             (kwhKnown ? Fixed(kwh, 1, fs) + QStringLiteral(" kWh") : QStringLiteral("– kWh"));
    return s;
}

} // namespace

QStringList CostReportCaptions() {
    return {QStringLiteral("Zeitraum"), QStringLiteral("Tarif"), QStringLiteral("Verbrauch"),
            QStringLiteral("Preis"), QStringLiteral("Betrag")};
}

std::vector<TCostReportRow> CostReportRows(const TCostSum& sum, const TFormatSettings& fs) {
    std::vector<TCostReportRow> rows;
    const QString per = sum.Mode == dmWasser ? QStringLiteral(" €/m³") : QStringLiteral(" €/kWh");
    // To is exclusive, so To - 1 names the last day: a line from 1 March to 1 April ends with 31
    // March.
    for (const TCostLine& l : sum.Lines)
        rows.push_back({DateToStr(l.From, fs) + QStringLiteral(" – ") + DateToStr(l.To - 1, fs),
                        l.Rate, Amount(l.Consumption, l.Kwh, sum.Mode, true, fs),
                        Fixed(l.Price, 4, fs) + per, EuroText(l.Cost, fs)});
    rows.push_back({QString(), QStringLiteral("Grundpreis"), QString(), QString(),
                    EuroText(sum.BaseCost, fs), true});
    // Consumption includes unpriced readings but Kwh does not, so with an unpriced day the two
    // would not match; the kWh figure then gives way to a dash.
    rows.push_back({QString(), QStringLiteral("Summe"),
                    Amount(sum.Consumption, sum.Kwh, sum.Mode, sum.Priced(), fs), QString(),
                    CostText(sum, true, fs), true});
    return rows;
}

QString CostReportNote(const TCostSum& sum) {
    if (sum.Priced()) return {};
    const int n = int(sum.UnpricedDays.size());
    // The set is sorted and, past the check above, not empty, so begin and rbegin are the first
    // and last unpriced day.
    return QStringLiteral("Für %1 vor dem ersten Tarifzeitraum (%2 bis %3) ist kein Preis "
                          "bekannt: die Summe bleibt offen.")
        .arg(n == 1 ? QStringLiteral("einen Tag") : QStringLiteral("%1 Tage").arg(n),
             DateToStr(*sum.UnpricedDays.begin()), DateToStr(*sum.UnpricedDays.rbegin()));
}

QStringList CostReportNotes(const TCostSum& sum) {
    QStringList notes{QStringLiteral("Grundpreis je Tag mit Messwerten: der Grundpreis des "
                                     "Monats geteilt durch seine Tage.")};
    if (const QString note = CostReportNote(sum); !note.isEmpty()) notes.prepend(note);
    return notes;
}

int PaintCostRows(QPainter& p, const TCostSum& sum, int y, const std::array<int, 6>& edges, int gap,
                  int rowPad, const QFont& font, const QFont& bold) {
    // Measured for the painter's device, so that the row height fits the resolution of a printer
    // as well as a screen.
    const int row = QFontMetrics(font, p.device()).lineSpacing() + rowPad;
    const int width = edges[5];
    auto line = [&](const QStringList& cells) {
        for (int c = 0; c < 5; ++c)
            p.drawText(QRect(edges[c], y, edges[c + 1] - edges[c] - gap, row),
                       (c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, cells.value(c));
        y += row;
    };
    p.setFont(bold);
    line(CostReportCaptions());
    p.drawLine(0, y, width, y);
    p.setFont(font);
    bool totals = false;
    for (const TCostReportRow& r : CostReportRows(sum, FormatSettings())) {
        // The rule is drawn once, before the first total row; this relies on the total rows coming
        // last.
        if (r.Total && !totals) {
            p.drawLine(0, y, width, y);
            totals = true;
        }
        p.setFont(r.Total ? bold : font);
        line({r.Period, r.Rate, r.Consumption, r.Price, r.Amount});
    }
    p.setFont(font);
    return y;
}

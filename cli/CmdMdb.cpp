// mdb FILE --sensor N: a sensor's table of an EnergyProfessional database into its month
// file, merged as the window merges it (no overwrite, no running total).
#include "cli/Commands.h"
#include "cli/MonthImport.h"
#include "platform/RegularFile.h"

#include "import/core/MdbImport.h"
#include "import/core/Merge.h"
#include "import/core/TextImport.h"
#include "platform/MdbReader.h"

#include <cmath>
#include <optional>

namespace {

// The reader runs in its child process with its limits; the tool waits for it. A damaged table
// is refused: the window asks whether its readable rows are to be used, with no as its
// default, and the tool has nobody to ask.
TResult<TMdbTable> ReadSensorTable(const QString& file, int sensor) {
    const QString table = SensorTableName(uint16_t(sensor));
    TResult<TMdbTable> r = MdbReadTable(file, table, SensorDataFields());
    if (r && r->LostRows > 0)
        return TError{QStringLiteral("Die Datenbank %1 ist beschädigt: %2 Zeilen der Tabelle "
                                     "\"%3\" konnten nicht gelesen werden.")
                          .arg(file)
                          .arg(r->LostRows)
                          .arg(table)};
    return r;
}

// The month of the table's earliest time stamp; none when no row has one.
std::optional<TDateTime> EarliestMonth(const TMdbTable& rows) {
    const int col = rows.ColumnIndex(SensorDataFields()[0]);
    std::optional<TDateTime> first;
    for (int i = 0; col >= 0 && i < rows.RowCount(); ++i) {
        double t = 0;
        if (rows.At(i, col).ToDouble(t) && std::isfinite(t) && (!first || t < *first)) first = t;
    }
    if (first) first = StartOfTheMonth(*first);
    return first;
}

} // namespace

int RunMdb(const TCliContext& context, const QStringList& args) {
    TCommandParser p(QStringLiteral("mdb"), QStringLiteral("DATEI --sensor N [--month JJJJ-MM]"),
                     QStringLiteral("Übernimmt die Zeilen der Tabelle \"Sensor\"+N einer "
                                    "EnergyProfessional-Datenbank\n(MS-Access) in die "
                                    "Monatsdatei des Sensors; vorhandene Messwerte "
                                    "bleiben."));
    p.AddSensorOption();
    p.AddMonthOption(QStringLiteral("der Monat (Vorgabe: der des frühesten Messwerts)"));
    p.SetHelpFooter(QStringLiteral(
        "\nRückgabewert: 0 erledigt (auch wenn die Messwerte schon da waren); 1, wenn die\n"
        "Datenbank oder die Monatsdatei nicht lesbar oder die Monatsdatei nicht schreibbar\n"
        "ist, die Tabelle fehlt oder ein Wert abgelehnt wurde; 2 bei falschem Aufruf.\n"));
    const TResult<TSensorMonth> a = p.ParseSensorMonth(args, 1, false);
    if (!a) return EndWith(a);
    const int sensor = a->Sensor;
    TDateTime month = a->Month;
    const QString file = a->Files.first();
    if (const TStatus plain = ExpectRegularFile(file); !plain) return Fail(plain.error());

    const TResult<TMdbTable> rows = ReadSensorTable(file, sensor);
    if (!rows) return Fail(rows.error());
    if (!a->MonthGiven) {
        const std::optional<TDateTime> first = EarliestMonth(rows.value());
        if (!first) return Fail(file + QStringLiteral(": Keine passenden Daten gefunden!"));
        month = *first;
    }
    const TResult<TZArray> got = CollectMdbReadings(rows.value(), uint16_t(sensor), month);
    if (!got) return Fail(file + QStringLiteral(": ") + got.error());
    const TZArray& readings = got.value();
    if (readings.empty()) return Fail(file + QStringLiteral(": Keine passenden Daten gefunden!"));

    // No overwrite and no running total: the database's values are taken as they are.
    return ImportIntoMonth(context, sensor, month,
                           [&](TDataArray& MData, int& MLen, TDisplayMode) -> TResult<int> {
                               MergeReadings(MData, MLen, readings);
                               return int(readings.size());
                           });
}

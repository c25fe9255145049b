// export --sensor N --month YYYY-MM: the month's readings as the window's CSV export writes
// them with the settings' [Export] section.
#include "cli/Commands.h"
#include "cli/MonthFiles.h"

#include "export/core/CsvExport.h"

int RunExport(const TCliContext& context, const QStringList& args) {
    const QString kOutput = QStringLiteral("output");
    TCommandParser p(QStringLiteral("export"),
                     QStringLiteral("--sensor N --month JJJJ-MM [--output DATEI]"),
                     QStringLiteral("Schreibt die Messwerte des Monats als CSV, wie der Export "
                                    "des Programms mit den\nEinstellungen des Abschnitts "
                                    "[Export]."));
    p.AddSensorOption();
    p.AddMonthOption(QStringLiteral("der Monat"));
    p.AddOption(QCommandLineOption({QStringLiteral("o"), kOutput},
                                   QStringLiteral("Ausgabedatei; ohne oder - : Standardausgabe"),
                                   QStringLiteral("DATEI")));
    int code = ecOk;
    TSensorMonth a;
    if (!p.ParseSensorMonth(args, 0, true, a, code)) return code;
    const int sensor = a.Sensor;
    const TDateTime month = a.Month;

    const TResult<TMonthState> state = LoadMonthFiles(context.DataPath, sensor, month);
    if (!state) return Fail(state.error());
    const QByteArray bytes =
        BuildExport(state->MData, false, month, state->dm, context.Settings.Export);
    const QString output = p.Value(kOutput);
    if (output.isEmpty() || output == QLatin1String("-")) {
        WriteOut(bytes);
        return ecOk;
    }
    if (const TStatus written = WriteExportFile(output, bytes); !written)
        return Fail(written.error());
    return ecOk;
}

// The table of the tool's commands: one line each.
#include "Commands.h"

// Keeps the commands in one table and looks them up by exact name. The table is built at the first
// call and never changes, so the pointers FindCommand returns stay valid while the program runs. A
// null Run marks a command that draws, so whoever calls Run has to rule out null first.
const std::vector<TCommand>& Commands() {
    static const std::vector<TCommand> table{
        {"import", "Messwerte eines Sensors aus einer Textdatei (SLK, CSV) übernehmen", RunImport},
        {"mdb", "Messwerte aus einer EnergyProfessional-Datenbank übernehmen", RunMdb},
        {"export", "Messwerte als CSV, XLSX, JSON-Zeilen oder Line Protocol ausgeben", RunExport},
        {"totals", "Datensätze, Monats- und Tagesverbrauch eines Monats", RunTotals},
        {"summary", "Verbrauch eines Jahres je Monat, Woche oder Tag, mit dem Vorjahr", RunSummary},
        {"profile", "mittlere Leistung je Viertelstunde des Tages, mit der Grundlast", RunProfile},
        {"check", "Lücken, doppelte und unplausible Messwerte der Monatsdateien", RunCheck},
        {"chart", "ein Diagramm als PNG, SVG oder PDF schreiben", nullptr},
        {"costs", "was die Messwerte einer Zeitspanne nach den Tarifen kosten", RunCosts},
        {"report", "den Monats- oder Jahresbericht als PDF schreiben", nullptr},
        {"record", "Messwerte eines Smart Meters laufend aufzeichnen", RunRecord},
    };
    return table;
}

const TCommand* FindCommand(const QString& name) {
    for (const TCommand& c : Commands())
        if (name == QLatin1String(c.Name)) return &c;
    return nullptr;
}

// An unknown name gives false, just like a command that runs here: "chart" is true, "totals" and a
// misspelt "chrat" are false.
bool CommandDraws(const QString& name) {
    const TCommand* c = FindCommand(name);
    return c && !c->Run;
}

// The usage and version texts that `strovia --help` and `strovia --version` print.
#include "app/TerminalAnswers.h"

#include "logic/VersionInfo.h"

namespace {

// Picks out the arguments that ask for a text instead of the window and builds that text.
// AsksTerminalAnswer and TerminalAnswer scan with the same two tests, so whenever the first says
// yes, the second has a branch to answer from. The tests compare whole arguments and mind the
// case: "-hv" or "--Help" asks for nothing.
bool IsHelp(const QString& a) {
    return a == QLatin1String("--help") || a == QLatin1String("-h");
}
bool IsVersion(const QString& a) {
    return a == QLatin1String("--version") || a == QLatin1String("-v");
}

} // namespace

bool AsksTerminalAnswer(const QStringList& arguments) {
    for (const QString& a : arguments)
        if (IsHelp(a) || IsVersion(a)) return true;
    return false;
}

// The first matching argument decides and the rest are not looked at: "-v --help" gives the
// version, "--help -v" the usage. Other arguments before it, such as a month file, are passed
// over.
QString TerminalAnswer(const QStringList& arguments) {
    for (const QString& a : arguments) {
        if (IsHelp(a))
            return QStringLiteral(
                "Aufruf: strovia [MONATSDATEI]\n"
                "        strovia --demo\n"
                "Zeigt die Messwerte des Energiemonitors EM1000: Zeitverlauf, Verbrauch und\n"
                "Messwerte-Tabelle der Monatsdateien im Datenverzeichnis.\n"
                "\n"
                "Argumente:\n"
                "  MONATSDATEI               eine Monatsdatei, mit deren Sensor und erstem\n"
                "                            Messwert das Programm beginnt\n"
                "\n"
                "Optionen:\n"
                "  --demo                    mit Demonstrationsdaten beginnen: ein Jahr Messwerte\n"
                "                            dreier Sensoren (Strom, Gas, Wasser) in einem\n"
                "                            temporären Ordner, der beim Beenden gelöscht wird;\n"
                "                            die eigenen Einstellungen und Daten bleiben "
                "unberührt\n"
                "  -h, --help                diese Hilfe zeigen\n"
                "  -v, --version             die Version zeigen\n"
                "\n"
                "Ohne Fenster arbeitet strovia-cli auf denselben Monatsdateien.\n");
        if (IsVersion(a)) return VersionLines(QStringLiteral("strovia"));
    }
    // A null string, reached only with arguments for which AsksTerminalAnswer is false.
    return QString();
}

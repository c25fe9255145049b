// strovia-cli: the month files from scripts and the terminal, on the program's core.
#include "cli/Commands.h"
#include "cli/DrawPlugin.h"

#include "logic/ProgramSettings.h"
#include "logic/VersionInfo.h"
#include "platform/StdStreams.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

const QString kData = QStringLiteral("data");
const QString kSettings = QStringLiteral("settings");

QString CommandList() {
    QString text = QStringLiteral("\nBefehle:\n");
    for (const TCommand& c : Commands())
        text +=
            QStringLiteral("  %1  %2\n")
                .arg(QString::fromLatin1(c.Name).leftJustified(8), QString::fromUtf8(c.Summary));
    return text +
           QStringLiteral("\n„strovia-cli BEFEHL --help“ zeigt die Optionen eines Befehls.\n"
                          "Rückgabewert: 0 erledigt, 1 eine Datei war nicht lesbar oder nicht "
                          "schreibbar\noder ein Wert wurde abgelehnt, 2 falscher Aufruf.\n");
}
QString VersionText() {
    return VersionLines(QStringLiteral("strovia-cli"));
}

// The program's own settings file, found as the window finds it; nothing is created.
QString DefaultSettingsFile() {
    return SettingsFileName(AddPathDelim(QCoreApplication::applicationDirPath()),
                            QStringLiteral("strovia"), false);
}

// As the window settles the data folder at start: created with its parents, else the
// documents folder stands in, with a note.
QString SettleDataPath(const QString& path) {
    const TDataFolder folder = SettleDataFolder(path);
    if (!folder.Unreachable.isEmpty())
        PrintError(QStringLiteral("Das Datenverzeichnis %1 ist nicht erreichbar; stattdessen wird "
                                  "%2 verwendet.")
                       .arg(folder.Unreachable, folder.Path));
    return folder.Path;
}

// The command is only asked for its help: nothing is created for it (no data folder).
bool AsksForHelp(const QStringList& commandArgs) {
    for (const QString& a : commandArgs) {
        if (a == QLatin1String("--")) return false;
        if (a == QLatin1String("--help") || a == QLatin1String("-h") ||
            a == QLatin1String("--help-all") || a == QLatin1String("-?"))
            return true;
    }
    return false;
}

// Where the command's name stands on the command line; argc when none does.
int CommandIndex(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--data") || a == QLatin1String("--settings")) {
            ++i;
            continue;
        }
        if (!a.startsWith(QLatin1Char('-'))) return i;
    }
    return argc;
}

} // namespace

int main(int argc, char** argv) {
    SetBinaryStdStreams();
    // Only the commands that draw load the drawing libraries.
    const TDrawPlugin* draw = nullptr;
    const int at = CommandIndex(argc, argv);
    if (at < argc && CommandDraws(QString::fromLocal8Bit(argv[at]))) {
        QString error;
        draw = LoadDrawPlugin(error);
        if (!draw) {
            return Fail(QStringLiteral("Der Zeichenteil ist nicht ladbar: ") + error);
        }
    }
    // Its help is written without the drawing application, which would make a runtime folder.
    QStringList commandArgs;
    for (int k = at + 1; k < argc; ++k) commandArgs << QString::fromLocal8Bit(argv[k]);
    const bool draws = draw && !AsksForHelp(commandArgs);
    const std::unique_ptr<QCoreApplication> app(draws ? draw->MakeApplication(argc, argv)
                                                      : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("strovia-cli"));
    // The parser's own messages in German, like the tool's.
    QTranslator qtGerman;
    if (qtGerman.load(QStringLiteral("qtbase_de"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtGerman);

    TCommandParser p(QString(), QStringLiteral("BEFEHL [OPTIONEN]"),
                     QStringLiteral("Liest und schreibt die Monatsdateien des Programms Strovia "
                                    "ohne Fenster."));
    p.AddOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("die Version zeigen")));
    p.AddOption(QCommandLineOption(
        kData, QStringLiteral("Datenverzeichnis (Vorgabe: Path der Einstellungen)"),
        QStringLiteral("VERZ")));
    p.AddOption(QCommandLineOption(
        kSettings, QStringLiteral("die Einstellungsdatei (Vorgabe: die des Programms)"),
        QStringLiteral("DATEI")));

    // Global options end at the command's name; the command parses the rest.
    const QStringList all = QCoreApplication::arguments();
    QStringList global{all.value(0)};
    int i = 1;
    for (; i < all.size() && all.at(i).startsWith(QLatin1Char('-')); ++i) {
        global << all.at(i);
        const bool takesValue =
            all.at(i) == QLatin1String("--data") || all.at(i) == QLatin1String("--settings");
        if (takesValue && i + 1 < all.size()) global << all.at(++i);
    }
    p.SetHelpFooter(CommandList());
    if (const TStatus parsed = p.Parse(global); !parsed) return EndWith(parsed);
    if (p.IsSet(QStringLiteral("version"))) {
        WriteOut(VersionText().toUtf8());
        return ecOk;
    }
    if (const auto rest = p.TakeArguments(0); !rest) return EndWith(rest);
    if (i >= all.size()) return p.UsageError(QStringLiteral("Es fehlt der Befehl."));
    const TCommand* command = FindCommand(all.at(i));
    if (!command) return p.UsageError(QStringLiteral("Unbekannter Befehl: ") + all.at(i));
    if (!command->Run) command = draw->FindCommand(all.at(i));
    if (!command)
        return Fail(QStringLiteral("Der Zeichenteil kennt den Befehl nicht: ") + all.at(i));

    const QString settingsFile = p.IsSet(kSettings) ? p.Value(kSettings) : DefaultSettingsFile();
    if (p.IsSet(kSettings) && !QFileInfo(settingsFile).isFile())
        return Fail(QStringLiteral("Einstellungsdatei nicht gefunden: ") + settingsFile);
    TCliContext context;
    context.Settings = TProgramSettings::Load(settingsFile); // never written by the tool
    context.SettingsFile = settingsFile;
    if (p.IsSet(kData)) {
        context.DataPath = p.Value(kData);
        if (!QFileInfo(context.DataPath).isDir())
            return Fail(QStringLiteral("Datenverzeichnis nicht gefunden: ") + context.DataPath);
    } else if (AsksForHelp(all.mid(i + 1))) {
        context.DataPath = context.Settings.Config.Path; // nothing is made for the help
    } else {
        context.DataPath = SettleDataPath(context.Settings.Config.Path);
    }
    return command->Run(context, all.mid(i));
}

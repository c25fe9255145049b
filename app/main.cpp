// The program: the main window with its reusable dialogs, then the message loop.
#include "app/SzMain.h"
#include "app/TerminalAnswers.h"
#include "controls/MsgBoxes.h"
#include "controls/PrinterInfo.h"
#include "controls/StroviaApplication.h"
#include "logic/DemoData.h"
#include "platform/MdbReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <memory>

namespace {

// For the start test of an installed tree (STROVIA_EXIT_AFTER_START set): once the first month
// is loaded, say what the program found and close the window as the user would.
void ExitAfterStart(TfrmMain* w) {
    auto* timer = new QTimer(w);
    QObject::connect(timer, &QTimer::timeout, w, [w, timer, waited = 0]() mutable {
        // A month without readings is reported after the wait.
        if (w->Doc->MLen() == 0 && (waited += timer->interval()) < 5000) return;
        timer->stop();
        const QString reader = MdbReaderProgram();
        const QString report =
            QStringLiteral("sensor=%1\nmonth=%2\nrecords=%3\nhelp=%4\nmdbread=%5%6\n")
                .arg(w->Sensor())
                .arg(w->Doc->DataName())
                .arg(w->Doc->MLen())
                .arg(QFile::exists(QStringLiteral(":/help/strovia.html")) ? 1 : 0)
                .arg(reader,
                     QFileInfo(reader).isExecutable() ? QString() : QStringLiteral(" (fehlt)"));
        std::fputs(report.toUtf8().constData(), stdout);
        std::fflush(stdout);
        w->close();
    });
    timer->start(50);
}

// --help and --version are answered before any window exists, so that they work without a
// display. -1: open the window.
int AnswerOnTerminal(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (!AsksTerminalAnswer(args)) return -1;
    QCoreApplication core(argc, argv);
    const QString text = TerminalAnswer(args);
    std::fputs(text.toUtf8().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// With --demo the session runs on demonstration readings made now in a temporary folder, with
// settings of its own there: the user's settings file and data folder are never opened. False
// (after saying why) when the folder cannot be made.
bool StartDemo(TStartInfo& start, std::unique_ptr<QTemporaryDir>& folder) {
    if (!start.Arguments.removeAll(QStringLiteral("--demo"))) return true;
    start.Arguments.clear(); // a month file of the user's is not read either
    folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/strovia-demo-XXXXXX"));
    TStatus made =
        folder->isValid() ? MakeDemoFolder(folder->path()) : TStatus(TError{folder->errorString()});
    if (!made) {
        ErrorDialog(QStringLiteral("Die Demonstrationsdaten konnten nicht angelegt werden:\n") +
                    made.error());
        return false;
    }
    const TDemoPlaces places = DemoPlaces(folder->path());
    start.SettingsFile = places.SettingsFile;
    start.DataFolder = places.DataFolder;
    start.TitleNote = DemoTitleNote();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (const int rc = AnswerOnTerminal(argc, argv); rc >= 0) return rc;
    TStroviaApplication app(argc, argv); // application title "Strovia"
    // The charts ask the default printer for its paper size.
    InstallPrinterPageProvider();
    // The program speaks German whatever the locale: Qt's own dialogs (the save dialog) too.
    QTranslator qtGerman;
    if (qtGerman.load(QStringLiteral("qtbase_de"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);
    // Runs FormCreate, then makes the dialogs in their order.
    TStartInfo start = TStartInfo::FromApplication();
    std::unique_ptr<QTemporaryDir> demo; // removed with its readings at exit
    if (!StartDemo(start, demo)) return 1;
    auto* frmMain = new TfrmMain(start);
    frmMain->show();
    if (qEnvironmentVariableIsSet("STROVIA_EXIT_AFTER_START")) ExitAfterStart(frmMain);
    const int rc = QApplication::exec();
    delete frmMain; // FormDestroy writes the settings
    return rc;
}

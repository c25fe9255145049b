// Common main of every test executable: offscreen Qt, a throw-away home folder, German forms.
#include "controls/StroviaApplication.h"
#include "platform/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs the binary outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test does may touch the real home folder of the person running it: home, the
    // XDG folders below it and the current folder all lie in a throw-away folder, so that even
    // a relative path written by mistake (the trash falls back to the current folder when it
    // finds no data folder) lands there and not in the checkout. Home lies two levels down, so
    // that a test about the folders above home, should the program fail it, still only reaches
    // into the throw-away folder and never the system's temporary folder itself.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 2;
    const QString homePath = scratch.filePath(QStringLiteral("home/user"));
    if (!QDir().mkpath(homePath)) return 2;
    qputenv("HOME", homePath.toUtf8());
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                          "XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR"})
        qunsetenv(v);
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    const QString work = homePath + QStringLiteral("/work");
    if (!QDir().mkpath(runtime) || !QDir().mkpath(work) || !QDir::setCurrent(work)) return 2;
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // The program's own application object, so that exceptions from handlers reach the
    // standard error display (and through it the modal seam) as in the program.
    TStroviaApplication app(argc, argv);
    SetFormatSettings(GermanFormatSettings());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The common run of every test executable: offscreen Qt, a throw-away home, German forms.
#include "TestRun.h"

#include <QDir>
#include <QFile>
#include <QFont>

namespace testutil {

void PointHomeAt(const QString& home) {
    qputenv("HOME", home.toUtf8());
    qputenv("USERPROFILE", home.toUtf8());
    qputenv("APPDATA", (home + QStringLiteral("/.config")).toUtf8());
}

void UseMetricFonts() {
    // Only asked for when a face is missing: the font database is not loaded for it.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

QProcessEnvironment ToolEnvironment(const QString& home) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("USERPROFILE"), home);
    env.insert(QStringLiteral("APPDATA"), home + QStringLiteral("/.config"));
    for (const char* v : {"PATH", "SystemRoot", "WINDIR"})
        if (qEnvironmentVariableIsSet(v))
            env.insert(QString::fromLatin1(v), qEnvironmentVariable(v));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    return env;
}

bool UseScratchHome(const QTemporaryDir& scratch) {
    // Nothing a test does may touch the real home folder of the person running it: home, the
    // XDG folders below it and the current folder all lie in a throw-away folder, so that even
    // a relative path written by mistake (the trash falls back to the current folder when it
    // finds no data folder) lands there and not in the checkout. Home lies two levels down, so
    // that a test about the folders above home, should the program fail it, still only reaches
    // into the throw-away folder and never the system's temporary folder itself.
    if (!scratch.isValid()) return false;
    const QString homePath = scratch.filePath(QStringLiteral("home/user"));
    if (!QDir().mkpath(homePath)) return false;
    PointHomeAt(homePath);
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                          "XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR"})
        qunsetenv(v);
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    const QString work = homePath + QStringLiteral("/work");
    if (!QDir().mkpath(runtime) || !QDir().mkpath(work) || !QDir::setCurrent(work)) return false;
    // Temporary files of the program and of the tools a test starts stay in the test's folder.
    const QString tmp = scratch.filePath(QStringLiteral("tmp"));
    if (!QDir().mkpath(tmp)) return false;
    for (const char* v : {"TMPDIR", "TMP", "TEMP"}) qputenv(v, tmp.toUtf8());
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    return true;
}

} // namespace testutil

#include "ShellDeps.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

QString AddPathDelim(const QString& Path) {
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/'))) return Path;
    return Path + QLatin1Char('/');
}

void DeleteTree(const QString& Base, const QString& Sub, bool DeleteRoot, int& Folders, int& Files,
                int& Errors) {
    const QString dir = Sub.isEmpty() ? Base : AddPathDelim(Base) + Sub;
    const QFileInfo di(dir);
    if (!di.isDir() || di.isSymLink()) return;
    const QDir d(dir);
    bool failed = false;
    for (const QFileInfo& e :
         d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (e.isDir() && !e.isSymLink()) {
            DeleteTree(Base, AddPathDelim(Sub) + e.fileName(), DeleteRoot, Folders, Files, Errors);
        } else if (QFile::remove(e.filePath())) {
            ++Files;
        } else {
            ++Errors;
            failed = true;
        }
    }
    if (failed) return;
    if (DeleteRoot || !Sub.isEmpty()) {
        if (QDir().rmdir(dir))
            ++Folders;
        else
            ++Errors;
    }
}

bool DeleteDirectory(const QString& Folder, bool DeleteRoot) {
    int f = 0, n = 0, e = 0;
    DeleteTree(Folder, QString(), DeleteRoot, f, n, e);
    return e == 0;
}

int CountFiles(const QString& Folder, bool Recurse, const QString&) {
    int n = 0;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System,
                    Recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

QString GetSpecialFolder(int Csidl) {
    if (Csidl == 5) return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// A minimal INI store: whole file read and rewritten on each write.
namespace {
struct IniData {
    QList<QPair<QString, QList<QPair<QString, QString>>>> sections;
};
IniData LoadIni(const QString& name) {
    IniData d;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return d;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            d.sections.append({line.mid(1, line.size() - 2), {}});
        else if (line.contains(QLatin1Char('=')) && !d.sections.isEmpty())
            d.sections.last().second.append(
                {line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1)});
    }
    return d;
}
bool SaveIni(const QString& name, const IniData& d) {
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QString out;
    for (const auto& s : d.sections) {
        out += QLatin1Char('[') + s.first + QStringLiteral("]\r\n");
        for (const auto& kv : s.second)
            out += kv.first + QLatin1Char('=') + kv.second + QStringLiteral("\r\n");
    }
    return f.write(out.toUtf8()) >= 0;
}
} // namespace

TIniFile::TIniFile(const QString& name) : FName(name) {}
QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const IniData d = LoadIni(FName);
    for (const auto& s : d.sections)
        if (s.first.compare(section, Qt::CaseInsensitive) == 0)
            for (const auto& kv : s.second)
                if (kv.first.compare(key, Qt::CaseInsensitive) == 0) return kv.second;
    return def;
}
int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    const int v = ReadString(section, key, QString()).toInt(&ok);
    return ok ? v : def;
}
bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}
bool WriteIniString(const QString& IniName, const QString& Section, const QString& Key,
                    const QString& Value) {
    IniData d = LoadIni(IniName);
    for (auto& s : d.sections)
        if (s.first.compare(Section, Qt::CaseInsensitive) == 0) {
            for (auto& kv : s.second)
                if (kv.first.compare(Key, Qt::CaseInsensitive) == 0) {
                    kv.second = Value;
                    return SaveIni(IniName, d);
                }
            s.second.append({Key, Value});
            return SaveIni(IniName, d);
        }
    d.sections.append({Section, {{Key, Value}}});
    return SaveIni(IniName, d);
}
bool WriteIniInteger(const QString& IniName, const QString& Section, const QString& Key,
                     int Value) {
    return WriteIniString(IniName, Section, Key, QString::number(Value));
}
bool WriteIniBool(const QString& IniName, const QString& Section, const QString& Key, bool Value) {
    return WriteIniString(IniName, Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}
bool EraseIniSection(const QString& IniName, const QString& Section) {
    IniData d = LoadIni(IniName);
    for (qsizetype i = 0; i < d.sections.size(); ++i)
        if (d.sections[i].first.compare(Section, Qt::CaseInsensitive) == 0)
            d.sections.removeAt(i--);
    return SaveIni(IniName, d);
}
bool FlushIni(const QString&) {
    return true;
}

// INI files with the Windows rules, changes applied to the file as it is at writing.
#include "IniFile.h"

#include "platform/Convert.h"
#include "platform/FileWrite.h"
#include "platform/TextCodec.h"

#include <QFile>

namespace {

// "[name]" lines; name is set to the trimmed text between the brackets.
bool IsSectionLine(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return false;
    // Text after the first closing bracket is ignored: "[ Main ] x" is the section "Main".
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return false;
    if (name) *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Splits at the first "=", so that a value may contain more of them: "a = b=c" gives the key "a"
// and the value "b=c". The outputs are set only when the line is a key line.
bool IsKeyLine(const QString& line, QString* key = nullptr, QString* value = nullptr) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.trimmed().startsWith(QLatin1Char(';'))) return false;
    if (key) *key = line.left(eq).trimmed();
    if (value) *value = line.mid(eq + 1).trimmed();
    return true;
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// First line of the section and the end of its body (next section or end), or -1.
int FindSection(const QStringList& lines, const QString& section, int* end) {
    QString name;
    for (int i = 0; i < lines.size(); ++i) {
        // The first section of that name wins; keys in a later one of the same name are not found
        // by FindKey.
        if (IsSectionLine(lines.at(i), &name) && Same(name, section)) {
            int j = i + 1;
            while (j < lines.size() && !IsSectionLine(lines.at(j))) ++j;
            // One past the last body line, so an empty section has end equal to its own index plus
            // 1.
            if (end) *end = j;
            return i;
        }
    }
    return -1;
}

// Returns the index within the whole file, not within the section, or -1. Each key line passed on
// the way overwrites value, so it is meaningful only when the result is not -1.
int FindKey(const QStringList& lines, const QString& section, const QString& ident,
            QString* value = nullptr) {
    int end = 0;
    const int start = FindSection(lines, section, &end);
    if (start < 0) return -1;
    QString key;
    for (int i = start + 1; i < end; ++i)
        if (IsKeyLine(lines.at(i), &key, value) && Same(key, ident)) return i;
    return -1;
}

// A file that does not exist is a valid empty one, so that the first write can create it; ok
// becomes false only when an existing file cannot be opened.
QStringList ReadLines(const QString& fileName, bool* ok) {
    *ok = true;
    QFile f(fileName);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    // Settings copied from another system may be in its 8-bit code page; they are written back
    // as UTF-8.
    QString text = DecodeUtf8OrWin1252(f.readAll());
    // Left in place, the mark would stand before the first "[" and hide that section, as trimmed()
    // does not remove it.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // The pairs go first; otherwise each would turn into two line ends and add a blank line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty rest. Kept, that rest would add a blank line with
    // every write.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString OneLine(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {
    // A read failure is not reported here: the lines are then empty, and UpdateFile reads again
    // and sets the error if changes are pending.
    bool ok;
    FLines = ReadLines(fileName, &ok);
}

TIniFile::~TIniFile() {
    UpdateFile();
}

QString TIniFile::ReadString(const QString& section, const QString& ident,
                             const QString& def) const {
    QString value;
    // A key that is present with nothing after "=" gives an empty text, not def.
    return FindKey(FLines, section, ident, &value) >= 0 ? value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
    return StrToIntDef(ReadString(section, ident, QString()), def);
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
    // The default travels as 1 or 0, so that a missing or unreadable number comes back as def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    Change c{Change::Set, OneLine(section), OneLine(ident), OneLine(value)};
    // Applied at once, so that reads see the new value before it is written; the queued copy is
    // replayed on the file's current lines in UpdateFile.
    Apply(c);
    FPending.push_back(c);
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const {
    return FindSection(FLines, section, nullptr) >= 0;
}

QStringList TIniFile::ReadSections() const {
    QStringList names;
    QString name;
    // A repeated section is listed once, in the spelling of its first line.
    for (const QString& line : FLines)
        if (IsSectionLine(line, &name) && !names.contains(name, Qt::CaseInsensitive)) names << name;
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    for (const QString& kv : ReadSectionValues(section)) keys << kv.section(QLatin1Char('='), 0, 0);
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    QStringList out;
    int end = 0;
    const int start = FindSection(FLines, section, &end);
    if (start < 0) return out;
    QString key, value;
    QStringList seen;
    for (int i = start + 1; i < end; ++i) {
        // Only the first of equal keys is listed, in agreement with what ReadString returns.
        if (!IsKeyLine(FLines.at(i), &key, &value) || seen.contains(key, Qt::CaseInsensitive))
            continue;
        seen << key;
        out << key + QLatin1Char('=') + value;
    }
    return out;
}

void TIniFile::EraseSection(const QString& section) {
    Change c{Change::Erase, OneLine(section), QString(), QString()};
    Apply(c);
    FPending.push_back(c);
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
    Change c{Change::Delete, OneLine(section), OneLine(ident), QString()};
    Apply(c);
    FPending.push_back(c);
}

// Works on whatever FLines holds: the object's own view when a change is made, the freshly read
// file when UpdateFile replays it. Each change must therefore look up its positions anew.
void TIniFile::Apply(const Change& c) {
    switch (c.kind) {
    case Change::Set: {
        const QString line = c.ident + QLatin1Char('=') + c.value;
        QString key;
        const int at = FindKey(FLines, c.section, c.ident);
        if (at >= 0) {
            IsKeyLine(FLines.at(at), &key);
            FLines[at] = key + QLatin1Char('=') + c.value; // the key keeps its spelling
            return;
        }
        int end = 0;
        const int start = FindSection(FLines, c.section, &end);
        if (start < 0) {
            // A new section goes to the end of the file.
            FLines << QLatin1Char('[') + c.section + QLatin1Char(']') << line;
            return;
        }
        // After the section's last non-blank line, so that a blank line before the next
        // section stays where it is.
        int pos = end;
        while (pos > start + 1 && FLines.at(pos - 1).trimmed().isEmpty()) --pos;
        // With "[A]", "x=1", a blank line and "[B]", pos falls from 3 to 2 and the new key lands
        // right below "x=1". It never falls below start + 1, so the key stays under its header.
        FLines.insert(pos, line);
        return;
    }
    case Change::Delete: {
        const int at = FindKey(FLines, c.section, c.ident);
        if (at >= 0) FLines.removeAt(at);
        return;
    }
    case Change::Erase: {
        int end = 0;
        int start;
        // Takes every section of this name, searching again each time because the erasure moves
        // the lines. Each pass removes at least the header, so the loop ends.
        while ((start = FindSection(FLines, c.section, &end)) >= 0)
            FLines.erase(FLines.begin() + start, FLines.begin() + end);
        return;
    }
    }
}

bool TIniFile::UpdateFile() {
    if (FPending.empty()) return true;
    bool ok;
    const QStringList current = ReadLines(FFileName, &ok);
    if (!ok) {
        FError = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(FFileName);
        return false;
    }
    // Kept for a failed write: the object then shows its earlier state again, and the pending
    // changes remain for another try.
    const QStringList mine = FLines;
    FLines = current;
    // Replayed in the order they were made: erasing a section and then setting a key leaves a
    // section with just that key.
    for (const Change& c : FPending) Apply(c);
    QByteArray bytes;
    for (const QString& line : FLines) bytes += line.toUtf8() + '\n';
    if (const TStatus written = WriteWholeFile(FFileName, bytes); !written) {
        FError = written.error();
        FLines = mine;
        return false;
    }
    // Only now, after the write succeeded, may the changes be forgotten. FLines keeps the merged
    // text, so later reads also see what others wrote to the file.
    FPending.clear();
    FError.clear();
    return true;
}

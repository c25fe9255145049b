#pragma once
// INI files with the Windows rules: sections and keys compared without case, "key=value" lines
// kept as they stand (no quoting or escaping; blanks around key and value are not part of
// them), the first of several equal keys counts, lines starting with ";" are comments.
// A file is read as UTF-8, or as Windows-1252 when it is not valid UTF-8, and written as UTF-8.
//
// Changes are kept in memory until UpdateFile (or the destructor) writes them. Writing reads
// the file again and applies the changes to what is there now, so that two objects on the
// same file do not undo each other's changes; the file is replaced only when the new one is
// complete.
#include <QString>
#include <QStringList>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    // Writes pending changes; call UpdateFile first to learn whether that worked.
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    // Decimal or hexadecimal ("$", "0x"); def when missing or not a number.
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    // A number other than 0 is true; def when missing or not a number.
    bool ReadBool(const QString& section, const QString& ident, bool def) const;

    // Line breaks in sections, keys and values become blanks: they would start new lines.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value); // "1" or "0"

    bool SectionExists(const QString& section) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;       // the keys
    QStringList ReadSectionValues(const QString& section) const; // "key=value"
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);

    // Writes the pending changes atomically; false (and the file unchanged) on failure.
    bool UpdateFile();
    bool Modified() const { return !FPending.empty(); }
    // Why the last UpdateFile failed.
    const QString& ErrorString() const { return FError; }

private:
    struct Change {
        enum Kind { Set, Delete, Erase } kind;
        QString section, ident, value;
    };
    void Apply(const Change& c);

    QString FFileName;
    QStringList FLines;
    std::vector<Change> FPending;
    QString FError;
};

// German wording of the system's file errors.
#include "SystemError.h"

#include <cerrno>
#include <cstring>

namespace {
// Pairs errno values with German sentences in one table that is searched in two ways: by number,
// or by comparing a text with the C library's wording of the listed codes. FileErrorText takes the
// second way, since it starts from the file's error string. What the table lacks keeps its system
// wording.
struct TErrnoText {
    int Code;
    const char* German; // UTF-8
};

// The errors a user meets when opening, reading or writing a file he chose.
constexpr TErrnoText Known[] = {
    {ENOENT, "Die Datei oder der Ordner existiert nicht."},
    {EACCES, "Zugriff verweigert."},
    {EPERM, "Der Vorgang ist nicht erlaubt."},
    {ENOTDIR, "Ein Teil des Pfades ist kein Ordner."},
    {EISDIR, "Das ist ein Ordner, keine Datei."},
    {EROFS, "Das Dateisystem ist schreibgeschützt."},
    {ENOSPC, "Nicht genügend Speicherplatz auf dem Datenträger."},
#ifdef EDQUOT
    {EDQUOT, "Das Speicherkontingent ist erschöpft."},
#endif
    {EFBIG, "Die Datei ist zu groß."},
    {ENAMETOOLONG, "Der Dateiname ist zu lang."},
    {ELOOP, "Zu viele symbolische Verknüpfungen im Pfad."},
    {EIO, "Ein-/Ausgabefehler beim Zugriff auf den Datenträger."},
    {EBUSY, "Die Datei oder das Gerät ist belegt."},
    {ETXTBSY, "Die Datei ist belegt."},
    {EMFILE, "Zu viele offene Dateien."},
    {ENFILE, "Zu viele offene Dateien im System."},
    {ENXIO, "Das Gerät ist nicht vorhanden."},
    {ENODEV, "Das Gerät ist nicht vorhanden."},
};
} // namespace

QString GermanErrnoText(int code) {
    for (const TErrnoText& k : Known)
        if (k.Code == code) return QString::fromUtf8(k.German);
    // Codes outside the table, such as the ENOTTY the serial port passes, get the C library's text
    // in the local encoding.
    return QString::fromLocal8Bit(std::strerror(code));
}

QString GermanSystemError(const QString& text) {
    const QString t = text.trimmed();
    // The text is compared with strerror at run time, so the match follows the C library's current
    // language.
    for (const TErrnoText& k : Known)
        if (t.compare(QString::fromLocal8Bit(std::strerror(k.Code)), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(k.German);
    // Returned as it came, untrimmed, so an unrecognised message is not lost.
    return text;
}

QString FileErrorText(const QFileDevice& file) {
    return GermanSystemError(file.errorString());
}

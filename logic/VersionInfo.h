#pragma once
// The version record compiled into the program and the text the version box shows.
#include <QString>

struct TFileVersionInfo {
    QString Company;
    QString Description;
    QString Version;
    QString InternalName;
    QString Copyright;
    QString Comments;
};

// Fills Info from the version record of FileName; only the running program carries one.
bool ReadVersionInfo(const QString& FileName, TFileVersionInfo& Info);
// "Name (Vers. 1.2.3)" from the record (last part of the version dropped), else the fallbacks.
QString GetVersionText(const QString& FileName, const QString& FallbackName,
                       const QString& FallbackVersion);
// The lines "--version" prints: "name (Strovia) 1.2.3", the description and the copyright, or
// an empty text when the running program carries no record.
QString VersionLines(const QString& programName);

#pragma once
// The locale's number and date forms, filled once from the system locale; tests set their own.
#include <QChar>
#include <QLocale>
#include <QString>
#include <array>

struct TFormatSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    // Patterns in the program's own date syntax ("dd.mm.yyyy", "hh:nn:ss").
    QString ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    std::array<QString, 12> ShortMonthNames; // index 0 = January
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames; // index 0 = Sunday
    std::array<QString, 7> LongDayNames;
};

// Forms of a Qt locale (standalone month and day names, without trailing dots).
TFormatSettings FormatSettingsFromLocale(const QLocale& locale);
// German forms: "," as decimal separator, "." for thousands, "dd.mm.yyyy", "hh:nn:ss".
TFormatSettings GermanFormatSettings();

// The settings in force; filled from QLocale::system() on first use.
const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& fs);

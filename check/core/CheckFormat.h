#pragma once
// The texts of a check run, made by one formatter per run: the date and the time of day of the
// findings' times are each formatted once and then looked up, since a run with many findings
// spends most of its time on those texts otherwise.
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TCheckFormatter {
public:
    explicit TCheckFormatter(const TFormatSettings& fs = FormatSettings());
    const TFormatSettings& Settings() const { return FFs; }
    // As FindingTimeText: short date and long time of the locale; "ungültig" for no date.
    QString Time(TDateTime t);
    // Its length, without making the text when the parts are known.
    qsizetype TimeWidth(TDateTime t);
    // Time(t) appended to out.
    void AppendTime(QString& out, TDateTime t);
    // As NumberText: values repeat, so the texts of the last ones are kept.
    const QString& Number(double v);

private:
    TFormatSettings FFs;
    QString FDatePattern, FTimePattern, FPattern;
    // Whether date and time patterns format apart what the whole pattern formats.
    bool FSplit = false;
    std::unordered_map<int64_t, QString> FDates, FTimes;
    // Findings come in time order: the day looked up last, and the whole minutes of a day.
    int64_t FLastDay = 0;
    const QString* FLastDate = nullptr;
    std::vector<QString> FMinutes;
    struct TNumber {
        uint64_t Bits = 0;
        QString Text;
    };
    std::vector<TNumber> FNumbers; // by a hash of the value's bits
    // The cached date and time of day of t; false when t is formatted whole.
    bool Parts(TDateTime t, const QString*& date, const QString*& time);
};

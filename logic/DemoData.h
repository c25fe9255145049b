#pragma once
// Demonstration readings for a first look without data: a year of quarter-hour readings of
// three sensors, one of each kind, with a gap and a spike for the data check, and settings of
// their own, all in one folder the caller owns.
#include "platform/DateTime.h"
#include "platform/Result.h"
#include "store/Records.h"

#include <QString>

// The sensors of the demonstration: electricity, gas, water.
inline constexpr int DemoSensors[] = {1, 9, 17};

// Where a demonstration session keeps its settings file and its data folder inside folder.
struct TDemoPlaces {
    QString SettingsFile, DataFolder;
};
TDemoPlaces DemoPlaces(const QString& folder);

// The readings of one sensor from a year before end up to end (quarter hours, the same for
// the same end): electricity with a morning and an evening peak, gas following the season,
// water at meal and wash times. All three sensors lack six hours about six weeks before end;
// the electricity has one reading far above the check's limit about three weeks before end.
TZArray DemoReadings(int sensor, TDateTime end);

// Writes the month files of the three sensors into the data folder and a settings file that
// names it (the first sensor, the last week shown). Nothing outside folder is touched.
TStatus MakeDemoFolder(const QString& folder, TDateTime end = Now());

// " – Demonstrationsdaten": what the title bar adds in a demonstration session.
QString DemoTitleNote();

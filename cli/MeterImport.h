#pragma once
// import FILE --protocol dsmr: a recorded P1 stream into the month files.
#include "cli/MeterOptions.h"

int ImportDsmr(const TCliContext& context, const QString& file, const TMeterTarget& target);
// The note on readings written per month, shared with the recorder's summary.
QString DroppedFramesText(int dropped);
QString RegisterFellText(int times);

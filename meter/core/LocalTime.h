#pragma once
// A wall-clock time with the offset from UTC it was read under: the hour the clocks go back
// shows every wall time twice, and only the offset tells the two apart.
#include "platform/DateTime.h"

#include <QTimeZone>
#include <optional>

struct TLocalTime {
    TLocalTime(TDateTime wall = 0, int offset = 0) : Wall(wall), Offset(offset) {}
    TDateTime Wall;
    int Offset; // seconds ahead of UTC
    // The same moment in UTC, for timing that must not jump with the clocks.
    TDateTime Utc() const { return Wall - Offset / 86400.0; }
};

// The system's local time now with its offset.
TLocalTime LocalNow();
// A wall time of zone; summer (where a meter says so) picks which of a repeated hour's two
// times is meant, otherwise the earlier one is taken.
TLocalTime LocalTimeOf(TDateTime wall, std::optional<bool> summer = std::nullopt,
                       const QTimeZone& zone = QTimeZone::systemTimeZone());

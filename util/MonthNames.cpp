// The German month names of the month box.
#include "util/MonthNames.h"

// Index 0 is January, so a month number from 1 to 12 needs 1 subtracted. The list is built on the
// first call and shared by reference afterwards.
const QStringList& GermanMonthNames() {
    static const QStringList names{
        QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
        QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    return names;
}

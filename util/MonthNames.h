#pragma once
// The month names of the month box, which the program shows whatever the locale.
#include <QStringList>

const QStringList& GermanMonthNames();

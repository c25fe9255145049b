#pragma once
// JSON text pieces written by hand, where the exact bytes matter: numbers stored in single
// precision as the shortest decimal that reads back to the same single, sums at full double
// precision, strings escaped as RFC 8259 wants.
#include <QByteArray>
#include <QString>

// The shortest decimal of a finite single; empty for NaN and infinity (JSON has no literal).
QByteArray JsonFloat(float v);
// The shortest decimal that reads back to the same double; empty for NaN and infinity.
QByteArray JsonDouble(double v);
// The string in double quotes, UTF-8, with quotes, backslashes and control characters escaped.
QByteArray JsonString(const QString& s);

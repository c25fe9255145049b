// Number texts of the plot engine: axis labels with raised exponents, fixed forms, grouping.
#include "plot/Winplot.h"

#include "platform/FloatFormat.h"
#include "util/NumberUtils.h"

#include <cmath>

QString FloatToPlotStr(double Value, int n) {
    QString s = FloatToStrNormalized(n, FormatSettings().DecimalSeparator, Value);
    const qsizetype e = s.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        s.replace(e, 1, QString::fromUtf8("·10^"));
        s += QLatin1Char('_');
    }
    return s;
}

QString ANumb(double F, int N) {
    if (N < 0) {
        const double p = std::pow(10.0, -N);
        F = std::round(F / p) * p; // halves away from zero
        N = 0;
    }
    QString s = FloatToStrF(F, ffFixed, 10, N);
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    return s.mid(i, 10);
}

QString ZNumb(double x, int n) {
    QString s = ANumb(x, n);
    // Groups of three in the integer part only; the integer part ends at the decimal
    // separator in use, which need not be a point.
    qsizetype p = s.indexOf(FormatSettings().DecimalSeparator) + 1;
    if (p == 0) p = s.size() + 1;
    for (qsizetype at = p - 3; at >= 1; at -= 3) s.insert(at - 1, QLatin1Char(' '));
    return s;
}

QString FloatToStrDigits(int n, QChar Sep, double x) {
    TFormatSettings fs = FormatSettings();
    if (!Sep.isNull()) fs.DecimalSeparator = Sep;
    if (n == 1) return QString::number(qint64(std::nearbyint(x)));
    if (n == 0) return FloatToStrF(x, ffGeneral, 1, 0, fs);
    n %= 100;
    const int d = x == 0 ? 1 : int(std::floor(std::log10(std::fabs(x)))) + 1;
    int decimals = -1, precision = n;
    if (d > 0) {
        decimals = n > d ? n - d : 0;
    } else if (d + n > 0) {
        decimals = n;
        precision = n + 1;
    }
    if (decimals >= 0) return FloatToStrF(x, ffFixed, precision, decimals, fs);
    return FloatToStrF(x, ffExponent, n, 1, fs);
}

/*
 * Picks the unit by the size of the time, then the decimals that leave three digits, and cuts in
 * whole integers before any floating point comes in. formatNanoseconds handles fractions itself
 * and hands over to formatDuration from 1000 ns on.
 */
#include "durations.h"

namespace {

constexpr qint64 nsPerUs = 1000;
constexpr qint64 nsPerMs = 1000 * 1000;
constexpr qint64 nsPerS = 1000 * 1000 * 1000;

// value / unit, cut to three significant digits, with the unit's name.
QString threeDigits(qint64 ns, qint64 unit, const char *name, const QLocale &locale)
{
    int decimals = 0;
    qint64 step = unit;
    if (ns < 10 * unit) {
        decimals = 2;
        step = unit / 100;
    } else if (ns < 100 * unit) {
        decimals = 1;
        step = unit / 10;
    }
    // The integer division does the cutting: 12345 ns in microseconds has step 100, so 123 steps,
    // and 123 / 10 gives 12.3.
    const qint64 steps = ns / step;
    const double value = double(steps) / double(unit / step);
    return locale.toString(value, 'f', decimals) + QLatin1Char(' ') + QString::fromUtf8(name);
}

} // namespace

QString formatDuration(qint64 ns, const QLocale &locale)
{
    if (ns < nsPerUs)
        return locale.toString(ns) + QStringLiteral(" ns");
    if (ns < nsPerMs)
        return threeDigits(ns, nsPerUs, "\u00b5s", locale);
    if (ns < nsPerS)
        return threeDigits(ns, nsPerMs, "ms", locale);
    return locale.toString(ns / nsPerMs) + QStringLiteral(" ms");
}

QString formatNanoseconds(double ns, const QLocale &locale)
{
    if (ns >= 1000)
        return formatDuration(qint64(ns), locale);
    const int decimals = ns < 1 ? 3 : ns < 10 ? 2 : ns < 100 ? 1 : 0;
    return locale.toString(ns, 'f', decimals) + QStringLiteral(" ns");
}

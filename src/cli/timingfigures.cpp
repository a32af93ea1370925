/*
 * Sorts its own copy of the samples and reads their least, greatest and median values from it.
 */
#include "timingfigures.h"

#include <algorithm>

std::optional<Spread> spreadOf(QList<qint64> samples)
{
    if (samples.isEmpty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end());
    // For 10, 20, 30, 50 middle is 2 and the median 20 + 10 / 2 = 25.
    const qsizetype middle = samples.size() / 2;
    Spread spread;
    spread.min = samples.first();
    spread.max = samples.last();
    // Halved apart, so that two huge values cannot overflow.
    spread.median = samples.size() % 2 == 1
        ? samples.at(middle)
        : samples.at(middle - 1) + (samples.at(middle) - samples.at(middle - 1)) / 2;
    return spread;
}

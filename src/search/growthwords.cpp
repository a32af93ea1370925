/*
 * Turns the measured figures of a growth run's points into short translated sentences. Each of the
 * two line functions first reduces every point to a list of its cheapest algorithms, empty where
 * none stands out, and hands these lists to one shared formatter. That formatter merges
 * neighbouring points with equal lists into stretches and words each as who is cheapest and where.
 * Nothing is kept between calls, and points are taken in the order given, so they must already run
 * from shortest to longest.
 */
#include "growthwords.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <iterator>

namespace {

QString tr(const char *text)
{
    // The context must stay the same as in the QT_TRANSLATE_NOOP marks below, or the lookup misses
    // their translations.
    return QCoreApplication::translate("GrowthWords", text);
}

QString titleOf(SearchAlgorithm algorithm)
{
    return QString::fromLatin1(namesOf(algorithm).title);
}

// "all three", "both", "all 7": every algorithm of a point.
QString everyOne(qsizetype count)
{
    static const char *const words[] = {
        QT_TRANSLATE_NOOP("GrowthWords", "both"),     QT_TRANSLATE_NOOP("GrowthWords", "all three"),
        QT_TRANSLATE_NOOP("GrowthWords", "all four"), QT_TRANSLATE_NOOP("GrowthWords", "all five"),
        QT_TRANSLATE_NOOP("GrowthWords", "all six"),
    };
    // Entry 0 stands for a count of 2, so 3 gives words[1], "all three", and 7 falls through to
    // "all 7".
    if (count >= 2 && count - 2 < qsizetype(std::size(words)))
        return tr(words[count - 2]);
    return tr("all %1").arg(count);
}

// Who is cheapest over a stretch of points: one algorithm, several that tie,
// or nobody beyond the noise.
QString who(const QList<SearchAlgorithm> &cheapest, qsizetype algorithmCount)
{
    if (cheapest.isEmpty())
        return tr("no clear winner");
    if (cheapest.size() == 1)
        return titleOf(cheapest.first());
    // Tested after the single winner, so a point with one algorithm names it and everyOne gets at
    // least 2 here.
    if (cheapest.size() == algorithmCount)
        return tr("%1 tie").arg(everyOne(algorithmCount));
    QStringList names;
    for (const SearchAlgorithm algorithm : cheapest)
        names.append(titleOf(algorithm));
    const QString last = names.takeLast();
    return tr("%1 and %2 tie").arg(names.join(QStringLiteral(", ")), last);
}

qsizetype lengthAt(GrowthKind growth, const PointFigures &figures)
{
    return growth == GrowthKind::Pattern ? figures.point.patternLength : figures.point.messageLength;
}

// Points from..to - 1 of the points, with the lengths' letter (m or n).
QString where(GrowthKind growth, const QList<PointFigures> &points, qsizetype from, qsizetype to)
{
    const QString letter = growth == GrowthKind::Pattern ? QStringLiteral("m") : QStringLiteral("n");
    const QString first = QString::number(lengthAt(growth, points.at(from)));
    // Comes before the whole-range test, so that a run of a single point names its length instead
    // of saying "at every length".
    if (to - from == 1)
        return tr("at %1 = %2").arg(letter, first);
    if (from == 0 && to == points.size())
        return tr("at every length");
    if (to == points.size())
        return tr("from %1 = %2 on").arg(letter, first);
    return tr("from %1 = %2 to %3").arg(letter, first, QString::number(lengthAt(growth, points.at(to - 1))));
}

// heading, then each stretch of points with the same cheapest, in order.
QString line(const QString &heading, GrowthKind growth, const QList<PointFigures> &points,
             const QList<QList<SearchAlgorithm>> &cheapest)
{
    if (points.isEmpty())
        return QString();
    QStringList stretches;
    qsizetype from = 0;
    // Runs one past the last index so that the final stretch is closed too. With the lists {A, B},
    // {A}, {A} at m = 1, 2, 4, i = 1 closes "at m = 1" and i = 3 closes "from m = 2 on".
    for (qsizetype i = 1; i <= points.size(); ++i) {
        // The lists compare in order as well as content, which works because ties keep the point's
        // order of algorithms.
        if (i < points.size() && cheapest.at(i) == cheapest.at(from))
            continue;
        if (cheapest.at(from).isEmpty() && from == 0 && i == points.size() && i > 1)
            stretches.append(tr("no clear winner at any length"));
        else
            stretches.append(tr("%1 %2").arg(who(cheapest.at(from), points.at(from).algorithms.size()),
                                             where(growth, points, from, i)));
        from = i;
    }
    return heading + stretches.join(QStringLiteral("; "));
}

} // namespace

QList<SearchAlgorithm> fewestComparisonsAt(const PointFigures &point)
{
    QList<SearchAlgorithm> fewest;
    qint64 least = 0;
    for (const AlgorithmGrowth &algorithm : point.algorithms) {
        const qint64 comparisons = algorithm.comparisonsAndHashes();
        // The empty test lets the first algorithm set least, whose initial 0 is no real count.
        // Counts of 12, 9, 9 give the second algorithm, then the third joins it.
        if (fewest.isEmpty() || comparisons < least) {
            fewest = {algorithm.algorithm};
            least = comparisons;
        } else if (comparisons == least) {
            fewest.append(algorithm.algorithm);
        }
    }
    return fewest;
}

std::optional<SearchAlgorithm> shortestTimeAt(const PointFigures &point)
{
    for (const AlgorithmGrowth &candidate : point.algorithms) {
        if (!candidate.nsPerCharacter)
            return std::nullopt;
        bool beyondNoise = true;
        for (const AlgorithmGrowth &other : point.algorithms) {
            if (&other == &candidate)
                continue;
            // Since a lowest median is never above its own typical, at most one candidate can pass
            // this against all others, and the order of the algorithms doesn't matter. Equality
            // counts as noise.
            if (!other.nsPerCharacter || candidate.nsPerCharacter->typical >= other.nsPerCharacter->lowest)
                beyondNoise = false;
        }
        if (beyondNoise)
            return candidate.algorithm;
    }
    return std::nullopt;
}

QString fewestComparisonsLine(GrowthKind growth, const QList<PointFigures> &points)
{
    QList<QList<SearchAlgorithm>> cheapest;
    for (const PointFigures &point : points)
        cheapest.append(fewestComparisonsAt(point));
    return line(tr("fewest comparisons: "), growth, points, cheapest);
}

QString shortestTimeLine(GrowthKind growth, const QList<PointFigures> &points)
{
    QList<QList<SearchAlgorithm>> cheapest;
    for (const PointFigures &point : points) {
        for (const AlgorithmGrowth &algorithm : point.algorithms) {
            // One untimed algorithm at any point drops the whole line, not just that point's
            // stretch.
            if (!algorithm.nsPerCharacter)
                return QString();
        }
        const std::optional<SearchAlgorithm> shortest = shortestTimeAt(point);
        cheapest.append(shortest ? QList<SearchAlgorithm>{*shortest} : QList<SearchAlgorithm>());
    }
    return line(tr("shortest time: "), growth, points, cheapest);
}

QString threeFigures(double value, const QLocale &locale)
{
    // Zero has no logarithm, so it must leave before log10 below; value is expected not to be
    // negative.
    if (value == 0)
        return locale.toString(0);
    if (value >= 100)
        return locale.toString(qint64(std::llround(value)));
    // Rounded first, so that 0.9996 reads 1.00, not 1.000.
    const double rounded = QString::number(value, 'g', 3).toDouble();
    // The exponent of the leading digit sets the decimals: 0.0454 has -2 and gets 4, 27.9 has 1
    // and gets 1. 99.96 has been rounded to 100 by now, so it gets 0.
    const int decimals = qMax(0, 2 - int(std::floor(std::log10(rounded))));
    return locale.toString(rounded, 'f', decimals);
}

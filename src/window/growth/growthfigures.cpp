#include "growthfigures.h"
#include "durations.h"
#include "growthwords.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("GrowthFigures", text);
}

QString titleOf(SearchAlgorithm algorithm)
{
    return QString::fromLatin1(namesOf(algorithm).title);
}

qsizetype lengthOf(GrowthKind growth, const GrowthPoint &point)
{
    return growth == GrowthKind::Pattern ? point.patternLength : point.messageLength;
}

// The algorithm's figure of measure at a point; none where it was not taken.
std::optional<double> valueOf(const AlgorithmGrowth &algorithm, GrowthMeasure measure)
{
    if (measure == GrowthMeasure::ComparisonsPerCharacter)
        return algorithm.comparisonsPerCharacter;
    if (!algorithm.nsPerCharacter)
        return std::nullopt;
    return algorithm.nsPerCharacter->typical;
}

// The textbook's bounds at each point, per message character: the naive
// search's, Horspool's and Boyer-Moore's worst case m (Boyer-Moore's O(mn)
// where it reports every match, as Charras and Lecroq give it),
// Knuth-Morris-Pratt's 2, Horspool's and Boyer-Moore's best 1/m. Rabin-Karp's
// line counts its hash comparisons too, which no book bounds with these:
// none is drawn for it. Their names are short enough for the legend beside
// the plot, whose axis says "per character".
QList<ChartBound> boundsOf(const GrowthFigures &figures)
{
    // "Horspool" alone, as the books call it, so that the longest name
    // still fits beside the plot.
    const QString naive = titleOf(SearchAlgorithm::Naive);
    const QString horspool = tr("Horspool");
    const QString boyerMoore = titleOf(SearchAlgorithm::BoyerMoore);
    QList<ChartBound> bounds{
        {ChartBound::Kind::WorstCase, tr("%1's, %2's, %3's worst case: m").arg(naive, horspool, boyerMoore), {}},
        {ChartBound::Kind::KnuthMorrisPratt,
         tr("%1's worst case: 2").arg(titleOf(SearchAlgorithm::KnuthMorrisPratt)), {}},
        {ChartBound::Kind::BestCase, tr("%1's, %2's best case: 1/m").arg(horspool, boyerMoore), {}},
    };
    for (const PointFigures &point : figures.points) {
        const double x = double(lengthOf(figures.growth, point.point));
        const double m = double(point.point.patternLength);
        bounds[0].points.append(QPointF(x, m));
        bounds[1].points.append(QPointF(x, 2));
        bounds[2].points.append(QPointF(x, 1 / m));
    }
    return bounds;
}

// Rabin-Karp's comparisons per character count its hash comparisons with
// its characters: on the generated cases its characters alone are often 0,
// which a logarithmic axis cannot draw, and each hash comparison tests a
// window as a character comparison does. Its line, its cells and the line
// under the chart say so.
bool countsHashes(SearchAlgorithm algorithm)
{
    return algorithm == SearchAlgorithm::RabinKarp;
}

QString withHashes()
{
    return tr("characters and hashes");
}

// A figure as the table gives it: where its chart's axis is logarithmic, a
// zero is drawn on the axis's floor, and the table says so.
QString drawnFigure(const QString &text, double value, bool logarithmic)
{
    return value == 0 && logarithmic ? tr("%1 (drawn on the axis's floor)").arg(text) : text;
}

} // namespace

QString lengthLetter(GrowthKind growth)
{
    return growth == GrowthKind::Pattern ? QStringLiteral("m") : QStringLiteral("n");
}

QString allInstancesNote()
{
    return tr("Every search looks for all instances, so that its cost is that of the whole message.");
}

ChartData chartOf(const GrowthFigures &figures, GrowthMeasure measure)
{
    ChartData data;
    const bool comparisons = measure == GrowthMeasure::ComparisonsPerCharacter;
    data.title = comparisons ? tr("Comparisons per message character") : tr("Typical time per message character");
    data.lengthTitle = figures.growth == GrowthKind::Pattern ? tr("Pattern length m (log\u2082 scale)")
                                                             : tr("Message length n (log\u2082 scale)");
    data.valueTitle = comparisons ? tr("comparisons per character") : tr("ns per character");
    if (!figures.points.isEmpty()) {
        data.shortest = lengthOf(figures.growth, figures.points.first().point);
        data.longest = lengthOf(figures.growth, figures.points.last().point);
    }

    double least = std::numeric_limits<double>::infinity(); // of the positive values
    double most = 0;
    for (qsizetype a = 0; a < figures.algorithms.size(); ++a) {
        ChartSeries series;
        series.algorithm = figures.algorithms.at(a);
        series.name = titleOf(series.algorithm);
        if (comparisons && countsHashes(series.algorithm))
            series.name = tr("%1 (%2)").arg(series.name, withHashes());
        for (const PointFigures &point : figures.points) {
            if (a >= point.algorithms.size())
                continue;
            const std::optional<double> value = valueOf(point.algorithms.at(a), measure);
            if (!value)
                continue;
            series.points.append(QPointF(double(lengthOf(figures.growth, point.point)), *value));
            if (*value > 0)
                least = qMin(least, *value);
            most = qMax(most, *value);
        }
        data.series.append(series);
    }

    data.logarithmic = most > 0 && most / least > mostLinearSpread;
    if (data.logarithmic) {
        data.floor = std::pow(10.0, std::floor(std::log10(least)));
        data.ceiling = std::pow(10.0, std::ceil(std::log10(most)));
        if (data.ceiling <= data.floor)
            data.ceiling = data.floor * 10;
        for (ChartSeries &series : data.series) {
            for (int i = 0; i < series.points.size(); ++i) {
                if (series.points.at(i).y() > 0)
                    continue;
                series.points[i].setY(data.floor);
                series.onFloor.append(i);
            }
        }
    } else {
        data.floor = 0;
        data.ceiling = most > 0 ? most * 1.1 : 1;
    }

    if (comparisons) {
        data.bounds = boundsOf(figures);
        data.cheapest = fewestComparisonsLine(figures.growth, figures.points);
        if (!data.cheapest.isEmpty() && std::any_of(figures.algorithms.begin(), figures.algorithms.end(), countsHashes))
            data.cheapest += QLatin1Char(' ')
                + tr("(%1's comparisons count its hash comparisons with its characters.)")
                      .arg(titleOf(SearchAlgorithm::RabinKarp));
    } else if (!figures.timed) {
        data.cheapest = tr("Counts only: nothing was timed.");
    } else {
        data.cheapest = shortestTimeLine(figures.growth, figures.points);
    }
    return data;
}

QStringList tableHeadings(const GrowthFigures &figures)
{
    const QString pattern = tr("Pattern length m");
    const QString message = tr("Message length n");
    QStringList headings;
    if (figures.growth == GrowthKind::Pattern)
        headings << pattern << message;
    else
        headings << message << pattern;
    headings << tr("Algorithm") << tr("Patterns") << tr("Comparisons") << tr("Comparisons per character")
             << tr("Matches") << tr("Time per character, typical") << tr("Time per character, lowest")
             << tr("Time per character, highest") << tr("Timed runs") << tr("Hash comparisons") << tr("Spurious hits");
    return headings;
}

QList<QStringList> tableRows(const GrowthFigures &figures, const QLocale &locale)
{
    const QString noFigure = QStringLiteral("\u2014"); // not timed, or no hashes compared
    const bool comparisonsLogarithmic = chartOf(figures, GrowthMeasure::ComparisonsPerCharacter).logarithmic;
    const bool timeLogarithmic = chartOf(figures, GrowthMeasure::NsPerCharacter).logarithmic;
    QList<QStringList> rows;
    for (const PointFigures &point : figures.points) {
        const qint64 m = point.point.patternLength;
        const qint64 n = point.point.messageLength;
        for (const AlgorithmGrowth &algorithm : point.algorithms) {
            QStringList row;
            if (figures.growth == GrowthKind::Pattern)
                row << locale.toString(m) << locale.toString(n);
            else
                row << locale.toString(n) << locale.toString(m);
            QString perCharacter = drawnFigure(threeFigures(algorithm.comparisonsPerCharacter, locale),
                                               algorithm.comparisonsPerCharacter, comparisonsLogarithmic);
            if (countsHashes(algorithm.algorithm))
                perCharacter = tr("%1 (%2)").arg(perCharacter, withHashes());
            row << titleOf(algorithm.algorithm) << locale.toString(point.point.patternCount())
                << locale.toString(algorithm.comparisons) << perCharacter << locale.toString(algorithm.matches);
            if (algorithm.nsPerCharacter) {
                const NsPerCharacter &ns = *algorithm.nsPerCharacter;
                row << drawnFigure(formatNanoseconds(ns.typical, locale), ns.typical, timeLogarithmic)
                    << formatNanoseconds(ns.lowest, locale) << formatNanoseconds(ns.highest, locale)
                    << locale.toString(algorithm.runs);
            } else {
                row << noFigure << noFigure << noFigure << noFigure;
            }
            // Rabin-Karp's alone: the others compare no hashes.
            if (algorithm.hashes)
                row << locale.toString(algorithm.hashes->comparisons) << locale.toString(algorithm.hashes->spuriousHits);
            else
                row << noFigure << noFigure;
            rows.append(row);
        }
    }
    return rows;
}

QString tableText(const GrowthFigures &figures, const QLocale &locale)
{
    const QString growth = figures.growth == GrowthKind::Pattern ? tr("The pattern grows") : tr("The message grows");
    QStringList lines{tr("How the cost grows: %1, on %2. %3").arg(growth, figures.texts, allInstancesNote()),
                      tableHeadings(figures).join(QLatin1Char('\t'))};
    for (const QStringList &row : tableRows(figures, locale))
        lines << row.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

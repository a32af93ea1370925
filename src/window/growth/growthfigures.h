#ifndef GROWTHFIGURES_H
#define GROWTHFIGURES_H

// The growth window's figures as plain data, and what each view makes of
// them: the two charts' series, bounds and axes, the table's cells and the
// clipboard's tab-separated text all come from the one GrowthFigures, so
// that no view tells a number another does not. No widget here.

#include "growth.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>

// A growth run's figures, as far as they are in.
struct GrowthFigures
{
    GrowthKind growth = GrowthKind::Pattern;
    // In the run's order: one series, one colour and one marker each.
    QList<SearchAlgorithm> algorithms;
    QList<PointFigures> points; // measured so far, shortest length first
    bool timed = true;          // false: counts only
    QString texts;              // which texts, in words: "the texts in the boxes"
};

// What a chart shows of each point.
enum class GrowthMeasure { ComparisonsPerCharacter, NsPerCharacter };

// One algorithm's line: x the length, y the measure; a y of 0 on a
// logarithmic axis is drawn on its floor, and its index is in onFloor.
struct ChartSeries
{
    SearchAlgorithm algorithm = SearchAlgorithm::Naive;
    QString name;
    QList<QPointF> points;
    QList<int> onFloor;
};

// A textbook bound, drawn dashed on the comparisons chart.
struct ChartBound
{
    enum class Kind { WorstCase, KnuthMorrisPratt, BestCase };
    Kind kind = Kind::WorstCase;
    QString name;
    QList<QPointF> points;
};

struct ChartData
{
    QString title;
    QString lengthTitle; // the x axis: log2
    QString valueTitle;  // the y axis
    // Where the series differ by more than 100 times, the y axis is
    // logarithmic (base 10) from floor to ceiling; otherwise linear from 0.
    bool logarithmic = false;
    double floor = 0;
    double ceiling = 1;
    qsizetype shortest = 1; // the x axis, from and to
    qsizetype longest = 1;
    QList<ChartSeries> series; // one per algorithm, in the run's order
    QList<ChartBound> bounds;  // the comparisons chart's alone
    QString cheapest;          // the line under the chart, from the unit's words
};

// How far apart the series may lie on a linear axis.
inline constexpr double mostLinearSpread = 100;

// The chart of measure; none of its series has points where nothing was
// timed and measure is the time.
ChartData chartOf(const GrowthFigures &figures, GrowthMeasure measure);

// "m" or "n": the letter of the length that grows.
QString lengthLetter(GrowthKind growth);

// The table: a row for each point and algorithm, as --growth's csv has
// them. Its headings, and its rows of cells in the locale's digits; a
// figure drawn on a logarithmic axis's floor says so.
QStringList tableHeadings(const GrowthFigures &figures);
QList<QStringList> tableRows(const GrowthFigures &figures, const QLocale &locale);

// What "Copy the table" puts on the clipboard: a line saying what was
// measured, then the headings and the rows, cells separated by tabs.
QString tableText(const GrowthFigures &figures, const QLocale &locale);

// The sentence every place that shows the figures says.
QString allInstancesNote();

#endif // GROWTHFIGURES_H

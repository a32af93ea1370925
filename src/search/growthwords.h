#ifndef GROWTHWORDS_H
#define GROWTHWORDS_H

// What a growth run's figures say in words: which algorithm is cheapest at
// each point, and one line per figure saying where that changes ("fewest
// comparisons: all three tie at m = 1; Boyer-Moore-Horspool from m = 2 on").
// The command line's table and the window's charts say it alike.

#include "growth.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// The algorithms with the fewest comparisons at the point, Rabin-Karp's
// hash comparisons counted with its characters (comparisonsAndHashes): one,
// or all that tie, in the point's order.
QList<SearchAlgorithm> fewestComparisonsAt(const PointFigures &point);

// The algorithm whose typical time is below every other one's lowest at the
// point; none where no time stands out beyond the noise, or none was taken.
// As the comparison table marks a time shortest: only beyond noise.
std::optional<SearchAlgorithm> shortestTimeAt(const PointFigures &point);

// "fewest comparisons: " and where the fewest change, over the points in
// the plan's order. Empty without points.
QString fewestComparisonsLine(GrowthKind growth, const QList<PointFigures> &points);

// "shortest time: " and where the shortest changes; empty without points or
// where nothing was timed.
QString shortestTimeLine(GrowthKind growth, const QList<PointFigures> &points);

// Three significant figures in the locale's digits, every digit of a whole
// part: "0.0454", "1.00", "27.9", "4,096" ("4096" in QLocale::c(), which
// writes no group separator).
QString threeFigures(double value, const QLocale &locale);

#endif // GROWTHWORDS_H

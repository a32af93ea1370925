#ifndef COMPARISONOUTPUT_H
#define COMPARISONOUTPUT_H

#include "comparisonfigures.h"
#include "comparisonrequest.h"

#include <QByteArray>

// The figures as the format asks, UTF-8, ending with a line end: an aligned
// table for people, or CSV (a header row and a row per algorithm) or one
// JSON object for other programs, their numbers unformatted.
QByteArray formatFigures(const ComparisonFigures &figures, FigureFormat format);

#endif // COMPARISONOUTPUT_H

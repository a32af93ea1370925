#ifndef TIMINGOUTPUT_H
#define TIMINGOUTPUT_H

#include "timingfigures.h"
#include "timingrequest.h"

#include <QByteArray>

// The figures as the format asks, UTF-8, ending with a line end: an aligned
// table for people, or CSV (a header row and a row per algorithm) or one
// JSON object for other programs, their numbers unformatted.
QByteArray formatFigures(const TimingFigures &figures, FigureFormat format);

#endif // TIMINGOUTPUT_H

#ifndef TIMINGS_H
#define TIMINGS_H

#include "timingfigures.h"
#include "timingrequest.h"

#include <QString>

#include <optional>

// What a timing run gives: its figures, or the one-line reason it could not
// be made (a file that cannot be read, a text refused, memory run out).
struct TimingOutcome
{
    std::optional<TimingFigures> figures;
    QString failure;
};

// Loads the texts as the window's file buttons do, runs the searches of
// request.algorithms once each untimed (the warm-up), then request.runs
// times each, round by round in the request's order, through the window's
// own scans and stopwatches, and counts each one's comparisons once,
// outside the timed runs. Writes nothing.
TimingOutcome timeSearches(const TimingRequest &request);

// timeSearches, with the figures on standard output in the format asked
// for, or the reason on standard error: the exit status, 0 or 1.
int runTimings(const TimingRequest &request);

#endif // TIMINGS_H

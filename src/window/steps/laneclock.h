#ifndef LANECLOCK_H
#define LANECLOCK_H

// Where a trace stands after its first comparisons, for the lanes of the
// steps window, which advance every algorithm together one comparison at a
// time. Rabin-Karp's hash comparison at each alignment counts as one, made
// before the characters it lets through: each tells a window apart from
// the pattern, and on many texts Rabin-Karp compares no character at all.
// A lane whose trace has no comparison left stays at its end.

#include "searchtrace.h"

#include <QList>
#include <QtGlobal>

// A lane after some comparisons.
struct LaneAt
{
    int step = -1;              // the step under way or last made; -1 where the trace has none
    int comparedShown = 0;      // of its character comparisons, those made
    bool hashCompared = false;  // Rabin-Karp: its hash comparison made
    qint64 comparisons = 0;     // character comparisons made, from the first step on
    qint64 hashComparisons = 0; // Rabin-Karp's, from the first step on
    bool ended = false;         // every comparison the trace holds is made
};

class LaneClock
{
public:
    LaneClock() = default;
    explicit LaneClock(const SearchTrace &trace);

    // The comparisons the trace holds, its hash comparisons among them.
    qint64 length() const { return through.isEmpty() ? 0 : through.last(); }
    // After made comparisons (from 0, the start, to length()); more stay at the end.
    LaneAt at(qint64 made) const;

private:
    bool hashes = false;
    QList<qint64> through;           // comparisons made by the end of each step, hash comparisons among them
    QList<qint64> charactersThrough; // character comparisons alone
};

#endif // LANECLOCK_H

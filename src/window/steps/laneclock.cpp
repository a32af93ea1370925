/*
 * Turns a trace into running totals of comparisons, one entry per step, so that a lane's place is
 * found by binary search without replaying the steps.
 */
#include "laneclock.h"

#include <algorithm>

LaneClock::LaneClock(const SearchTrace &trace)
    : hashes(trace.algorithm == SearchAlgorithm::RabinKarp)
{
    through.reserve(trace.steps.size());
    charactersThrough.reserve(trace.steps.size());
    qint64 all = 0;
    qint64 characters = 0;
    for (const TraceStep &step : trace.steps) {
        characters += step.compared.size();
        all += step.compared.size() + (hashes ? 1 : 0);
        through << all;
        charactersThrough << characters;
    }
}

LaneAt LaneClock::at(qint64 made) const
{
    LaneAt lane;
    if (through.isEmpty()) {
        lane.ended = true;
        return lane;
    }
    made = qBound<qint64>(0, made, length());
    lane.ended = made == length();
    // The first step that is not over before the comparison made last.
    const qsizetype step =
        made == 0 ? 0 : std::lower_bound(through.begin(), through.end(), made) - through.begin();
    lane.step = int(step);
    // Rabin-Karp steps comparing 0 and 2 characters give totals 1 and 4. For made = 3 the step is
    // 1, before is 1 and within is 2: the hash comparison and one character.
    const qint64 before = step == 0 ? 0 : through.at(step - 1);
    const qint64 within = made - before;
    if (hashes) {
        lane.hashCompared = within > 0;
        // The step's first comparison is the hash, so it isn't counted as a character.
        lane.comparedShown = int(qMax<qint64>(0, within - 1));
        lane.hashComparisons = step + (lane.hashCompared ? 1 : 0);
    } else {
        lane.comparedShown = int(within);
    }
    lane.comparisons = (step == 0 ? 0 : charactersThrough.at(step - 1)) + lane.comparedShown;
    return lane;
}

#ifndef MATCHLIST_H
#define MATCHLIST_H

#include <QList>

// 0-based start positions of the matches, in increasing order.
using MatchList = QList<qint32>;

// Whether a search's list holds a match. Horspool says "not found" with the
// list -1, as the window's HORSPOOL returns it (TimedSearches::horspool makes
// it); the others with an empty list. Callers ask here rather than look for -1.
inline bool foundAny(const MatchList &matches)
{
    return !matches.isEmpty() && matches.first() != -1;
}

#endif // MATCHLIST_H

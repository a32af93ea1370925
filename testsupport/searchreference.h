#ifndef SEARCHREFERENCE_H
#define SEARCHREFERENCE_H

#include "matchlist.h"

#include <QStringView>

#include <algorithm>

// What every search must return, worked out with std::search over the UTF-16
// code units: the start of every match, overlapping ones included, or only the
// leftmost. An empty pattern matches at every position 0..n.
inline MatchList referenceMatches(QStringView message, QStringView pattern, bool all)
{
    const QChar *begin = message.data();
    const QChar *end = begin + message.size();
    const qsizetype m = pattern.size();
    MatchList matches;
    for (qsizetype start = 0; start + m <= message.size();) {
        const QChar *found = std::search(begin + start, end, pattern.data(), pattern.data() + m);
        if (m > 0 && found == end)
            break;
        const qsizetype position = found - begin;
        matches.append(qint32(position));
        if (!all)
            break;
        start = position + 1;
    }
    return matches;
}

#endif // SEARCHREFERENCE_H

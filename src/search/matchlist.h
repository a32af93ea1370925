#ifndef MATCHLIST_H
#define MATCHLIST_H

#include <QList>

// 0-based start positions of the matches, in increasing order.
using MatchList = QList<qint32>;

#endif // MATCHLIST_H

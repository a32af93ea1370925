#ifndef OPTIONVALUES_H
#define OPTIONVALUES_H

// The values the command line's options take that more than one option
// reads: whole numbers, and the names of the algorithms.

#include "searchalgorithm.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// A whole number from..to written in digits alone ("+5", " 5", "-3" and
// "1e3" are none); nothing otherwise.
std::optional<qint64> wholeNumber(const QString &text, qint64 from, qint64 to);

// The algorithm of that name: its name in the output ("knuth-morris-pratt")
// or its short one ("kmp"); nothing for any other.
std::optional<SearchAlgorithm> algorithmNamed(const QString &name);

// "naive, knuth-morris-pratt (or kmp), horspool, boyer-moore", then last
// before the last name and the last: the names an option takes, for its
// mistakes.
QString algorithmNamesList(const QString &last);

// The algorithms of --algorithms: "all" (every one, in the order of
// allAlgorithms), or names separated by commas, in the order given. Nothing
// where an item is empty or no algorithm's name, where one algorithm is
// named twice, or where "all" stands with other names; mistake then says
// which, in one line.
std::optional<QList<SearchAlgorithm>> algorithmList(const QString &text, QString &mistake);

#endif // OPTIONVALUES_H

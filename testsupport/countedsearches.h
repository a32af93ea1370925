#ifndef COUNTEDSEARCHES_H
#define COUNTEDSEARCHES_H

// Runs one of the program's scans, or its textbook reference, with a
// comparison count: the positions it finds and the pairs of characters it
// compares on the way. The tests and the fuzz target hold the two side by side.

#include "searchkernels.h"
#include "stringmatcher.h"
#include "textbooksearches.h"

#include <QByteArray>
#include <QString>

#include <vector>

enum class Scan { Naive, KnuthMorrisPratt, Horspool };
enum class Implementation { Program, Textbook };

inline const char *nameOf(Scan scan)
{
    switch (scan) {
    case Scan::Naive: return "naive";
    case Scan::KnuthMorrisPratt: return "Knuth-Morris-Pratt";
    case Scan::Horspool: return "Horspool";
    }
    return "?";
}

struct Counted
{
    MatchList positions; // every match, or the first, as the mode asks
    qint64 comparisons = 0;
};

// An empty pattern occurs at every position 0..n without a comparison, in
// both implementations; the scans themselves need m >= 1.
inline Counted runCounted(Scan scan, Implementation implementation, const QString &message,
                          const QString &pattern, bool all)
{
    Counted result;
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    if (m == 0) {
        for (qsizetype s = 0; s <= (all ? n : 0); ++s)
            result.positions.append(qint32(s));
        return result;
    }
    const auto onMatch = [&result, all](qsizetype s) {
        result.positions.append(qint32(s));
        return all;
    };
    SearchKernels::ComparisonCount count;
    const bool program = implementation == Implementation::Program;
    const char16_t *text = SearchKernels::unitsOf(message);
    const char16_t *units = SearchKernels::unitsOf(pattern);
    switch (scan) {
    case Scan::Naive:
        if (program)
            SearchKernels::naiveScan(text, n, units, m, onMatch, count);
        else
            Textbook::naive(text, n, units, m, onMatch, count);
        break;
    case Scan::KnuthMorrisPratt: {
        std::vector<int> failure(size_t(m) + 1);
        SearchKernels::buildFailureTable(units, m, failure.data());
        if (program)
            SearchKernels::knuthMorrisScan(text, n, units, m, failure.data(), onMatch, count);
        else
            Textbook::knuthMorrisPratt(text, n, units, m, failure.data(), onMatch, count);
        break;
    }
    case Scan::Horspool: {
        bool wideMessage = false;
        bool widePattern = false;
        const QByteArray messageBytes = SearchKernels::unitBytes(message, wideMessage);
        const QByteArray patternBytes = SearchKernels::unitBytes(pattern, widePattern);
        const auto *textBytes = reinterpret_cast<const uchar *>(messageBytes.constData());
        const auto *bytes = reinterpret_cast<const uchar *>(patternBytes.constData());
        const bool bytesAreUnits = !wideMessage && !widePattern;
        if (program)
            SearchKernels::horspoolScan(textBytes, n, bytes, m, text, units, bytesAreUnits, onMatch, count);
        else
            Textbook::horspool(textBytes, n, bytes, m, text, units, bytesAreUnits, onMatch, count);
        break;
    }
    }
    result.comparisons = count.pairs;
    return result;
}

#endif // COUNTEDSEARCHES_H

#ifndef COUNTEDSEARCHES_H
#define COUNTEDSEARCHES_H

// Runs one of the program's scans, or its textbook reference, with a
// comparison count: the positions it finds and the pairs of characters it
// compares on the way. The tests and the fuzz target hold the two side by
// side; algorithmtable.h gives each algorithm its runner.

#include "matchlist.h"
#include "searchalgorithm.h"
#include "searchkernels.h"
#include "boyermoorescan.h"
#include "rabinkarpscan.h"
#include "textbooksearches.h"

#include <QString>

#include <vector>

enum class Implementation { Program, Textbook };

struct Counted
{
    MatchList positions; // every match, or the first, as the mode asks
    qint64 comparisons = 0;
    qint64 hashComparisons = 0; // Rabin-Karp's; 0 for the others
    qint64 spuriousHits = 0;    // Rabin-Karp's; 0 for the others
};

// The part they all share. An empty pattern occurs at every position 0..n
// without a comparison, in both implementations; the scans themselves need
// m >= 1, and get scan(onMatch, observer) only then.
template <typename Scan>
Counted runCounted(const QString &message, const QString &pattern, bool all, Scan scan)
{
    Counted result;
    if (pattern.isEmpty()) {
        for (qsizetype s = 0; s <= (all ? message.size() : 0); ++s)
            result.positions.append(qint32(s));
        return result;
    }
    const auto onMatch = [&result, all](qsizetype s) {
        result.positions.append(qint32(s));
        return all;
    };
    SearchKernels::ComparisonCount observer;
    scan(onMatch, observer);
    result.comparisons = observer.pairs;
    result.hashComparisons = observer.hashComparisons;
    result.spuriousHits = observer.spuriousHits;
    return result;
}

inline Counted countedNaive(Implementation implementation, const QString &message, const QString &pattern,
                            bool all)
{
    return runCounted(message, pattern, all, [&](auto onMatch, auto &observer) {
        const char16_t *text = SearchKernels::unitsOf(message);
        const char16_t *units = SearchKernels::unitsOf(pattern);
        if (implementation == Implementation::Program)
            SearchKernels::naiveScan(text, message.size(), units, pattern.size(), onMatch, observer);
        else
            Textbook::naive(text, message.size(), units, pattern.size(), onMatch, observer);
    });
}

inline Counted countedKnuthMorrisPratt(Implementation implementation, const QString &message,
                                       const QString &pattern, bool all)
{
    return runCounted(message, pattern, all, [&](auto onMatch, auto &observer) {
        const char16_t *text = SearchKernels::unitsOf(message);
        const char16_t *units = SearchKernels::unitsOf(pattern);
        const qsizetype n = message.size();
        const qsizetype m = pattern.size();
        std::vector<int> failure(size_t(m) + 1);
        SearchKernels::buildFailureTable(units, m, failure.data());
        if (implementation == Implementation::Program)
            SearchKernels::knuthMorrisPrattScan(text, n, units, m, failure.data(), onMatch, observer);
        else
            Textbook::knuthMorrisPratt(text, n, units, m, failure.data(), onMatch, observer);
    });
}

inline Counted countedHorspool(Implementation implementation, const QString &message, const QString &pattern,
                               bool all)
{
    return runCounted(message, pattern, all, [&](auto onMatch, auto &observer) {
        const qsizetype n = message.size();
        const qsizetype m = pattern.size();
        const SearchKernels::HorspoolInput input(message, pattern);
        const char16_t *text = SearchKernels::unitsOf(message);
        const char16_t *units = SearchKernels::unitsOf(pattern);
        if (implementation == Implementation::Program)
            SearchKernels::horspoolScan(input.message(), n, input.pattern(), m, text, units, input.bytesAreUnits,
                                        onMatch, observer);
        else
            Textbook::horspool(input.message(), n, input.pattern(), m, text, units, input.bytesAreUnits, onMatch,
                               observer);
    });
}

// Both take the good-suffix table from SearchKernels::buildGoodSuffixTable,
// as both Knuth-Morris-Pratt's take the failure table from its builder: the
// tests hold that table to its definition apart.
inline Counted countedBoyerMoore(Implementation implementation, const QString &message, const QString &pattern,
                                 bool all)
{
    return runCounted(message, pattern, all, [&](auto onMatch, auto &observer) {
        const char16_t *text = SearchKernels::unitsOf(message);
        const char16_t *units = SearchKernels::unitsOf(pattern);
        const qsizetype n = message.size();
        const qsizetype m = pattern.size();
        if (implementation == Implementation::Program) {
            const SearchKernels::BoyerMooreTables tables(units, m);
            SearchKernels::boyerMooreScan(text, n, units, m, tables, onMatch, observer);
        } else {
            std::vector<int> suff(static_cast<size_t>(m));
            std::vector<int> bmGs(static_cast<size_t>(m));
            SearchKernels::buildSuffixes(units, m, suff.data());
            SearchKernels::buildGoodSuffixTable(suff.data(), m, bmGs.data());
            Textbook::boyerMoore(text, n, units, m, bmGs.data(), onMatch, observer);
        }
    });
}

// Modulo q; the program's scan gets its figures from rabinKarpHashes, the
// textbook works out its own.
inline Counted countedRabinKarpModulo(Implementation implementation, const QString &message,
                                      const QString &pattern, bool all, qint64 q)
{
    return runCounted(message, pattern, all, [&](auto onMatch, auto &observer) {
        const char16_t *text = SearchKernels::unitsOf(message);
        const char16_t *units = SearchKernels::unitsOf(pattern);
        const qsizetype n = message.size();
        const qsizetype m = pattern.size();
        if (implementation == Implementation::Program)
            SearchKernels::rabinKarpScan(text, n, units, m, SearchKernels::rabinKarpHashes(units, m, q), onMatch,
                                         observer);
        else
            Textbook::rabinKarp(text, n, units, m, q, onMatch, observer);
    });
}

// With the default modulus, 2^31 - 1.
inline Counted countedRabinKarp(Implementation implementation, const QString &message, const QString &pattern,
                                bool all)
{
    return countedRabinKarpModulo(implementation, message, pattern, all, SearchOptions().modulus);
}

#endif // COUNTEDSEARCHES_H

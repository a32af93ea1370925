#ifndef COREALGORITHMS_H
#define COREALGORITHMS_H

// The search core's algorithms, each with what the tests, benchmarks and
// fuzz targets need to know of it without a window: its tag and name, its
// SearchAlgorithm, and its runners with a comparison count, the program's
// scan and the textbook's. An algorithm of the core alone adds an entry here;
// the window's entries (algorithmtable.h) extend these with the members that
// run and show it there.

#include "countedsearches.h"
#include "matchlist.h"
#include "searchalgorithm.h"

#include <QMetaType>

struct CoreAlgorithm
{
    const char *tag = nullptr;  // in the names of data rows: "kmp"
    const char *name = nullptr; // in failure messages: "Knuth-Morris-Pratt"
    SearchAlgorithm algorithm = SearchAlgorithm::Naive;
    bool minusOneIfNone = false; // its timed search reports "nothing found" as the single position -1

    Counted (*counted)(Implementation, const QString &message, const QString &pattern, bool all) = nullptr;
    // Rabin-Karp's runners with the caller's modulus; none for the others,
    // which take no options.
    Counted (*countedModulo)(Implementation, const QString &message, const QString &pattern, bool all,
                             qint64 q) = nullptr;

    Counted run(Implementation implementation, const QString &message, const QString &pattern, bool all,
                const SearchOptions &options = {}) const
    {
        return countedModulo ? countedModulo(implementation, message, pattern, all, options.modulus)
                             : counted(implementation, message, pattern, all);
    }
    Counted program(const QString &message, const QString &pattern, bool all, const SearchOptions &options = {}) const
    {
        return run(Implementation::Program, message, pattern, all, options);
    }
    Counted textbook(const QString &message, const QString &pattern, bool all,
                     const SearchOptions &options = {}) const
    {
        return run(Implementation::Textbook, message, pattern, all, options);
    }
    // What its timed search returns where the matches are at these positions.
    MatchList answerFor(const MatchList &positions) const
    {
        return positions.isEmpty() && minusOneIfNone ? MatchList{-1} : positions;
    }
};

// Data rows carry an algorithm as a pointer into the table.
Q_DECLARE_METATYPE(const CoreAlgorithm *)

namespace CoreAlgorithms {

// Tag and name come from the program's own table of names.
inline constexpr CoreAlgorithm entry(SearchAlgorithm algorithm, bool minusOneIfNone,
                                     Counted (*counted)(Implementation, const QString &, const QString &, bool))
{
    CoreAlgorithm entry;
    entry.tag = namesOf(algorithm).shortName;
    entry.name = namesOf(algorithm).title;
    entry.algorithm = algorithm;
    entry.minusOneIfNone = minusOneIfNone;
    entry.counted = counted;
    return entry;
}

inline constexpr CoreAlgorithm naive = entry(SearchAlgorithm::Naive, false, countedNaive);
inline constexpr CoreAlgorithm knuth = entry(SearchAlgorithm::KnuthMorrisPratt, false, countedKnuthMorrisPratt);
inline constexpr CoreAlgorithm horspool = entry(SearchAlgorithm::Horspool, true, countedHorspool);
inline constexpr CoreAlgorithm boyerMoore = entry(SearchAlgorithm::BoyerMoore, false, countedBoyerMoore);
inline constexpr CoreAlgorithm rabinKarp = [] {
    CoreAlgorithm entry = CoreAlgorithms::entry(SearchAlgorithm::RabinKarp, false, countedRabinKarp);
    entry.countedModulo = countedRabinKarpModulo;
    return entry;
}();

// Every algorithm of the search core, in the order of SearchAlgorithm.
inline const CoreAlgorithm *const all[] = {&naive, &knuth, &horspool, &boyerMoore, &rabinKarp};

} // namespace CoreAlgorithms

#endif // COREALGORITHMS_H

#ifndef SEARCHALGORITHM_H
#define SEARCHALGORITHM_H

#include <QtGlobal>

// Which search, and in which mode: the words that the timed searches, the
// comparison counts and their callers share. The window shows the first
// three; the command line and the other windows all five.

enum class SearchAlgorithm { Naive, KnuthMorrisPratt, Horspool, BoyerMoore, RabinKarp };

// What each algorithm is called, by SearchAlgorithm: the one table of names,
// so that the command line and its output never spell one two ways. The
// window's headings and the report's columns are texts of their own, fixed
// by the window's interface.
struct AlgorithmNames
{
    const char *programName; // for programs, in --compare's csv and json: "knuth-morris-pratt"
    const char *shortName;   // for typing, where the command line takes an algorithm: "kmp"
    const char *title;       // for people, in --compare's table: "Knuth-Morris-Pratt"
};

inline constexpr AlgorithmNames algorithmNames[] = {
    {"naive", "naive", "Naive"},
    {"knuth-morris-pratt", "kmp", "Knuth-Morris-Pratt"},
    {"horspool", "horspool", "Boyer-Moore-Horspool"},
    {"boyer-moore", "boyer-moore", "Boyer-Moore"},
    {"rabin-karp", "rabin-karp", "Rabin-Karp"},
};

inline constexpr const AlgorithmNames &namesOf(SearchAlgorithm algorithm)
{
    return algorithmNames[int(algorithm)];
}

// Left to right as the window's headings stand: the three its buttons,
// columns and report have, and no other.
inline constexpr SearchAlgorithm algorithmsInWindowOrder[] = {SearchAlgorithm::Naive, SearchAlgorithm::KnuthMorrisPratt,
                                                        SearchAlgorithm::Horspool};

// Every algorithm, the window's three first in their order: for the command
// line and the windows that show them all.
inline constexpr SearchAlgorithm allAlgorithms[] = {SearchAlgorithm::Naive, SearchAlgorithm::KnuthMorrisPratt,
                                                    SearchAlgorithm::Horspool, SearchAlgorithm::BoyerMoore,
                                                    SearchAlgorithm::RabinKarp};

// Whether the main window has a column for algorithm: its arrays by
// SearchAlgorithm hold the three of algorithmsInWindowOrder alone.
inline constexpr bool inWindow(SearchAlgorithm algorithm)
{
    return algorithm == SearchAlgorithm::Naive || algorithm == SearchAlgorithm::KnuthMorrisPratt
        || algorithm == SearchAlgorithm::Horspool;
}

// What a search takes besides its texts and mode. Rabin-Karp's hashes are
// residues modulo modulus (the books' q), any whole number from
// minimumModulus to maximumModulus: the default is a prime, as the books
// have it; a small or composite one is allowed and makes spurious hits
// common, which is what a teacher may want to show.
struct SearchOptions
{
    static constexpr qint64 minimumModulus = 2;
    static constexpr qint64 maximumModulus = 2147483647; // 2^31 - 1, a prime
    qint64 modulus = maximumModulus;

    static constexpr bool validModulus(qint64 q) { return q >= minimumModulus && q <= maximumModulus; }
};

// The check box "Search for All Instances of String": stop at the first match,
// or report every one.
enum class SearchMode { FirstMatch, AllMatches };

// What each mode is called, by SearchMode.
struct ModeNames
{
    const char *programName; // for programs, in the command line's csv and json: "all"
    const char *words;       // for people, in the window's figures and steps: "all instances"
    const char *tracedTo;    // for people, in the command line's tables and traces: "every match"
};

inline constexpr ModeNames modeNames[] = {
    {"first", "first match", "the first match"},
    {"all", "all instances", "every match"},
};

inline constexpr const ModeNames &namesOf(SearchMode mode)
{
    return modeNames[int(mode)];
}

#endif // SEARCHALGORITHM_H

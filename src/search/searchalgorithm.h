#ifndef SEARCHALGORITHM_H
#define SEARCHALGORITHM_H

// Which of the three searches, and in which mode: the words that the timed
// searches, the comparison counts and their callers share.

enum class SearchAlgorithm { Naive, KnuthMorrisPratt, Horspool };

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
};

inline constexpr const AlgorithmNames &namesOf(SearchAlgorithm algorithm)
{
    return algorithmNames[int(algorithm)];
}

// Left to right as the window's headings stand.
inline constexpr SearchAlgorithm algorithmsInWindowOrder[] = {SearchAlgorithm::Naive, SearchAlgorithm::KnuthMorrisPratt,
                                                        SearchAlgorithm::Horspool};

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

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

#endif // SEARCHALGORITHM_H

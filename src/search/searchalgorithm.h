#ifndef SEARCHALGORITHM_H
#define SEARCHALGORITHM_H

// Which of the three searches, and in which mode: the words that the timed
// searches, the comparison counts and their callers share.

enum class SearchAlgorithm { Naive, KnuthMorrisPratt, Horspool };

// Left to right as the window's headings stand.
inline constexpr SearchAlgorithm algorithmsInWindowOrder[] = {SearchAlgorithm::Naive, SearchAlgorithm::KnuthMorrisPratt,
                                                        SearchAlgorithm::Horspool};

// The check box "Search for All Instances of String": stop at the first match,
// or report every one.
enum class SearchMode { FirstMatch, AllMatches };

#endif // SEARCHALGORITHM_H

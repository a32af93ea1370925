#ifndef TRACEDSEARCH_H
#define TRACEDSEARCH_H

// One search of the main window's and, once made, its trace: the one record
// that the window hands the steps window, the cache of finished traces
// keeps, and the steps window shows. The steps window traces any algorithm
// on the texts and mode of the main window's latest search, whichever of
// its algorithms ran it: searchedBy says which.

#include "searchalgorithm.h"
#include "searchtrace.h"

#include <QString>
#include <QtGlobal>

struct TracedSearch
{
    // Which search: the texts are implicitly shared copies of the window's
    SearchAlgorithm algorithm = SearchAlgorithm::Naive;
    SearchMode mode = SearchMode::FirstMatch;
    quint64 textsVersion = 0; // which texts (equal numbers, equal texts)
    QString message;
    QString pattern;
    SearchOptions options; // Rabin-Karp's modulus
    // The main window's algorithm whose search gave the texts and the mode
    SearchAlgorithm searchedBy = SearchAlgorithm::Naive;

    // Its steps, once traced
    SearchTrace trace;

    // The same algorithm in the same mode on the same texts (and for
    // Rabin-Karp modulo the same q), traced or not, whichever search gave
    // the texts.
    bool sameSearchAs(const TracedSearch &other) const
    {
        return algorithm == other.algorithm && mode == other.mode && textsVersion == other.textsVersion
            && (algorithm != SearchAlgorithm::RabinKarp || options.modulus == other.options.modulus);
    }
};

// The main window's latest search, as the main window knows it: search's
// algorithm is the one that ran it.
struct LatestSearch
{
    enum class State {
        NotRun,       // no search yet
        OutOfMemory,  // it stopped: not enough memory
        TextsChanged, // a text changed since: its texts are gone
        Traceable,    // search holds its texts, its trace still to be made
    };
    State state = State::NotRun;
    TracedSearch search;
};

#endif // TRACEDSEARCH_H

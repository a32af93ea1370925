#ifndef TRACEDSEARCH_H
#define TRACEDSEARCH_H

// One search of the main window's and, once made, its trace: the one record
// that the window hands the steps window, the cache of finished traces
// keeps, and the steps window shows.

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

    // Its steps, once traced
    SearchTrace trace;

    // The same algorithm in the same mode on the same texts, traced or not.
    bool sameSearchAs(const TracedSearch &other) const
    {
        return algorithm == other.algorithm && mode == other.mode && textsVersion == other.textsVersion;
    }
};

// The latest search of one algorithm, as the main window knows it.
struct LatestSearch
{
    enum class State {
        NotRun,       // no search of it yet
        OutOfMemory,  // it stopped: not enough memory
        TextsChanged, // a text changed since: its texts are gone
        Traceable,    // search holds its texts, its trace still to be made
    };
    State state = State::NotRun;
    TracedSearch search;
};

#endif // TRACEDSEARCH_H

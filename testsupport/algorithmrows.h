#ifndef ALGORITHMROWS_H
#define ALGORITHMROWS_H

// Algorithm and mode as rows of a QtTest table, so that a failure names the
// search it failed in: rows "naive-first", "kmp-all", or, where the table has
// cases too, "kmp-all/overlap-aaaa". The columns "algorithm" (a pointer into
// an algorithm table: CoreAlgorithms::all, or the window's Algorithms::all)
// and "all" (the mode) come first; a table's own columns follow them.

#include "corealgorithms.h"
#include "searchalgorithm.h"
#include "tellingcases.h"

#include <QtTest>

#include <cstddef>

// The core's entry of an algorithm.
inline const CoreAlgorithm &entryOf(SearchAlgorithm algorithm)
{
    for (const CoreAlgorithm *entry : CoreAlgorithms::all) {
        if (entry->algorithm == algorithm)
            return *entry;
    }
    qFatal("no entry for algorithm %d", int(algorithm));
}

// The mode that the tests' runners (countedsearches.h) call all.
inline SearchMode modeOf(bool all) { return all ? SearchMode::AllMatches : SearchMode::FirstMatch; }

namespace AlgorithmRows {

// First match, then all.
inline constexpr bool modes[] = {false, true};

// "first" or "all", as the command line names the modes.
inline const char *modeTag(bool all) { return namesOf(modeOf(all)).programName; }

template <typename Entry>
void addColumns()
{
    QTest::addColumn<const Entry *>("algorithm");
    QTest::addColumn<bool>("all");
}

// The row of one algorithm in one mode, named "<tag>-<mode>", or
// "<tag>-<mode>/<caseName>" where caseName is given, with its first two
// columns filled; the table's own columns are streamed in after them.
template <typename Entry>
QTestData &addRow(const Entry &algorithm, bool all, const char *caseName = nullptr)
{
    QTestData &row = caseName ? QTest::addRow("%s-%s/%s", algorithm.tag, modeTag(all), caseName)
                              : QTest::addRow("%s-%s", algorithm.tag, modeTag(all));
    return row << &algorithm << all;
}

// One row for each algorithm in each mode; fill(row, algorithm, all)
// streams the table's own columns into each.
template <typename Entry, std::size_t N, typename Fill>
void add(const Entry *const (&algorithms)[N], const char *caseName, Fill fill)
{
    for (const Entry *algorithm : algorithms) {
        for (const bool all : modes)
            fill(addRow(*algorithm, all, caseName), *algorithm, all);
    }
}

// The rows of a table with no columns but the algorithm and the mode.
template <typename Entry, std::size_t N>
void addTable(const Entry *const (&algorithms)[N])
{
    addColumns<Entry>();
    add(algorithms, nullptr, [](QTestData &, const Entry &, bool) {});
}

// The telling cases (tellingcases.h) for each algorithm in each mode, with
// the columns "message" and "pattern".
template <typename Entry, std::size_t N>
void addTellingCases(const Entry *const (&algorithms)[N])
{
    addColumns<Entry>();
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    for (const TellingCases::Case &c : TellingCases::cases()) {
        add(algorithms, c.name.constData(),
            [&c](QTestData &row, const Entry &, bool) { row << c.message << c.pattern; });
    }
}

} // namespace AlgorithmRows

#endif // ALGORITHMROWS_H

#ifndef SEARCHTRACE_H
#define SEARCHTRACE_H

// A search's steps for a learner: at each alignment of the pattern that the
// search compares at, which characters it compared in which order, whether
// they were equal, and why the pattern then moved on as far as it did. Made
// by the program's own scans (the same templates the timed searches run)
// with a tracing observer, so that the steps are provably the search's own and
// their comparisons the count of the figures.

#include "joboutcome.h"
#include "searchalgorithm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <optional>

// One comparison a search made. Positions are 0-based here; output adds 1.
struct TracedComparison
{
    qint64 messageIndex = 0;
    qint64 patternIndex = 0;
    bool equal = false;
    bool onByte = false; // Horspool's pass over low bytes; false: whole UTF-16 code units
};

// One alignment of the pattern that the search compared at.
struct TraceStep
{
    qint64 alignment = 0;             // 1-based position of the pattern's first character under the message
    QList<TracedComparison> compared; // in the order made
    bool match = false;
    // The next step's alignment (1-based); none after the last. Where the
    // limit cut the trace, the last step held may name one that is not held.
    std::optional<qint64> next;
    // Why the pattern moved there, in words a learner reads: "moves on by
    // one"; "3 characters matched; failure[3] = 1, so 1 stays matched and
    // the pattern moves on by 2"; "no character matched: moves on by one";
    // "'d' is under the pattern's last position; its shift-table entry is 4".
    // The last step says why the search ends there.
    QString why;
};

// Horspool's table as a learner reads it: the entries that differ from m.
struct ShiftTable
{
    QList<QPair<int, qint64>> entries; // (byte 0..255, entry) for the entries that differ from the default, by byte
    qint64 defaultShift = 0;           // m
};

struct SearchTrace
{
    JobOutcome outcome = JobOutcome::Finished;
    SearchAlgorithm algorithm = SearchAlgorithm::Naive;
    SearchMode mode = SearchMode::FirstMatch;
    qint64 messageLength = 0;
    qint64 patternLength = 0;
    qint64 comparisons = 0;               // all the search made, traced or not (= the count of the figures)
    bool complete = true;                 // false where the limit cut the steps short
    QList<qint64> matches;                // 1-based, every one the search found, held in the steps or not
    std::optional<QList<qint64>> failure; // Knuth-Morris-Pratt: m + 1 entries, the first -1
    std::optional<ShiftTable> shift;      // Horspool
    QList<TraceStep> steps;
};

inline constexpr qint64 traceLimit = 100000; // comparisons held at most

// Runs the program's own scan of algorithm (the same templates the timed
// searches use, with a tracing observer), on implicitly shared copies; stop is
// polled as countComparisons polls it, so a raised flag is heard within
// milliseconds on the longest texts. Holds the first limit comparisons in
// steps and counts the rest. An empty pattern makes no comparison and no
// step, and matches at every position (the first alone in first-match mode),
// as the timed searches have it.
SearchTrace traceSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                        SearchMode mode, const std::atomic<bool> *stop = nullptr, qint64 limit = traceLimit);

#endif // SEARCHTRACE_H

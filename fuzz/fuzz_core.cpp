// Fuzz target of the search core, without the window, so that it runs at the
// core's own speed: on any message and pattern of UTF-16 code units, in both
// modes, it aborts unless
// - each timed search returns exactly the positions std::search finds, and
//   reads its stopwatches as the figures expect (first match where found,
//   whole search unless first-match mode stopped at a match);
// - the count of each (countComparisons, the program's scan with the
//   counting policy whose figure the window shows) is exactly the number of
//   comparisons its textbook version makes, which finds the same positions.
//
// The input decodes as fuzztexts.h says, as fuzz_searches' inputs do.

#include "comparisoncounts.h"
#include "countedsearches.h"
#include "fuzztexts.h"
#include "searchalgorithm.h"
#include "searchreference.h"
#include "timedsearches.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct CoreAlgorithm
{
    SearchAlgorithm algorithm;
    const char *name;
    Counted (*counted)(Implementation, const QString &message, const QString &pattern, bool all);
    bool minusOneIfNone; // "nothing found" is the single position -1, not an empty list
};

const CoreAlgorithm algorithms[] = {
    {SearchAlgorithm::Naive, "naive", countedNaive, false},
    {SearchAlgorithm::KnuthMorrisPratt, "Knuth-Morris-Pratt", countedKnuthMorrisPratt, false},
    {SearchAlgorithm::Horspool, "Horspool", countedHorspool, true},
};

// What the input was, for the line before an abort.
struct Case
{
    const CoreAlgorithm &algorithm;
    bool all;
    const QString &message;
    const QString &pattern;
};

[[noreturn]] void disagree(const Case &where, const char *what, long long got, long long wanted)
{
    std::fprintf(stderr, "%s (%s), message %lld units, pattern %lld units: %s is %lld instead of %lld\n",
                 where.algorithm.name, where.all ? "all instances" : "first match",
                 static_cast<long long>(where.message.size()), static_cast<long long>(where.pattern.size()),
                 what, got, wanted);
    std::abort();
}

void expectEqual(const Case &where, const char *what, long long got, long long wanted)
{
    if (got != wanted)
        disagree(where, what, got, wanted);
}

void expectPositions(const Case &where, const char *what, const MatchList &got, const MatchList &wanted)
{
    if (got == wanted)
        return;
    expectEqual(where, (QByteArray(what) + " count").constData(), got.size(), wanted.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        expectEqual(where, (QByteArray(what) + " #" + QByteArray::number(i)).constData(), got[i], wanted[i]);
}

void checkTimedSearch(const Case &where, const MatchList &expected)
{
    QElapsedTimer firstTimer;
    QElapsedTimer totalTimer;
    const TimedSearch search =
        TimedSearches::run(where.algorithm.algorithm, where.message, where.pattern,
                           where.all ? SearchMode::AllMatches : SearchMode::FirstMatch, firstTimer, totalTimer);
    const bool found = !expected.isEmpty();
    expectPositions(where, "timed search's positions", search.matches,
                    !found && where.algorithm.minusOneIfNone ? MatchList{-1} : expected);
    expectEqual(where, "first-match reading taken", search.firstMatchNs >= 0, found);
    expectEqual(where, "whole-search reading taken", search.totalNs >= 0, where.all || !found);
}

// The comparisons the window shows (countComparisons, the program's scan with
// a counting policy that can stop) against the textbook version's. Returns
// the textbook's count.
qint64 checkCount(const Case &where, const MatchList &expected)
{
    const Counted textbook = where.algorithm.counted(Implementation::Textbook, where.message, where.pattern, where.all);
    expectPositions(where, "textbook's positions", textbook.positions, expected);
    const std::atomic<bool> stop{false};
    const ComparisonTally tally =
        countComparisons(where.algorithm.algorithm, where.message, where.pattern,
                         where.all ? SearchMode::AllMatches : SearchMode::FirstMatch, &stop);
    expectEqual(where, "countComparisons' outcome", int(tally.outcome), int(CountOutcome::Counted));
    expectEqual(where, "countComparisons' count (the textbook's second)", tally.comparisons,
                textbook.comparisons);
    return textbook.comparisons;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTexts texts = decodeFuzzTexts(data, size);
    for (const bool all : {false, true}) {
        const MatchList expected = referenceMatches(texts.message, texts.pattern, all);
        for (const CoreAlgorithm &algorithm : algorithms) {
            const Case where{algorithm, all, texts.message, texts.pattern};
            checkTimedSearch(where, expected);
            checkCount(where, expected);
        }
    }
    return 0;
}

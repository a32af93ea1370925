// Fuzz target of the search core, without the window, so that it runs at the
// core's own speed: on any message and pattern of UTF-16 code units, in both
// modes, it aborts unless
// - each timed search returns exactly the positions std::search finds, and
//   reads its stopwatches as the figures expect (first match where found,
//   whole search unless first-match mode stopped at a match);
// - the count of each (countComparisons, the program's scan with the
//   counting observer whose figure the window shows) is exactly the number of
//   comparisons its textbook version makes, which finds the same positions;
// - each trace (traceSearch) replays against the texts: every comparison it
//   holds is equal exactly where the two characters are (for Horspool's pass
//   over bytes, their low bytes), the comparisons are as many as the count,
//   each step moves on as its algorithm's rule and table say, and the matches
//   are std::search's (the first 32 comparisons held, so that the fuzzer
//   keeps its pace; the count of all).
//
// The input decodes as fuzztexts.h says, as fuzz_searches' inputs do.

#include "comparisoncounts.h"
#include "corealgorithms.h"
#include "countedsearches.h"
#include "fuzzfaults.h"
#include "fuzztexts.h"
#include "searchalgorithm.h"
#include "searchreference.h"
#include "searchtrace.h"
#include "timedsearches.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Comparisons a trace holds here. Each step held costs a list and the words
// of its reason, which under AddressSanitizer came to a millisecond a trace
// at 256 (900 inputs a second); 64 made 1,600 a second where 32 made 2,400
// beside it, with the same coverage.
constexpr qint64 heldComparisons = 32;

// What the input was, for the line before an abort.
struct Case
{
    const CoreAlgorithm &algorithm;
    bool all;
    const QString &message;
    const QString &pattern;

    QByteArray label() const { return algorithm.name; }
};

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
                    where.algorithm.answerFor(expected));
    expectEqual(where, "first-match reading taken", search.firstMatchNs >= 0, found);
    expectEqual(where, "whole-search reading taken", search.totalNs >= 0, where.all || !found);
}

// The comparisons the window shows (countComparisons, the program's scan with
// a counting observer that can stop) against the textbook version's. Returns
// the textbook's count.
qint64 checkCount(const Case &where, const MatchList &expected)
{
    const Counted textbook = where.algorithm.counted(Implementation::Textbook, where.message, where.pattern, where.all);
    expectPositions(where, "textbook's positions", textbook.positions, expected);
    const std::atomic<bool> stop{false};
    const ComparisonTally tally =
        countComparisons(where.algorithm.algorithm, where.message, where.pattern,
                         where.all ? SearchMode::AllMatches : SearchMode::FirstMatch, &stop);
    expectEqual(where, "countComparisons' outcome", int(tally.outcome), int(JobOutcome::Finished));
    expectEqual(where, "countComparisons' count (the textbook's second)", tally.comparisons,
                textbook.comparisons);
    return textbook.comparisons;
}

// The textbook's tables, worked out here rather than taken from the scans.
// Knuth-Morris-Pratt, entry i: the length of the longest proper prefix of
// pattern[0, i) that is also its suffix; entry 0 is -1.
std::vector<qint64> textbookFailure(const QString &pattern)
{
    std::vector<qint64> failure(size_t(pattern.size()) + 1);
    failure[0] = -1;
    qint64 k = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        while (k >= 0 && pattern[k] != pattern[i])
            k = failure[size_t(k)];
        failure[size_t(i) + 1] = ++k;
    }
    return failure;
}

// Horspool, entry b: how far the pattern moves on when the low byte b lies
// under its last position.
std::vector<qint64> textbookShift(const QString &pattern)
{
    const qsizetype m = pattern.size();
    std::vector<qint64> shift(256, m);
    for (qsizetype k = 0; k + 1 < m; ++k)
        shift[pattern[k].unicode() & 0xff] = m - 1 - k;
    return shift;
}

bool anyWide(const QString &text)
{
    for (const QChar unit : text) {
        if (unit.unicode() > 0xff)
            return true;
    }
    return false;
}

// Where the step's pattern moves on to, by the algorithm's rule; its
// comparisons must all be held.
qint64 ruleNext(const Case &where, const TraceStep &step, const std::vector<qint64> &failure,
                const std::vector<qint64> &shift)
{
    switch (where.algorithm.algorithm) {
    case SearchAlgorithm::Naive:
        break;
    case SearchAlgorithm::KnuthMorrisPratt: {
        const TracedComparison &last = step.compared.last();
        const qint64 matched = last.equal ? last.patternIndex + 1 : last.patternIndex;
        return step.alignment + matched - failure[size_t(matched)];
    }
    case SearchAlgorithm::Horspool: {
        const qint64 underEnd = step.alignment + where.pattern.size() - 1;
        return step.alignment + shift[where.message[underEnd].unicode() & 0xff];
    }
    }
    return step.alignment + 1;
}

// The order of a step's comparisons, as the textbook makes them: naive and
// Knuth-Morris-Pratt from some pattern position up, one after the other;
// Horspool from the pattern's last byte down, then, where all bytes were
// equal and they are not the units, the units from the first up. Only the
// last comparison of a step may be unequal.
void expectOrder(const Case &where, const TraceStep &step, bool bytesAreUnits)
{
    const qint64 m = where.pattern.size();
    const bool horspool = where.algorithm.algorithm == SearchAlgorithm::Horspool;
    qint64 wanted = horspool ? m - 1 : step.compared.first().patternIndex;
    bool onByte = horspool;
    for (qsizetype k = 0; k < step.compared.size(); ++k) {
        const TracedComparison &compared = step.compared[k];
        if (onByte && wanted < 0) { // all bytes equal: the units now
            expectEqual(where, "units confirmed where bytes are not units", bytesAreUnits, false);
            onByte = false;
            wanted = 0;
        }
        expectEqual(where, "comparison on bytes", compared.onByte, onByte);
        expectEqual(where, "a comparison's pattern index, in order", compared.patternIndex, wanted);
        if (k + 1 < step.compared.size())
            expectEqual(where, "a comparison before the step's last is equal", compared.equal, true);
        wanted += onByte ? -1 : 1;
    }
}

// Whether Knuth-Morris-Pratt's next comparison after this step would lie
// past the message's end: after an equal pair it goes on at the next
// position, after an unequal one at the same position, unless no unit was
// matched there.
bool knuthMorrisPrattEnds(const TraceStep &step, qint64 n)
{
    const TracedComparison &last = step.compared.last();
    const bool movesOn = last.equal || last.patternIndex == 0;
    return last.messageIndex + (movesOn ? 1 : 0) >= n;
}

void checkTrace(const Case &where, const MatchList &expected, qint64 comparisons, const SearchTrace &trace,
                qint64 limit)
{
    const qsizetype n = where.message.size();
    const qsizetype m = where.pattern.size();
    const bool horspool = where.algorithm.algorithm == SearchAlgorithm::Horspool;
    expectEqual(where, "trace's outcome", int(trace.outcome), int(JobOutcome::Finished));
    expectEqual(where, "trace's message length", trace.messageLength, n);
    expectEqual(where, "trace's pattern length", trace.patternLength, m);
    expectEqual(where, "trace's comparisons (the textbook's second)", trace.comparisons, comparisons);
    expectEqual(where, "trace complete", trace.complete, comparisons <= limit);
    expectEqual(where, "trace's matches", trace.matches.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        expectEqual(where, "trace's match", trace.matches[i], qint64(expected[i]));

    const std::vector<qint64> failure = textbookFailure(where.pattern);
    const std::vector<qint64> shift = textbookShift(where.pattern);
    if (where.algorithm.algorithm == SearchAlgorithm::KnuthMorrisPratt) {
        expectEqual(where, "trace's failure table size", trace.failure ? trace.failure->size() : -1, m + 1);
        for (qsizetype i = 0; i <= m; ++i)
            expectEqual(where, "trace's failure entry", (*trace.failure)[i], failure[size_t(i)]);
    }
    if (horspool && m > 0) {
        expectEqual(where, "trace has a shift table", trace.shift.has_value(), true);
        expectEqual(where, "trace's default shift", trace.shift->defaultShift, m);
        qsizetype differing = 0;
        for (int b = 0; b < 256; ++b)
            differing += shift[size_t(b)] != m;
        expectEqual(where, "trace's shift entries", trace.shift->entries.size(), differing);
        for (const auto &[byte, entry] : trace.shift->entries)
            expectEqual(where, "trace's shift entry", entry, shift[size_t(byte)]);
    }

    // From the first alignment on, each step where the rule says: so the steps
    // held are the search's first ones.
    if (!trace.steps.isEmpty())
        expectEqual(where, "the first step's alignment", trace.steps.first().alignment, 0);
    const bool bytesAreUnits = !anyWide(where.message) && !anyWide(where.pattern);
    qint64 held = 0;
    qsizetype matchSteps = 0;
    for (qsizetype i = 0; i < trace.steps.size(); ++i) {
        const TraceStep &step = trace.steps[i];
        expectEqual(where, "a step's comparisons", step.compared.isEmpty(), false);
        expectOrder(where, step, bytesAreUnits);
        for (const TracedComparison &compared : step.compared) {
            expectEqual(where, "compared message index in the message",
                        compared.messageIndex >= 0 && compared.messageIndex < n, true);
            expectEqual(where, "compared pattern index in the pattern",
                        compared.patternIndex >= 0 && compared.patternIndex < m, true);
            const char16_t inMessage = where.message[compared.messageIndex].unicode();
            const char16_t inPattern = where.pattern[compared.patternIndex].unicode();
            const bool equal = compared.onByte ? (inMessage & 0xff) == (inPattern & 0xff) : inMessage == inPattern;
            expectEqual(where, "a comparison's equal", compared.equal, equal);
        }
        held += step.compared.size();
        if (step.match) {
            expectEqual(where, "a matching step's alignment", step.alignment,
                        matchSteps < expected.size() ? qint64(expected[matchSteps]) : -1);
            ++matchSteps;
        }
        const bool whole = i + 1 < trace.steps.size() || trace.complete;
        if (!whole)
            continue;
        const qint64 next = ruleNext(where, step, failure, shift);
        const bool stopsAtMatch = step.match && !where.all;
        const bool last = stopsAtMatch
            || (where.algorithm.algorithm == SearchAlgorithm::KnuthMorrisPratt ? knuthMorrisPrattEnds(step, n)
                                                                              : next > n - m);
        expectEqual(where, "the step is the last", !step.next.has_value(), last);
        if (step.next) {
            expectEqual(where, "a step's next alignment, by the rule", *step.next, next);
            expectEqual(where, "a step's move, by the rule", step.move.by, next - step.alignment);
        }
        expectEqual(where, "a first match's move", step.move.kind == TraceMove::Kind::FirstMatch, stopsAtMatch);
        if (i + 1 < trace.steps.size())
            expectEqual(where, "the next step's alignment", trace.steps[i + 1].alignment, next);
    }
    expectEqual(where, "comparisons held", held, qMin(comparisons, limit));
    // An empty pattern matches everywhere without a step.
    if (trace.complete && m > 0)
        expectEqual(where, "matching steps", matchSteps, expected.size());
}

// The trace of the search, holding at most heldComparisons: small texts'
// steps whole, longer ones cut, and the count of all checked either way.
void checkTraces(const Case &where, const MatchList &expected, qint64 comparisons)
{
    const SearchMode mode = where.all ? SearchMode::AllMatches : SearchMode::FirstMatch;
    const std::atomic<bool> stop{false};
    const SearchTrace trace =
        traceSearch(where.algorithm.algorithm, where.message, where.pattern, mode, &stop, heldComparisons);
    checkTrace(where, expected, comparisons, trace, heldComparisons);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTexts texts = decodeFuzzTexts(data, size);
    for (const bool all : {false, true}) {
        const MatchList expected = referenceMatches(texts.message, texts.pattern, all);
        for (const CoreAlgorithm *algorithm : CoreAlgorithms::all) {
            const Case where{*algorithm, all, texts.message, texts.pattern};
            checkTimedSearch(where, expected);
            checkTraces(where, expected, checkCount(where, expected));
        }
    }
    return 0;
}

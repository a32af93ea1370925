// Fuzz target of the search core, without the window, so that it runs at the
// core's own speed: on any message and pattern of UTF-16 code units, in both
// modes, for all five algorithms (Rabin-Karp with the default modulus, a
// small prime, 2^16 and a modulus the input picks), it aborts unless
// - each timed search returns exactly the positions std::search finds, and
//   reads its stopwatches as the figures expect (first match where found,
//   whole search unless first-match mode stopped at a match);
// - the count of each (countComparisons, the program's scan with the
//   counting observer whose figure the window shows) is exactly the number of
//   comparisons its textbook version makes, which finds the same positions,
//   and Rabin-Karp's hash comparisons and spurious hits are the textbook's;
// - Boyer-Moore's tables and Rabin-Karp's hashes are their definitions;
// - each trace (traceSearch) replays against the texts: every comparison it
//   holds is equal exactly where the two characters are (for Horspool's pass
//   over bytes, their low bytes), the comparisons are as many as the count,
//   each step moves on as its algorithm's rule and table say, and the matches
//   are std::search's (the first 32 comparisons held, so that the fuzzer
//   keeps its pace; the count of all; Rabin-Karp's hash comparisons are
//   held too, one a step, and its hashes are their definition's).
//
// The input decodes as fuzztexts.h says, as fuzz_searches' inputs do; its
// first four bytes also give Rabin-Karp's fourth modulus.

#include "bookdefinitions.h"
#include "boyermoorescan.h"
#include "comparisoncounts.h"
#include "corealgorithms.h"
#include "countedsearches.h"
#include "fuzzfaults.h"
#include "fuzztexts.h"
#include "rabinkarpscan.h"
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

// Boyer-Moore's good-suffix table is held to its definition, which costs
// about m^3 steps, up to this length.
constexpr qsizetype definedGoodSuffixUnits = 64;

// What the input was, for the line before an abort.
struct Case
{
    const CoreAlgorithm &algorithm;
    bool all;
    const QString &message;
    const QString &pattern;
    qint64 modulus; // Rabin-Karp's q

    QByteArray label() const
    {
        QByteArray label(algorithm.name);
        if (algorithm.algorithm == SearchAlgorithm::RabinKarp)
            label += " modulo " + QByteArray::number(modulus);
        return label;
    }
    SearchOptions options() const
    {
        SearchOptions options;
        options.modulus = modulus;
        return options;
    }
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
                           where.all ? SearchMode::AllMatches : SearchMode::FirstMatch, firstTimer, totalTimer,
                           where.options());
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
    const Counted textbook = where.algorithm.textbook(where.message, where.pattern, where.all, where.options());
    expectPositions(where, "textbook's positions", textbook.positions, expected);
    const std::atomic<bool> stop{false};
    const ComparisonTally tally =
        countComparisons(where.algorithm.algorithm, where.message, where.pattern,
                         where.all ? SearchMode::AllMatches : SearchMode::FirstMatch, &stop, where.options());
    expectEqual(where, "countComparisons' outcome", int(tally.outcome), int(JobOutcome::Finished));
    expectEqual(where, "countComparisons' count (the textbook's second)", tally.comparisons,
                textbook.comparisons);
    const bool hashes = where.algorithm.algorithm == SearchAlgorithm::RabinKarp;
    expectEqual(where, "countComparisons has hash figures", tally.hashes.has_value(), hashes);
    if (hashes) {
        expectEqual(where, "hash comparisons (the textbook's second)", tally.hashes->comparisons,
                    textbook.hashComparisons);
        expectEqual(where, "spurious hits (the textbook's second)", tally.hashes->spuriousHits,
                    textbook.spuriousHits);
        const qint64 alignments = qMax<qint64>(where.message.size() - where.pattern.size() + 1, 0);
        if (where.all && !where.pattern.isEmpty())
            expectEqual(where, "hash comparisons, one an alignment", textbook.hashComparisons, alignments);
    }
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
                const std::vector<qint64> &shift, const std::vector<int> &bmGs)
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
    case SearchAlgorithm::BoyerMoore: {
        const TracedComparison &last = step.compared.last();
        if (last.equal)
            return step.alignment + bmGs[0];
        const qint64 i = last.patternIndex;
        const qint64 m = where.pattern.size();
        const qint64 bmBc = BookDefinitions::badCharacter(where.pattern, where.message[last.messageIndex].unicode());
        return step.alignment + qMax<qint64>(bmGs[size_t(i)], bmBc - m + 1 + i);
    }
    case SearchAlgorithm::RabinKarp:
        break;
    }
    return step.alignment + 1;
}

// The order of a step's comparisons, as the textbook makes them: naive and
// Knuth-Morris-Pratt from some pattern position up, one after the other,
// Rabin-Karp from the first; Horspool from the pattern's last byte down,
// then, where all bytes were equal and they are not the units, the units
// from the first up; Boyer-Moore from the last unit down. Only the last
// comparison of a step may be unequal.
void expectOrder(const Case &where, const TraceStep &step, bool bytesAreUnits)
{
    const qint64 m = where.pattern.size();
    const SearchAlgorithm algorithm = where.algorithm.algorithm;
    const bool horspool = algorithm == SearchAlgorithm::Horspool;
    if (step.compared.isEmpty())
        return;
    if (algorithm == SearchAlgorithm::BoyerMoore) {
        for (qsizetype k = 0; k < step.compared.size(); ++k) {
            expectEqual(where, "a comparison's pattern index, from the end", step.compared[k].patternIndex, m - 1 - k);
            if (k + 1 < step.compared.size())
                expectEqual(where, "a comparison before the step's last is equal", step.compared[k].equal, true);
        }
        return;
    }
    if (algorithm == SearchAlgorithm::RabinKarp)
        expectEqual(where, "Rabin-Karp compares from the first unit", step.compared.first().patternIndex, 0);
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
    const bool boyerMoore = where.algorithm.algorithm == SearchAlgorithm::BoyerMoore;
    const bool rabinKarp = where.algorithm.algorithm == SearchAlgorithm::RabinKarp;
    expectEqual(where, "trace's outcome", int(trace.outcome), int(JobOutcome::Finished));
    expectEqual(where, "trace's message length", trace.messageLength, n);
    expectEqual(where, "trace's pattern length", trace.patternLength, m);
    expectEqual(where, "trace's comparisons (the textbook's second)", trace.comparisons, comparisons);
    // Rabin-Karp's steps hold its hash comparisons too, one each.
    const qint64 heldOfAll = comparisons + (rabinKarp ? trace.hashComparisons : 0);
    expectEqual(where, "trace complete", trace.complete, heldOfAll <= limit);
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
    std::vector<int> bmGs(static_cast<size_t>(m));
    if (boyerMoore && m > 0) {
        std::vector<int> suff(static_cast<size_t>(m));
        SearchKernels::buildSuffixes(SearchKernels::unitsOf(where.pattern), m, suff.data());
        SearchKernels::buildGoodSuffixTable(suff.data(), m, bmGs.data());
        expectEqual(where, "trace has Boyer-Moore's tables", trace.boyerMoore.has_value(), true);
        expectEqual(where, "trace's bad-character default", trace.boyerMoore->defaultShift, m);
        expectEqual(where, "trace's good-suffix table size", trace.boyerMoore->goodSuffix.size(), m);
        for (qsizetype i = 0; i < m; ++i)
            expectEqual(where, "trace's good-suffix entry", trace.boyerMoore->goodSuffix[i], bmGs[size_t(i)]);
        qsizetype distinct = 0;
        for (qsizetype k = 0; k + 1 < m; ++k)
            distinct += where.pattern.left(k).contains(where.pattern[k]) ? 0 : 1;
        expectEqual(where, "trace's bad-character entries", trace.boyerMoore->badCharacter.size(), distinct);
        for (const auto &[unit, entry] : trace.boyerMoore->badCharacter)
            expectEqual(where, "trace's bad-character entry", entry,
                        BookDefinitions::badCharacter(where.pattern, unit));
    }
    if (rabinKarp && m > 0) {
        expectEqual(where, "trace has Rabin-Karp's figures", trace.rabinKarp.has_value(), true);
        expectEqual(where, "trace's modulus", trace.rabinKarp->modulus, where.modulus);
        expectEqual(where, "trace's pattern hash", trace.rabinKarp->patternHash,
                    BookDefinitions::hash(where.pattern, where.modulus));
        expectEqual(where, "trace's hash comparisons", trace.hashComparisons,
                    m > n ? 0 : where.all || expected.isEmpty() ? n - m + 1 : expected.first() + 1);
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
        if (rabinKarp) {
            // A first match's move tells the match alone; the last step held
            // may have held its hash comparison and none of its characters.
            const qint64 windowHash =
                BookDefinitions::hash(QStringView(where.message).mid(step.alignment, m), where.modulus);
            if (step.move.kind != TraceMove::Kind::FirstMatch)
                expectEqual(where, "a step's window hash", step.move.windowHash, windowHash);
            const bool hashesEqual = windowHash == BookDefinitions::hash(where.pattern, where.modulus);
            if (!hashesEqual || i + 1 < trace.steps.size() || trace.complete)
                expectEqual(where, "characters compared just where the hashes are equal", !step.compared.isEmpty(),
                            hashesEqual);
            held += 1;
        } else {
            expectEqual(where, "a step's comparisons", step.compared.isEmpty(), false);
        }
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
        const qint64 next = ruleNext(where, step, failure, shift, bmGs);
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
    expectEqual(where, "comparisons held", held, qMin(heldOfAll, limit));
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
        traceSearch(where.algorithm.algorithm, where.message, where.pattern, mode, &stop, heldComparisons,
                    where.options());
    checkTrace(where, expected, comparisons, trace, heldComparisons);
}

// Boyer-Moore's tables, as the scan holds them, against their definitions:
// bmBc at every unit of the pattern and one it lacks, bmGs for short
// patterns.
void checkBoyerMooreTables(const Case &where)
{
    const QString &pattern = where.pattern;
    const qsizetype m = pattern.size();
    const SearchKernels::BoyerMooreTables tables(SearchKernels::unitsOf(pattern), m);
    for (qsizetype at = 0; at <= m; ++at) {
        const char16_t unit = at < m ? pattern[at].unicode() : char16_t(0x2603); // a snowman, where the pattern has none
        if (at == m && pattern.contains(QChar(unit)))
            continue;
        expectEqual(where, "bmBc entry", tables.badCharacter(unit), BookDefinitions::badCharacter(pattern, unit));
    }
    if (m > definedGoodSuffixUnits)
        return;
    const std::vector<int> bmGs = BookDefinitions::goodSuffix(pattern);
    for (qsizetype i = 0; i < m; ++i)
        expectEqual(where, "bmGs entry", tables.bmGs[i], bmGs[size_t(i)]);
}

// Rabin-Karp's h and the pattern's hash against the units as digits.
void checkRabinKarpHashes(const Case &where)
{
    const qint64 q = where.modulus;
    const QString &pattern = where.pattern;
    const SearchKernels::RabinKarpHashes hashes =
        SearchKernels::rabinKarpHashes(SearchKernels::unitsOf(pattern), pattern.size(), q);
    expectEqual(where, "h, d^(m - 1) mod q", hashes.h, BookDefinitions::highOrder(pattern.size(), q));
    expectEqual(where, "the pattern's hash", hashes.p, BookDefinitions::hash(pattern, q));
}

// Rabin-Karp's moduli for one input: the default prime, a small prime and
// 2^16, which make spurious hits common, and one of the input's choosing.
std::vector<qint64> moduliFor(const uint8_t *data, size_t size)
{
    quint32 chosen = 0;
    for (size_t i = 0; i < qMin<size_t>(size, 4); ++i)
        chosen = chosen << 8 | data[i];
    return {SearchOptions().modulus, 13, 65536,
            SearchOptions::minimumModulus + qint64(chosen % quint32(SearchOptions::maximumModulus - 1))};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTexts texts = decodeFuzzTexts(data, size);
    const std::vector<qint64> moduli = moduliFor(data, size);
    for (const bool all : {false, true}) {
        const MatchList expected = referenceMatches(texts.message, texts.pattern, all);
        for (const CoreAlgorithm *algorithm : CoreAlgorithms::all) {
            const bool rabinKarp = algorithm->algorithm == SearchAlgorithm::RabinKarp;
            for (const qint64 modulus : moduli) {
                if (!rabinKarp && modulus != moduli.front())
                    continue;
                const Case where{*algorithm, all, texts.message, texts.pattern, modulus};
                checkTimedSearch(where, expected);
                const qint64 comparisons = checkCount(where, expected);
                checkTraces(where, expected, comparisons);
                if (!all && !texts.pattern.isEmpty() && algorithm->algorithm == SearchAlgorithm::BoyerMoore)
                    checkBoyerMooreTables(where);
                if (!all && !texts.pattern.isEmpty() && rabinKarp)
                    checkRabinKarpHashes(where);
            }
        }
    }
    return 0;
}

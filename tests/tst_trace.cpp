// A search's trace must be the search itself: every comparison it shows is
// one the scan made, equal exactly where the characters (or Horspool's low
// bytes) are, as many as the count of the figures, grouped by alignment, and
// each move is the one its algorithm's table gives. The limit, a stop and a
// lack of memory end a trace without a freeze or a crash.

#include "algorithmrows.h"
#include "comparisoncounts.h"
#include "memorylimit.h"
#include "randomtexts.h"
#include "searchreference.h"
#include "searchtrace.h"
#include "tellingcases.h"
#include "tracewords.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

using TellingCases::as;
using TellingCases::grinning;
using TellingCases::sameLowByteAsZhong;
using TellingCases::zhong;

// Entry i: the longest proper prefix of pattern[0, i) that is also its
// suffix, found by trying every length; entry 0 is -1.
QList<qint64> referenceFailure(const QString &pattern)
{
    // Entry i is set for i from 0 to m, so the table has m + 1 entries and failure[m] says what
    // stays matched after a whole match. For "abac" it is -1, 0, 0, 1, 0: of the prefix "aba" the
    // border "a" has length 1.
    QList<qint64> failure{-1};
    for (qsizetype i = 1; i <= pattern.size(); ++i) {
        qsizetype border = i - 1;
        // Starting at i - 1 keeps the prefix proper, and counting down makes the first length that
        // fits the longest. Length 0 needs no test, so the loop ends there at the latest.
        while (border > 0 && pattern.left(border) != pattern.mid(i - border, border))
            --border;
        failure.append(border);
    }
    return failure;
}

// What Horspool's table is indexed by. Two units with different high bytes can share this value,
// so equal low bytes do not mean equal units.
int lowByte(QChar c) { return c.unicode() & 0xff; }

// bmBc's entry of unit: how far from the pattern's last position its latest
// occurrence before that position lies, or m.
qint64 referenceBadCharacter(const QString &pattern, QChar unit)
{
    // The last position is left out, since an occurrence there would give a shift of 0. With a
    // pattern of one unit k starts at -1, the loop does not run and the result is 1; the signed
    // type is needed for that.
    for (qsizetype k = pattern.size() - 2; k >= 0; --k) {
        if (pattern.at(k) == unit)
            return pattern.size() - 1 - k;
    }
    // For "abra" the entries are 'r' 1, 'b' 2 and 'a' 3, the final 'a' not counting, and a unit
    // not in the pattern, such as 'd', has 4.
    return pattern.size();
}

// bmGs, found by trying every shift: entry i, the least s >= 1 that keeps
// pattern[i + 1, m) over equal units and puts another unit under the one
// that differed.
QList<qint64> referenceGoodSuffix(const QString &pattern)
{
    // For "abra" the result is 3, 3, 3, 1. At i = 3 a shift of 1 puts 'r' where 'a' differed. At i
    // = 0 shifts 1 and 2 put 'r' or 'b' against another letter, and shift 3 lays the first 'a'
    // over the last.
    const qsizetype m = pattern.size();
    QList<qint64> bmGs;
    for (qsizetype i = 0; i < m; ++i) {
        qsizetype s = 1;
        // Positions that fall before the pattern's start (a negative i - s or k - s) set no
        // condition, so large shifts fit more easily.
        for (; s < m; ++s) {
            bool fits = i - s < 0 || pattern.at(i - s) != pattern.at(i);
            for (qsizetype k = i + 1; fits && k < m; ++k)
                fits = k - s < 0 || pattern.at(k - s) == pattern.at(k);
            if (fits)
                break;
        }
        // When no shift below m fits, the loop has run out with s equal to m, which moves the
        // pattern wholly past its old place.
        bmGs.append(s);
    }
    return bmGs;
}

// A window's hash from its definition, modulo the default q: its units as
// digits in radix 65,536, the first the highest.
qint64 referenceHash(QStringView window)
{
    // Taking the remainder after each unit keeps the hash below q for a window of whatever length
    // and gives the same value as one remainder at the end. The modulus is read from the options
    // so that the test follows the default.
    const qint64 q = SearchOptions().modulus;
    qint64 hash = 0;
    for (const QChar unit : window)
        hash = (hash * 65536 + unit.unicode()) % q;
    return hash;
}

// Entry of byte b: how far from the pattern's last position its latest
// occurrence before that position lies, or m.
qint64 referenceShift(const QString &pattern, int b)
{
    // Like referenceBadCharacter, but by low byte: units that share a byte share an entry, and the
    // rightmost of them before the last position decides. For "bc" the byte of 'b' gives 1 and
    // that of 'c' gives 2, the default.
    for (qsizetype k = pattern.size() - 2; k >= 0; --k) {
        if (lowByte(pattern.at(k)) == b)
            return pattern.size() - 1 - k;
    }
    return pattern.size();
}

// Rabin-Karp's step: one at every alignment, moving on by one, the window's
// hash and the pattern's those of their definition, the characters
// compared from the left only where they are equal, and the kind what the
// comparisons found.
QString rabinKarpFault(const TraceStep &step, const TraceStep *following, const QString &message,
                       const QString &pattern)
{
    // Called by moveFault for a step the search goes on from or ends on without a first match in
    // first-match mode. It works the hashes out anew from message and pattern, so the trace is not
    // measured against its own figures.
    const TraceMove &move = step.move;
    const qint64 m = pattern.size();
    if (following ? following->alignment != step.alignment + 1 || move.by != 1
                  : step.alignment != message.size() - m && !(step.match && move.kind == TraceMove::Kind::FirstMatch))
        return QStringLiteral("an alignment left out");
    if (move.kind == TraceMove::Kind::FirstMatch)
        return QString();
    // The window is the m units at this alignment. Both hashes are checked before they are
    // compared below, because that comparison decides which kind of move is expected.
    if (move.windowHash != referenceHash(QStringView(message).mid(step.alignment, m))
        || move.patternHash != referenceHash(pattern))
        return QStringLiteral("hashes %1 and %2 are not the window's and the pattern's").arg(move.windowHash).arg(move.patternHash);
    // Unequal hashes prove that window and pattern differ, so the step must hold no character
    // comparison at all. Equal hashes prove nothing and call for the checks that follow.
    if (move.windowHash != move.patternHash)
        return move.kind == TraceMove::Kind::HashesDiffer && step.compared.isEmpty()
            ? QString()
            : QStringLiteral("characters compared where the hashes differ");
    // The k-th comparison must be at pattern index k, which leaves no gap and no repetition. The
    // index of the last one is then also the number of characters matched before it.
    for (qsizetype k = 0; k < step.compared.size(); ++k) {
        if (step.compared.at(k).patternIndex != k)
            return QStringLiteral("not compared from the left");
    }
    // This has to come before last() is called below, which needs a list that is not empty.
    if (step.compared.isEmpty())
        return QStringLiteral("equal hashes, and no character compared");
    const TracedComparison &final = step.compared.last();
    // If the last comparison is equal, nothing stopped the comparing but the pattern's end, so all
    // m characters must have been compared.
    if (final.equal)
        return move.kind == TraceMove::Kind::WindowMatches && step.compared.size() == m && move.matched == m
            ? QString()
            : QStringLiteral("a match not told as one");
    // An unequal last pair after equal hashes: a pair that differs at pattern index 2 means 2
    // characters matched. The move must name the same two positions and the same two units as the
    // comparison itself.
    if (move.kind != TraceMove::Kind::SpuriousHit || move.matched != final.patternIndex
        || move.patternPosition != final.patternIndex || move.messagePosition != final.messageIndex
        || move.unit != message.at(final.messageIndex).unicode()
        || move.patternUnit != pattern.at(final.patternIndex).unicode())
        return QStringLiteral("a spurious hit not told as one");
    return QString();
}

// What is wrong with the move of step, followed by following (none after
// the last step), as its algorithm's rule gives it; empty where nothing is.
QString moveFault(const TraceStep &step, const TraceStep *following, SearchAlgorithm algorithm,
                  const QString &message, const QString &pattern, bool all, const QList<qint64> &failure)
{
    // The checks go from general to particular: first how a search may end, then the distance to
    // the next step, then the rule of the algorithm. The later ones rely on the earlier having
    // passed.
    const TraceMove &move = step.move;
    const qint64 n = message.size();
    const qint64 m = pattern.size();
    // In first-match mode a match is the end, whatever the algorithm, so the move is of kind
    // FirstMatch and no step follows.
    if (step.match && !all) {
        if (move.kind != TraceMove::Kind::FirstMatch || following)
            return QStringLiteral("the first match goes on");
        // Rabin-Karp's first match holds its hashes too: the steps window shows them.
        if (algorithm == SearchAlgorithm::RabinKarp
            && (move.windowHash != referenceHash(QStringView(message).mid(step.alignment, m))
                || move.patternHash != referenceHash(pattern)))
            return QStringLiteral("the first match without its hashes");
        return QString();
    }
    if (move.kind == TraceMove::Kind::FirstMatch)
        return QStringLiteral("a first match where the search goes on");
    // Not each last step is of kind End: Horspool and Boyer-Moore keep the table's move there,
    // with a shift that leads past the message's end.
    if (move.kind == TraceMove::Kind::End && (following || move.by != 0))
        return QStringLiteral("an end that moves on");
    // Ties the move's figure to what the search then did. It cannot be checked on the last step,
    // where the algorithm's own branch checks it instead.
    if (following && following->alignment - step.alignment != move.by)
        return QStringLiteral("moved on by %1, the move says %2").arg(following->alignment - step.alignment).arg(move.by);
    // Rabin-Karp leaves here because its steps may hold no comparison, and the code below reads
    // the last one. For the other algorithms faultOf has already turned away a step without
    // comparisons.
    if (algorithm == SearchAlgorithm::RabinKarp)
        return rabinKarpFault(step, following, message, pattern);
    const TracedComparison &final = step.compared.last();
    switch (algorithm) {
    case SearchAlgorithm::Naive:
        if (move.kind != (following ? TraceMove::Kind::ByOne : TraceMove::Kind::End))
            return QStringLiteral("the naive search moves on by one or ends");
        // Together with by = 1 this shows that nothing is carried over from one alignment to the
        // next.
        if (following && following->compared.first().patternIndex != 0)
            return QStringLiteral("the naive search starts again from the pattern's first character");
        return QString();
    // A step may begin in the middle of the pattern, so q comes from the last pattern index and
    // not from the number of comparisons. With "abac" over "abaabac" the first step ends unequal
    // at index 3: q is 3, failure[3] = 1 stays, and the pattern moves by 2.
    case SearchAlgorithm::KnuthMorrisPratt: {
        // q matched; failure[q] of them stay matched and are not compared again.
        const qint64 q = final.equal ? final.patternIndex + 1 : final.patternIndex;
        if (move.matched != q)
            return QStringLiteral("%1 matched, the move says %2").arg(q).arg(move.matched);
        // Kept apart because failure[0] is -1: the formula q - failure[q] would give the right
        // distance, 1, but "-1 kept" has no meaning, so the move has a kind of its own.
        if (q == 0)
            return move.kind == (following ? TraceMove::Kind::ByOne : TraceMove::Kind::End)
                ? QString()
                : QStringLiteral("none matched, yet not by one");
        // The message ends while q characters match: nothing to fall back on.
        if (move.kind == TraceMove::Kind::End)
            return !following && final.equal ? QString() : QStringLiteral("ends where the table moves the pattern");
        // This covers a whole match too: after "abra" q is 4, failure[4] is 1, and the move is 3.
        // It also holds when that move ends the search.
        if (move.kind != TraceMove::Kind::ByFailure || move.kept != failure.at(q) || move.by != q - move.kept)
            return QStringLiteral("failure[%1] is %2, the move keeps %3 and moves by %4")
                .arg(q)
                .arg(failure.at(q))
                .arg(move.kept)
                .arg(move.by);
        // The next step has to go on at the first character not known to match, as the kept ones
        // lie over equal characters already.
        if (following && following->compared.first().patternIndex != move.kept)
            return QStringLiteral("the kept characters are compared again");
        return QString();
    }
    case SearchAlgorithm::Horspool: {
        // The message index under the pattern's last position, where each Horspool step starts and
        // whose byte alone decides the shift.
        const qint64 under = step.alignment + m - 1;
        const TracedComparison &first = step.compared.first();
        if (first.messageIndex != under || !first.onByte)
            return QStringLiteral("did not begin under the pattern's last position");
        // The shift does not depend on how many characters matched or where they differed. The
        // move also carries the full unit, which the words for the learner show, while the entry
        // is looked up by its low byte.
        if (move.kind != TraceMove::Kind::ByShift || move.lastPosition != under
            || move.unit != message.at(under).unicode() || move.byte != lowByte(message.at(under))
            || move.entry != referenceShift(pattern, move.byte) || move.by != move.entry)
            return QStringLiteral("the move is not the shift-table entry of the byte under the pattern's end");
        // A search may end only if the shift leads past the last alignment, n - m. For "abra" in
        // the 44 characters of the magician text that is 40; the last step is at 39 and its entry
        // 3 leads to 42.
        if (!following && step.alignment + move.entry <= n - m)
            return QStringLiteral("the search ends where the table keeps the pattern in the message");
        return QString();
    }
    case SearchAlgorithm::BoyerMoore: {
        // From the pattern's end leftwards, up to the first unequal pair.
        for (qsizetype k = 0; k < step.compared.size(); ++k) {
            // Since no position is skipped, an unequal pair at index i means that the m - 1 - i
            // characters to its right matched.
            if (step.compared.at(k).patternIndex != m - 1 - k)
                return QStringLiteral("not compared from the pattern's end leftwards");
        }
        const QList<qint64> bmGs = referenceGoodSuffix(pattern);
        // An equal last pair is allowed only at index 0, where the whole pattern has been
        // compared. No character differed then, so the good suffix alone gives the move; for
        // "GCAGAGAG" that is 7.
        if (final.equal) {
            if (final.patternIndex != 0 || move.kind != TraceMove::Kind::AfterMatch || move.matched != m
                || move.goodSuffixShift != bmGs.at(0) || move.by != bmGs.at(0))
                return QStringLiteral("after a match the pattern moves on by bmGs[0], %1").arg(bmGs.at(0));
        } else {
            const qint64 i = final.patternIndex;
            const QChar bad = message.at(final.messageIndex);
            // The table's distance is measured from the pattern's end, so it is corrected for the
            // position that differed. In "GCAGAGAG" 'C' has entry 6; met at index 6 it gives 6 - 8
            // + 1 + 6 = 5, met at index 5 it gives 4.
            const qint64 badCharacter = referenceBadCharacter(pattern, bad) - m + 1 + i;
            const qint64 goodSuffix = bmGs.at(i);
            // The larger shift names the rule and a tie has a kind of its own. The bad character's
            // shift can be zero or negative when the unit occurs further right in the pattern; the
            // good suffix's is at least 1, so the pattern still moves forward.
            const TraceMove::Kind kind = badCharacter > goodSuffix ? TraceMove::Kind::BadCharacter
                : goodSuffix > badCharacter                         ? TraceMove::Kind::GoodSuffix
                                                                    : TraceMove::Kind::BothRules;
            if (move.kind != kind || move.badCharacterShift != badCharacter || move.goodSuffixShift != goodSuffix
                || move.by != qMax(badCharacter, goodSuffix))
                return QStringLiteral("at pattern %1 the bad character says %2, the good suffix %3; the move says "
                                      "%4 and %5")
                    .arg(i)
                    .arg(badCharacter)
                    .arg(goodSuffix)
                    .arg(move.badCharacterShift)
                    .arg(move.goodSuffixShift);
            // The move's details must describe the pair that ended the step. The entry is checked
            // as the table holds it, before the correction for position, so it can differ from
            // badCharacterShift.
            if (move.matched != m - 1 - i || move.patternPosition != i || move.messagePosition != final.messageIndex
                || move.unit != bad.unicode() || move.patternUnit != pattern.at(i).unicode()
                || move.entry != referenceBadCharacter(pattern, bad))
                return QStringLiteral("the move names another unequal pair");
        }
        // In the 24-character example the last alignment is 16. The step there moves by 7 to 23,
        // so the search may end.
        if (!following && step.alignment + move.by <= n - m)
            return QStringLiteral("the search ends where the rules keep the pattern in the message");
        return QString();
    }
    // Rabin-Karp returned before the switch, so no step arrives here.
    case SearchAlgorithm::RabinKarp:
        break;
    }
    return QStringLiteral("an algorithm of no kind");
}

// What is wrong with trace as the trace of algorithm over message and
// pattern, held in full; empty where nothing is.
QString faultOf(const SearchTrace &trace, SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                bool all)
{
    // The figures and tables are compared first, then the steps one by one, and last the sums over
    // the steps. The first fault found is returned.
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    // Everything below replays the steps, so a trace that was stopped or cut at its limit is
    // refused here. Callers must give a limit that the search stays within.
    if (trace.outcome != JobOutcome::Finished || !trace.complete)
        return QStringLiteral("not traced in full");
    if (trace.messageLength != n || trace.patternLength != m || trace.algorithm != algorithm
        || trace.mode != modeOf(all))
        return QStringLiteral("lengths, algorithm or mode wrong");
    // Three sources have to agree: the trace, the counting search and the textbook version of the
    // algorithm. A mistake made alike in the trace and the count would still differ from the
    // textbook.
    const qint64 counted = countComparisons(algorithm, message, pattern, modeOf(all)).comparisons;
    const qint64 textbook = entryOf(algorithm).textbook(message, pattern, all).comparisons;
    if (trace.comparisons != counted || counted != textbook)
        return QStringLiteral("%1 comparisons, the count has %2, the textbook %3")
            .arg(trace.comparisons)
            .arg(counted)
            .arg(textbook);

    // The reference gives its positions as 32-bit numbers; they are copied into a list of the
    // trace's type so that the two lists can be compared whole.
    QList<qint64> wantedMatches;
    for (const qint32 s : referenceMatches(message, pattern, all))
        wantedMatches.append(s);
    if (trace.matches != wantedMatches)
        return QStringLiteral("matches wrong");

    const QList<qint64> failure = referenceFailure(pattern);
    if (algorithm == SearchAlgorithm::KnuthMorrisPratt && trace.failure != failure)
        return QStringLiteral("failure table wrong");
    if (algorithm == SearchAlgorithm::Horspool) {
        if (!trace.shift || trace.shift->defaultShift != m)
            return QStringLiteral("no shift table, or its default is not m");
        ShiftTable wanted;
        // Bytes whose shift is m are left out, as defaultShift stands for them. A byte found
        // before the last position has a shift of at most m - 1, so none is lost. For "abra" the
        // entries are 'a' 3, 'b' 2 and 'r' 1, in the order of the bytes.
        for (int b = 0; b < 256; ++b) {
            if (referenceShift(pattern, b) != m)
                wanted.entries.append({b, referenceShift(pattern, b)});
        }
        if (trace.shift->entries != wanted.entries)
            return QStringLiteral("shift table wrong");
    }
    if (algorithm == SearchAlgorithm::BoyerMoore) {
        if (!trace.boyerMoore || trace.boyerMoore->defaultShift != m
            || trace.boyerMoore->goodSuffix != referenceGoodSuffix(pattern))
            return QStringLiteral("no Boyer-Moore table, or its default or good suffixes wrong");
        QList<QPair<char16_t, qint64>> wanted;
        // Only units before the last position get an entry. A unit that occurs twice yields the
        // same pair both times, because its latest occurrence counts, so contains() is enough to
        // drop the repeat.
        for (qsizetype k = 0; k + 1 < m; ++k) {
            const QPair<char16_t, qint64> entry(pattern.at(k).unicode(), referenceBadCharacter(pattern, pattern.at(k)));
            if (!wanted.contains(entry))
                wanted.append(entry);
        }
        // The pairs were gathered in the pattern's order, and the trace holds them by unit value.
        // For "GCAGAGAG" they are 'A' 1, 'C' 6 and 'G' 2.
        std::sort(wanted.begin(), wanted.end());
        if (trace.boyerMoore->badCharacter != wanted)
            return QStringLiteral("bad-character entries wrong");
    }
    if (algorithm == SearchAlgorithm::RabinKarp) {
        if (!trace.rabinKarp || trace.rabinKarp->radix != 65536 || trace.rabinKarp->modulus != SearchOptions().modulus
            || trace.rabinKarp->patternHash != referenceHash(pattern))
            return QStringLiteral("no Rabin-Karp figures, or the pattern's hash wrong");
        // One hash comparison for each alignment, and none when the pattern is longer than the
        // message, where n - m + 1 would be zero or less.
        const qint64 alignments = qMax<qint64>(n - m + 1, 0);
        // In first-match mode the search stops at the match: a first match at alignment 7 means 8
        // hash comparisons, for alignments 0 to 7.
        const qint64 upTo = all || trace.matches.isEmpty() ? alignments : trace.matches.first() + 1;
        if (trace.hashComparisons != (m == 0 ? 0 : upTo))
            return QStringLiteral("%1 hash comparisons, %2 alignments").arg(trace.hashComparisons).arg(upTo);
    }
    // Each table must be there for its own algorithm and absent for the other three, so a reader
    // can tell from a table's presence what to show.
    if ((algorithm == SearchAlgorithm::KnuthMorrisPratt) != trace.failure.has_value()
        || (algorithm == SearchAlgorithm::Horspool) != trace.shift.has_value()
        || (algorithm == SearchAlgorithm::BoyerMoore) != trace.boyerMoore.has_value()
        || (algorithm == SearchAlgorithm::RabinKarp) != trace.rabinKarp.has_value())
        return QStringLiteral("a table of another algorithm");

    // These two are summed up over the steps and compared with the trace's totals after the loop,
    // which finds a comparison or a match that no step holds.
    qint64 held = 0;
    QList<qint64> matchedSteps;
    for (qsizetype i = 0; i < trace.steps.size(); ++i) {
        const TraceStep &step = trace.steps.at(i);
        const QString where = QStringLiteral("step %1 (alignment %2): ").arg(i).arg(step.alignment);
        // For Rabin-Karp an empty step is normal: the hashes differed. The other algorithms
        // compare at least one character at an alignment, and moveFault reads first() and last()
        // on the strength of this check.
        if (step.compared.isEmpty() && algorithm != SearchAlgorithm::RabinKarp)
            return where + QStringLiteral("no comparison");
        // Message index minus pattern index is the alignment, so this finds a comparison that was
        // put into the wrong step.
        for (const TracedComparison &c : step.compared) {
            if (c.messageIndex < 0 || c.messageIndex >= n || c.patternIndex < 0 || c.patternIndex >= m
                || c.messageIndex - c.patternIndex != step.alignment)
                return where + QStringLiteral("message %1 against pattern %2 is not at this alignment")
                                   .arg(c.messageIndex)
                                   .arg(c.patternIndex);
            if (c.onByte && algorithm != SearchAlgorithm::Horspool)
                return where + QStringLiteral("bytes compared by a search of units");
            const QChar inMessage = message.at(c.messageIndex);
            const QChar inPattern = pattern.at(c.patternIndex);
            // The flag decides what "equal" means for this one comparison. Horspool's steps mix
            // both sorts, and two units with the same low byte are equal as bytes but unequal as
            // units.
            const bool equal = c.onByte ? lowByte(inMessage) == lowByte(inPattern) : inMessage == inPattern;
            if (c.equal != equal)
                return where + QStringLiteral("message %1 against pattern %2 told %3")
                                   .arg(c.messageIndex)
                                   .arg(c.patternIndex)
                                   .arg(c.equal ? "equal" : "unequal");
        }
        held += step.compared.size();
        if (step.match)
            matchedSteps.append(step.alignment);

        const bool last = i + 1 == trace.steps.size();
        // next must be empty on the last step and only there; on the others it must name the
        // alignment that follows.
        if (last != !step.next || (!last && *step.next != trace.steps.at(i + 1).alignment))
            return where + QStringLiteral("next is not the next step's alignment");
        const QString fault = moveFault(step, last ? nullptr : &trace.steps.at(i + 1), algorithm, message, pattern,
                                        all, failure);
        if (!fault.isEmpty())
            return where + fault;
    }
    // With every comparison checked on its own above, the equal sum shows that none was left out
    // and none held twice.
    if (held != trace.comparisons)
        return QStringLiteral("%1 comparisons held of %2").arg(held).arg(trace.comparisons);
    // With an empty pattern the matches come without a step.
    if (m > 0 && matchedSteps != wantedMatches)
        return QStringLiteral("the steps marked as matches are not the matches");
    return QString();
}

} // namespace

// Lets Qt Test keep the enum in a column of its data table, as reasons_data does. It has to stand
// at global scope, before the first use.
Q_DECLARE_METATYPE(SearchAlgorithm)

class tst_Trace : public QObject
{
    Q_OBJECT

private slots:
    void tellingCases_data();
    void tellingCases();
    void randomTexts_data();
    void randomTexts();
    void reasons_data();
    void reasons();
    void handedOver_data();
    void handedOver();
    void readerGone();
    void limit_data();
    void limit();
    void limitOfLongText();
    void stopRaisedBefore();
    void stopRaisedDuring();
    void outOfMemory();
};

// The cases that tell the algorithms' comparisons apart, as the counts'
// tests have them (testsupport/tellingcases.h), for each algorithm and mode.
void tst_Trace::tellingCases_data()
{
    AlgorithmRows::addTellingCases(CoreAlgorithms::all);
}

void tst_Trace::tellingCases()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    // Held whole, so that every comparison is replayed (allA-baa-300 makes
    // about 210,000); the limit has tests of its own.
    const SearchTrace trace = traceSearch(algorithm->algorithm, message, pattern, modeOf(all), nullptr, 1000 * 1000);
    // One string tells the first fault found, so a failing row names the step and what is wrong
    // with it.
    const QString fault = faultOf(trace, algorithm->algorithm, message, pattern, all);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Random texts over small alphabets, clashing low bytes and surrogates
// included, patterns cut from the message or made up.
void tst_Trace::randomTexts_data()
{
    AlgorithmRows::addTable(CoreAlgorithms::all);
}

void tst_Trace::randomTexts()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    const SearchAlgorithm searched = algorithm->algorithm;

    // The first two pieces, "a" and "b", are in every alphabet, since at least two are taken.
    // Larger alphabets add the units that clash in their low byte and the one that takes a
    // surrogate pair.
    const QStringList pieces = {"a", "b", "?", QString(zhong), QString(sameLowByteAsZhong), grinning};
    RandomTexts random(20261226u);
    for (int c = 0; c < 1500; ++c) {
        const QStringList alphabet = pieces.mid(0, 2 + random.below(int(pieces.size()) - 1));
        const QString message = random.text(alphabet, random.below(150));
        // Cutting from the message makes matches likely, where made-up patterns seldom match. The
        // isEmpty() test comes first so that below() is not asked for a number under 0 characters.
        // The cut starts inside the message, so the pattern has at least one unit; it may split a
        // surrogate pair, which a search of units must bear.
        const QString pattern = random.below(3) == 0 && !message.isEmpty()
            ? message.mid(random.below(int(message.size())), 1 + random.below(10))
            : random.text(alphabet, 1 + random.below(6));
        // The default limit applies here, and faultOf refuses a trace that was cut, so the texts
        // must stay short enough to be traced in full.
        const SearchTrace trace = traceSearch(searched, message, pattern, modeOf(all));
        const QString fault = faultOf(trace, searched, message, pattern, all);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("case %1: %2").arg(c).arg(fault)));
    }
}

// The words a learner reads, at the steps that show each rule, and the
// figures of the window's telling case.
void tst_Trace::reasons_data()
{
    QTest::addColumn<SearchAlgorithm>("algorithm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("all");
    QTest::addColumn<qint64>("comparisons");
    // An index into the trace's steps; a negative one counts from the end, so -1 is the last step.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("why");

    // The naive search has 44 - 4 + 1 = 41 alignments here. Each costs one comparison, the four
    // matches three more each, and the other eight that begin with 'a' one more each: 41 + 12 + 8
    // = 61.
    const QString magician = QStringLiteral("abracadabra, said the magician: abracadabra!");
    QTest::newRow("naive") << SearchAlgorithm::Naive << magician << "abra" << true << qint64(61) << 1
                           << "moves on by one";
    QTest::newRow("naive-last") << SearchAlgorithm::Naive << magician << "abra" << true << qint64(61) << -1
                                << "the last alignment: the search ends";
    QTest::newRow("naive-first") << SearchAlgorithm::Naive << magician << "abra" << false << qint64(4) << 0
                                 << "the first match: the search stops";
    QTest::newRow("kmp-magician") << SearchAlgorithm::KnuthMorrisPratt << magician << "abra" << true << qint64(53)
                                  << 0 << "all 4 characters matched; failure[4] = 1, so 1 stays matched and the "
                                          "pattern moves on by 3";
    // "aba" matched, 'c' against 'a': failure[3] = 1 keeps the last 'a'.
    QTest::newRow("kmp-fall-back") << SearchAlgorithm::KnuthMorrisPratt << "abaabac" << "abac" << true
                                   << qint64(9) << 0
                                   << "3 characters matched; failure[3] = 1, so 1 stays matched and the pattern "
                                      "moves on by 2";
    QTest::newRow("kmp-none") << SearchAlgorithm::KnuthMorrisPratt << "xab" << "ab" << true << qint64(3) << 0
                              << "no character matched: moves on by one";
    // 'x' differs from 'c' after "ab", and no border of "ab" can be kept. The 'x' is then compared
    // again, with 'a', which makes 6 comparisons: 3, then 1, then 2.
    QTest::newRow("kmp-to-none") << SearchAlgorithm::KnuthMorrisPratt << "abxab" << "abc" << true << qint64(6) << 0
                                 << "2 characters matched; failure[2] = 0, so none stays matched and the pattern "
                                    "moves on by 2";
    // A whole match at the message's end still tells the table's move, followed by the end. In the
    // next row the pattern is not complete when the message ends, so there is no move to tell.
    QTest::newRow("kmp-match-at-end") << SearchAlgorithm::KnuthMorrisPratt << "abab" << "ab" << true << qint64(4)
                                      << -1
                                      << "all 2 characters matched; failure[2] = 0, so none stays matched and the "
                                         "pattern moves on by 2; the message ends: the search ends";
    QTest::newRow("kmp-end") << SearchAlgorithm::KnuthMorrisPratt << "xxab" << "abc" << true << qint64(4) << -1
                             << "2 characters matched, and the message ends: the search ends";
    // The first step has 'a' under the end and moves by 3, which brings 'd', at message index 6,
    // under the end. It is not in "abra", so the entry is the default, 4.
    QTest::newRow("horspool-d") << SearchAlgorithm::Horspool << magician << "abra" << true << qint64(24) << 1
                                << "'d' is under the pattern's last position; its shift-table entry is 4";
    QTest::newRow("horspool-last") << SearchAlgorithm::Horspool << magician << "abra" << true << qint64(24) << -1
                                   << "'a' is under the pattern's last position; its shift-table entry is 3, which "
                                      "takes the pattern past the message's end: the search ends";
    // The first step moves by 1 for 'b' and brings the wide unit under the end. Its low byte is
    // told as well, because that, and not the character, is what the table was asked for.
    QTest::newRow("horspool-wide") << SearchAlgorithm::Horspool << QString(QString("ab") + zhong + "cxx") << "bc"
                                   << true << qint64(3) << 1
                                   << QString(QString("'") + zhong + "' (low byte 0x2d) is under the pattern's last "
                                                                    "position; its shift-table entry is 2");
    // A control character is named in words, as it could not be seen between quotes.
    QTest::newRow("horspool-control") << SearchAlgorithm::Horspool << "a\nbc" << "bc" << true << qint64(3) << 0
                                      << "line feed is under the pattern's last position; its shift-table entry is 2";
    // Charras and Lecroq's example: 'A' under the end (bmBc['A'] = 1); "AG"
    // matched, then the two rules agree; the match; at the last alignment
    // the good suffix goes further.
    const QString gcat = QStringLiteral("GCATCGCAGAGAGTATACAGTACG");
    const QString gcag = QStringLiteral("GCAGAGAG");
    // The words count pattern positions from 1, the trace from 0: "pattern 8" is patternIndex 7.
    QTest::newRow("boyer-moore-first") << SearchAlgorithm::BoyerMoore << gcat << gcag << true << qint64(17) << 0
                                       << "'A' \u2260 'G' at pattern 8: the bad character says 1, the good suffix "
                                          "says 1: moves on by 1";
    QTest::newRow("boyer-moore-both") << SearchAlgorithm::BoyerMoore << gcat << gcag << true << qint64(17) << 1
                                      << "2 characters matched, then 'C' \u2260 'G' at pattern 6: the bad character "
                                         "says 4, the good suffix says 4: moves on by 4";
    QTest::newRow("boyer-moore-match") << SearchAlgorithm::BoyerMoore << gcat << gcag << true << qint64(17) << 2
                                       << "all 8 characters matched: the good suffix says 7 (the pattern's period): "
                                          "moves on by 7";
    QTest::newRow("boyer-moore-good-suffix")
        << SearchAlgorithm::BoyerMoore << gcat << gcag << true << qint64(17) << -1
        << "1 character matched, then 'C' \u2260 'A' at pattern 7: the bad character says 5, the good suffix says "
           "7: moves on by 7, which takes the pattern past the message's end: the search ends";
    // 'x' is not in the pattern, so its entry is 4 and the shift 4 - 4 + 1 + 3 = 4, past the 'x'
    // altogether. One comparison here and four for the match make 5.
    QTest::newRow("boyer-moore-bad-character") << SearchAlgorithm::BoyerMoore << "abcxabcd" << "abcd" << true
                                               << qint64(5) << 0
                                               << "'x' \u2260 'd' at pattern 4: the bad character says 4, the good "
                                                  "suffix says 1: moves on by 4";
    // The hashes depend on the default modulus, so the expected words are built from the
    // definition instead of fixed numbers. The 4 comparisons are the two matches' characters; hash
    // comparisons are counted apart.
    QTest::newRow("rabin-karp-differ") << SearchAlgorithm::RabinKarp << "abcab" << "ab" << true << qint64(4) << 1
                                       << QStringLiteral("window hash %1 \u2260 pattern hash %2: moves on by one")
                                              .arg(referenceHash(u"bc"))
                                              .arg(referenceHash(u"ab"));
    QTest::newRow("rabin-karp-match") << SearchAlgorithm::RabinKarp << "abcab" << "ab" << true << qint64(4) << 0
                                      << "hashes equal, and all 2 characters match: moves on by one";
    QTest::newRow("rabin-karp-last") << SearchAlgorithm::RabinKarp << "abcab" << "ab" << true << qint64(4) << -1
                                     << "hashes equal, and all 2 characters match: the last alignment: the search ends";
}

void tst_Trace::reasons()
{
    QFETCH(SearchAlgorithm, algorithm);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(qint64, comparisons);
    QFETCH(int, step);
    QFETCH(QString, why);

    const SearchTrace trace = traceSearch(algorithm, message, pattern, modeOf(all));
    QCOMPARE(trace.comparisons, comparisons);
    // Without this an empty trace would make the next line read outside the list.
    QVERIFY(!trace.steps.isEmpty());
    QCOMPARE(TraceWords::why(trace, trace.steps.at(step < 0 ? trace.steps.size() + step : step)), why);
}

namespace {

// Keeps what a trace hands over, and stops it after stopAfter steps.
class KeptSteps : public TraceSink
{
public:
    // A negative stopAfter, the default, means that the sink never asks the trace to stop.
    explicit KeptSteps(qsizetype stopAfter = -1) : stopAfter(stopAfter) {}

    void begin(const SearchTrace &trace) override
    {
        // begin counts its calls and notes how many steps had come before it, so that a test can
        // tell a late or repeated call from a proper one.
        ++begun;
        stepsBeforeBegin = steps.size();
        header = trace;
    }
    bool take(const TraceStep &step) override
    {
        steps.append(step);
        // False asks the trace to stop. The step is kept before the test, so with stopAfter 3 the
        // third one is still stored and no fourth is wanted.
        return stopAfter < 0 || steps.size() < stopAfter;
    }

    qsizetype stopAfter;
    int begun = 0;
    // Stays -1 until begin is called, which is different from 0, called before any step.
    qsizetype stepsBeforeBegin = -1;
    SearchTrace header;
    QList<TraceStep> steps;
};

bool sameSteps(const TraceStep &a, const TraceStep &b)
{
    // Compares the place of a step, its result and the main figures of its move. The hashes and
    // the two Boyer-Moore shifts are not among them; faultOf checks those against their
    // definitions. The sizes are compared here so that the loop can index both lists.
    if (a.alignment != b.alignment || a.match != b.match || a.next != b.next || a.compared.size() != b.compared.size()
        || a.move.kind != b.move.kind || a.move.by != b.move.by || a.move.matched != b.move.matched
        || a.move.kept != b.move.kept || a.move.byte != b.move.byte || a.move.entry != b.move.entry)
        return false;
    for (qsizetype k = 0; k < a.compared.size(); ++k) {
        const TracedComparison &x = a.compared.at(k);
        const TracedComparison &y = b.compared.at(k);
        if (x.messageIndex != y.messageIndex || x.patternIndex != y.patternIndex || x.equal != y.equal
            || x.onByte != y.onByte)
            return false;
    }
    return true;
}

} // namespace

// A trace handed over step by step is the trace gathered whole: the table
// comes first, before any step, and the steps are the same, in order.
void tst_Trace::handedOver_data()
{
    AlgorithmRows::addColumns<CoreAlgorithm>();
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    const auto texts = [](const QString &message, const QString &pattern) {
        // The strings are captured by value, because the function returned here is used after the
        // references handed to texts are gone.
        return [message, pattern](QTestData &row, const CoreAlgorithm &, bool) { row << message << pattern; };
    };
    AlgorithmRows::add(CoreAlgorithms::all, "magician",
                       texts(QStringLiteral("abracadabra, said the magician: abracadabra!"), QStringLiteral("abra")));
    // The wide unit at index 2 and the pattern's first unit share a low byte, so the window there
    // looks right by bytes alone; the match is at index 4.
    AlgorithmRows::add(CoreAlgorithms::all, "wide",
                       texts(QString(QString("ab") + zhong + "c" + sameLowByteAsZhong + "c"),
                             QString(QString(sameLowByteAsZhong) + "c")));
    // An empty pattern has matches but no steps, and begin must still be called once.
    AlgorithmRows::add(CoreAlgorithms::all, "empty-pattern", texts(QStringLiteral("abc"), QString()));
}

void tst_Trace::handedOver()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    const SearchAlgorithm searched = algorithm->algorithm;
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    const SearchTrace whole = traceSearch(searched, message, pattern, modeOf(all));
    KeptSteps kept;
    // This form hands each step to the sink and keeps none, so the result carries only the figures
    // and the matches.
    const SearchTrace handed = traceSearch(searched, message, pattern, modeOf(all), kept);
    QCOMPARE(handed.outcome, JobOutcome::Finished);
    QCOMPARE(kept.begun, 1);
    QCOMPARE(kept.stepsBeforeBegin, qsizetype(0));
    QCOMPARE(kept.header.failure, whole.failure);
    // Presence is compared first, so that the entries are read only where both traces have a
    // table.
    QCOMPARE(kept.header.shift.has_value(), whole.shift.has_value());
    if (whole.shift)
        QCOMPARE(kept.header.shift->entries, whole.shift->entries);
    QVERIFY(handed.steps.isEmpty());
    QCOMPARE(handed.comparisons, whole.comparisons);
    QCOMPARE(handed.matches, whole.matches);
    // Equal sizes are required before the loop, which reads both lists by the same index.
    QCOMPARE(kept.steps.size(), whole.steps.size());
    for (qsizetype i = 0; i < whole.steps.size(); ++i)
        QVERIFY2(sameSteps(kept.steps.at(i), whole.steps.at(i)), qPrintable(QStringLiteral("step %1").arg(i)));
}

// A reader that takes no more stops the trace at once: nothing more is
// handed over, and the trace says it was stopped.
void tst_Trace::readerGone()
{
    // The pattern "ab" is nowhere in this text and the naive search would visit about a million
    // alignments, so only the sink's answer can end the trace this early.
    const QString message = as(1 << 20);
    KeptSteps kept(3);
    const SearchTrace trace = traceSearch(SearchAlgorithm::Naive, message, "ab", SearchMode::AllMatches, kept);
    QCOMPARE(trace.outcome, JobOutcome::Stopped);
    QCOMPARE(kept.steps.size(), qsizetype(3));
}

// Past the limit a trace holds the first comparisons, those of the whole
// trace, says where the last step held went, and counts the rest.
void tst_Trace::limit_data()
{
    QTest::addColumn<const CoreAlgorithm *>("entry");
    for (const CoreAlgorithm *entry : CoreAlgorithms::all)
        QTest::addRow("%s", entry->tag) << entry;
}

void tst_Trace::limit()
{
    QFETCH(const CoreAlgorithm *, entry);
    const SearchAlgorithm algorithm = entry->algorithm;
    const QString message = QStringLiteral("abracadabra, said the magician: abracadabra!");
    {
        const SearchTrace whole = traceSearch(algorithm, message, "abra", SearchMode::AllMatches);
        QVERIFY(whole.complete);
        // Rabin-Karp's steps hold their hash comparisons too.
        const bool hashes = algorithm == SearchAlgorithm::RabinKarp;
        // What the limit is spent on: character comparisons and, with Rabin-Karp, one for each
        // step's hashes. For the naive search it is 61.
        const qint64 total = whole.comparisons + whole.hashComparisons;
        // The last two limits stand on either side of the edge: one less than the total must give
        // a cut trace, the total itself a complete one.
        for (const qint64 limit : {qint64(1), qint64(7), qint64(10), total - 1, total}) {
            const QString context = QStringLiteral("limit %1").arg(limit);
            const SearchTrace cut = traceSearch(algorithm, message, "abra", SearchMode::AllMatches, nullptr, limit);
            // The limit restricts only what is held. The search still runs to its end, so the
            // count and the matches are those of the whole trace.
            QCOMPARE(cut.comparisons, whole.comparisons);
            QCOMPARE(cut.matches, whole.matches);
            QVERIFY2(cut.complete == (limit == total), qPrintable(context));
            qint64 held = 0;
            for (qsizetype i = 0; i < cut.steps.size(); ++i) {
                const TraceStep &got = cut.steps.at(i);
                const TraceStep &wanted = whole.steps.at(i);
                held += got.compared.size() + (hashes ? 1 : 0);
                // The limit can fall inside a step, so the expected step is the whole one with its
                // comparisons shortened, while match, move and next stay as they were. With limit
                // 7 the naive steps hold 4, 1, 1 and 1 comparisons, and the fourth step is cut
                // after its first of two.
                TraceStep heldPart = wanted;
                heldPart.compared = wanted.compared.mid(0, got.compared.size());
                // Only the last step held may be short.
                QVERIFY2(sameSteps(got, heldPart) && (got.compared.size() == wanted.compared.size() || i + 1 == cut.steps.size()),
                         qPrintable(context + QStringLiteral(", step %1").arg(i)));
            }
            // The room is used up to the last comparison: a trace that dropped a whole step for
            // want of room would hold fewer.
            QVERIFY2(held == limit, qPrintable(context + QStringLiteral(": %1 held").arg(held)));
        }
    }
}

// The program's own limit, on a text whose search makes far more comparisons.
void tst_Trace::limitOfLongText()
{
    // With a pattern of one character each alignment costs one comparison and is a match, so
    // steps, comparisons and matches can be told by counting alignments.
    const QString message = as(300000);
    const SearchTrace trace = traceSearch(SearchAlgorithm::Naive, message, "a", SearchMode::AllMatches);
    QCOMPARE(trace.outcome, JobOutcome::Finished);
    QVERIFY(!trace.complete);
    QCOMPARE(trace.comparisons, qint64(300000));
    QCOMPARE(trace.steps.size(), traceLimit);
    // The steps held are those at alignments 0 to traceLimit - 1, so the last one must point to
    // alignment traceLimit although that step is not held.
    QCOMPARE(trace.steps.last().next, std::optional<qint64>(traceLimit));
    QCOMPARE(trace.matches.size(), qsizetype(300000));
}

void tst_Trace::stopRaisedBefore()
{
    // The flag is up before the search begins, so even a text this short must come back stopped
    // and with no steps or matches.
    const std::atomic<bool> stop{true};
    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
        const SearchTrace trace = traceSearch(algorithm, "abcabc", "abc", SearchMode::AllMatches, &stop);
        QCOMPARE(trace.outcome, JobOutcome::Stopped);
        QVERIFY(trace.steps.isEmpty() && trace.matches.isEmpty());
    }
}

// Traces that would take many seconds each (every alignment compares the
// whole pattern, or a run of 64 Mi units lacks the pattern's first one) end
// once the flag goes up from another thread: were the flag not heard, the
// test would run into its timeout.
void tst_Trace::stopRaisedDuring()
{
    // In the first case each of about 4.2 million alignments compares 4,001 characters, nearly 17
    // billion comparisons in all, far more than can be done before the flag goes up.
    const QString message(qsizetype(1) << 22, QLatin1Char('a'));
    const QString longRun(qsizetype(1) << 26, QLatin1Char('x'));
    const struct {
        SearchAlgorithm algorithm;
        QString message;
        QString pattern;
    } cases[] = {{SearchAlgorithm::Naive, message, QString(4000, QLatin1Char('a')) + QLatin1Char('b')},
                 {SearchAlgorithm::Horspool, message, QLatin1Char('b') + QString(4000, QLatin1Char('a'))},
                 {SearchAlgorithm::KnuthMorrisPratt, message, QString(4000, QLatin1Char('a'))},
                 {SearchAlgorithm::BoyerMoore, message, QString(4000, QLatin1Char('a'))},
                 {SearchAlgorithm::Naive, longRun, QStringLiteral("ab")},
                 {SearchAlgorithm::RabinKarp, longRun, QStringLiteral("ab")}};
    for (const auto &c : cases) {
        // Each case has a flag of its own, since the one before was left raised.
        std::atomic<bool> stop{false};
        std::thread raiser([&stop] {
            // Gives the trace time to begin, so that the flag goes up while it is running.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop = true;
        });
        // The linear ones are repeated until the flag is seen.
        SearchTrace trace;
        // The loop is entered because a new SearchTrace counts as Finished, and it ends at the
        // first call that was stopped. The bound on the rounds ends it even if no call hears the
        // flag.
        for (int round = 0; round < 100000 && trace.outcome == JobOutcome::Finished; ++round)
            trace = traceSearch(c.algorithm, c.message, c.pattern, SearchMode::AllMatches, &stop);
        // The thread is joined before the check: a failing QCOMPARE returns from the function, and
        // destroying a thread that has not been joined ends the program. The thread also writes to
        // stop, which must outlive it.
        raiser.join();
        QCOMPARE(trace.outcome, JobOutcome::Stopped);
    }
}

// A trace whose matches do not fit says so, and the program goes on.
void tst_Trace::outOfMemory()
{
#if defined(UNDER_ADDRESS_SANITIZER) || defined(UNDER_THREAD_SANITIZER)
    QSKIP("the sanitizers' shadow memory leaves no limit on the address space to set");
#else
    // The matches alone need 128 MiB, twice the 64 MiB given below. The text is made before the
    // limit is set, so its own memory is not what runs out.
    const QString message = as(qsizetype(1) << 24); // 16 Mi matches of 8 bytes each
    // Declared outside the block so that the result outlasts the limit; the checks, which may need
    // memory themselves, come after the block.
    SearchTrace trace;
    {
        MemoryLimit limit(qint64(64) << 20);
        // If the limit could not be set, the search would simply succeed, so the test must fail
        // here with the real cause.
        QVERIFY(limit.ok);
        trace = traceSearch(SearchAlgorithm::KnuthMorrisPratt, message, "a", SearchMode::AllMatches);
    }
    QCOMPARE(trace.outcome, JobOutcome::OutOfMemory);
    // No half-filled lists may remain that a reader could take for a result.
    QVERIFY(trace.steps.isEmpty() && trace.matches.isEmpty());
    // A small search afterwards shows that the failed one left nothing broken behind. The brackets
    // around the expected list keep the macro from taking its commas as separators.
    QCOMPARE(traceSearch(SearchAlgorithm::KnuthMorrisPratt, "aaa", "a", SearchMode::AllMatches).matches,
             (QList<qint64>{0, 1, 2}));
#endif
}

// Makes the main function that runs the slots. The moc file is included after it because the class
// with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(tst_Trace)
#include "tst_trace.moc"

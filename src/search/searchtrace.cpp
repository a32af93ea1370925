// The tracing observer: the program's scans tell it each comparison and each
// move (scanobserver.h), and it groups them by alignment, the alignment of a
// comparison being its message position less its pattern position. Each
// step's move is worked out from the scan's own tables as the step ends.

#include "searchtrace.h"
#include "stoppablescan.h"

#include <new>

using SearchKernels::ComparedOn;

namespace {

// How each step's pattern moved where it did: the scan's own move, and the
// rule and table entry that gave it.
class Moves
{
public:
    Moves(const SearchTrace &trace, const QString &message, const QString &pattern, const ScanInputs &inputs,
          const int *shift)
        : trace(trace), message(message), pattern(pattern), inputs(inputs), shift(shift)
    {
    }

    // What the scan told of a step besides its comparisons: the alignment
    // it moved the pattern to by its table, if it did, and Rabin-Karp's
    // hashes there.
    struct Heard
    {
        std::optional<qint64> movedTo;
        qint64 windowHash = 0;
        qint64 patternHash = 0;
    };

    // step has ended; the next step's alignment is next, if any;
    // lastPattern is the pattern position of the step's last comparison, and
    // lastEqual whether that was equal (the step's own list may be cut short
    // by the limit).
    TraceMove of(const TraceStep &step, const std::optional<qint64> &next, const Heard &heard, qint64 lastPattern,
                 bool lastEqual) const
    {
        const std::optional<qint64> &movedTo = heard.movedTo;
        TraceMove move;
        if (step.match && trace.mode == SearchMode::FirstMatch) {
            move.kind = TraceMove::Kind::FirstMatch;
            // Rabin-Karp came to its match by equal hashes: they are the step's too.
            move.windowHash = heard.windowHash;
            move.patternHash = heard.patternHash;
            return move;
        }
        switch (trace.algorithm) {
        case SearchAlgorithm::Naive:
            move.kind = next ? TraceMove::Kind::ByOne : TraceMove::Kind::End;
            move.by = next ? 1 : 0;
            return move;
        case SearchAlgorithm::KnuthMorrisPratt:
            return knuthMorrisPratt(step, next, movedTo, lastEqual ? lastPattern + 1 : lastPattern);
        case SearchAlgorithm::Horspool:
            break;
        case SearchAlgorithm::BoyerMoore:
            return boyerMoore(step, next, movedTo, lastPattern, lastEqual);
        case SearchAlgorithm::RabinKarp:
            return rabinKarp(step, next, heard, lastPattern, lastEqual);
        }
        return horspool(step, next);
    }

private:
    // After q matched characters the scan falls back to failure[q] of them,
    // or, with none matched, moves on by one (UnitFinder's runs).
    TraceMove knuthMorrisPratt(const TraceStep &step, const std::optional<qint64> &next,
                               const std::optional<qint64> &movedTo, qint64 matched) const
    {
        TraceMove move;
        move.matched = matched;
        if (!movedTo) {
            Q_ASSERT(matched == 0 || !next);
            move.kind = next ? TraceMove::Kind::ByOne : TraceMove::Kind::End;
            move.by = next ? 1 : 0;
            return move;
        }
        move.kind = TraceMove::Kind::ByFailure;
        move.kept = inputs.failure[matched];
        move.by = *movedTo - step.alignment;
        Q_ASSERT(move.by == matched - move.kept && (!next || *next == *movedTo));
        return move;
    }

    TraceMove horspool(const TraceStep &step, const std::optional<qint64> &next) const
    {
        TraceMove move;
        move.kind = TraceMove::Kind::ByShift;
        move.lastPosition = step.alignment + trace.patternLength - 1;
        move.unit = message.at(move.lastPosition).unicode();
        move.byte = inputs.horspool->message()[move.lastPosition];
        move.entry = shift[move.byte];
        move.by = move.entry;
        Q_ASSERT(!next || *next == step.alignment + move.entry);
        Q_UNUSED(next);
        return move;
    }

    // The pair of an unequal comparison at pattern position i.
    void unequalPair(TraceMove &move, const TraceStep &step, qint64 i) const
    {
        move.patternPosition = i;
        move.messagePosition = step.alignment + i;
        move.unit = message.at(move.messagePosition).unicode();
        move.patternUnit = pattern.at(i).unicode();
    }

    // The scan compares from the pattern's end: a last comparison equal at
    // pattern position 0 is a whole match, one unequal at i a mismatch.
    TraceMove boyerMoore(const TraceStep &step, const std::optional<qint64> &next,
                         const std::optional<qint64> &movedTo, qint64 lastPattern, bool lastEqual) const
    {
        const SearchKernels::BoyerMooreTables &tables = *inputs.boyerMoore;
        const qint64 m = trace.patternLength;
        TraceMove move;
        if (lastEqual) {
            Q_ASSERT(lastPattern == 0);
            move.kind = TraceMove::Kind::AfterMatch;
            move.matched = m;
            move.goodSuffixShift = tables.bmGs[0];
            move.by = move.goodSuffixShift;
        } else {
            const qint64 i = lastPattern;
            move.matched = m - 1 - i;
            unequalPair(move, step, i);
            move.entry = tables.badCharacter(move.unit);
            move.badCharacterShift = move.entry - m + 1 + i;
            move.goodSuffixShift = tables.bmGs[i];
            move.by = qMax(move.badCharacterShift, move.goodSuffixShift);
            move.kind = move.badCharacterShift > move.goodSuffixShift ? TraceMove::Kind::BadCharacter
                : move.goodSuffixShift > move.badCharacterShift      ? TraceMove::Kind::GoodSuffix
                                                                      : TraceMove::Kind::BothRules;
        }
        Q_ASSERT(!movedTo || *movedTo == step.alignment + move.by);
        Q_ASSERT(!next || *next == step.alignment + move.by);
        Q_UNUSED(movedTo);
        Q_UNUSED(next);
        return move;
    }

    // Every alignment moves on by one. Where the hashes are equal the scan
    // compared from the left: its last comparison equal is a match, unequal
    // a spurious hit.
    TraceMove rabinKarp(const TraceStep &step, const std::optional<qint64> &next, const Heard &heard,
                        qint64 lastPattern, bool lastEqual) const
    {
        TraceMove move;
        move.by = 1;
        move.windowHash = heard.windowHash;
        move.patternHash = heard.patternHash;
        if (heard.windowHash != heard.patternHash) {
            move.kind = TraceMove::Kind::HashesDiffer;
        } else if (lastEqual) {
            Q_ASSERT(lastPattern == trace.patternLength - 1);
            move.kind = TraceMove::Kind::WindowMatches;
            move.matched = trace.patternLength;
        } else {
            move.kind = TraceMove::Kind::SpuriousHit;
            move.matched = lastPattern;
            unequalPair(move, step, lastPattern);
        }
        Q_ASSERT(!next || *next == step.alignment + 1);
        Q_UNUSED(next);
        return move;
    }

    const SearchTrace &trace;
    const QString &message;
    const QString &pattern;
    const ScanInputs &inputs;
    const int *shift;
};

// Hears the scan (scanobserver.h's tracing interface) and makes the steps: a
// comparison at another alignment than the open step's ends that step, which
// goes to the sink, and opens the next. Past the limit it only counts, but
// still watches for the next alignment, so that the last step held says
// where the pattern went.
class TracingObserver
{
public:
    static constexpr qsizetype stretch = StopFlag::stretch;
    static constexpr bool traces = true;

    TracingObserver(SearchTrace &trace, const Moves &moves, TraceSink &sink, const StopFlag &stop, qint64 limit)
        : trace(trace), moves(moves), sink(sink), stop(stop), limit(limit)
    {
    }

    void compared(qsizetype messageIndex, qsizetype patternIndex, bool equal, ComparedOn on)
    {
        ++trace.comparisons;
        if (watching)
            see(messageIndex, patternIndex, equal, on);
        stop.stopIfAsked();
    }

    void comparedWithFirstUnit(qsizetype from, qsizetype to, bool thenEqual)
    {
        qsizetype p = from;
        for (; watching && p < to; ++p) {
            ++trace.comparisons;
            see(p, 0, false, ComparedOn::Unit);
        }
        trace.comparisons += to - p;
        if (thenEqual)
            compared(to, 0, true, ComparedOn::Unit);
        else
            stop.stopIfAsked();
    }

    void moved(qsizetype alignment) { heard.movedTo = alignment; }

    // Rabin-Karp's hash comparison opens the step of its alignment, which
    // holds it: so each alignment has a step, and the limit holds them too.
    void comparedHashes(qsizetype alignment, qint64 windowHash, qint64 patternHash)
    {
        ++trace.hashComparisons;
        if (watching && open(alignment)) {
            ++held;
            heard.windowHash = windowHash;
            heard.patternHash = patternHash;
        }
        stop.stopIfAsked();
    }

    void spuriousHit(qsizetype) { ++trace.spuriousHits; }

    void matched(qsizetype s)
    {
        trace.matches.append(s);
        if (stepOpen && step.alignment == s)
            step.match = true;
    }

    // After the scan: the last step.
    void finish()
    {
        if (stepOpen)
            close(std::nullopt);
    }

private:
    // The step of alignment open, the one before it closed where it was
    // another's; false, watching no more, where the limit is reached.
    bool open(qint64 alignment)
    {
        if (stepOpen && step.alignment == alignment)
            return true;
        if (stepOpen)
            close(alignment);
        if (held >= limit) {
            trace.complete = false;
            watching = false;
            return false;
        }
        step = TraceStep();
        step.alignment = alignment;
        stepOpen = true;
        return true;
    }

    void see(qsizetype messageIndex, qsizetype patternIndex, bool equal, ComparedOn on)
    {
        if (!open(qint64(messageIndex) - patternIndex))
            return;
        lastPattern = patternIndex;
        lastEqual = equal;
        if (held >= limit) {
            trace.complete = false;
            return;
        }
        step.compared.append(TracedComparison{messageIndex, patternIndex, equal, on == ComparedOn::Byte});
        ++held;
    }

    void close(const std::optional<qint64> &next)
    {
        Q_ASSERT(!heard.movedTo || !next || *heard.movedTo == *next);
        step.next = next;
        step.move = moves.of(step, next, heard, lastPattern, lastEqual);
        heard = Moves::Heard();
        stepOpen = false;
        if (!sink.take(step))
            throw ScanStopped();
    }

    SearchTrace &trace;
    const Moves &moves;
    TraceSink &sink;
    StopFlag stop;
    qint64 limit;
    // The steps so far: the comparisons held, whether the open step is still
    // being heard, and its latest comparison, move and hashes.
    qint64 held = 0;
    bool watching = true;
    bool stepOpen = false;
    TraceStep step;
    qint64 lastPattern = 0;
    bool lastEqual = false;
    Moves::Heard heard;
};

// Boyer-Moore's tables as the trace shows them.
BoyerMooreTable boyerMooreTable(const SearchKernels::BoyerMooreTables &tables, qsizetype m)
{
    BoyerMooreTable table;
    table.defaultShift = m;
    for (qsizetype c = 0; c < SearchKernels::codeUnits; ++c) {
        if (tables.badCharacter(char16_t(c)) != m)
            table.badCharacter.append({char16_t(c), tables.badCharacter(char16_t(c))});
    }
    table.goodSuffix.resize(m);
    for (qsizetype i = 0; i < m; ++i)
        table.goodSuffix[i] = tables.bmGs[i];
    return table;
}

RabinKarpFigures rabinKarpFigures(const SearchKernels::RabinKarpHashes &hashes)
{
    return {SearchKernels::RabinKarpHashes::d, hashes.q, hashes.p, hashes.h};
}

// The tables of the trace, made by the scan's own functions from the scan's
// own inputs; where the pattern is longer than the message, and the scan
// makes none, by the same functions here.
void fillTables(SearchTrace &trace, const QString &pattern, const ScanInputs &inputs, int *shift,
                const StopFlag &stop, const SearchOptions &options)
{
    const qsizetype m = pattern.size();
    const auto beforePiece = [&stop] { stop.stopIfAsked(); };
    if (trace.algorithm == SearchAlgorithm::BoyerMoore) {
        trace.boyerMoore = inputs.boyerMoore
            ? boyerMooreTable(*inputs.boyerMoore, m)
            : boyerMooreTable(SearchKernels::BoyerMooreTables(SearchKernels::unitsOf(pattern), m,
                                                              StopFlag::stretch, beforePiece),
                              m);
    }
    if (trace.algorithm == SearchAlgorithm::RabinKarp) {
        trace.rabinKarp = rabinKarpFigures(
            inputs.rabinKarp ? *inputs.rabinKarp
                             : SearchKernels::rabinKarpHashes(SearchKernels::unitsOf(pattern), m, options.modulus,
                                                              StopFlag::stretch, beforePiece));
    }
    if (trace.algorithm == SearchAlgorithm::KnuthMorrisPratt) {
        QList<qint64> failure(m + 1);
        for (qsizetype i = 0; i <= m; ++i)
            failure[i] = inputs.failure[i];
        trace.failure = std::move(failure);
    }
    if (trace.algorithm == SearchAlgorithm::Horspool) {
        const QByteArray patternBytes = inputs.horspool ? inputs.horspool->patternBytes
                                                        : SearchKernels::byteCopy(pattern).bytes;
        SearchKernels::fillShiftTable(shift, 256, reinterpret_cast<const uchar *>(patternBytes.constData()), m);
        ShiftTable table;
        table.defaultShift = m;
        for (int b = 0; b < 256; ++b) {
            if (shift[b] != m)
                table.entries.append({b, shift[b]});
        }
        trace.shift = std::move(table);
    }
}

void traceScan(SearchTrace &trace, const QString &message, const QString &pattern, TraceSink &sink,
               const StopFlag &stop, qint64 limit, const SearchOptions &options)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const bool findsAll = trace.mode == SearchMode::AllMatches;
    if (m == 0) {
        if (trace.algorithm == SearchAlgorithm::KnuthMorrisPratt)
            trace.failure = QList<qint64>{-1};
        if (trace.algorithm == SearchAlgorithm::Horspool)
            trace.shift = ShiftTable();
        if (trace.algorithm == SearchAlgorithm::BoyerMoore)
            trace.boyerMoore = BoyerMooreTable();
        if (trace.algorithm == SearchAlgorithm::RabinKarp)
            trace.rabinKarp = RabinKarpFigures{SearchKernels::RabinKarpHashes::d, options.modulus, 0, 0};
        sink.begin(trace);
        // As the timed searches: at every position, or the first.
        for (qsizetype s = 0; s <= (findsAll ? n : 0); ++s) {
            if (s % StopFlag::stretch == 0)
                stop.stopIfAsked();
            trace.matches.append(s);
        }
        return;
    }

    const ScanInputs inputs = prepareScan(trace.algorithm, message, pattern, stop, StopFlag::stretch, options);
    int shift[256];
    fillTables(trace, pattern, inputs, shift, stop, options);
    sink.begin(trace);

    const Moves moves(trace, message, pattern, inputs, shift);
    TracingObserver observer(trace, moves, sink, stop, limit);
    const auto onMatch = [&observer, findsAll](qsizetype s) {
        observer.matched(s);
        return findsAll;
    };
    runScan(trace.algorithm, message, pattern, inputs, onMatch, observer);
    observer.finish();
}

// Gathers the steps into a list.
class StepList : public TraceSink
{
public:
    void begin(const SearchTrace &) override {}
    bool take(const TraceStep &step) override
    {
        steps.append(step);
        return true;
    }

    QList<TraceStep> steps;
};

} // namespace

SearchTrace traceSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                        SearchMode mode, TraceSink &sink, const std::atomic<bool> *stop, qint64 limit,
                        const SearchOptions &options)
{
    const StopFlag flag(stop);
    SearchTrace trace;
    trace.algorithm = algorithm;
    trace.mode = mode;
    const auto failed = [algorithm, mode](JobOutcome outcome) {
        SearchTrace empty;
        empty.outcome = outcome;
        empty.algorithm = algorithm;
        empty.mode = mode;
        return empty;
    };
    if (flag.raised())
        return failed(JobOutcome::Stopped);
    trace.messageLength = message.size();
    trace.patternLength = pattern.size();
    try {
        traceScan(trace, message, pattern, sink, flag, qMax<qint64>(limit, 0), options);
    } catch (const ScanStopped &) {
        return failed(JobOutcome::Stopped);
    } catch (const std::bad_alloc &) {
        trace = SearchTrace(); // gives its memory back before the empty one is made
        return failed(JobOutcome::OutOfMemory);
    }
    return trace;
}

SearchTrace traceSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                        SearchMode mode, const std::atomic<bool> *stop, qint64 limit, const SearchOptions &options)
{
    StepList list;
    SearchTrace trace = traceSearch(algorithm, message, pattern, mode, list, stop, limit, options);
    if (trace.outcome == JobOutcome::Finished)
        trace.steps = std::move(list.steps);
    return trace;
}

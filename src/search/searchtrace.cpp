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
    Moves(const SearchTrace &trace, const QString &message, const ScanInputs &inputs, const int *shift)
        : trace(trace), message(message), inputs(inputs), shift(shift)
    {
    }

    // step has ended; the next step's alignment is next, if any, and the
    // alignment the scan moved the pattern to by its table is movedTo, if it
    // did; lastPattern is the pattern position of the step's last comparison,
    // and lastEqual whether that was equal (the step's own list may be cut
    // short by the limit).
    TraceMove of(const TraceStep &step, const std::optional<qint64> &next, const std::optional<qint64> &movedTo,
                 qint64 lastPattern, bool lastEqual) const
    {
        TraceMove move;
        if (step.match && trace.mode == SearchMode::FirstMatch) {
            move.kind = TraceMove::Kind::FirstMatch;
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

    const SearchTrace &trace;
    const QString &message;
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

    void moved(qsizetype alignment) { movedTo = alignment; }

    void matched(qsizetype s)
    {
        trace.matches.append(s);
        if (open && step.alignment == s)
            step.match = true;
    }

    // After the scan: the last step.
    void finish()
    {
        if (open)
            close(std::nullopt);
    }

private:
    void see(qsizetype messageIndex, qsizetype patternIndex, bool equal, ComparedOn on)
    {
        const qint64 alignment = qint64(messageIndex) - patternIndex;
        if (!open || step.alignment != alignment) {
            if (open)
                close(alignment);
            if (held >= limit) {
                trace.complete = false;
                watching = false;
                return;
            }
            step = TraceStep();
            step.alignment = alignment;
            open = true;
        }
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
        Q_ASSERT(!movedTo || !next || *movedTo == *next);
        step.next = next;
        step.move = moves.of(step, next, movedTo, lastPattern, lastEqual);
        movedTo.reset();
        open = false;
        if (!sink.take(step))
            throw ScanStopped();
    }

    SearchTrace &trace;
    const Moves &moves;
    TraceSink &sink;
    StopFlag stop;
    qint64 limit;
    // The steps so far: the comparisons held, whether the open step is still
    // being heard, and its latest comparison and move.
    qint64 held = 0;
    bool watching = true;
    bool open = false;
    TraceStep step;
    qint64 lastPattern = 0;
    bool lastEqual = false;
    std::optional<qint64> movedTo;
};

// The tables of the trace, made by the scan's own functions from the scan's
// own inputs.
void fillTables(SearchTrace &trace, const QString &pattern, const ScanInputs &inputs, int *shift)
{
    const qsizetype m = pattern.size();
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
               const StopFlag &stop, qint64 limit)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const bool findsAll = trace.mode == SearchMode::AllMatches;
    if (m == 0) {
        if (trace.algorithm == SearchAlgorithm::KnuthMorrisPratt)
            trace.failure = QList<qint64>{-1};
        if (trace.algorithm == SearchAlgorithm::Horspool)
            trace.shift = ShiftTable();
        sink.begin(trace);
        // As the timed searches: at every position, or the first.
        for (qsizetype s = 0; s <= (findsAll ? n : 0); ++s) {
            if (s % StopFlag::stretch == 0)
                stop.stopIfAsked();
            trace.matches.append(s);
        }
        return;
    }

    const ScanInputs inputs = prepareScan(trace.algorithm, message, pattern, stop);
    int shift[256];
    fillTables(trace, pattern, inputs, shift);
    sink.begin(trace);

    const Moves moves(trace, message, inputs, shift);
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
                        SearchMode mode, TraceSink &sink, const std::atomic<bool> *stop, qint64 limit)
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
        traceScan(trace, message, pattern, sink, flag, qMax<qint64>(limit, 0));
    } catch (const ScanStopped &) {
        return failed(JobOutcome::Stopped);
    } catch (const std::bad_alloc &) {
        trace = SearchTrace(); // gives its memory back before the empty one is made
        return failed(JobOutcome::OutOfMemory);
    }
    return trace;
}

SearchTrace traceSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                        SearchMode mode, const std::atomic<bool> *stop, qint64 limit)
{
    StepList list;
    SearchTrace trace = traceSearch(algorithm, message, pattern, mode, list, stop, limit);
    if (trace.outcome == JobOutcome::Finished)
        trace.steps = std::move(list.steps);
    return trace;
}

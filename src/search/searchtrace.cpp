// The tracing observer and the words of its steps: the program's scans tell it
// each comparison and each move (scanobserver.h), and it groups them by
// alignment, the alignment of a comparison being its message position less
// its pattern position.

#include "searchtrace.h"
#include "stoppablescan.h"

#include <new>

using SearchKernels::ComparedOn;

namespace {

// A character as the reason line quotes it: 'd', or its code where it shows
// nothing (a control character, half a surrogate pair).
QString quoted(char16_t unit)
{
    const QChar character(unit);
    if (character.isSurrogate() || !character.isPrint())
        return QStringLiteral("U+") + QString::number(uint(unit), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QLatin1Char('\'') + character + QLatin1Char('\'');
}

QString characters(qint64 count)
{
    return count == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(count);
}

// Says why each step's pattern moved where it did: the scan's own move, and
// the rule and table entry that gave it.
class Reasons
{
public:
    Reasons(const SearchTrace &trace, const QString &message, const ScanInputs &inputs, const int *shift)
        : trace(trace), message(message), inputs(inputs), shift(shift)
    {
    }

    // step has ended; the next step's alignment is next, if any, and the
    // alignment the scan moved the pattern to by its table is moved, if it
    // did; lastPattern is the pattern position of the step's last comparison,
    // and lastEqual whether that was equal (the step's own list may be cut
    // short by the limit).
    QString why(const TraceStep &step, const std::optional<qint64> &next, const std::optional<qint64> &moved,
                qint64 lastPattern, bool lastEqual) const
    {
        if (step.match && trace.mode == SearchMode::FirstMatch)
            return QStringLiteral("the first match: the search stops");
        switch (trace.algorithm) {
        case SearchAlgorithm::Naive:
            return next ? QStringLiteral("moves on by one") : QStringLiteral("the last alignment: the search ends");
        case SearchAlgorithm::KnuthMorrisPratt:
            return knuthMorrisPratt(step, next, moved, lastEqual ? lastPattern + 1 : lastPattern);
        case SearchAlgorithm::Horspool:
            break;
        }
        return horspool(step, next);
    }

private:
    // After q matched characters the scan falls back to failure[q] of them,
    // or, with none matched, moves on by one (UnitFinder's runs).
    QString knuthMorrisPratt(const TraceStep &step, const std::optional<qint64> &next,
                             const std::optional<qint64> &moved, qint64 matched) const
    {
        const qint64 m = trace.patternLength;
        const QString how = matched == 0 ? QStringLiteral("no character")
            : matched == m               ? QStringLiteral("all ") + characters(m)
                                         : characters(matched);
        const QString ends = QStringLiteral("the message ends: the search ends");
        if (!moved) {
            Q_ASSERT(matched == 0 || !next);
            return next ? QStringLiteral("no character matched: moves on by one")
                        : how + QStringLiteral(" matched, and ") + ends;
        }
        const qint64 stays = inputs.failure[matched];
        Q_ASSERT(*moved - step.alignment == matched - stays && (!next || *next == *moved));
        return QStringLiteral("%1 matched; failure[%2] = %3, so %4 matched and the pattern moves on by %5%6")
            .arg(how)
            .arg(matched)
            .arg(stays)
            .arg(stays == 0 ? QStringLiteral("none stays") : stays == 1 ? QStringLiteral("1 stays")
                                                                         : QStringLiteral("%1 stay").arg(stays))
            .arg(*moved - step.alignment)
            .arg(next ? QString() : QStringLiteral("; ") + ends);
    }

    QString horspool(const TraceStep &step, const std::optional<qint64> &next) const
    {
        const qint64 last = step.alignment - 1 + trace.patternLength - 1; // 0-based, under the pattern's end
        const char16_t unit = message.at(last).unicode();
        const uchar byte = inputs.horspool->message()[last];
        QString under = quoted(unit);
        if (unit > 0xff)
            under += QStringLiteral(" (low byte 0x%1)").arg(uint(byte), 2, 16, QLatin1Char('0'));
        QString text = under + QStringLiteral(" is under the pattern's last position; its shift-table entry is %1")
                                   .arg(shift[byte]);
        if (next)
            Q_ASSERT(*next == step.alignment + shift[byte]);
        else
            text += QStringLiteral(", which takes the pattern past the message's end: the search ends");
        return text;
    }

    const SearchTrace &trace;
    const QString &message;
    const ScanInputs &inputs;
    const int *shift;
};

// Hears the scan (scanobserver.h's tracing interface) and builds the steps: a
// comparison at another alignment than the open step's ends that step and
// opens the next. Past the limit it only counts, but still watches for the
// next alignment, so that the last step held says where the pattern went.
class TracePolicy
{
public:
    static constexpr qsizetype stretch = StopFlag::stretch;
    static constexpr bool traces = true;

    TracePolicy(SearchTrace &trace, const Reasons &reasons, const StopFlag &stop, qint64 limit)
        : trace(trace), reasons(reasons), stop(stop), limit(limit)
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

    void moved(qsizetype alignment) { movedTo = alignment + 1; }

    void matched(qsizetype s)
    {
        trace.matches.append(s + 1);
        if (open && trace.steps.last().alignment == s + 1)
            trace.steps.last().match = true;
    }

    // After the scan: the last step's reason.
    void finish()
    {
        if (open)
            close(std::nullopt);
    }

private:
    void see(qsizetype messageIndex, qsizetype patternIndex, bool equal, ComparedOn on)
    {
        const qint64 alignment = qint64(messageIndex) - patternIndex + 1;
        if (!open || trace.steps.last().alignment != alignment) {
            if (open)
                close(alignment);
            if (held >= limit) {
                trace.complete = false;
                watching = false;
                return;
            }
            trace.steps.append(TraceStep());
            trace.steps.last().alignment = alignment;
            open = true;
        }
        lastPattern = patternIndex;
        lastEqual = equal;
        if (held >= limit) {
            trace.complete = false;
            return;
        }
        trace.steps.last().compared.append(TracedComparison{messageIndex, patternIndex, equal, on == ComparedOn::Byte});
        ++held;
    }

    void close(const std::optional<qint64> &next)
    {
        TraceStep &step = trace.steps.last();
        Q_ASSERT(!movedTo || !next || *movedTo == *next);
        step.next = next;
        step.why = reasons.why(step, next, movedTo, lastPattern, lastEqual);
        movedTo.reset();
        open = false;
    }

    SearchTrace &trace;
    const Reasons &reasons;
    StopFlag stop;
    qint64 limit;
    // The steps so far: the comparisons held, whether the last step is still
    // being heard, and its latest comparison and move.
    qint64 held = 0;
    bool watching = true;
    bool open = false;
    qint64 lastPattern = 0;
    bool lastEqual = false;
    std::optional<qint64> movedTo;
};

void traceScan(SearchTrace &trace, const QString &message, const QString &pattern, const StopFlag &stop,
               qint64 limit)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const bool all = trace.mode == SearchMode::AllMatches;
    if (m == 0) {
        // As the timed searches: at every position, or the first.
        for (qsizetype s = 0; s <= (all ? n : 0); ++s) {
            if (s % StopFlag::stretch == 0)
                stop.stopIfAsked();
            trace.matches.append(s + 1);
        }
        if (trace.algorithm == SearchAlgorithm::KnuthMorrisPratt)
            trace.failure = QList<qint64>{-1};
        if (trace.algorithm == SearchAlgorithm::Horspool)
            trace.shift = ShiftTable();
        return;
    }

    const ScanInputs inputs = prepareScan(trace.algorithm, message, pattern, stop);
    int shift[256];
    if (trace.algorithm == SearchAlgorithm::KnuthMorrisPratt) {
        QList<qint64> failure(m + 1);
        for (qsizetype i = 0; i <= m; ++i)
            failure[i] = inputs.failure[i];
        trace.failure = std::move(failure);
    }
    if (trace.algorithm == SearchAlgorithm::Horspool) {
        // The scan's own table: made from the same bytes by the same function.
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

    const Reasons reasons(trace, message, inputs, shift);
    TracePolicy policy(trace, reasons, stop, limit);
    const auto onMatch = [&policy, all](qsizetype s) {
        policy.matched(s);
        return all;
    };
    runScan(trace.algorithm, message, pattern, inputs, onMatch, policy);
    policy.finish();
}

} // namespace

SearchTrace traceSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                        SearchMode mode, const std::atomic<bool> *stop, qint64 limit)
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
        traceScan(trace, message, pattern, flag, qMax<qint64>(limit, 0));
    } catch (const ScanStopped &) {
        return failed(JobOutcome::Stopped);
    } catch (const std::bad_alloc &) {
        trace = SearchTrace(); // gives its memory back before the empty one is made
        return failed(JobOutcome::OutOfMemory);
    }
    return trace;
}

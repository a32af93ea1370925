/*
 * Makes the inputs that a scan reads before it starts: a failure table, or byte copies of both
 * texts. The helpers work in pieces of StopFlag::stretch units and poll the flag before each, so a
 * stop request need not wait for a whole long text. The naive search needs nothing made.
 */
#include "stoppablescan.h"

using SearchKernels::unitsOf;

namespace {

// The timed search's byte copy (SearchKernels::unitBytes), made a stretch at
// a time.
QByteArray unitBytes(const QString &text, bool &wide, const StopFlag &stop)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char16_t allBits = 0;
    for (qsizetype from = 0; from < text.size(); from += StopFlag::stretch) {
        stop.stopIfAsked();
        const qsizetype piece = qMin(StopFlag::stretch, text.size() - from);
        // ORing every piece's result keeps a high bit from anywhere in the text: 0x61 | 0x20ac is
        // 0x20ed, so wide.
        allBits |= SearchKernels::lowBytes(unitsOf(text) + from, piece, bytes.data() + from);
    }
    wide = allBits > 0xff;
    return bytes;
}

// The timed search's failure table (SearchKernels::buildFailureTable), made a
// stretch at a time; left uninitialised first, as every entry is written.
std::unique_ptr<int[]> failureTable(const char16_t *pattern, qsizetype m, const StopFlag &stop)
{
    std::unique_ptr<int[]> failure(new int[size_t(m) + 1]);
    failure[0] = -1;
    for (qsizetype from = 0; from < m; from += StopFlag::stretch) {
        stop.stopIfAsked();
        // Pieces must run from the left, since later entries are worked out from earlier ones.
        SearchKernels::extendFailureTable(pattern, failure.get(), from, qMin(m, from + StopFlag::stretch));
    }
    return failure;
}

} // namespace

ScanInputs prepareScan(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                       const StopFlag &stop)
{
    ScanInputs inputs;
    switch (algorithm) {
    case SearchAlgorithm::Naive:
        break;
    case SearchAlgorithm::KnuthMorrisPratt:
        inputs.failure = failureTable(unitsOf(pattern), pattern.size(), stop);
        break;
    case SearchAlgorithm::Horspool: {
        if (pattern.size() > message.size())
            break;
        bool wideMessage = false;
        bool widePattern = false;
        inputs.messageBytes = unitBytes(message, wideMessage, stop);
        inputs.patternBytes = unitBytes(pattern, widePattern, stop);
        // Only with no unit above 0xff in either text do equal bytes prove equal units; U+0141 and
        // 'A' share the byte 0x41.
        inputs.bytesAreUnits = !wideMessage && !widePattern;
        break;
    }
    }
    return inputs;
}

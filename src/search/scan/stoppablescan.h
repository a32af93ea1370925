#ifndef STOPPABLESCAN_H
#define STOPPABLESCAN_H

// The program's own scans run outside the stopwatches, for the comparison
// counts and the traces: the work before the scan made as the timed search
// makes it, but in pieces between which a raised stop flag is heard, and the
// scan of the algorithm asked for with the caller's observer. One place, so
// that a count and a trace provably run the very scan the timed search runs.

#include "boyermoorescan.h"
#include "rabinkarpscan.h"
#include "searchalgorithm.h"
#include "searchkernels.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <optional>

// Thrown where the flag is raised: the scans offer no way out but their
// matches, so an observer unwinds the scan from its next step instead.
struct ScanStopped
{
};

class StopFlag
{
public:
    // A stretch of 4 Mi units takes well under a millisecond, so that a stop
    // is heard at once also where the message lacks the pattern's first
    // unit; the work before a scan goes in pieces of that size too.
    static constexpr qsizetype stretch = qsizetype(1) << 22;

    explicit StopFlag(const std::atomic<bool> *stop) : stop(stop) {}

    bool raised() const { return stop && stop->load(std::memory_order_relaxed); }
    void stopIfAsked() const
    {
        if (raised())
            throw ScanStopped();
    }

private:
    const std::atomic<bool> *stop;
};

// What a scan takes besides the texts.
struct ScanInputs
{
    // Horspool: both texts' byte copies (SearchKernels::byteCopy); none
    // where the pattern is longer than the message.
    std::optional<SearchKernels::HorspoolInput> horspool;
    // Knuth-Morris-Pratt: the failure table, m + 1 entries
    // (SearchKernels::buildFailureTable).
    std::unique_ptr<int[]> failure;
    // Boyer-Moore: bmBc and bmGs.
    std::optional<SearchKernels::BoyerMooreTables> boyerMoore;
    // Rabin-Karp: d, q, h and the pattern's hash.
    std::optional<SearchKernels::RabinKarpHashes> rabinKarp;
};

// The inputs of algorithm's scan of message and pattern, made pieceUnits
// units at a time (the program's are a stretch; the tests try small pieces
// across their boundaries), with options' modulus for Rabin-Karp; nothing for
// the naive search, nor for Horspool, Boyer-Moore and Rabin-Karp where the
// pattern is longer than the message, as the timed searches make none then.
// Needs m >= 1 and pieceUnits >= 1. Throws ScanStopped, and std::bad_alloc
// where the bytes or the tables do not fit.
ScanInputs prepareScan(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                       const StopFlag &stop, qsizetype pieceUnits = StopFlag::stretch,
                       const SearchOptions &options = {});

// The program's scan of algorithm over message and pattern with observer,
// given prepareScan's inputs; onMatch as the scans take it. Needs m >= 1.
template <typename OnMatch, typename Observer>
void runScan(SearchAlgorithm algorithm, const QString &message, const QString &pattern, const ScanInputs &inputs,
             OnMatch onMatch, Observer &observer)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const char16_t *text = SearchKernels::unitsOf(message);
    const char16_t *units = SearchKernels::unitsOf(pattern);
    switch (algorithm) {
    case SearchAlgorithm::Naive:
        SearchKernels::naiveScan(text, n, units, m, onMatch, observer);
        break;
    case SearchAlgorithm::KnuthMorrisPratt:
        SearchKernels::knuthMorrisPrattScan(text, n, units, m, inputs.failure.get(), onMatch, observer);
        break;
    case SearchAlgorithm::Horspool:
        if (m > n)
            return; // as the timed search, which does not scan then
        SearchKernels::horspoolScan(inputs.horspool->message(), n, inputs.horspool->pattern(), m, text, units,
                                    inputs.horspool->bytesAreUnits, onMatch, observer);
        break;
    case SearchAlgorithm::BoyerMoore:
        if (m > n)
            return; // as the timed search, which makes no tables then
        SearchKernels::boyerMooreScan(text, n, units, m, *inputs.boyerMoore, onMatch, observer);
        break;
    case SearchAlgorithm::RabinKarp:
        if (m > n)
            return;
        SearchKernels::rabinKarpScan(text, n, units, m, *inputs.rabinKarp, onMatch, observer);
        break;
    }
}

#endif // STOPPABLESCAN_H

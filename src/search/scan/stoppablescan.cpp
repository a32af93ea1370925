/*
 * Prepares what a scan needs, in pieces of pieceUnits code units, asking the stop flag before each
 * piece so that long work can be given up midway. prepareScan fills only the chosen algorithm's
 * part of ScanInputs, through the two helpers or the kernels; only Horspool's part reads the
 * message's units.
 */
#include "stoppablescan.h"

using SearchKernels::unitsOf;

namespace {

// The timed search's byte copy (SearchKernels::byteCopy), made a piece at a
// time.
SearchKernels::ByteCopy byteCopy(const QString &text, const StopFlag &stop, qsizetype pieceUnits)
{
    return SearchKernels::byteCopy(text, pieceUnits, [&stop] { stop.stopIfAsked(); });
}

// The timed search's failure table (SearchKernels::buildFailureTable), made a
// piece at a time; left uninitialised first, as every entry is written.
std::unique_ptr<int[]> failureTable(const char16_t *pattern, qsizetype m, const StopFlag &stop, qsizetype pieceUnits)
{
    // One entry more than the pattern has units, since after a match the scan falls back through
    // entry m.
    std::unique_ptr<int[]> failure(new int[size_t(m) + 1]);
    failure[0] = -1;
    for (qsizetype from = 0; from < m; from += pieceUnits) {
        stop.stopIfAsked();
        // Pieces go in ascending order, as later entries build on earlier ones: m = 10 and
        // pieceUnits = 4 give 0 to 4, 4 to 8, 8 to 10.
        SearchKernels::extendFailureTable(pattern, failure.get(), from, qMin(m, from + pieceUnits));
    }
    return failure;
}

} // namespace

ScanInputs prepareScan(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                       const StopFlag &stop, qsizetype pieceUnits, const SearchOptions &options)
{
    const auto beforePiece = [&stop] { stop.stopIfAsked(); };
    ScanInputs inputs;
    switch (algorithm) {
    case SearchAlgorithm::Naive:
        break;
    case SearchAlgorithm::KnuthMorrisPratt:
        inputs.failure = failureTable(unitsOf(pattern), pattern.size(), stop, pieceUnits);
        break;
    case SearchAlgorithm::Horspool: {
        // Left unset here, as the scan compares nothing when m > n; Knuth-Morris-Pratt's still
        // compares, so its table is made regardless.
        if (pattern.size() > message.size())
            break;
        const SearchKernels::ByteCopy messageCopy = byteCopy(message, stop, pieceUnits);
        inputs.horspool.emplace(messageCopy, byteCopy(pattern, stop, pieceUnits));
        break;
    }
    case SearchAlgorithm::BoyerMoore:
        if (pattern.size() > message.size())
            break;
        stop.stopIfAsked();
        inputs.boyerMoore.emplace(unitsOf(pattern), pattern.size(), pieceUnits, beforePiece);
        break;
    case SearchAlgorithm::RabinKarp:
        if (pattern.size() > message.size())
            break;
        stop.stopIfAsked();
        inputs.rabinKarp =
            SearchKernels::rabinKarpHashes(unitsOf(pattern), pattern.size(), options.modulus, pieceUnits, beforePiece);
        break;
    }
    return inputs;
}

// The command line's timing run of the searches (--compare): the window's
// loading, scans and stopwatches, run again and again without the window.

#include "timings.h"
#include "comparisoncounts.h"
#include "loadedtexts.h"
#include "timingoutput.h"
#include "timedsearches.h"
#include "typicaltimes.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// What the runs of one algorithm have measured so far.
struct Measurements
{
    explicit Measurements(int runs) : times(RepeatRule::exactly(runs)) {}

    TypicalTimes times;
    qint64 matches = 0;
    std::optional<qint64> firstPosition;
};

// One timed run, its result read as the window's presenter reads it.
void measure(SearchAlgorithm algorithm, const QString &message, const QString &pattern, SearchMode mode,
             const SearchOptions &options, Measurements &into)
{
    TimedSearch search;
    into.times.take(timeOnce(algorithm, message, pattern, mode, &search, options));
    const bool found = foundAny(search.matches);
    into.matches = found ? search.matches.size() : 0;
    into.firstPosition = found ? std::optional<qint64>(search.matches.first() + 1) : std::nullopt;
}

} // namespace

TimingOutcome timeSearches(const TimingRequest &request)
{
    TimingOutcome outcome;
    QString message;
    QString pattern;
    if (!loadText(request.messageFile, request.messageText, message, outcome.failure)
        || !loadText(request.patternFile, request.patternText, pattern, outcome.failure))
        return outcome;

    const SearchMode mode = request.mode;
    const QList<SearchAlgorithm> &algorithms = request.algorithms;
    const qsizetype algorithmCount = algorithms.size();
    QList<Measurements> measured(algorithmCount, Measurements(request.runs));
    try {
        // One warm-up run of each, untimed as the window's repeats have it:
        // the first run on a text finds its pages and the caches cold.
        for (const SearchAlgorithm algorithm : algorithms)
            timeOnce(algorithm, message, pattern, mode, nullptr, request.options);
        // Then round by round, so that a machine's drift over the runs falls
        // on them all alike.
        while (!measured.isEmpty() && measured.first().times.wantsMore()) {
            for (qsizetype i = 0; i < algorithmCount; ++i)
                measure(algorithms.at(i), message, pattern, mode, request.options, measured[i]);
        }
    } catch (const std::bad_alloc &) {
        outcome.failure = QStringLiteral("Search stopped: not enough memory.");
        return outcome;
    }

    TimingFigures figures;
    if (request.messageText)
        figures.message = *request.messageText;
    else
        figures.messageFile = request.messageFile;
    if (request.patternText)
        figures.pattern = *request.patternText;
    else
        figures.patternFile = request.patternFile;
    figures.messageLength = message.size();
    figures.patternLength = pattern.size();
    figures.mode = request.mode;
    figures.runs = request.runs;
    if (algorithms.contains(SearchAlgorithm::RabinKarp))
        figures.modulus = request.options.modulus;
    for (qsizetype i = 0; i < algorithmCount; ++i) {
        const SearchAlgorithm algorithm = algorithms.at(i);
        const ComparisonTally tally = countComparisons(algorithm, message, pattern, mode, nullptr, request.options);
        if (tally.outcome != JobOutcome::Finished) {
            outcome.failure = QStringLiteral("Comparisons not counted: not enough memory.");
            return outcome;
        }
        const Measurements &runs = measured.at(i);
        AlgorithmFigures algorithmFigures;
        algorithmFigures.name = QString::fromLatin1(namesOf(algorithm).programName);
        algorithmFigures.title = QString::fromLatin1(namesOf(algorithm).title);
        algorithmFigures.matches = runs.matches;
        algorithmFigures.firstPosition = runs.firstPosition;
        algorithmFigures.firstMatchNs = runs.firstPosition ? runs.times.firstMatchNs() : std::nullopt;
        algorithmFigures.totalNs = runs.times.totalNs();
        algorithmFigures.comparisons = tally.comparisons;
        algorithmFigures.hashes = tally.hashes;
        if (!message.isEmpty())
            algorithmFigures.comparisonsPerCharacter = double(tally.comparisons) / double(message.size());
        figures.algorithms.append(algorithmFigures);
    }
    outcome.figures = std::move(figures);
    return outcome;
}

int runTimings(const TimingRequest &request)
{
    const TimingOutcome outcome = timeSearches(request);
    const QString program = QCoreApplication::applicationName();
    if (!outcome.figures) {
        fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(outcome.failure));
        return 1;
    }
    const QByteArray printed = formatFigures(*outcome.figures, request.format);
    // A reader that went away, or a full disk, is no success.
    if (fwrite(printed.constData(), 1, size_t(printed.size()), stdout) != size_t(printed.size())
        || fflush(stdout) != 0) {
        fprintf(stderr, "%s: cannot write the figures: %s\n", qPrintable(program), strerror(errno));
        return 1;
    }
    return 0;
}

// The figures behind the result labels: each search's exact times, matches
// and comparisons in its label's tool tip (and accessible description), and
// the three latest searches side by side in the results label's tool tip.
// The comparisons are counted after the search, by a job beside the GUI
// thread, so that neither the window nor the stopwatches wait for them.

#include "stringmatcher.h"

#include <QLabel>

void StringMatcher::keepFigures(SearchAlgorithm algorithm, const MatchList &matches, bool fitted)
{
    SearchFigures figures;
    figures.ran = true;
    figures.mode = searchMode();
    figures.messageLength = messageText.size();
    figures.texts = textsVersion;
    if (!fitted) {
        figures.outOfMemory = true;
        figures.count = SearchFigures::Count::NotCounted;
        latestFigures[int(algorithm)] = figures;
        showFigures();
        return;
    }
    const PreciseTimes &times = preciseTimes[int(algorithm)];
    figures.found = foundAny(matches);
    figures.firstMatchNs = figures.found ? times.firstMatchNs : -1;
    figures.totalNs = times.totalNs;
    figures.position = figures.found ? matches.first() + 1 : 0;
    figures.matches = figures.found ? matches.size() : 0;
    latestFigures[int(algorithm)] = figures;
    startCount(algorithm);
    showFigures();
}

// Counts on a copy of the texts that shares their characters: the job owns
// a reference of its own, so a new text in the window changes nothing it
// reads.
void StringMatcher::startCount(SearchAlgorithm algorithm)
{
    SearchFigures &figures = latestFigures[int(algorithm)];
    figures.count = SearchFigures::Count::Counting;
    countedAlgorithm = algorithm;
    const bool started = countJob.start(
        [algorithm, message = messageText, pattern = patternText, mode = searchMode()](
            const std::atomic<bool> &stop) { return countComparisons(algorithm, message, pattern, mode, &stop); },
        [this](const ComparisonTally &tally) { takeCount(tally); });
    if (!started) {
        figures.count = SearchFigures::Count::NotCounted;
        figures.notCounted = tr("not enough memory");
    }
}

// Stops the running count, if any, and leaves it out of its search's figures.
// A count that has ended but not yet come in through the event loop is still
// its own search's, and is taken.
void StringMatcher::stopCount(const QString &reason)
{
    if (!countJob.isRunning() || countJob.deliverIfEnded())
        return;
    countJob.stop(); // heard within milliseconds; no result reaches the window from here on
    SearchFigures &figures = latestFigures[int(countedAlgorithm)];
    figures.count = SearchFigures::Count::NotCounted;
    figures.notCounted = reason;
    showFigures();
}

void StringMatcher::takeCount(const ComparisonTally &tally)
{
    SearchFigures &figures = latestFigures[int(countedAlgorithm)];
    switch (tally.outcome) {
    case CountOutcome::Counted:
        figures.count = SearchFigures::Count::Counted;
        figures.comparisons = tally.comparisons;
        break;
    case CountOutcome::Stopped:
        figures.count = SearchFigures::Count::NotCounted;
        figures.notCounted = tr("stopped");
        break;
    case CountOutcome::OutOfMemory:
        figures.count = SearchFigures::Count::NotCounted;
        figures.notCounted = tr("not enough memory");
        break;
    }
    showFigures();
}

void StringMatcher::showFigures()
{
    QLabel *const results[3] = {naiveResult, knuthResult, boyerResult};
    const QString names[3] = {naiveHeading->text(), knuthHeading->text(), boyerHeading->text()};
    const QLocale here = locale();
    for (int i = 0; i < 3; ++i) {
        const QString text = figuresToolTip(names[i], latestFigures[i], here);
        results[i]->setToolTip(text);
        results[i]->setAccessibleDescription(text);
    }
    resultsLabel->setToolTip(sideBySideTable(names, latestFigures, here));
}

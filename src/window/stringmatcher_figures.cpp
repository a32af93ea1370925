// The figures behind the result labels: each search's exact times, typical
// times, matches and comparisons in its label's tool tip (and accessible
// description), and the three latest searches side by side in the results
// label's tool tip, and all of them in the figures window where it is
// made. The comparisons are counted after the search, and then
// the search is repeated for its typical times (typicaltimes.h), by jobs
// beside the GUI thread, so that neither the window nor the stopwatches wait
// for them.

#include "stringmatcher.h"

#include <QLabel>

void StringMatcher::keepFigures(SearchAlgorithm algorithm, const MatchList &matches, bool fitted)
{
    Q_ASSERT(inWindow(algorithm)); // the presenters' own three
    SearchFigures figures;
    figures.ran = true;
    figures.mode = searchMode();
    figures.messageLength = messageText.size();
    figures.textsVersion = textsVersion;
    figures.messageFile = messageFrom;
    figures.patternFile = patternFrom;
    figures.patternLength = patternText.size();
    figures.patternEndsInLineBreak = patternText.endsWith(QLatin1Char('\n')) || patternText.endsWith(QLatin1Char('\r'));
    if (!fitted) {
        figures.outOfMemory = true;
        figures.count = SearchFigures::Count::NotCounted;
        figures.repeats = SearchFigures::Repeats::NotTimed;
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
    if (figures.found) {
        const qsizetype kept = qMin(matches.size(), SearchFigures::positionsKept);
        figures.positions.reserve(kept);
        for (qsizetype i = 0; i < kept; ++i)
            figures.positions << matches.at(i) + 1;
    }
    latestFigures[int(algorithm)] = figures;
    startCount(algorithm);
    showFigures();
}

// Counts on a copy of the texts that shares their characters: the job owns
// a reference of its own, so a new text in the window changes nothing it
// reads. The count comes first in the queue, before any growth run.
void StringMatcher::startCount(SearchAlgorithm algorithm)
{
    Q_ASSERT(inWindow(algorithm)); // the presenters' own three
    SearchFigures &figures = latestFigures[int(algorithm)];
    figures.count = SearchFigures::Count::Counting;
    countedAlgorithm = algorithm;
    workQueue.add<ComparisonTally>(
        &countedAlgorithm,
        [algorithm, message = messageText, pattern = patternText, mode = searchMode()](
            const std::atomic<bool> &stop) { return countComparisons(algorithm, message, pattern, mode, &stop); },
        [this](std::optional<ComparisonTally> tally, const WorkQueue::Ending &ending) {
            if (tally) {
                takeCount(*tally);
                startRepeats(countedAlgorithm);
                return;
            }
            SearchFigures &counted = latestFigures[int(countedAlgorithm)];
            counted.count = SearchFigures::Count::NotCounted;
            counted.notCounted = ending.reason;
            if (ending.how == WorkQueue::Ending::How::NotStarted) {
                startRepeats(countedAlgorithm); // the times need no count
                return;
            }
            // Stopped: its repeats are stopped with it.
            counted.repeats = SearchFigures::Repeats::NotTimed;
            counted.notTimed = ending.reason;
            showFigures();
        });
}

void StringMatcher::takeCount(const ComparisonTally &tally)
{
    SearchFigures &figures = latestFigures[int(countedAlgorithm)];
    switch (tally.outcome) {
    case JobOutcome::Finished:
        figures.count = SearchFigures::Count::Counted;
        figures.comparisons = tally.comparisons;
        break;
    case JobOutcome::Stopped:
        figures.count = SearchFigures::Count::NotCounted;
        figures.notCounted = tr("stopped");
        break;
    case JobOutcome::OutOfMemory:
        figures.count = SearchFigures::Count::NotCounted;
        figures.notCounted = tr("not enough memory");
        break;
    }
    showFigures();
}

// Repeats the search on the same copies of the texts, in the same mode, once
// its count is in: the count and the repeats never share the processor with
// each other, and stopWorker stops both before the next timed search.
void StringMatcher::startRepeats(SearchAlgorithm algorithm)
{
    Q_ASSERT(inWindow(algorithm)); // the presenters' own three
    SearchFigures &figures = latestFigures[int(algorithm)];
    if (stoppingWorker || figures.textsVersion != textsVersion) {
        figures.repeats = SearchFigures::Repeats::NotTimed;
        figures.notTimed = stoppingWorker ? stopReason : tr("the text changed");
        showFigures();
        return;
    }
    // The longer reading of the two stopwatches: the first-match one alone
    // where the scan stopped at its match.
    const qint64 runNs = qMax(figures.firstMatchNs, figures.totalNs);
    if (runNs > repeats.longestRunNs) {
        figures.repeats = SearchFigures::Repeats::NotTimed;
        figures.notTimed = tr("one run takes %1, long enough to read on its own "
                              "(searches over %2 are not repeated, so that nothing waits for them)")
                               .arg(formatDuration(runNs, locale()), formatDuration(repeats.longestRunNs, locale()));
        showFigures();
        return;
    }
    figures.repeats = SearchFigures::Repeats::Repeating;
    repeatedAlgorithm = algorithm;
    workQueue.add<RepeatedTimes>(
        &repeatedAlgorithm,
        [algorithm, message = messageText, pattern = patternText, mode = figures.mode, rule = repeats.rule](
            const std::atomic<bool> &stop) { return repeatSearch(algorithm, message, pattern, mode, rule, &stop); },
        [this](std::optional<RepeatedTimes> times, const WorkQueue::Ending &ending) {
            if (times) {
                takeRepeats(*times);
                return;
            }
            SearchFigures &repeated = latestFigures[int(repeatedAlgorithm)];
            repeated.repeats = SearchFigures::Repeats::NotTimed;
            repeated.notTimed = ending.reason;
            showFigures();
        });
    showFigures();
}

void StringMatcher::takeRepeats(const RepeatedTimes &times)
{
    SearchFigures &figures = latestFigures[int(repeatedAlgorithm)];
    switch (times.outcome) {
    case JobOutcome::Finished:
        figures.repeats = SearchFigures::Repeats::Timed;
        figures.typicalRuns = times.runs;
        figures.typicalFirstMatchNs = times.firstMatchNs;
        figures.typicalTotalNs = times.totalNs;
        break;
    case JobOutcome::Stopped:
        figures.repeats = SearchFigures::Repeats::NotTimed;
        figures.notTimed = tr("stopped");
        break;
    case JobOutcome::OutOfMemory:
        figures.repeats = SearchFigures::Repeats::NotTimed;
        figures.notTimed = tr("not enough memory");
        break;
    }
    showFigures();
}

// Stops the count or repeats, running or waiting, and leaves them out of
// their search's figures, the reason said there; returns once neither runs
// beside the window. A count or repeats that have ended but not yet come in
// through the event loop are still their own search's, and are taken; a
// count taken so starts no repeats. A count hears the stop within
// milliseconds, the repeats when the run under way has ended (a run is a
// timed search, which reads no flag).
void StringMatcher::stopWorker(const QString &reason)
{
    stoppingWorker = true;
    stopReason = reason;
    if (workQueue.stateOf(&countedAlgorithm) == WorkQueue::State::Running
        || workQueue.stateOf(&repeatedAlgorithm) == WorkQueue::State::Running)
        workQueue.deliverIfEnded();
    workQueue.stop(&countedAlgorithm, reason);
    workQueue.stop(&repeatedAlgorithm, reason);
    stoppingWorker = false;
}

void StringMatcher::showFigures()
{
    QLabel *const results[3] = {naiveResult, knuthResult, boyerResult};
    const QString names[3] = {naiveHeading->text(), knuthHeading->text(), boyerHeading->text()};
    const QLocale here = locale();
    for (int i = 0; i < 3; ++i) {
        QString text = figuresToolTip(names[i], latestFigures[i], here);
        if (latestFigures[i].ran)
            text += QLatin1Char('\n') + tr("Right-click for this search's steps, or to copy these figures; "
                                           "Ctrl+T shows the steps of the latest search.");
        results[i]->setToolTip(text);
        results[i]->setAccessibleDescription(text);
    }
    QString table = sideBySideTable(names, latestFigures, here);
    table.insert(table.lastIndexOf(QLatin1String("</qt>")),
                 tr("<p>Right-click for the steps of each search (Ctrl+T), or to copy this table.</p>"));
    resultsLabel->setToolTip(table);
    if (figuresWindow)
        figuresWindow->showFigures(latestFigures);
}

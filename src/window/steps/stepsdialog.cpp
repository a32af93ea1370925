// The steps window's search: which one it shows, kept or traced now, and
// each step of it as the player reaches it. Its widgets, keys and names are
// made in stepsdialog_widgets.cpp.

#include "stepsdialog.h"
#include "addedwindow.h"
#include "steplinesmodel.h"
#include "stepsview.h"
#include "steptablemodel.h"
#include "tracewords.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

StepsDialog::StepsDialog(const QList<Offered> &algorithms, Source latest, WorkQueue &work)
    : QDialog(nullptr), offered(algorithms), source(std::move(latest)), traces(work)
{
    // A window of its own that never keeps the program running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Steps of the latest search"));
    if (!offered.isEmpty())
        shownAlgorithm = offered.first().algorithm;
    createWidgets();
    connectControls();
    addKeys();
    nameForAssistiveTools();
    AddedWindow::keepPaletteReadable(this);
    AddedWindow::placeOnScreen(this, QSize(960, 640));
}

StepsDialog::~StepsDialog() = default;

void StepsDialog::showSearch(SearchAlgorithm algorithm)
{
    // A trace being made for another algorithm is of no use now; one for the same algorithm is
    // left to lookUp.
    if (algorithm != shownAlgorithm)
        traces.stop();
    shownAlgorithm = algorithm;
    // findData gives -1 for an algorithm the picker does not hold, and the picker then shows none;
    // nameOf still finds a name for the status.
    algorithmPicker->setCurrentIndex(algorithmPicker->findData(int(algorithm)));
    lookUp();
}

void StepsDialog::stopTracing(const QString &reason)
{
    // With no trace in the making there is nothing to explain, and the steps already shown stay.
    // hideEvent relies on this when it calls here at every hiding.
    if (!traces.isTracing())
        return;
    traces.stop();
    showNothing(tr("Tracing stopped: %1.").arg(reason));
    emit tracingStopped(reason);
}

void StepsDialog::searchEnded()
{
    // While hidden, the window looks nothing up and so starts no trace; showSearch looks up
    // afresh.
    if (isVisible())
        lookUp();
}

void StepsDialog::textsChanged(const QString &reason)
{
    // Asked before stop(), which ends the very state it asks about.
    const bool wasTracing = traces.isTracing();
    traces.stop();
    // Forgotten before lookUp, so that finished() cannot hand back a trace of the old texts.
    traces.forgetAll();
    if (isVisible())
        lookUp();
    // After lookUp, whose showNothing would overwrite it: the reason goes in front of the status
    // that lookUp wrote.
    if (wasTracing) {
        statusLabel->setText(tr("Tracing stopped: %1.").arg(reason) + QLatin1Char(' ') + statusLabel->text());
        emit tracingStopped(reason);
    }
}

void StepsDialog::hideEvent(QHideEvent *event)
{
    // The timer runs whether the window is visible or not, and stopTracing returns early without a
    // trace in the making, so playing ends here.
    player.pause();
    stopTracing(tr("the steps window was closed")); // nobody waits for it now
    QDialog::hideEvent(event);
}

// The heading the picker offers, or the algorithm's own title where it is not among those offered.
QString StepsDialog::nameOf(SearchAlgorithm algorithm) const
{
    for (const Offered &one : offered) {
        if (one.algorithm == algorithm)
            return one.name;
    }
    return QString::fromLatin1(namesOf(algorithm).title);
}

// Shows the latest search of the algorithm picked: kept, traced now, or
// why there are no steps.
void StepsDialog::lookUp()
{
    const QString name = nameOf(shownAlgorithm);
    const LatestSearch latest = source(shownAlgorithm);
    // Every state but Traceable ends with no trace in the making and the reason in the status.
    switch (latest.state) {
    case LatestSearch::State::NotRun:
        traces.stop();
        showNothing(tr("%1 has not run yet: run its search, and its steps show here.").arg(name));
        return;
    case LatestSearch::State::OutOfMemory:
        traces.stop();
        showNothing(tr("The latest %1 search stopped: not enough memory.").arg(name));
        return;
    case LatestSearch::State::TextsChanged:
        traces.stop();
        showNothing(tr("The texts have changed since the latest %1 search: search again to see its steps.").arg(name));
        return;
    case LatestSearch::State::Traceable:
        break;
    }
    // The trace already shown is left alone: showing it again would pause the player and put it
    // back at the first step. A learner at step 7 stays there when a search ends and the lookup
    // finds the same trace.
    if (TraceCache::Traced kept = traces.finished(latest.search)) {
        if (kept != shown)
            showTrace(std::move(kept));
        return;
    }
    startTrace(latest.search);
}

void StepsDialog::startTrace(const TracedSearch &search)
{
    // The notice comes before the request, so that whatever takeTrace shows replaces it, and not
    // the other way round.
    showNothing(tr("Tracing the latest %1 search\u2026").arg(nameOf(search.algorithm)));
    traces.trace(search, [this](JobOutcome outcome, TraceCache::Traced traced) {
        takeTrace(outcome, std::move(traced));
    });
}

void StepsDialog::takeTrace(JobOutcome outcome, TraceCache::Traced traced)
{
    // Only Finished goes on to read traced; the other outcomes show why there are no steps.
    switch (outcome) {
    case JobOutcome::Finished:
        break;
    case JobOutcome::Stopped:
        showNothing(tr("Tracing stopped."));
        return;
    case JobOutcome::OutOfMemory:
        showNothing(tr("The steps cannot be traced: not enough memory."));
        return;
    }
    // The trace is shown only if its algorithm is still the one picked.
    if (traced->algorithm == shownAlgorithm)
        showTrace(std::move(traced));
}

// Empties together all that depends on the trace. The player goes to -1 without stepChanged, so no
// step is asked for meanwhile, and showSummary does not index the emptied sums.
void StepsDialog::showNothing(const QString &why)
{
    shown.reset();
    comparisonsThrough.clear();
    matchesThrough.clear();
    player.setStepCount(0);
    lines->show(nullptr);
    table->show(nullptr);
    view->setTexts(QString(), QString());
    statusLabel->setText(why);
    limitLabel->hide();
    reasonLabel->clear();
    tableLabel->clear();
    tableView->hide();
    summaryLabel->clear();
    for (QPushButton *control : {firstButton, previousButton, playButton, nextButton, lastButton})
        control->setEnabled(false);
}

// Fills the sums, models and view before the player picks a step, since showStep and showSummary
// read them all.
void StepsDialog::showTrace(TraceCache::Traced traced)
{
    shown = std::move(traced);
    const SearchTrace &trace = shown->trace;
    const QLocale here = locale();
    comparisonsThrough.clear();
    matchesThrough.clear();
    comparisonsThrough.reserve(trace.steps.size());
    matchesThrough.reserve(trace.steps.size());
    // Running sums, so that showSummary looks a step's totals up instead of adding again. Steps
    // comparing 1, 3 and 2 characters, the second a match, give 1, 4, 6 comparisons and 0, 1, 1
    // matches.
    qint64 comparisons = 0;
    int matches = 0;
    for (const TraceStep &step : trace.steps) {
        comparisons += step.compared.size();
        matches += step.match ? 1 : 0;
        comparisonsThrough << comparisons;
        matchesThrough << matches;
    }

    const QString steps = trace.steps.size() == 1 ? tr("1 step") : tr("%1 steps").arg(here.toString(trace.steps.size()));
    statusLabel->setText(tr("%1, %2: a message of %3 characters, a pattern of %4; %5.")
                             .arg(nameOf(shown->algorithm), QLatin1String(namesOf(shown->mode).words),
                                  here.toString(trace.messageLength), here.toString(trace.patternLength), steps));
    // comparisons is now the sum over the steps held, trace.comparisons the count for the whole
    // search.
    if (!trace.complete) {
        limitLabel->setText(tr("Over the limit: these steps hold the first %1 comparisons of the %2 the search made.")
                                .arg(here.toString(comparisons), here.toString(trace.comparisons)));
        limitLabel->show();
    } else {
        limitLabel->hide();
    }

    // The table model needs the trace before showTable asks it whether there is a table.
    lines->show(shown);
    table->show(shown);
    view->setTexts(shown->message, shown->pattern);
    showTable();
    for (QPushButton *control : {firstButton, previousButton, playButton, nextButton, lastButton})
        control->setEnabled(!trace.steps.isEmpty());
    player.setStepCount(int(trace.steps.size()));
    // goTo does nothing at a count of 0, so the reason and the summary, which showStep sets
    // otherwise, are set here.
    if (trace.steps.isEmpty()) {
        reasonLabel->setText(TraceWords::withoutSteps(trace));
        showSummary();
        return;
    }
    player.goTo(0);
}

void StepsDialog::showTable()
{
    tableLabel->setText(TraceWords::tableMeaning(shown->trace));
    if (!table->hasTable()) {
        tableView->hide();
        return;
    }
    tableView->setAccessibleDescription(TraceWords::table(shown->trace, shown->pattern));
    tableView->show();
    tableView->resizeRowsToContents();
    // Each entry as wide as its widest cell, with room either side so that
    // neighbouring entries stand apart.
    tableView->resizeColumnsToContents();
    // At an average character width of 7 pixels this is 2 * 7 + 8 = 22, so a column of 30 becomes
    // 52.
    const int room = 2 * tableView->fontMetrics().averageCharWidth() + 8;
    for (int column = 0; column < table->columnCount(); ++column)
        tableView->setColumnWidth(column, tableView->columnWidth(column) + room);
    // Its rows, and room for the scroll bar that a long table needs.
    const int height = tableView->verticalHeader()->length() + 2 * tableView->frameWidth()
        + tableView->horizontalScrollBar()->sizeHint().height();
    // Measured after the rows were resized. Two rows of 24, a frame of 1 and a scroll bar of 16
    // give 48 + 2 + 16 = 66.
    tableView->setFixedHeight(height);
}

// How many of the pattern's first characters are known to match at step
// without a comparison: those that Knuth-Morris-Pratt's move before it kept
// matched (failure[q]).
qint64 StepsDialog::carriedInto(int step) const
{
    // The first step has no move before it to carry anything over.
    if (step <= 0)
        return 0;
    // A ByFailure move that kept 3 gives 3 for the step after it; any other kind of move gives 0.
    const TraceMove &before = shown->trace.steps.at(step - 1).move;
    return before.kind == TraceMove::Kind::ByFailure ? before.kept : 0;
}

void StepsDialog::showStep(int step)
{
    if (!shown || step < 0 || step >= shown->trace.steps.size())
        return;
    const TraceStep &shownStep = shown->trace.steps.at(step);
    view->setStep(shownStep, carriedInto(step));
    reasonLabel->setText(TraceWords::reason(shown->trace, shownStep));
    // A negative column means that the move has none to mark. isVisibleTo asks whether the table
    // would show within this window, so the column is selected even before the window itself is on
    // screen.
    const int column = table->columnOf(shownStep.move);
    if (column >= 0 && tableView->isVisibleTo(this)) {
        tableView->selectColumn(column);
        tableView->scrollTo(table->index(0, column));
    } else {
        tableView->clearSelection();
    }
    const QModelIndex line = lines->index(step);
    // A pick in the list may have led here, and its row is then current already. As goTo ignores
    // the step already shown, list and player do not set each other off in turn.
    if (stepList->currentIndex() != line)
        stepList->setCurrentIndex(line);
    stepList->scrollTo(line);
    showSummary();
}

void StepsDialog::showPlaying(bool playing)
{
    playButton->setText(playing ? tr("Pause") : tr("Play"));
    // An accessible name once set does not follow the text, so both change together.
    playButton->setAccessibleName(playButton->text());
}

void StepsDialog::showSummary()
{
    const QLocale here = locale();
    const int current = player.current();
    // At -1, no step, the sums may be empty and must not be indexed.
    const qint64 soFar = current >= 0 ? comparisonsThrough.at(current) : 0;
    const int matchesSoFar = current >= 0 ? matchesThrough.at(current) : 0;
    QString text;
    if (current >= 0)
        text = tr("Step %1 of %2 \u2014 ").arg(here.toString(current + 1), here.toString(stepCount()));
    // The total is the whole search's, so in a trace cut at the limit the sum at the last step
    // stays below it.
    text += tr("comparisons: %1 so far of %2 in all; matches: %3 so far")
                .arg(here.toString(soFar), here.toString(shown ? shown->trace.comparisons : 0),
                     here.toString(matchesSoFar));
    summaryLabel->setText(text);
}

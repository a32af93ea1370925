// The steps window's search: which algorithm and view it shows, the traces
// kept or made now on the latest search's texts and mode, and each step of
// the one algorithm as the player reaches it. Its widgets, keys and names
// are made in stepsdialog_widgets.cpp.

#include "stepsdialog.h"
#include "addedwindow.h"
#include "steplinesmodel.h"
#include "stepsview.h"
#include "steptablemodel.h"
#include "stepwords.h"
#include "tracewords.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>

StepsDialog::StepsDialog(const QList<Offered> &algorithms, Source latestSearch, WorkQueue &work)
    : QDialog(nullptr), offered(algorithms), source(std::move(latestSearch)), traces(work)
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
    showView(View::OneAlgorithm);
    AddedWindow::keepPaletteReadable(this);
    AddedWindow::placeOnScreen(this, QSize(960, 640));
}

StepsDialog::~StepsDialog() = default;

void StepsDialog::showSearch(SearchAlgorithm algorithm)
{
    if (algorithm != shownAlgorithm && shownView == View::OneAlgorithm)
        traces.stop();
    shownAlgorithm = algorithm;
    algorithmPicker->setCurrentIndex(algorithmPicker->findData(int(algorithm)));
    showModulusApplies();
    if (isVisible())
        lookUp();
}

void StepsDialog::showView(View view)
{
    const bool changed = view != shownView;
    shownView = view;
    const bool side = view == View::SideBySide;
    viewPicker->setCurrentIndex(side ? 1 : 0);
    pickerLabel->setVisible(!side);
    algorithmPicker->setVisible(!side);
    onePage->setVisible(!side);
    lanes->setVisible(side);
    // Return steps on in the view shown.
    controls.next->setDefault(!side);
    lanes->playerControls().next->setDefault(side);
    player.pause();
    lanes->player().pause();
    showModulusApplies();
    if (changed) {
        traces.stop();
        if (isVisible())
            lookUp();
    }
}

void StepsDialog::stopTracing(const QString &reason)
{
    if (!traces.isTracing())
        return;
    traces.stop();
    showNothing(tr("Tracing stopped: %1.").arg(reason));
    emit tracingStopped(reason);
}

void StepsDialog::searchEnded()
{
    if (isVisible())
        lookUp();
}

void StepsDialog::textsChanged(const QString &reason)
{
    const bool wasTracing = traces.isTracing();
    traces.stop();
    traces.forgetAll();
    if (isVisible())
        lookUp();
    if (wasTracing) {
        statusLabel->setText(tr("Tracing stopped: %1.").arg(reason) + QLatin1Char(' ') + statusLabel->text());
        emit tracingStopped(reason);
    }
}

void StepsDialog::hideEvent(QHideEvent *event)
{
    player.pause();
    lanes->player().pause();
    stopTracing(tr("the steps window was closed")); // nobody waits for it now
    QDialog::hideEvent(event);
}

QString StepsDialog::nameOf(SearchAlgorithm algorithm) const
{
    for (const Offered &one : offered) {
        if (one.algorithm == algorithm)
            return one.name;
    }
    return QString::fromLatin1(namesOf(algorithm).title);
}

// algorithm on the latest search's texts and in its mode, with the modulus
// picked.
TracedSearch StepsDialog::searchOf(SearchAlgorithm algorithm) const
{
    TracedSearch search = latest.search;
    search.searchedBy = latest.search.algorithm;
    search.algorithm = algorithm;
    search.options.modulus = modulusBox->value();
    return search;
}

// Shows the latest search's steps in the view shown: kept, traced now, or
// why there are none.
void StepsDialog::lookUp()
{
    latest = source();
    switch (latest.state) {
    case LatestSearch::State::NotRun:
        traces.stop();
        showNothing(tr("No search has run yet: run one in the main window, and the steps of any algorithm on its "
                       "texts show here."));
        return;
    case LatestSearch::State::OutOfMemory:
        traces.stop();
        showNothing(tr("The latest search stopped: not enough memory."));
        return;
    case LatestSearch::State::TextsChanged:
        traces.stop();
        showNothing(tr("The texts have changed since the latest search: search again to see the steps."));
        return;
    case LatestSearch::State::Traceable:
        break;
    }
    if (shownView == View::SideBySide)
        lookUpLanes();
    else
        lookUpOne();
}

void StepsDialog::lookUpOne()
{
    const TracedSearch search = searchOf(shownAlgorithm);
    if (TraceCache::Traced kept = traces.finished(search)) {
        if (kept != shown)
            showTrace(std::move(kept));
        else
            showStatus(); // the same trace, perhaps from another search of the same texts
        return;
    }
    startTrace(search);
}

// The lanes chosen that are not traced yet are asked of the queue one after
// another; the lanes show once all are in.
void StepsDialog::lookUpLanes()
{
    traces.stop();
    const QList<SearchAlgorithm> chosen = lanes->chosen();
    for (const SearchAlgorithm algorithm : chosen) {
        const TracedSearch search = searchOf(algorithm);
        if (!traces.finished(search))
            traces.traceAfterOthers(search, [this](JobOutcome outcome, TraceCache::Traced) { takeLane(outcome); });
    }
    takeLane(JobOutcome::Finished); // the lanes, or how many of them are in
}

void StepsDialog::takeLane(JobOutcome outcome)
{
    switch (outcome) {
    case JobOutcome::Finished:
        break;
    case JobOutcome::Stopped:
        traces.stop();
        showNothing(tr("Tracing stopped."));
        return;
    case JobOutcome::OutOfMemory:
        traces.stop();
        showNothing(tr("The steps cannot be traced: not enough memory."));
        return;
    }
    QList<TraceCache::Traced> ready;
    const QList<SearchAlgorithm> chosen = lanes->chosen();
    for (const SearchAlgorithm algorithm : chosen) {
        if (TraceCache::Traced kept = traces.finished(searchOf(algorithm)))
            ready << kept;
    }
    if (ready.size() < chosen.size()) {
        showNothing(tr("Tracing the lanes on the texts and mode of the latest search: %1 of %2 traced\u2026")
                        .arg(ready.size())
                        .arg(chosen.size()));
        return;
    }
    lanes->show(ready);
    showStatus();
}

void StepsDialog::startTrace(const TracedSearch &search)
{
    showNothing(tr("Tracing %1 on the texts and mode of the latest search, %2's\u2026")
                    .arg(nameOf(search.algorithm), nameOf(search.searchedBy)));
    traces.trace(search, [this](JobOutcome outcome, TraceCache::Traced traced) {
        takeTrace(outcome, std::move(traced));
    });
}

void StepsDialog::takeTrace(JobOutcome outcome, TraceCache::Traced traced)
{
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
    if (shownView == View::OneAlgorithm && traced->algorithm == shownAlgorithm)
        showTrace(std::move(traced));
}

void StepsDialog::showNothing(const QString &why)
{
    shown.reset();
    comparisonsThrough.clear();
    matchesThrough.clear();
    player.setStepCount(0);
    lines->show(nullptr);
    table->show(nullptr);
    stepsView->setTexts(QString(), QString());
    lanes->showNothing();
    statusLabel->setText(why);
    limitLabel->hide();
    reasonLabel->clear();
    tableLabel->clear();
    tableView->hide();
    summaryLabel->clear();
    controls.setButtonsEnabled(false);
}

// Which search the steps are of, in words: "Traced on the texts and mode of
// the latest search, Knuth-Morris-Pratt's: all instances, a message of 44
// characters, a pattern of 4; 36 steps."
void StepsDialog::showStatus()
{
    const QLocale here = locale();
    const TracedSearch &search = latest.search;
    QString text = tr("Traced on the texts and mode of the latest search, %1's: %2, a message of %3, a pattern of %4")
                       .arg(nameOf(search.algorithm), QLatin1String(namesOf(search.mode).words),
                            TraceWords::characters(search.message.size(), here), here.toString(search.pattern.size()));
    if (shownView == View::OneAlgorithm && shown) {
        const qsizetype steps = shown->trace.steps.size();
        text += QStringLiteral("; ") + (steps == 1 ? tr("1 step") : tr("%1 steps").arg(here.toString(steps)));
    }
    statusLabel->setText(text + QLatin1Char('.'));
}

void StepsDialog::showTrace(TraceCache::Traced traced)
{
    shown = std::move(traced);
    const SearchTrace &trace = shown->trace;
    const QLocale here = locale();
    comparisonsThrough.clear();
    matchesThrough.clear();
    comparisonsThrough.reserve(trace.steps.size());
    matchesThrough.reserve(trace.steps.size());
    qint64 comparisons = 0;
    int matches = 0;
    for (const TraceStep &step : trace.steps) {
        comparisons += step.compared.size();
        matches += step.match ? 1 : 0;
        comparisonsThrough << comparisons;
        matchesThrough << matches;
    }

    showStatus();
    if (!trace.complete) {
        limitLabel->setText(tr("Over the limit: these steps hold the first %1 comparisons of the %2 the search made.")
                                .arg(here.toString(comparisons), here.toString(trace.comparisons)));
        limitLabel->show();
    } else {
        limitLabel->hide();
    }

    lines->show(shown);
    table->show(shown);
    stepsView->setTexts(shown->message, shown->pattern, trace.algorithm == SearchAlgorithm::RabinKarp);
    showTable();
    controls.setButtonsEnabled(!trace.steps.isEmpty());
    player.setStepCount(int(trace.steps.size()));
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
    tableView->setSelectionBehavior(table->entriesAreColumns() ? QAbstractItemView::SelectColumns
                                                               : QAbstractItemView::SelectItems);
    tableView->setAccessibleDescription(TraceWords::table(shown->trace, shown->pattern));
    tableView->show();
    tableView->resizeRowsToContents();
    // Each entry as wide as its widest cell, with room either side so that
    // neighbouring entries stand apart.
    tableView->resizeColumnsToContents();
    const int room = 2 * tableView->fontMetrics().averageCharWidth() + 8;
    for (int column = 0; column < table->columnCount(); ++column)
        tableView->setColumnWidth(column, tableView->columnWidth(column) + room);
    // Its rows, and room for the scroll bar that a long table needs.
    const int height = tableView->verticalHeader()->length() + 2 * tableView->frameWidth()
        + tableView->horizontalScrollBar()->sizeHint().height();
    tableView->setFixedHeight(height);
}

void StepsDialog::showStep(int step)
{
    if (!shown || step < 0 || step >= shown->trace.steps.size())
        return;
    const SearchTrace &trace = shown->trace;
    const TraceStep &shownStep = trace.steps.at(step);
    stepsView->setStep(shownStep, carriedInto(trace, step), hashesAt(trace, step));
    reasonLabel->setText(TraceWords::reason(trace, shownStep));
    const QItemSelection read = table->cellsRead(shownStep.move);
    if (!read.isEmpty() && tableView->isVisibleTo(this)) {
        tableView->selectionModel()->select(read, QItemSelectionModel::ClearAndSelect);
        tableView->scrollTo(read.first().topLeft());
    } else {
        tableView->clearSelection();
    }
    const QModelIndex line = lines->index(step);
    if (stepList->currentIndex() != line)
        stepList->setCurrentIndex(line);
    stepList->scrollTo(line);
    showSummary();
}

void StepsDialog::showSummary()
{
    const QLocale here = locale();
    const int current = player.current();
    const qint64 soFar = current >= 0 ? comparisonsThrough.at(current) : 0;
    const int matchesSoFar = current >= 0 ? matchesThrough.at(current) : 0;
    QString text;
    if (current >= 0)
        text = tr("Step %1 of %2 \u2014 ").arg(here.toString(current + 1), here.toString(stepCount()));
    text += tr("comparisons: %1 so far of %2 in all; matches: %3 so far")
                .arg(here.toString(soFar), here.toString(shown ? shown->trace.comparisons : 0),
                     here.toString(matchesSoFar));
    if (shown && shown->trace.algorithm == SearchAlgorithm::RabinKarp) {
        const qint64 hashesSoFar = current + 1; // one an alignment, and a step an alignment
        text += tr("; hash comparisons: %1 so far of %2, spurious hits: %3 in all")
                    .arg(here.toString(hashesSoFar), here.toString(shown->trace.hashComparisons),
                         here.toString(shown->trace.spuriousHits));
    }
    summaryLabel->setText(text);
}

// The modulus is Rabin-Karp's: it applies where Rabin-Karp is shown.
void StepsDialog::showModulusApplies()
{
    const bool applies = shownView == View::OneAlgorithm ? shownAlgorithm == SearchAlgorithm::RabinKarp
                                                         : lanes->chosen().contains(SearchAlgorithm::RabinKarp);
    modulusBox->setEnabled(applies);
}

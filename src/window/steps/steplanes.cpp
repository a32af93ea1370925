#include "steplanes.h"
#include "addedwindow.h"
#include "stepsview.h"
#include "stepwords.h"
#include "tracewords.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>

#include <limits>

StepLanes::StepLanes(const QList<OfferedAlgorithm> &algorithms, QWidget *parent)
    : QWidget(parent), offered(algorithms)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *choose = new QHBoxLayout;
    choose->addWidget(new QLabel(tr("Lanes:"), this));
    for (const OfferedAlgorithm &one : std::as_const(offered)) {
        auto *choice = new QCheckBox(one.name, this);
        choice->setChecked(true);
        choice->setAccessibleName(tr("Lane of %1").arg(one.name));
        connect(choice, &QCheckBox::toggled, this, &StepLanes::chosenChanged);
        choose->addWidget(choice);
        choices << choice;
    }
    choose->addStretch(1);
    layout->addLayout(choose);

    createLanes();

    summaryLabel = new QLabel(this);
    summaryLabel->setWordWrap(true);
    AddedWindow::readsAsItsText(summaryLabel, tr("Summary of the lanes"));
    layout->addWidget(summaryLabel);

    buttons = StepControls::make(this, layout, StepControls::By::Comparison);
    layout->addStretch(1); // the controls right under the lanes, however tall the window
    buttons.drive(clock);
    connect(&clock, &StepPlayer::stepChanged, this, &StepLanes::showComparisons);
    showNothing();
}

// A label for the count and a view for each algorithm offered, in a grid
// so that every lane's message starts at the same place; one scroll bar
// below them moves them all.
void StepLanes::createLanes()
{
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    QFont cells = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int countWidth = 24 * fontMetrics().averageCharWidth();
    for (const OfferedAlgorithm &one : std::as_const(offered)) {
        Lane lane;
        lane.offered = one;
        lane.count = new QLabel(this);
        lane.count->setWordWrap(true);
        lane.count->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lane.count->setFixedWidth(countWidth);
        AddedWindow::readsAsItsText(lane.count, tr("%1's comparisons so far").arg(one.name));
        lane.view = new StepsView(this);
        lane.view->setFont(cells); // smaller than the one view's: five lanes stand in a window
        lane.view->setFocusPolicy(Qt::NoFocus); // it follows the player; the counts say what it shows
        lane.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lane.view->setAccessibleName(tr("%1, message and pattern").arg(one.name));
        const int row = int(lanes.size());
        grid->addWidget(lane.count, row, 0);
        grid->addWidget(lane.view, row, 1);
        lanes << lane;
    }
    along = new QScrollBar(Qt::Horizontal, this);
    along->setFocusPolicy(Qt::NoFocus);
    along->setAccessibleName(tr("Along the message"));
    grid->addWidget(along, int(lanes.size()), 1);
    connect(along, &QScrollBar::valueChanged, this, [this](int value) {
        for (Lane &lane : lanes)
            lane.view->horizontalScrollBar()->setValue(value);
    });
    static_cast<QVBoxLayout *>(layout())->addLayout(grid);
}

QList<SearchAlgorithm> StepLanes::chosen() const
{
    QList<SearchAlgorithm> algorithms;
    for (qsizetype i = 0; i < offered.size(); ++i) {
        if (choices.at(i)->isChecked())
            algorithms << offered.at(i).algorithm;
    }
    return algorithms;
}

QList<QWidget *> StepLanes::controls() const
{
    QList<QWidget *> inOrder;
    for (QCheckBox *choice : choices)
        inOrder << choice;
    return inOrder + buttons.inOrder();
}

void StepLanes::showNothing()
{
    showing = false;
    clock.setStepCount(0);
    for (Lane &lane : lanes) {
        lane.traced.reset();
        lane.clock = LaneClock();
        lane.view->setTexts(QString(), QString());
        lane.count->clear();
        lane.count->hide();
        lane.view->hide();
    }
    along->hide();
    summaryLabel->clear();
    buttons.setButtonsEnabled(false);
}

void StepLanes::show(const QList<TraceCache::Traced> &traces)
{
    showNothing();
    qint64 longest = 0;
    for (const TraceCache::Traced &traced : traces) {
        for (Lane &lane : lanes) {
            if (lane.offered.algorithm != traced->algorithm)
                continue;
            lane.traced = traced;
            lane.clock = LaneClock(traced->trace);
            lane.view->setTexts(traced->message, traced->pattern,
                                traced->algorithm == SearchAlgorithm::RabinKarp);
            lane.count->show();
            lane.view->show();
            longest = qMax(longest, lane.clock.length());
        }
    }
    showing = true;
    if (longest == 0) {
        // Every trace is without steps, for the same reason: the texts'.
        summaryLabel->setText(traces.isEmpty() ? tr("Choose a lane or more above.")
                                               : TraceWords::withoutSteps(traces.first()->trace));
        for (Lane &lane : lanes)
            lane.count->setText(lane.traced ? countText(lane, lane.clock.at(0)) : QString());
        return;
    }
    along->show();
    buttons.setButtonsEnabled(true);
    // A player's steps are the lanes' comparisons, 1 to the longest lane's.
    clock.setStepCount(int(qMin<qint64>(longest, std::numeric_limits<int>::max())));
    clock.goTo(0);
}

void StepLanes::showComparisons(int index)
{
    const qint64 made = qint64(index) + 1;
    int ended = 0;
    int shown = 0;
    for (Lane &lane : lanes) {
        if (!lane.traced)
            continue;
        ++shown;
        showLane(lane, made);
        if (lane.clock.at(made).ended)
            ++ended;
    }
    const QLocale here = locale();
    summaryLabel->setText(tr("Comparison %1 of %2 \u2014 lanes ended: %3 of %4")
                              .arg(here.toString(made), here.toString(clock.stepCount()), here.toString(ended),
                                   here.toString(shown)));
    keepInSight();
}

void StepLanes::showLane(Lane &lane, qint64 made)
{
    const SearchTrace &trace = lane.traced->trace;
    const LaneAt at = lane.clock.at(made);
    lane.count->setText(countText(lane, at));
    if (at.step < 0) {
        lane.view->clearStep();
        return;
    }
    // The step as far as it has come: its first comparisons alone.
    TraceStep partial = trace.steps.at(at.step);
    partial.compared.resize(at.comparedShown);
    const bool hashesShown = trace.algorithm != SearchAlgorithm::RabinKarp || at.hashCompared;
    lane.view->setStep(partial, carriedInto(trace, at.step),
                       hashesShown ? hashesAt(trace, at.step) : std::nullopt);
}

// A line for the algorithm, then "12 comparisons so far", or "ended after
// 17 comparisons"; Rabin-Karp's with its hash comparisons and, on a line of
// its own, the hashes of the window under way.
QString StepLanes::countText(const Lane &lane, const LaneAt &at) const
{
    const QLocale here = locale();
    const SearchTrace &trace = lane.traced->trace;
    const auto comparisons = [&here](qint64 count) {
        return count == 1 ? tr("1 comparison") : tr("%1 comparisons").arg(here.toString(count));
    };
    QString made = comparisons(at.comparisons);
    if (trace.algorithm == SearchAlgorithm::RabinKarp)
        made = tr("%1 and %2").arg(made, at.hashComparisons == 1 ? tr("1 hash comparison")
                                                                 : tr("%1 hash comparisons").arg(here.toString(at.hashComparisons)));
    QString text = lane.offered.name + QLatin1Char('\n')
        + (at.ended ? tr("ended after %1").arg(made) : tr("%1 so far").arg(made));
    if (at.ended && !trace.complete)
        text += tr(" (the trace holds these of the %1 the search made)").arg(comparisons(trace.comparisons));
    if (const std::optional<StepsView::Hashes> hashes = hashesAt(trace, at.step); hashes && at.hashCompared)
        text += QLatin1Char('\n') + TraceWords::hashes(hashes->window, hashes->pattern);
    return text;
}

// The lanes still under way in sight together where they fit, else from the
// one furthest behind; every lane scrolled alike, so that a column of the
// message stands in one place in all of them.
void StepLanes::keepInSight()
{
    const Lane *first = nullptr;
    qint64 from = std::numeric_limits<qint64>::max();
    qint64 to = 0;
    const qint64 made = comparisonsMade();
    for (const Lane &lane : lanes) {
        if (!lane.traced || !lane.view->hasStep())
            continue;
        if (!first)
            first = &lane;
        if (lane.clock.at(made).ended && made > 1)
            continue;
        from = qMin(from, lane.view->patternStart());
        to = qMax(to, lane.view->patternStart() + lane.view->patternLength());
    }
    if (!first)
        return;
    scrollTogether();
    if (from > to)
        return; // every lane has ended: they stay where they are
    const qint64 inSight = first->view->columnsInSight();
    const qint64 shown = along->value();
    qint64 wanted = shown;
    if (to - from <= inSight) {
        if (from < shown || to > shown + inSight)
            wanted = from - (inSight - (to - from)) / 2;
    } else {
        wanted = from - 1;
    }
    along->setValue(int(qBound(qint64(0), wanted, qint64(along->maximum()))));
    for (const Lane &lane : lanes)
        lane.view->horizontalScrollBar()->setValue(along->value());
}

// The one scroll bar spans the message as each lane's own would.
void StepLanes::scrollTogether()
{
    for (const Lane &lane : lanes) {
        if (!lane.traced)
            continue;
        const QScrollBar *own = lane.view->horizontalScrollBar();
        along->setRange(0, own->maximum());
        along->setPageStep(own->pageStep());
        along->setSingleStep(1);
        return;
    }
}

void StepLanes::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scrollTogether();
}

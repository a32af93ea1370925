#include "stepsdialog.h"
#include "stepsview.h"
#include "stepwords.h"
#include "tracewords.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>

#include <new>

// The steps as lines, made when a view asks for them: a trace holds up to
// 100,000 comparisons, and a line each is more than a screen shows.
class StepLinesModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void show(const SearchTrace *shownTrace, const QString &shownMessage, const QString &shownPattern)
    {
        beginResetModel();
        trace = shownTrace;
        message = shownMessage;
        pattern = shownPattern;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !trace ? 0 : int(trace->steps.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The tool tip shows a line too long for the list whole.
        if (!trace || !index.isValid()
            || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole))
            return QVariant();
        return TraceWords::stepLine(*trace, trace->steps.at(index.row()), message, pattern);
    }

private:
    const SearchTrace *trace = nullptr;
    QString message;
    QString pattern;
};

// The algorithm's table: for Knuth-Morris-Pratt q and failure[q] for q = 0
// to m, the pattern's character q under each; for Horspool each entry that
// differs from m, then the default.
class StepTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(const SearchTrace *shownTrace, const QString &shownPattern)
    {
        beginResetModel();
        trace = shownTrace;
        pattern = shownPattern;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !trace || (!trace->failure && !trace->shift) ? 0 : 2;
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || !trace)
            return 0;
        if (trace->failure)
            return int(trace->failure->size());
        if (trace->shift)
            return int(trace->shift->entries.size()) + 1;
        return 0;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!trace || !index.isValid())
            return QVariant();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        const bool spoken = role == Qt::AccessibleTextRole;
        if (role != Qt::DisplayRole && !spoken)
            return QVariant();
        const int column = index.column();
        if (trace->failure) {
            if (index.row() == 1)
                return QString::number(trace->failure->at(column));
            if (column == 0)
                return QString();
            const QChar c = pattern.at(column - 1);
            return spoken ? TraceWords::quoted(c) : cellGlyph(c);
        }
        const bool other = column == trace->shift->entries.size();
        if (index.row() == 1)
            return QString::number(other ? trace->shift->defaultShift : trace->shift->entries.at(column).second);
        if (other)
            return QStringLiteral("other");
        const int byte = trace->shift->entries.at(column).first;
        return spoken ? TraceWords::shiftTableKey(byte, pattern) : cellGlyph(QChar(byte));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!trace || role != Qt::DisplayRole)
            return QVariant();
        if (orientation == Qt::Vertical) {
            if (trace->failure)
                return section == 0 ? QStringLiteral("pattern[q]") : QStringLiteral("failure[q]");
            return section == 0 ? QStringLiteral("byte") : QStringLiteral("shift");
        }
        if (trace->failure)
            return QStringLiteral("q = %1").arg(section);
        return QVariant();
    }

private:
    const SearchTrace *trace = nullptr;
    QString pattern;
};

namespace {

// Steps a second, as the speed picker offers them.
const struct
{
    const char *name;
    int msPerStep;
} speeds[] = {
    {"1 step in 2 seconds", 2000},
    {"1 step a second", 1000},
    {"2 steps a second", 500},
    {"4 steps a second", 250},
    {"10 steps a second", 100},
};
constexpr int defaultSpeed = 1;

} // namespace

StepsDialog::StepsDialog(const QString (&algorithmNames)[3], Source latest)
    : QDialog(nullptr), source(std::move(latest))
{
    for (int i = 0; i < 3; ++i)
        names[i] = algorithmNames[i];
    // A window of its own that never keeps the program running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Steps of the latest search"));
    createWidgets();
    connectControls();
    nameForAssistiveTools();
    resize(960, 640);
}

StepsDialog::~StepsDialog() = default;

void StepsDialog::createWidgets()
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *pickerLabel = new QLabel(QStringLiteral("&Algorithm:"), this);
    algorithmPicker = new QComboBox(this);
    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder)
        algorithmPicker->addItem(names[int(algorithm)], int(algorithm));
    pickerLabel->setBuddy(algorithmPicker);
    statusLabel = new QLabel(this);
    statusLabel->setWordWrap(true);
    top->addWidget(pickerLabel);
    top->addWidget(algorithmPicker);
    top->addWidget(statusLabel, 1);
    layout->addLayout(top);

    limitLabel = new QLabel(this);
    limitLabel->setWordWrap(true);
    limitLabel->hide();
    layout->addWidget(limitLabel);

    view = new StepsView(this);
    layout->addWidget(view);

    reasonLabel = new QLabel(this);
    reasonLabel->setWordWrap(true);
    QFont reasonFont = reasonLabel->font();
    reasonFont.setPointSizeF(reasonFont.pointSizeF() * 1.3);
    reasonLabel->setFont(reasonFont);
    layout->addWidget(reasonLabel);

    tableLabel = new QLabel(this);
    tableLabel->setWordWrap(true);
    layout->addWidget(tableLabel);
    tableView = new QTableView(this);
    table = new StepTableModel(this);
    tableView->setModel(table);
    tableView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setSelectionBehavior(QAbstractItemView::SelectColumns);
    tableView->setFocusPolicy(Qt::TabFocus);
    tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(tableView);

    summaryLabel = new QLabel(this);
    layout->addWidget(summaryLabel);

    auto *controls = new QHBoxLayout;
    const auto button = [this, controls](const QString &text, const QString &tip) {
        auto *made = new QPushButton(text, this);
        made->setToolTip(tip);
        // The keys do what the buttons do, whichever part has the focus; a
        // focused button would take Space for itself.
        made->setFocusPolicy(Qt::NoFocus);
        controls->addWidget(made);
        return made;
    };
    firstButton = button(QStringLiteral("|\u25c0 First"), QStringLiteral("The first step (Home)"));
    previousButton = button(QStringLiteral("\u25c0 Previous"), QStringLiteral("The step before (Left)"));
    playButton = button(QStringLiteral("Play"), QStringLiteral("Play the steps, or pause them (Space)"));
    nextButton = button(QStringLiteral("Next \u25b6"), QStringLiteral("The next step (Right, or Return)"));
    // Return steps on, as a learner at a projector presses it; Escape closes.
    nextButton->setDefault(true);
    lastButton = button(QStringLiteral("Last \u25b6|"), QStringLiteral("The last step (End)"));
    auto *speedLabel = new QLabel(QStringLiteral("&Speed:"), this);
    speedPicker = new QComboBox(this);
    for (const auto &speed : speeds)
        speedPicker->addItem(QString::fromLatin1(speed.name), speed.msPerStep);
    speedPicker->setCurrentIndex(defaultSpeed);
    speedLabel->setBuddy(speedPicker);
    controls->addSpacing(12);
    controls->addWidget(speedLabel);
    controls->addWidget(speedPicker);
    controls->addStretch(1);
    layout->addLayout(controls);

    stepList = new QListView(this);
    lines = new StepLinesModel(this);
    stepList->setModel(lines);
    stepList->setUniformItemSizes(true);
    stepList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stepList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(stepList, 1);

    // Within the dialog, as its own widgets stand.
    setTabOrder(algorithmPicker, view);
    setTabOrder(view, tableView);
    setTabOrder(tableView, speedPicker);
    setTabOrder(speedPicker, stepList);
}

void StepsDialog::connectControls()
{
    connect(algorithmPicker, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        showSearch(SearchAlgorithm(algorithmPicker->itemData(index).toInt()));
    });
    connect(firstButton, &QPushButton::clicked, this, [this] { pause(); goTo(0); });
    connect(previousButton, &QPushButton::clicked, this, [this] { pause(); stepBy(-1); });
    connect(playButton, &QPushButton::clicked, this, [this] { playOrPause(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { pause(); stepBy(1); });
    connect(lastButton, &QPushButton::clicked, this, [this] { pause(); goTo(stepCount() - 1); });
    connect(speedPicker, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { playTimer.setInterval(speedPicker->itemData(index).toInt()); });
    playTimer.setInterval(speeds[defaultSpeed].msPerStep);
    connect(&playTimer, &QTimer::timeout, this, [this] {
        if (current + 1 >= stepCount()) {
            pause();
            return;
        }
        goTo(current + 1);
        if (current + 1 >= stepCount())
            pause();
    });
    connect(stepList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                if (index.isValid() && index.row() != current)
                    goTo(index.row());
            });

    const auto key = [this](QKeySequence sequence, auto act) {
        auto *shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    key(Qt::Key_Left, [this] { previousButton->click(); });
    key(Qt::Key_Right, [this] { nextButton->click(); });
    key(Qt::Key_Home, [this] { firstButton->click(); });
    key(Qt::Key_End, [this] { lastButton->click(); });
    key(Qt::Key_Space, [this] { playButton->click(); });
}

void StepsDialog::nameForAssistiveTools()
{
    setAccessibleName(windowTitle());
    algorithmPicker->setAccessibleName(QStringLiteral("Algorithm"));
    statusLabel->setAccessibleName(QStringLiteral("Search traced"));
    limitLabel->setAccessibleName(QStringLiteral("Limit of the trace"));
    view->setAccessibleName(QStringLiteral("Message and pattern"));
    view->setAccessibleDescription(QStringLiteral(
        "The message as a row of characters, the pattern under it at the step's alignment; each compared "
        "pair marked equal or not equal and numbered in the order compared"));
    reasonLabel->setAccessibleName(QStringLiteral("Why the pattern moves"));
    tableLabel->setAccessibleName(QStringLiteral("Table of the algorithm"));
    tableView->setAccessibleName(QStringLiteral("Table"));
    summaryLabel->setAccessibleName(QStringLiteral("Summary"));
    firstButton->setAccessibleName(QStringLiteral("First step"));
    previousButton->setAccessibleName(QStringLiteral("Previous step"));
    playButton->setAccessibleName(QStringLiteral("Play"));
    nextButton->setAccessibleName(QStringLiteral("Next step"));
    lastButton->setAccessibleName(QStringLiteral("Last step"));
    speedPicker->setAccessibleName(QStringLiteral("Speed"));
    stepList->setAccessibleName(QStringLiteral("Steps"));
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->accessibleName().isEmpty())
            label->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    }
}

void StepsDialog::showSearch(SearchAlgorithm algorithm)
{
    if (algorithm != shown)
        traceJob.stop();
    shown = algorithm;
    algorithmPicker->setCurrentIndex(algorithmPicker->findData(int(algorithm)));
    lookUp();
}

void StepsDialog::stopTracing(const QString &reason)
{
    if (!traceJob.isRunning())
        return;
    traceJob.stop();
    showNothing(QStringLiteral("Tracing stopped: ") + reason + QLatin1Char('.'));
    emit tracingStopped(reason);
}

void StepsDialog::searchEnded()
{
    if (isVisible())
        lookUp();
}

void StepsDialog::textsChanged(const QString &reason)
{
    const bool wasTracing = traceJob.isRunning();
    traceJob.stop();
    for (Kept &entry : kept)
        entry = Kept();
    if (isVisible())
        lookUp();
    if (wasTracing) {
        statusLabel->setText(QStringLiteral("Tracing stopped: ") + reason + QStringLiteral(". ") + statusLabel->text());
        emit tracingStopped(reason);
    }
}

void StepsDialog::hideEvent(QHideEvent *event)
{
    pause();
    stopTracing(QStringLiteral("the steps window was closed")); // nobody waits for it now
    QDialog::hideEvent(event);
}

// Shows the latest search of the algorithm picked: kept, traced now, or
// why there are no steps.
void StepsDialog::lookUp()
{
    const QString &name = names[int(shown)];
    const LatestSearch search = source(shown);
    switch (search.state) {
    case LatestSearch::State::NotRun:
        traceJob.stop();
        showNothing(name + QStringLiteral(" has not run yet: run its search, and its steps show here."));
        return;
    case LatestSearch::State::OutOfMemory:
        traceJob.stop();
        showNothing(QStringLiteral("The latest ") + name + QStringLiteral(" search stopped: not enough memory."));
        return;
    case LatestSearch::State::TextsChanged:
        traceJob.stop();
        showNothing(QStringLiteral("The texts have changed since the latest ") + name
                    + QStringLiteral(" search: search again to see its steps."));
        return;
    case LatestSearch::State::Traceable:
        break;
    }
    const Kept &entry = kept[int(shown)];
    if (entry.valid && entry.texts == search.texts && entry.mode == search.mode) {
        if (traceShown && trace.algorithm == shown && message.isSharedWith(entry.message)
            && pattern.isSharedWith(entry.pattern) && trace.mode == entry.mode)
            return; // on show already
        trace = entry.trace;
        message = entry.message;
        pattern = entry.pattern;
        showTrace();
        return;
    }
    startTrace(search);
}

void StepsDialog::startTrace(const LatestSearch &search)
{
    showNothing(QStringLiteral("Tracing the latest ") + names[int(shown)] + QStringLiteral(" search\u2026"));
    const SearchAlgorithm algorithm = shown;
    const bool started = traceJob.start(
        [algorithm, search](const std::atomic<bool> &stop) {
            try {
                return traceSearch(algorithm, search.message, search.pattern, search.mode, &stop);
            } catch (const std::bad_alloc &) {
                SearchTrace none;
                none.outcome = JobOutcome::OutOfMemory;
                return none;
            }
        },
        [this, search](SearchTrace traced) { takeTrace(std::move(traced), search); });
    if (!started)
        showNothing(QStringLiteral("The steps cannot be traced: not enough memory."));
}

void StepsDialog::takeTrace(SearchTrace traced, const LatestSearch &search)
{
    switch (traced.outcome) {
    case JobOutcome::Finished:
        break;
    case JobOutcome::Stopped:
        showNothing(QStringLiteral("Tracing stopped."));
        return;
    case JobOutcome::OutOfMemory:
        showNothing(QStringLiteral("The steps cannot be traced: not enough memory."));
        return;
    }
    Kept &entry = kept[int(traced.algorithm)];
    entry.valid = true;
    entry.texts = search.texts;
    entry.mode = search.mode;
    entry.message = search.message;
    entry.pattern = search.pattern;
    entry.trace = std::move(traced);
    if (entry.trace.algorithm != shown)
        return;
    trace = entry.trace;
    message = entry.message;
    pattern = entry.pattern;
    showTrace();
}

void StepsDialog::showNothing(const QString &why)
{
    pause();
    traceShown = false;
    trace = SearchTrace();
    message.clear();
    pattern.clear();
    comparisonsThrough.clear();
    matchesThrough.clear();
    current = -1;
    lines->show(nullptr, QString(), QString());
    table->show(nullptr, QString());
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

void StepsDialog::showTrace()
{
    pause();
    traceShown = true;
    const QLocale here = locale();
    comparisonsThrough.clear();
    matchesThrough.clear();
    comparisonsThrough.reserve(trace.steps.size());
    matchesThrough.reserve(trace.steps.size());
    qint64 comparisons = 0;
    int matches = 0;
    for (const TraceStep &step : std::as_const(trace.steps)) {
        comparisons += step.compared.size();
        matches += step.match ? 1 : 0;
        comparisonsThrough << comparisons;
        matchesThrough << matches;
    }

    statusLabel->setText(names[int(shown)] + QStringLiteral(", ") + QLatin1String(namesOf(trace.mode).words) + QStringLiteral(": a message of ")
                         + here.toString(trace.messageLength) + QStringLiteral(" characters, a pattern of ")
                         + here.toString(trace.patternLength) + QStringLiteral("; ")
                         + (trace.steps.size() == 1 ? QStringLiteral("1 step") : here.toString(trace.steps.size()) + QStringLiteral(" steps"))
                         + QLatin1Char('.'));
    if (!trace.complete) {
        limitLabel->setText(QStringLiteral("Over the limit: these steps hold the first ") + here.toString(comparisons)
                            + QStringLiteral(" comparisons of the ") + here.toString(trace.comparisons)
                            + QStringLiteral(" the search made."));
        limitLabel->show();
    } else {
        limitLabel->hide();
    }

    lines->show(&trace, message, pattern);
    table->show(&trace, pattern);
    view->setTexts(message, pattern);
    if (trace.failure || trace.shift) {
        tableLabel->setText(trace.failure ? QStringLiteral("Failure table: failure[q] is the length of the longest proper "
                                                           "prefix of the pattern's first q characters that is also their suffix.")
                                          : QStringLiteral("Shift table: how far the pattern moves on, by the byte under its "
                                                           "last position; every other byte moves it on by its length."));
        tableView->setAccessibleDescription(TraceWords::table(trace, pattern));
        tableView->show();
        tableView->resizeRowsToContents();
        // Two rows, and room for the scroll bar that a long table needs.
        const int height = tableView->horizontalHeader()->sizeHint().height() + tableView->verticalHeader()->length()
            + 2 * tableView->frameWidth() + tableView->horizontalScrollBar()->sizeHint().height();
        tableView->setFixedHeight(height);
    } else {
        tableLabel->setText(QStringLiteral("The naive search keeps no table: after each alignment it moves on by one."));
        tableView->hide();
    }
    for (QPushButton *control : {firstButton, previousButton, playButton, nextButton, lastButton})
        control->setEnabled(!trace.steps.isEmpty());
    current = -1;
    if (trace.steps.isEmpty()) {
        reasonLabel->setText(trace.patternLength == 0 ? QStringLiteral("An empty pattern makes no comparison.")
                                                      : QStringLiteral("The search compared nothing: the pattern is longer than the message."));
        showSummary();
        return;
    }
    goTo(0);
}

qint64 StepsDialog::carriedOver(const TraceStep &step) const
{
    if (trace.algorithm != SearchAlgorithm::KnuthMorrisPratt || step.compared.isEmpty())
        return 0;
    return step.compared.first().patternIndex; // failure[q] of the step before
}

// The table's entry that decides the move after step, or -1.
int StepsDialog::tableColumnUsed(const TraceStep &step) const
{
    switch (step.move.kind) {
    case TraceMove::Kind::ByFailure:
        return int(step.move.matched);
    case TraceMove::Kind::ByShift:
        for (int i = 0; i < trace.shift->entries.size(); ++i) {
            if (trace.shift->entries.at(i).first == step.move.byte)
                return i;
        }
        return int(trace.shift->entries.size());
    case TraceMove::Kind::ByOne:
    case TraceMove::Kind::FirstMatch:
    case TraceMove::Kind::End:
        break;
    }
    return -1;
}

void StepsDialog::goTo(int step)
{
    if (trace.steps.isEmpty())
        return;
    step = qBound(0, step, stepCount() - 1);
    current = step;
    const TraceStep &shownStep = trace.steps.at(step);
    view->setStep(shownStep, carriedOver(shownStep));
    reasonLabel->setText(TraceWords::reason(trace, shownStep));
    const int column = tableColumnUsed(shownStep);
    if (column >= 0 && tableView->isVisible()) {
        tableView->selectColumn(column);
        tableView->scrollTo(table->index(1, column));
    } else {
        tableView->clearSelection();
    }
    const QModelIndex line = lines->index(step);
    if (stepList->currentIndex() != line)
        stepList->setCurrentIndex(line);
    stepList->scrollTo(line);
    showSummary();
}

void StepsDialog::stepBy(int delta)
{
    if (current < 0)
        return;
    goTo(current + delta);
}

void StepsDialog::playOrPause()
{
    if (playTimer.isActive()) {
        pause();
        return;
    }
    if (trace.steps.isEmpty())
        return;
    if (current + 1 >= stepCount())
        goTo(0); // played to the end before: from the start again
    playTimer.start();
    playButton->setText(QStringLiteral("Pause"));
    playButton->setAccessibleName(QStringLiteral("Pause"));
}

void StepsDialog::pause()
{
    playTimer.stop();
    playButton->setText(QStringLiteral("Play"));
    playButton->setAccessibleName(QStringLiteral("Play"));
}

void StepsDialog::showSummary()
{
    const QLocale here = locale();
    const qint64 soFar = current >= 0 ? comparisonsThrough.at(current) : 0;
    const int matchesSoFar = current >= 0 ? matchesThrough.at(current) : 0;
    QString text;
    if (current >= 0)
        text = QStringLiteral("Step ") + here.toString(current + 1) + QStringLiteral(" of ") + here.toString(stepCount())
            + QStringLiteral(" \u2014 ");
    text += QStringLiteral("comparisons: ") + here.toString(soFar) + QStringLiteral(" so far of ")
        + here.toString(trace.comparisons) + QStringLiteral(" in all; matches: ") + here.toString(matchesSoFar)
        + QStringLiteral(" so far");
    summaryLabel->setText(text);
}

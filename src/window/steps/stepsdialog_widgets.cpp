// The steps window's widgets as they stand, top to bottom, in a scroll area
// so that a screen smaller than them (a scaled one) shows them all; the
// player's keys, and the keys a focused control keeps for itself; the names
// and descriptions a screen reader says.

#include "stepsdialog.h"
#include "addedwindow.h"
#include "steplinesmodel.h"
#include "stepsview.h"
#include "steptablemodel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableView>

void StepsDialog::createWidgets()
{
    // In the dialog from the start, so that Next knows the dialog it is the default button of.
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);

    auto *top = new QHBoxLayout;
    auto *pickerLabel = new QLabel(tr("&Algorithm:"), content);
    algorithmPicker = new QComboBox(content);
    for (const Offered &one : std::as_const(offered))
        algorithmPicker->addItem(one.name, int(one.algorithm));
    pickerLabel->setBuddy(algorithmPicker);
    statusLabel = new QLabel(content);
    statusLabel->setWordWrap(true);
    top->addWidget(pickerLabel);
    top->addWidget(algorithmPicker);
    top->addWidget(statusLabel, 1);
    layout->addLayout(top);

    limitLabel = new QLabel(content);
    limitLabel->setWordWrap(true);
    limitLabel->hide();
    layout->addWidget(limitLabel);

    view = new StepsView(content);
    layout->addWidget(view);

    reasonLabel = new QLabel(content);
    reasonLabel->setWordWrap(true);
    QFont reasonFont = reasonLabel->font();
    reasonFont.setPointSizeF(reasonFont.pointSizeF() * 1.3);
    reasonLabel->setFont(reasonFont);
    layout->addWidget(reasonLabel);

    createTable(layout);

    summaryLabel = new QLabel(content);
    summaryLabel->setWordWrap(true);
    layout->addWidget(summaryLabel);

    createControls(layout);

    stepList = new QListView(content);
    lines = new StepLinesModel(this);
    stepList->setModel(lines);
    stepList->setUniformItemSizes(true);
    stepList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stepList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(stepList, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(AddedWindow::scrollingArea(content, this));

    // Tab goes round the controls as they stand: top to bottom, left to right.
    AddedWindow::setTabCycle({algorithmPicker, view, tableView, firstButton, previousButton, playButton, nextButton,
                              lastButton, speedPicker, stepList});
    // It opens at the first of them, where Return is the default button's.
    algorithmPicker->setFocus();
}

void StepsDialog::createTable(QVBoxLayout *layout)
{
    QWidget *content = layout->parentWidget();
    tableLabel = new QLabel(content);
    tableLabel->setWordWrap(true);
    layout->addWidget(tableLabel);
    tableView = new QTableView(content);
    table = new StepTableModel(this);
    tableView->setModel(table);
    tableView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The rows are named at their left; the columns need no header strip.
    tableView->horizontalHeader()->hide();
    tableView->horizontalHeader()->setMinimumSectionSize(QFontMetrics(tableView->font()).horizontalAdvance(QStringLiteral("-00")));
    tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setSelectionBehavior(QAbstractItemView::SelectColumns);
    // One stop on the way round (setTabCycle), reached by Tab rather than a
    // click: there the arrows move along its entries.
    tableView->setFocusPolicy(Qt::TabFocus);
    tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(tableView);
}

void StepsDialog::createControls(QVBoxLayout *layout)
{
    QWidget *content = layout->parentWidget();
    auto *controls = new QHBoxLayout;
    const auto button = [content, controls](const QString &text, const QString &tip) {
        auto *made = new QPushButton(text, content);
        made->setToolTip(tip);
        // Reached by Tab, not taken by a click: after a click, Space still plays.
        made->setFocusPolicy(Qt::TabFocus);
        controls->addWidget(made);
        return made;
    };
    firstButton = button(tr("|\u25c0 First"), tr("The first step (Home)"));
    previousButton = button(tr("\u25c0 Previous"), tr("The step before (Left)"));
    playButton = button(tr("Play"), tr("Play the steps, or pause them (Space)"));
    nextButton = button(tr("Next \u25b6"), tr("The next step (Right, or Return)"));
    // Return steps on, as a learner at a projector presses it; Escape closes.
    nextButton->setDefault(true);
    lastButton = button(tr("Last \u25b6|"), tr("The last step (End)"));
    auto *speedLabel = new QLabel(tr("&Speed:"), content);
    speedPicker = new QComboBox(content);
    for (const StepPlayer::Speed &speed : StepPlayer::speeds)
        speedPicker->addItem(StepPlayer::tr(speed.name), speed.msPerStep);
    speedPicker->setCurrentIndex(StepPlayer::defaultSpeed);
    speedLabel->setBuddy(speedPicker);
    controls->addSpacing(12);
    controls->addWidget(speedLabel);
    controls->addWidget(speedPicker);
    controls->addStretch(1);
    layout->addLayout(controls);
}

void StepsDialog::connectControls()
{
    connect(algorithmPicker, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        showSearch(SearchAlgorithm(algorithmPicker->itemData(index).toInt()));
    });
    connect(firstButton, &QPushButton::clicked, &player, &StepPlayer::first);
    connect(previousButton, &QPushButton::clicked, &player, &StepPlayer::previous);
    connect(playButton, &QPushButton::clicked, &player, &StepPlayer::playOrPause);
    connect(nextButton, &QPushButton::clicked, &player, &StepPlayer::next);
    connect(lastButton, &QPushButton::clicked, &player, &StepPlayer::last);
    connect(speedPicker, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { player.setMsPerStep(speedPicker->itemData(index).toInt()); });
    connect(&player, &StepPlayer::stepChanged, this, &StepsDialog::showStep);
    connect(&player, &StepPlayer::playingChanged, this, &StepsDialog::showPlaying);
    connect(stepList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                if (index.isValid())
                    player.goTo(index.row());
            });
}

// The player's keys work wherever the focus is in the window, but in a
// control that needs the key itself (keepsKey).
void StepsDialog::addKeys()
{
    const auto key = [this](Qt::Key pressed, void (StepPlayer::*act)()) {
        auto *shortcut = new QShortcut(QKeySequence(pressed), this);
        connect(shortcut, &QShortcut::activated, &player, act);
    };
    key(Qt::Key_Left, &StepPlayer::previous);
    key(Qt::Key_Right, &StepPlayer::next);
    key(Qt::Key_Home, &StepPlayer::first);
    key(Qt::Key_End, &StepPlayer::last);
    key(Qt::Key_Space, &StepPlayer::playOrPause);
    for (QWidget *control : {static_cast<QWidget *>(algorithmPicker), static_cast<QWidget *>(tableView),
                             static_cast<QWidget *>(speedPicker)})
        control->installEventFilter(this);
    for (QPushButton *control : {firstButton, previousButton, playButton, nextButton, lastButton})
        control->installEventFilter(this);
}

// A focused button keeps Space, which presses it; a combo box Space, Home
// and End, which open its list and pick its first and last items; the table
// the arrows, Home and End, which move along its entries. The list of steps
// keeps none: its Home and End are the player's, and Left and Right do
// nothing in it. Return is the default button's, which is Next.
bool StepsDialog::keepsKey(const QObject *control, int key) const
{
    if (control == algorithmPicker || control == speedPicker)
        return key == Qt::Key_Space || key == Qt::Key_Home || key == Qt::Key_End;
    if (control == tableView)
        return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    return qobject_cast<const QPushButton *>(control) && key == Qt::Key_Space;
}

bool StepsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *pressed = static_cast<QKeyEvent *>(event);
        if (pressed->modifiers() == Qt::NoModifier && keepsKey(watched, pressed->key())) {
            event->accept(); // the key goes to the control, not to the shortcut
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Controls have names; a label whose text changes reads as its text.
void StepsDialog::nameForAssistiveTools()
{
    setAccessibleName(windowTitle());
    algorithmPicker->setAccessibleName(tr("Algorithm"));
    AddedWindow::readsAsItsText(statusLabel, tr("Search traced"));
    AddedWindow::readsAsItsText(limitLabel, tr("Limit of the trace"));
    view->setAccessibleName(tr("Message and pattern"));
    view->setAccessibleDescription(
        tr("The message as a row of characters, the pattern under it at the step's alignment; each compared pair "
           "marked equal or not equal and numbered in the order compared"));
    AddedWindow::readsAsItsText(reasonLabel, tr("Why the pattern moves"));
    AddedWindow::readsAsItsText(tableLabel, tr("What the table of the algorithm holds"));
    tableView->setAccessibleName(tr("Table of the algorithm"));
    AddedWindow::readsAsItsText(summaryLabel, tr("Summary"));
    firstButton->setAccessibleName(tr("First step"));
    previousButton->setAccessibleName(tr("Previous step"));
    playButton->setAccessibleName(playButton->text());
    nextButton->setAccessibleName(tr("Next step"));
    lastButton->setAccessibleName(tr("Last step"));
    speedPicker->setAccessibleName(tr("Speed"));
    stepList->setAccessibleName(tr("Steps"));
}

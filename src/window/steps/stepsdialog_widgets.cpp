// The steps window's widgets as they stand, top to bottom, in a scroll area
// so that a screen smaller than them (a scaled one) shows them all: the
// pickers of the view, the algorithm and Rabin-Karp's modulus, then the
// view of one algorithm or the lanes side by side; the players' keys, and
// the keys a focused control keeps for itself; the names and descriptions a
// screen reader says.

#include "stepsdialog.h"
#include "addedwindow.h"
#include "steplinesmodel.h"
#include "stepsview.h"
#include "steptablemodel.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>

void StepsDialog::createWidgets()
{
    // In the dialog from the start, so that Next knows the dialog it is the default button of.
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    createTop(layout);

    onePage = new QWidget(content);
    auto *one = new QVBoxLayout(onePage);
    one->setContentsMargins(0, 0, 0, 0);
    createOneAlgorithm(one);
    layout->addWidget(onePage, 1);

    lanes = new StepLanes(offered, content);
    layout->addWidget(lanes, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(AddedWindow::scrollingArea(content, this));

    // Tab goes round the controls as they stand: top to bottom, left to
    // right; those of the view not shown are skipped.
    QList<QWidget *> round{viewPicker, algorithmPicker, modulusBox, stepsView, tableView};
    round << controls.inOrder() << stepList << lanes->controls();
    AddedWindow::setTabCycle(round);
    // It opens at the first of them, where Return is the default button's.
    viewPicker->setFocus();
}

void StepsDialog::createTop(QVBoxLayout *layout)
{
    QWidget *content = layout->parentWidget();
    auto *top = new QHBoxLayout;
    auto *viewLabel = new QLabel(tr("&View:"), content);
    viewPicker = new QComboBox(content);
    viewPicker->addItem(tr("One algorithm"), int(View::OneAlgorithm));
    viewPicker->addItem(tr("Side by side"), int(View::SideBySide));
    viewLabel->setBuddy(viewPicker);
    pickerLabel = new QLabel(tr("&Algorithm:"), content);
    algorithmPicker = new QComboBox(content);
    for (const Offered &one : std::as_const(offered))
        algorithmPicker->addItem(one.name, int(one.algorithm));
    pickerLabel->setBuddy(algorithmPicker);
    // Rabin-Karp's modulus: any whole number the core takes. A value is
    // taken once typed in full (Return, or the focus leaving), so that each
    // digit typed does not trace anew.
    auto *modulusLabel = new QLabel(tr("&Modulus q:"), content);
    modulusBox = new QSpinBox(content);
    modulusBox->setRange(int(SearchOptions::minimumModulus), int(SearchOptions::maximumModulus));
    modulusBox->setValue(int(SearchOptions().modulus));
    modulusBox->setKeyboardTracking(false);
    modulusBox->setToolTip(tr("Rabin-Karp's modulus q, from %1 to %2: a small one makes spurious hits, equal hashes "
                              "of unequal texts")
                               .arg(QLocale().toString(SearchOptions::minimumModulus),
                                    QLocale().toString(SearchOptions::maximumModulus)));
    modulusLabel->setBuddy(modulusBox);
    for (QWidget *widget : {static_cast<QWidget *>(viewLabel), static_cast<QWidget *>(viewPicker),
                            static_cast<QWidget *>(pickerLabel), static_cast<QWidget *>(algorithmPicker),
                            static_cast<QWidget *>(modulusLabel), static_cast<QWidget *>(modulusBox)})
        top->addWidget(widget);
    top->insertSpacing(2, 12);
    top->insertSpacing(5, 12);
    top->addStretch(1);
    layout->addLayout(top);

    statusLabel = new QLabel(content);
    statusLabel->setWordWrap(true);
    layout->addWidget(statusLabel);
    limitLabel = new QLabel(content);
    limitLabel->setWordWrap(true);
    limitLabel->hide();
    layout->addWidget(limitLabel);
}

void StepsDialog::createOneAlgorithm(QVBoxLayout *layout)
{
    QWidget *page = layout->parentWidget();
    stepsView = new StepsView(page);
    layout->addWidget(stepsView);

    reasonLabel = new QLabel(page);
    reasonLabel->setWordWrap(true);
    QFont reasonFont = reasonLabel->font();
    reasonFont.setPointSizeF(reasonFont.pointSizeF() * 1.3);
    reasonLabel->setFont(reasonFont);
    layout->addWidget(reasonLabel);

    createTable(layout);

    summaryLabel = new QLabel(page);
    summaryLabel->setWordWrap(true);
    layout->addWidget(summaryLabel);

    controls = StepControls::make(page, layout, StepControls::By::Step);

    stepList = new QListView(page);
    lines = new StepLinesModel(this);
    stepList->setModel(lines);
    stepList->setUniformItemSizes(true);
    stepList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stepList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(stepList, 1);
}

void StepsDialog::createTable(QVBoxLayout *layout)
{
    QWidget *page = layout->parentWidget();
    tableLabel = new QLabel(page);
    tableLabel->setWordWrap(true);
    layout->addWidget(tableLabel);
    tableView = new QTableView(page);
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

void StepsDialog::connectControls()
{
    connect(viewPicker, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { showView(View(viewPicker->itemData(index).toInt())); });
    connect(algorithmPicker, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        showSearch(SearchAlgorithm(algorithmPicker->itemData(index).toInt()));
    });
    connect(modulusBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        if (isVisible())
            lookUp();
    });
    connect(lanes, &StepLanes::chosenChanged, this, [this] {
        showModulusApplies();
        if (isVisible())
            lookUp();
    });
    controls.drive(player);
    connect(&player, &StepPlayer::stepChanged, this, &StepsDialog::showStep);
    connect(stepList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                if (index.isValid())
                    player.goTo(index.row());
            });
}

StepPlayer &StepsDialog::activePlayer()
{
    return shownView == View::SideBySide ? lanes->player() : player;
}

// The player's keys work wherever the focus is in the window, but in a
// control that needs the key itself (keepsKey); they move the view shown.
void StepsDialog::addKeys()
{
    const auto key = [this](Qt::Key pressed, void (StepPlayer::*act)()) {
        auto *shortcut = new QShortcut(QKeySequence(pressed), this);
        connect(shortcut, &QShortcut::activated, this, [this, act] { (activePlayer().*act)(); });
    };
    key(Qt::Key_Left, &StepPlayer::previous);
    key(Qt::Key_Right, &StepPlayer::next);
    key(Qt::Key_Home, &StepPlayer::first);
    key(Qt::Key_End, &StepPlayer::last);
    key(Qt::Key_Space, &StepPlayer::playOrPause);
    QList<QWidget *> keeping{viewPicker, algorithmPicker, tableView};
    keeping << controls.inOrder() << lanes->controls();
    for (QWidget *control : std::as_const(keeping))
        control->installEventFilter(this);
}

// A focused button or check box keeps Space, which presses it; a combo box
// Space, Home and End, which open its list and pick its first and last
// items; the table the arrows, Home and End, which move along its entries.
// The modulus's text field keeps what it needs itself, as every text field
// does: the arrows, Home, End and Space move in it and type. The list of
// steps keeps none: its Home and End are the player's, and Left and Right
// do nothing in it. Return is the default button's, which is Next.
bool StepsDialog::keepsKey(const QObject *control, int key) const
{
    if (qobject_cast<const QComboBox *>(control))
        return key == Qt::Key_Space || key == Qt::Key_Home || key == Qt::Key_End;
    if (control == tableView)
        return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    return qobject_cast<const QAbstractButton *>(control) && key == Qt::Key_Space;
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
    viewPicker->setAccessibleName(tr("View"));
    algorithmPicker->setAccessibleName(tr("Algorithm"));
    modulusBox->setAccessibleName(tr("Modulus q"));
    modulusBox->setAccessibleDescription(modulusBox->toolTip());
    // Tab stops in its text field, which a screen reader then names.
    if (auto *field = modulusBox->findChild<QLineEdit *>()) {
        field->setAccessibleName(modulusBox->accessibleName());
        field->setAccessibleDescription(modulusBox->accessibleDescription());
    }
    AddedWindow::readsAsItsText(statusLabel, tr("Search traced"));
    AddedWindow::readsAsItsText(limitLabel, tr("Limit of the trace"));
    stepsView->setAccessibleName(tr("Message and pattern"));
    stepsView->setAccessibleDescription(
        tr("The message as a row of characters, the pattern under it at the step's alignment; each compared pair "
           "marked equal or not equal and numbered in the order compared"));
    AddedWindow::readsAsItsText(reasonLabel, tr("Why the pattern moves"));
    AddedWindow::readsAsItsText(tableLabel, tr("What the table of the algorithm holds"));
    tableView->setAccessibleName(tr("Table of the algorithm"));
    AddedWindow::readsAsItsText(summaryLabel, tr("Summary"));
    stepList->setAccessibleName(tr("Steps"));
}

// The growth window's widgets: the settings of a run, its progress, the two
// charts with the line under each, the table, and the buttons; their names
// for a screen reader and the Tab round in the order they stand.

#include "growthwindow.h"
#include "addedwindow.h"
#include "generatedcases.h"
#include "growthchart.h"
#include "growthtablemodel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <limits>

namespace {

// What each generated case is, in a few words.
QString caseWords(const QString &name)
{
    if (name == QLatin1String("a-then-b"))
        return GrowthWindow::tr("a-then-b: message a\u2026a, pattern a\u2026ab (naive's worst case)");
    if (name == QLatin1String("b-then-a"))
        return GrowthWindow::tr("b-then-a: message a\u2026a, pattern ba\u2026a (Horspool's worst case)");
    if (name == QLatin1String("a-only"))
        return GrowthWindow::tr("a-only: message and pattern a\u2026a (every alignment a match)");
    if (name == QLatin1String("random-dna"))
        return GrowthWindow::tr("random-dna: random letters A, C, G, T");
    // Drops the first seven characters, the length of "random-", and uses the rest as the
    // alphabet's size: a name such as random-26 gives "the first 26 of the alphabet". Names tested
    // above never get here, so a new case that isn't named this way needs its own branch before
    // this line.
    return GrowthWindow::tr("%1: random letters, the first %2 of the alphabet").arg(name, name.mid(7));
}

// The range has to be set before the value. A new QSpinBox runs from 0 to 99 and pulls any value
// into its range, so a larger starting value set first would be cut to 99.
QSpinBox *spinBox(int from, int to, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(from, to);
    box->setValue(value);
    box->setGroupSeparatorShown(true);
    return box;
}

// Makes the labels whose text can be long. Wrapping keeps a long sentence from forcing the page
// wider, and the text can be selected with the mouse for copying.
QLabel *wrappedLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A picker as narrow as a scaled screen needs: its long entries show whole
// in the list it opens.
QComboBox *picker(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    // With this policy the width follows the minimum contents length set next, 24 characters, and
    // not the longest entry, which here is a whole sentence.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(24);
    return box;
}


} // namespace

// Builds the window in two parts: a page that scrolls, holding settings and figures, and a row of
// buttons below it that stays in sight. The member pointers are null until their create function
// has run, so the Tab round comes last. It doesn't set which fields take input;
// showSettingsInForce does that and needs every widget made here.
void GrowthWindow::createWidgets()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    createSettings(layout);
    createFigures(layout);

    auto *outer = new QVBoxLayout(this);
    // No margins here, so that the scrolling area reaches the window's edges. The button row is
    // given the page's own margins instead, which keeps it in line with the page's content.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(AddedWindow::scrollingArea(page, this), 1);
    createButtons(outer, layout->contentsMargins());

    // The order follows the layout from top to bottom. Labels, charts and the progress bar are
    // left out, as they take no input; a new field has to be added here at its place.
    AddedWindow::setTabCycle({growthPicker, textsPicker, messageLengthBox, patternLengthBox, patternCountBox, seedBox,
                              countsOnlyBox, table, startButton, cancelButton, copyButton, saveButton, closeButton});
}


// The widgets get their parent from the layout, so the layout must already be installed on its
// page; a free layout has no parent widget to give.
void GrowthWindow::createSettings(QVBoxLayout *layout)
{
    QWidget *page = layout->parentWidget();
    auto *settings = new QFormLayout;
    // On a narrow screen each label stands above its field.
    settings->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // Each entry carries its GrowthKind as an int in its data. showSettingsInForce reads that and
    // not the row or the words, so entries can be reordered or translated freely.
    growthPicker = picker(page);
    growthPicker->addItem(tr("The pattern's length: m = 1, 2, 4, \u2026, patterns drawn from the message"),
                          int(GrowthKind::Pattern));
    growthPicker->addItem(tr("The message's length: n = N, N/2, N/4, \u2026, its first n characters searched"),
                          int(GrowthKind::Message));
    settings->addRow(tr("&What grows:"), growthPicker);

    textsPicker = picker(page);
    textsPicker->addItem(tr("The texts in the main window's boxes, as they are when the run starts"), QString());
    // The untranslated case name goes along as data, and GeneratedCase::named looks the case up by
    // it; the words shown are for the reader only.
    for (const QString &name : GeneratedCase::names())
        textsPicker->addItem(caseWords(name), name);
    settings->addRow(tr("&Texts:"), textsPicker);

    // Both length boxes start at 1, so an empty message or pattern can't be asked for. The limits
    // are cast because QSpinBox works in int.
    messageLengthBox = spinBox(1, int(GeneratedCase::longestLength), int(GeneratedCase::defaultLength), page);
    settings->addRow(tr("&Message length of the case:"), messageLengthBox);
    patternLengthBox = spinBox(1, int(GeneratedCase::longestLength), int(GeneratedCase::defaultPatternLength), page);
    settings->addRow(tr("&Pattern length of the case:"), patternLengthBox);
    patternCountBox = spinBox(1, GrowthSettings::mostPatterns, GrowthSettings::defaultPatternCount, page);
    settings->addRow(tr("Patterns at each &length (K):"), patternCountBox);
    // Starts at a fixed 1, so the seed is the same from one opening to the next unless the user
    // changes it.
    seedBox = spinBox(0, std::numeric_limits<int>::max(), 1, page);
    settings->addRow(tr("S&eed of the draws:"), seedBox);
    countsOnlyBox = new QCheckBox(tr("C&ounts only (time nothing)"), page);
    settings->addRow(QString(), countsOnlyBox);
    layout->addLayout(settings);

    statusLabel = wrappedLabel(page);
    layout->addWidget(statusLabel);
    progressBar = new QProgressBar(page);
    // A range of 0 to 1 at value 0 shows an empty bar. A range of 0 to 0 would show a busy one
    // before any run has started.
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
    layout->addWidget(progressBar);

    // Connected only after the entries are in: the first entry added to an empty combo box changes
    // its current index, and the slot would then use buttons that don't exist yet.
    connect(growthPicker, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { showSettingsInForce(); });
    connect(textsPicker, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { showSettingsInForce(); });
}

void GrowthWindow::createFigures(QVBoxLayout *layout)
{
    QWidget *page = layout->parentWidget();
    noteLabel = wrappedLabel(page);
    noteLabel->setText(allInstancesNote());
    layout->addWidget(noteLabel);

    // Both charts ask the window for a point's words through this, so it captures the window and
    // must not be called once the window is gone.
    const auto describe = [this](SearchAlgorithm algorithm, qsizetype length) {
        return pointDescription(algorithm, length);
    };
    comparisonsChart = new GrowthChart(describe, page);
    layout->addWidget(comparisonsChart);
    comparisonsLine = wrappedLabel(page);
    layout->addWidget(comparisonsLine);
    timeChart = new GrowthChart(describe, page);
    layout->addWidget(timeChart);
    timeLine = wrappedLabel(page);
    layout->addWidget(timeLine);

    table = new QTableView(page);
    // A view doesn't own its model, so the window is made the parent and deletes it.
    tableModel = new GrowthTableModel(this);
    table->setModel(tableModel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    // Columns follow their contents in this mode, and the user can't drag them to another width.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A screenful of rows, and no more, so that on a small or scaled screen
    // the table still comes into sight whole where Tab reaches it.
    table->setMinimumHeight(table->fontMetrics().lineSpacing() * 8);
    layout->addWidget(table);
}

void GrowthWindow::createButtons(QVBoxLayout *outer, const QMargins &margins)
{
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(margins);
    startButton = new QPushButton(tr("&Start"), this);
    startButton->setToolTip(tr("Measure every length with these settings (Return)"));
    startButton->setDefault(true);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setToolTip(tr("Stop the run where it is, keeping the lengths measured (Escape)"));
    copyButton = new QPushButton(tr("Cop&y the table"), this);
    copyButton->setToolTip(tr("The table's figures, cells separated by tabs, as a spreadsheet takes them"));
    saveButton = new QPushButton(tr("Sa&ve the charts\u2026"), this);
    saveButton->setToolTip(tr("Both charts as one picture, PNG or SVG"));
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setToolTip(tr("Close this window, stopping a run (Escape where none goes)"));
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take the
    // default role from Start. With that off, Start stays the default wherever the focus is.
    for (QPushButton *button : {startButton, cancelButton, copyButton, saveButton, closeButton})
        button->setAutoDefault(false);
    buttons->addWidget(startButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    outer->addLayout(buttons);

    connect(startButton, &QPushButton::clicked, this, [this] { start(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(tr("cancelled")); });
    connect(copyButton, &QPushButton::clicked, this, [this] { copyTable(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveChartsAs(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

// Call this after createWidgets and once the title is set, since the title is copied here and
// later changes to it don't follow. The names are given without the mnemonic ampersands of the
// visible labels.
void GrowthWindow::nameForAssistiveTools()
{
    setAccessibleName(windowTitle());
    growthPicker->setAccessibleName(tr("What grows"));
    textsPicker->setAccessibleName(tr("Texts"));
    messageLengthBox->setAccessibleName(tr("Message length of the case"));
    patternLengthBox->setAccessibleName(tr("Pattern length of the case"));
    patternCountBox->setAccessibleName(tr("Patterns at each length"));
    seedBox->setAccessibleName(tr("Seed of the draws"));
    countsOnlyBox->setAccessibleName(tr("Counts only"));
    AddedWindow::readsAsItsText(statusLabel, tr("State of the run"));
    progressBar->setAccessibleName(tr("Progress of the run"));
    AddedWindow::readsAsItsText(noteLabel, tr("What every search looks for"));
    comparisonsChart->setAccessibleName(tr("Chart of comparisons per message character"));
    comparisonsChart->setAccessibleDescription(tr("The table below holds the same figures."));
    AddedWindow::readsAsItsText(comparisonsLine, tr("Fewest comparisons"));
    timeChart->setAccessibleName(tr("Chart of typical time per message character"));
    timeChart->setAccessibleDescription(tr("The table below holds the same figures."));
    AddedWindow::readsAsItsText(timeLine, tr("Shortest time"));
    table->setAccessibleName(tr("Figures of the run"));
    table->setAccessibleDescription(tr("A row for each length and algorithm. %1").arg(allInstancesNote()));
    startButton->setAccessibleName(tr("Start"));
    cancelButton->setAccessibleName(tr("Cancel"));
    copyButton->setAccessibleName(tr("Copy the table"));
    saveButton->setAccessibleName(tr("Save the charts"));
    closeButton->setAccessibleName(tr("Close"));
}

// The settings that count for the texts and growth chosen take input; a run
// under way takes none.
void GrowthWindow::showSettingsInForce()
{
    // Holds a case only where the chosen entry names one; without a value the run is on the main
    // window's texts, and the two length boxes have nothing to set.
    const std::optional<GeneratedCase> generated = GeneratedCase::named(textsPicker->currentData().toString());
    const bool onCase = generated.has_value();
    const bool patternGrows = GrowthKind(growthPicker->currentData().toInt()) == GrowthKind::Pattern;
    // A textbook case makes its own one pattern at each length.
    const bool drawsPatterns = !onCase || !generated->makesPatterns();
    // For example, a case that makes its own patterns, with the pattern growing, leaves the
    // message length open and shuts both pattern length and pattern count. With the message
    // growing instead, both lengths are open and the count stays shut. On the main window's texts
    // with the pattern growing, only the count is open of these three.
    growthPicker->setEnabled(!measuring);
    textsPicker->setEnabled(!measuring);
    messageLengthBox->setEnabled(!measuring && onCase);
    // Shut while the pattern grows, because the run then sets the pattern's length itself.
    patternLengthBox->setEnabled(!measuring && onCase && !patternGrows);
    patternCountBox->setEnabled(!measuring && patternGrows && drawsPatterns);
    seedBox->setEnabled(!measuring);
    countsOnlyBox->setEnabled(!measuring);
    startButton->setEnabled(!measuring);
    // While a run is stopping, measuring is still true, so Start and Cancel are both off: a second
    // run can't begin before the first has ended, and a stop can't be asked for twice.
    cancelButton->setEnabled(measuring && !stopping);
}

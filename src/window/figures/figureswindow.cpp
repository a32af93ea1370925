/*
 * Fills and lays out a dialog that sets the figures of the three latest searches side by side: a
 * state line, a table, notes and three lists of match positions. The constructor builds the
 * widgets once; after that, new figures come in through showFigures. It copies them into shown
 * first, because the state line and the position headings are worked out from that copy. showAt
 * brings the window up with the table's current cell on one search, and copiedText reads back what
 * the widgets and models hold, so that the copied text matches the screen.
 */
#include "figureswindow.h"
#include "addedwindow.h"
#include "figuresmodels.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTextEdit>
#include <QtMath>

namespace {

// Room for the table's four columns and a screenful of positions, on a
// screen that has it.
constexpr int wantedWidth = 900;
constexpr int wantedHeight = 820;

} // namespace

// The names are copied before createWidgets because the table model is built from them there. The
// marks' tints read palette() after keepPaletteReadable has run. The closing showFigures(shown)
// passes the window's own starting figures, so that the labels and lists are filled before anyone
// hands in a search.
FiguresWindow::FiguresWindow(const QString (&algorithmNames)[3])
    : QDialog(nullptr)
{
    for (int i = 0; i < 3; ++i)
        names[i] = algorithmNames[i];
    // A window of its own that never keeps the program running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Figures of the latest searches"));
    createWidgets();
    nameForAssistiveTools();
    AddedWindow::keepPaletteReadable(this);
    tableModel->usePalette(palette());
    showFigures(shown);
}

FiguresWindow::~FiguresWindow() = default;

// Must run once, before anything that touches the widgets. All but the two buttons go on page,
// which scrolls as a whole; the buttons sit below it and stay in sight.
void FiguresWindow::createWidgets()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    stateLabel = new QLabel(page);
    stateLabel->setWordWrap(true);
    layout->addWidget(stateLabel);

    table = new QTableView(page);
    tableModel = new FiguresTableModel(names, this);
    table->setModel(tableModel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The whole table, every row in sight: the window scrolls, not the table.
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the columns share the width
    // The fixed height follows the table's size hint, which AdjustToContents takes from the
    // contents, so the layout neither squeezes nor stretches the rows.
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(table);

    notes = new QTextEdit(page);
    notes->setReadOnly(true);
    notes->setAcceptRichText(false);
    // A caret that the arrow keys move, line by line, for a screen reader.
    notes->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // As tall as its lines at the width it has: the window scrolls, not the notes.
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rounded up so that a fraction of a pixel doesn't cut the last line, plus the frame above and
    // below: a document 100.4 high in a frame 1 wide gives 101 + 2 = 103. Setting the height
    // leaves the width alone, and with it the wrapping, so this doesn't set off another change of
    // size.
    connect(notes->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, notes,
            [this](const QSizeF &size) { notes->setFixedHeight(qCeil(size.height()) + 2 * notes->frameWidth()); });
    layout->addWidget(notes);

    positionsLabel = new QLabel(tr("Positions of the matches (the message's first character is position 1):"), page);
    positionsLabel->setWordWrap(true);
    layout->addWidget(positionsLabel);
    auto *positions = new QGridLayout;
    // Index i stands for the same algorithm in the headings, the lists, the models, names and
    // shown; the headings share grid row 0, so the lists below them start level.
    for (int i = 0; i < 3; ++i) {
        positionHeadings[i] = new QLabel(page);
        positionHeadings[i]->setWordWrap(true);
        positionHeadings[i]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        positionLists[i] = new QListView(page);
        positionModels[i] = new PositionsModel(this);
        positionLists[i]->setModel(positionModels[i]);
        // Lets the view measure one item and take the rest to be as large, which matters for long
        // lists.
        positionLists[i]->setUniformItemSizes(true);
        positionLists[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        positionLists[i]->setMinimumHeight(positionLists[i]->fontMetrics().lineSpacing() * 8);
        positions->addWidget(positionHeadings[i], 0, i);
        positions->addWidget(positionLists[i], 1, i);
        positions->setColumnStretch(i, 1);
    }
    layout->addLayout(positions, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(AddedWindow::scrollingArea(page, this), 1);
    auto *buttons = new QHBoxLayout;
    // The outer layout has no margins, so that the scrolling page reaches the window's edge; the
    // button row borrows the page's margins to line up with its contents.
    buttons->setContentsMargins(layout->contentsMargins());
    copyButton = new QPushButton(tr("&Copy all"), this);
    copyButton->setToolTip(tr("The figures, the notes and the positions, as text"));
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setToolTip(tr("Close this window (Escape)"));
    // Return closes, as it does in other windows that show and ask nothing.
    closeButton->setDefault(true);
    buttons->addWidget(copyButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    outer->addLayout(buttons);

    connect(copyButton, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(copiedText()); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    // Comes last because the list holds the pointers themselves: each widget has to exist by now.
    AddedWindow::setTabCycle({table, notes, positionLists[0], positionLists[1], positionLists[2], copyButton, closeButton});
}

void FiguresWindow::nameForAssistiveTools()
{
    setAccessibleName(windowTitle());
    AddedWindow::readsAsItsText(stateLabel, tr("Which figures are in"));
    table->setAccessibleName(tr("Figures"));
    table->setAccessibleDescription(tr("A row for each figure, a column for each algorithm's latest search"));
    notes->setAccessibleName(tr("Notes on the figures"));
    // The headings change with each search, so they are read by their current text, while a list's
    // name stays fixed and showFigures renews its description.
    for (int i = 0; i < 3; ++i) {
        AddedWindow::readsAsItsText(positionHeadings[i], tr("Matches of %1").arg(names[i]));
        positionLists[i]->setAccessibleName(tr("Match positions, %1").arg(names[i]));
    }
    copyButton->setAccessibleName(tr("Copy all"));
    closeButton->setAccessibleName(tr("Close"));
}

// Can be called again for each count or time that arrives: every view is brought up to date from
// the whole set, not from the difference.
void FiguresWindow::showFigures(const SearchFigures (&figures)[3])
{
    const QLocale here = locale();
    for (int i = 0; i < 3; ++i)
        shown[i] = figures[i];
    // Built from the copy in shown, in the same locale as the positions below, so that digits are
    // written alike throughout.
    const SideBySideFigures side = sideBySideFigures(shown, here, FiguresRows::EachSearchInFull);
    tableModel->show(side);
    stateLabel->setText(stateText());

    QStringList lines{side.timesNote};
    if (!side.searched.isEmpty())
        lines << side.searched;
    lines << side.remarks;
    const QString noteText = lines.join(QLatin1Char('\n'));
    // A text set again would put a reader's caret back at its start.
    if (notes->toPlainText() != noteText)
        notes->setPlainText(noteText);

    for (int i = 0; i < 3; ++i) {
        const QString heading = positionsText(i);
        positionHeadings[i]->setText(heading);
        positionLists[i]->setAccessibleDescription(heading);
        // A search that hasn't run or ran out of memory gets an empty list, which also clears
        // positions left from an earlier run.
        positionModels[i]->show(shown[i].ran && !shown[i].outOfMemory ? shown[i].positions : QList<qsizetype>(), here);
    }
}

// Size and place are set only while the window is hidden; one already open stays where the user
// moved it and just comes to the front.
void FiguresWindow::showAt(SearchAlgorithm algorithm, const QWidget *near)
{
    if (!isVisible())
        AddedWindow::placeOnScreen(this, QSize(wantedWidth, wantedHeight), near);
    show();
    raise();
    activateWindow();
    // The table has a column a search, in the order of SearchAlgorithm's values, so the value
    // itself is the column; row 0 is the first figure.
    const QModelIndex cell = tableModel->index(0, int(algorithm));
    table->setCurrentIndex(cell);
    table->setFocus();
}

// Blank lines part the table, the notes and the positions. A search with no positions adds its
// heading alone, with no empty line of numbers after it.
QString FiguresWindow::copiedText() const
{
    QStringList lines{windowTitle(), tableModel->tabSeparated(), QString(), notes->toPlainText(), QString(),
                      positionsLabel->text()};
    for (int i = 0; i < 3; ++i) {
        lines << positionHeadings[i]->text();
        QStringList numbers;
        for (const qsizetype position : positionModels[i]->shown())
            numbers << locale().toString(position);
        if (!numbers.isEmpty())
            lines << numbers.join(QStringLiteral(", "));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The base class handles the event first. tableModel is null until createWidgets has made it, and
// a palette change can arrive before that.
void FiguresWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && tableModel)
        tableModel->usePalette(palette());
}

// "Still coming in: the comparisons of Knuth Morris Pratt", or all in.
QString FiguresWindow::stateText() const
{
    QStringList waiting;
    bool anyRan = false;
    // Goes through the algorithms in the window's order but looks each up by its enum value, the
    // index of shown and names.
    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
        const SearchFigures &figures = shown[int(algorithm)];
        anyRan = anyRan || figures.ran;
        // Comes after anyRan is updated: a search that ran out of memory counts as run, though
        // nothing more is awaited from it. If it is the only one that ran, the label says that
        // every figure is in.
        if (!figures.ran || figures.outOfMemory)
            continue;
        const bool counting = figures.count == SearchFigures::Count::Counting;
        const bool repeating = figures.repeats == SearchFigures::Repeats::Repeating;
        const QString &name = names[int(algorithm)];
        if (counting && repeating)
            waiting << tr("the comparisons and the typical times of %1").arg(name);
        else if (counting)
            waiting << tr("the comparisons of %1").arg(name);
        else if (repeating)
            waiting << tr("the typical times of %1").arg(name);
    }
    if (!anyRan)
        return tr("No search has run yet: run one, and its figures show here.");
    if (waiting.isEmpty())
        return tr("Every figure of the latest searches is in.");
    return tr("Still coming in: %1.").arg(waiting.join(QStringLiteral("; ")));
}

// "Naive/Brute Force: 1,500 matches, the first 1,000 listed, and 500 more."
QString FiguresWindow::positionsText(int algorithm) const
{
    // The order of the cases matters: the match fields are read only once the search is known to
    // have run to its end, and a first-match search is told apart before the count is looked at.
    const SearchFigures &figures = shown[algorithm];
    const QString &name = names[algorithm];
    const QLocale here = locale();
    if (!figures.ran)
        return tr("%1 has not run yet.").arg(name);
    if (figures.outOfMemory)
        return tr("%1: the search stopped, not enough memory.").arg(name);
    if (!figures.found)
        return tr("%1: no match.").arg(name);
    if (figures.mode == SearchMode::FirstMatch)
        return tr("%1: the first match only; the search stops there.").arg(name);
    if (figures.matches == 1)
        return tr("%1: 1 match.").arg(name);
    // The list may hold fewer positions than there were matches. With 40 matches and 40 listed the
    // plain count is enough; with 1,200 and 1,000 the last text adds the 200 left out.
    const qsizetype listed = figures.positions.size();
    if (listed >= figures.matches)
        return tr("%1: %2 matches.").arg(name, here.toString(figures.matches));
    return tr("%1: %2 matches, the first %3 listed, and %4 more.")
        .arg(name, here.toString(figures.matches), here.toString(listed), here.toString(figures.matches - listed));
}

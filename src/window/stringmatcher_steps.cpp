// The way to each search's steps and figures and to how the cost grows: a
// context menu on each result label and on "Results" with "Show the
// steps…", "Show the figures…", "How the cost grows…" and "Copy the
// figures", and Ctrl+T, Ctrl+F and Ctrl+G. The steps dialog and the figures
// and growth windows are windows of their own, not among the window's widgets;
// the steps dialog traces the latest search of an algorithm while its texts
// are the window's.

#include "stringmatcher.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The comparison table of the results label's tool tip as lines of
// tab-separated cells, its heading and notes as lines of their own, as a
// spreadsheet takes them.
QString tabSeparated(const QString &richText)
{
    QTextDocument document;
    document.setHtml(richText);
    QStringList lines;
    QTextFrame *root = document.rootFrame();
    for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            for (int row = 0; row < table->rows(); ++row) {
                QStringList cells;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    QTextCursor text = cell.firstCursorPosition();
                    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    cells << text.selectedText();
                }
                lines << cells.join(QLatin1Char('\t'));
            }
        } else if (const QTextBlock block = it.currentBlock(); block.isValid() && !block.text().isEmpty()) {
            lines << block.text();
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Shortcuts of the window's, not among its widgets. Neither key is one the
// input boxes take.
void StringMatcher::addShortcuts()
{
    auto *showStepsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(showStepsKey, &QShortcut::activated, this, [this] { showSteps(latestAlgorithm); });
    auto *showFiguresKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(showFiguresKey, &QShortcut::activated, this, [this] { showFiguresWindow(latestAlgorithm); });
    auto *showGrowthKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(showGrowthKey, &QShortcut::activated, this, [this] { showGrowthWindow(); });
}

// Labels take no context menu of their own, so a right click on one comes
// here; the label under the pointer says whose figures and steps it offers.
// The labels take no focus: the menu key, pressed on a button or the check
// box, offers what "Results" offers.
void StringMatcher::contextMenuEvent(QContextMenuEvent *event)
{
    QWidget *under = event->reason() == QContextMenuEvent::Keyboard ? resultsLabel : childAt(event->pos());
    SearchAlgorithm algorithm = latestAlgorithm;
    if (under == naiveResult)
        algorithm = SearchAlgorithm::Naive;
    else if (under == knuthResult)
        algorithm = SearchAlgorithm::KnuthMorrisPratt;
    else if (under == boyerResult)
        algorithm = SearchAlgorithm::Horspool;
    else if (under != resultsLabel) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu;
    menu.setAccessibleName(QStringLiteral("Figures"));
    QAction *steps = menu.addAction(tr("Show the steps\u2026") + QStringLiteral("\tCtrl+T"));
    QAction *figures = menu.addAction(tr("Show the figures\u2026") + QStringLiteral("\tCtrl+F"));
    QAction *growth = menu.addAction(tr("How the cost grows\u2026") + QStringLiteral("\tCtrl+G"));
    QAction *copy = menu.addAction(tr("Copy the figures"));
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == steps)
        showSteps(algorithm);
    else if (chosen == figures)
        showFiguresWindow(algorithm);
    else if (chosen == growth)
        showGrowthWindow();
    else if (chosen == copy)
        QGuiApplication::clipboard()->setText(copiedFigures(under));
    event->accept();
}

// A result label's tool tip without the hint on how to reach this, or the
// results label's table, tab-separated.
QString StringMatcher::copiedFigures(QWidget *label) const
{
    const QString names[3] = {naiveHeading->text(), knuthHeading->text(), boyerHeading->text()};
    const QLabel *const results[3] = {naiveResult, knuthResult, boyerResult};
    for (int i = 0; i < 3; ++i) {
        if (label == results[i])
            return figuresToolTip(names[i], latestFigures[i], locale());
    }
    return tabSeparated(sideBySideTable(names, latestFigures, locale()));
}

void StringMatcher::showSteps(SearchAlgorithm algorithm)
{
    if (!stepsDialog) {
        const QList<StepsDialog::Offered> offered = {{SearchAlgorithm::Naive, naiveHeading->text()},
                                                     {SearchAlgorithm::KnuthMorrisPratt, knuthHeading->text()},
                                                     {SearchAlgorithm::Horspool, boyerHeading->text()}};
        stepsDialog = std::make_unique<StepsDialog>(
            offered, [this](SearchAlgorithm which) { return latestSearch(which); }, workQueue);
    }
    stepsDialog->show();
    stepsDialog->showSearch(algorithm);
    stepsDialog->raise();
    stepsDialog->activateWindow();
}

void StringMatcher::showFiguresWindow(SearchAlgorithm algorithm)
{
    if (!figuresWindow) {
        const QString names[3] = {naiveHeading->text(), knuthHeading->text(), boyerHeading->text()};
        figuresWindow = std::make_unique<FiguresWindow>(names);
        figuresWindow->showFigures(latestFigures);
    }
    figuresWindow->showAt(algorithm, this);
}

// The growth window measures the texts the boxes hold as its Start is
// pressed, copies that share their characters.
void StringMatcher::showGrowthWindow()
{
    if (!growthWindow)
        growthWindow = std::make_unique<GrowthWindow>(workQueue, [this] {
            return GrowthWindow::BoxTexts{messageText, patternText};
        });
    growthWindow->showNear(this);
}

// The texts of an algorithm's latest search are the window's own as long as
// neither has changed since; a copy shares their characters.
LatestSearch StringMatcher::latestSearch(SearchAlgorithm algorithm) const
{
    LatestSearch latest;
    latest.search.algorithm = algorithm;
    if (!inWindow(algorithm))
        return latest; // the window never runs it: not run
    const SearchFigures &figures = latestFigures[int(algorithm)];
    latest.search.mode = figures.mode;
    latest.search.textsVersion = figures.textsVersion;
    if (!figures.ran)
        latest.state = LatestSearch::State::NotRun;
    else if (figures.outOfMemory)
        latest.state = LatestSearch::State::OutOfMemory;
    else if (figures.textsVersion != textsVersion)
        latest.state = LatestSearch::State::TextsChanged;
    else {
        latest.state = LatestSearch::State::Traceable;
        latest.search.message = messageText;
        latest.search.pattern = patternText;
    }
    return latest;
}

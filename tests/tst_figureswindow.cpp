// The figures window, driven as a user drives it: opened from the result
// labels' context menus and with Ctrl+F, read against the tool tips' figures
// of the same searches as counts and typical times come in, its match
// positions against a reference search (the first 1,000, and how many
// more), read as a screen reader reads it, walked round with Tab and
// Shift+Tab, its colours read under the default and a dark palette, opened
// on a scaled screen, and closed with Escape or with the window. The
// helpers behind these rules are tst_addedwindow's to test.

#include "addedwindowchecks.h"
#include "algorithmtable.h"
#include "boxevents.h"
#include "contextmenus.h"
#include "figureswindow.h"
#include "searchreference.h"
#include "windowparts.h"

#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

QTableView *figuresTable(QWidget *window)
{
    return named<QTableView>(window, QStringLiteral("Figures"));
}

// The cell of the row whose heading a screen reader hears as heading, in
// the column of algorithm i; "<no row>" where there is none.
QString cell(QWidget *window, const QString &heading, int i)
{
    const QAbstractItemModel *model = figuresTable(window)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString() == heading)
            return model->index(row, i).data().toString();
    }
    return QStringLiteral("<no row %1>").arg(heading);
}

// The text after "heading: " on the tool tip's line that starts with it.
QString field(const QString &toolTip, const QString &heading)
{
    for (const QString &line : toolTip.split(QLatin1Char('\n'))) {
        if (line.startsWith(heading + QLatin1String(": ")))
            return line.mid(heading.size() + 2);
    }
    return QStringLiteral("<no %1>").arg(heading);
}

QString withoutMark(QString text)
{
    return text.remove(QStringLiteral(" (fewest)")).remove(QStringLiteral(" (shortest)"));
}

// Everything of a latest search is in: its count and its typical times.
bool allIn(StringMatcherProbe &probe)
{
    for (int i = 0; i < 3; ++i) {
        const QString tip = Algorithms::all[i]->resultIn(probe)->toolTip();
        if (tip.contains(QStringLiteral("counting")) || tip.contains(QStringLiteral("repeating")))
            return false;
    }
    return true;
}

// The main window with texts typed, all instances, and the figures window
// opened by Ctrl+F before any search.
struct Opened
{
    StringMatcher window;
    StringMatcherProbe probe{window};
    FiguresWindow *figures = nullptr;

    explicit Opened(const QString &message = tellingMessage, const QString &pattern = tellingPattern, bool all = true)
    {
        typeTexts(probe, message, pattern);
        probe.searchAllBox()->setChecked(all);
        // Few repeats: the figures come in soon, whatever the machine.
        probe.repeatRule() = RepeatRule::exactly(5);
        if (!activate(&window))
            return;
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        figures = openWindow<FiguresWindow>();
    }

    // Runs the searches, each to the end of its count and repeats.
    bool search(const QList<const AlgorithmEntry *> &order)
    {
        for (const AlgorithmEntry *algorithm : order) {
            startSearch(window, *algorithm);
            if (!QTest::qWaitFor([this] { return allIn(probe); }, 20000))
                return false;
        }
        return true;
    }
};

// The headings, in the window's order.
const QString names[3] = {QStringLiteral("Naive/Brute Force"), QStringLiteral("Knuth Morris Pratt"),
                          QStringLiteral("Boyer/Horspool")};

const QList<const AlgorithmEntry *> allThree = {&Algorithms::naive, &Algorithms::knuth, &Algorithms::horspool};

} // namespace

class tst_FiguresWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAsItsOwnWindow_data();
    void opensAsItsOwnWindow();
    void sameFiguresAsToolTips();
    void positionsListed_data();
    void positionsListed();
    void changingLabelsReadAsText();
    void tabGoesRound_data();
    void tabGoesRound();
    void coloursReadable_data();
    void coloursReadable();
    void insideScaledScreen_data();
    void insideScaledScreen();
    void copyAll();
    void closes_data();
    void closes();
    void escapeClosesFromEveryControl();
};

void tst_FiguresWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // "1,500", as the tests write it
}

void tst_FiguresWindow::opensAsItsOwnWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("column"); // the algorithm whose figures are current
    QTest::newRow("naive-label") << "naive" << 0;
    QTest::newRow("knuth-label") << "knuth" << 1;
    QTest::newRow("horspool-label") << "horspool" << 2;
    // The latest search was Knuth-Morris-Pratt's (the searches below end with it).
    QTest::newRow("results-label") << "results" << 1;
    QTest::newRow("ctrl-f") << "ctrl-f" << 1;
    QTest::newRow("ctrl-f-in-box") << "box" << 1;
}

void tst_FiguresWindow::opensAsItsOwnWindow()
{
    QFETCH(QString, how);
    QFETCH(int, column);
    StringMatcher window;
    StringMatcherProbe probe(window);
    typeTexts(probe, tellingMessage, tellingPattern);
    for (const AlgorithmEntry *algorithm : {&Algorithms::naive, &Algorithms::horspool, &Algorithms::knuth})
        startSearch(window, *algorithm);
    QVERIFY(activate(&window));

    if (how == "ctrl-f") {
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    } else if (how == "box") {
        // The boxes take no Ctrl+F of their own: the key opens the window and types nothing.
        probe.messageBox()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), probe.messageBox());
        QTest::keyClick(probe.messageBox(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(probe.messageBox()->toPlainText(), tellingMessage);
    } else {
        QLabel *label = how == "results" ? probe.resultsLabel()
            : how == "naive"             ? probe.naiveResult()
            : how == "knuth"             ? probe.knuthResult()
                                         : probe.boyerResult();
        const QStringList offered = pickFromContextMenu(label, QStringLiteral("Show the figures"));
        QCOMPARE(offered, (QStringList{QStringLiteral("Show the steps\u2026\tCtrl+T"),
                                       QStringLiteral("Show the figures\u2026\tCtrl+F"),
                                       QStringLiteral("How the cost grows\u2026\tCtrl+G"),
                                       QStringLiteral("Copy the figures")}));
    }
    FiguresWindow *figures = openWindow<FiguresWindow>();
    QVERIFY(figures);
    // A window of its own: the main window keeps its nineteen widgets.
    QVERIFY(figures->isWindow());
    QCOMPARE(figures->parent(), nullptr);
    QCOMPARE(window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 19);
    QCOMPARE(window.size(), QSize(500, 700));

    // The figures of the search asked for are where the keyboard starts.
    QVERIFY(QTest::qWaitForWindowActive(figures));
    QTableView *table = figuresTable(figures);
    QVERIFY(table);
    QCOMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->currentIndex().column(), column);
    QCOMPARE(figures->windowTitle(), QStringLiteral("Figures of the latest searches"));

    // Every control and label has a name a screen reader says.
    for (QWidget *child : figures->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(figures) || !(qobject_cast<QLabel *>(child) || (child->focusPolicy() & Qt::TabFocus)))
            continue;
        QVERIFY2(!spokenOf(child).name.isEmpty(), qPrintable(describe(child)));
    }
}

// The window shows the figures of the tool tips, from the same searches:
// while a count runs it says so, and once the count and the typical times
// are in, every number the tool tips give is the window's too.
void tst_FiguresWindow::sameFiguresAsToolTips()
{
    Opened opened;
    QVERIFY(opened.figures);
    FiguresWindow *figures = opened.figures;
    StringMatcherProbe &probe = opened.probe;
    QLabel *state = described(figures, QStringLiteral("Which figures are in"));
    QVERIFY(state);
    QCOMPARE(state->text(), QStringLiteral("No search has run yet: run one, and its figures show here."));

    for (int i = 0; i < 3; ++i) {
        startSearch(opened.window, *Algorithms::all[i]);
        // The count has not come in yet: it comes through the event loop.
        QCOMPARE(cell(figures, QStringLiteral("Comparisons"), i), QStringLiteral("counting\u2026"));
        QCOMPARE(state->text(), QStringLiteral("Still coming in: the comparisons and the typical times of %1.").arg(names[i]));
        QTRY_VERIFY_WITH_TIMEOUT(allIn(probe), 20000);
    }
    QCOMPARE(state->text(), QStringLiteral("Every figure of the latest searches is in."));

    for (int i = 0; i < 3; ++i) {
        const AlgorithmEntry &algorithm = *Algorithms::all[i];
        const QString tip = algorithm.resultIn(probe)->toolTip();
        const SearchFigures &kept = probe.latestFigures()[i];
        QVERIFY(kept.ran && kept.count == SearchFigures::Count::Counted && kept.repeats == SearchFigures::Repeats::Timed);
        const auto same = [&](const QString &heading, const QString &windowText, const QString &tipText) {
            QVERIFY2(windowText == tipText, qPrintable(QStringLiteral("%1, %2: the window says \"%3\", the tool tip \"%4\"")
                                                          .arg(QLatin1String(algorithm.name), heading, windowText, tipText)));
        };
        same("Mode", cell(figures, QStringLiteral("Mode"), i), QStringLiteral("all instances"));
        same("Message", cell(figures, QStringLiteral("Message"), i), field(tip, QStringLiteral("Searched message")));
        same("Pattern", cell(figures, QStringLiteral("Pattern"), i), field(tip, QStringLiteral("Searched pattern")));
        same("First match", cell(figures, QStringLiteral("First match, this search"), i) + QStringLiteral(", at position ")
                 + cell(figures, QStringLiteral("Position"), i),
             field(tip, QStringLiteral("First match, this search")));
        same("Whole search", cell(figures, QStringLiteral("Whole search, this search"), i),
             field(tip, QStringLiteral("Whole search, this search")));
        for (const QString &time : {QStringLiteral("First match"), QStringLiteral("Whole search")}) {
            same(time + QStringLiteral(", typical"),
                 withoutMark(cell(figures, time + QStringLiteral(", typical"), i)) + QStringLiteral(", median over ")
                     + cell(figures, QStringLiteral("Runs timed"), i) + QStringLiteral(" runs, ")
                     + cell(figures, time + QStringLiteral(", typical, min\u2013max"), i),
                 field(tip, time + QStringLiteral(", typical")));
        }
        same("Matches", cell(figures, QStringLiteral("Matches"), i), field(tip, QStringLiteral("Matches")));
        same("Comparisons",
             withoutMark(cell(figures, QStringLiteral("Comparisons"), i)) + QStringLiteral(", ")
                 + cell(figures, QStringLiteral("Per message character"), i) + QStringLiteral(" per message character"),
             field(tip, QStringLiteral("Comparisons")));
        same("Time per comparison", cell(figures, QStringLiteral("Time per comparison"), i) + QStringLiteral(" (typical median / comparisons)"),
             field(tip, QStringLiteral("Time per comparison")));
        // And the count is the textbook's.
        QCOMPARE(withoutMark(cell(figures, QStringLiteral("Comparisons"), i)),
                 QString::number(algorithm.counted(Implementation::Textbook, tellingMessage, tellingPattern, true).comparisons));
    }

    // The results label's table, row by row as "Copy the figures" gives it,
    // marks and all, is the window's too.
    QGuiApplication::clipboard()->clear();
    pickFromContextMenu(probe.resultsLabel(), QStringLiteral("Copy the figures"));
    const QStringList tableRows = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    const QAbstractItemModel *model = figuresTable(figures)->model();
    QStringList windowRows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells{model->headerData(row, Qt::Vertical, Qt::DisplayRole).toString()};
        for (int column = 0; column < 3; ++column)
            cells << model->index(row, column).data().toString();
        windowRows << cells.join(QLatin1Char('\t'));
    }
    int compared = 0;
    for (const QString &row : tableRows) {
        if (!row.contains(QLatin1Char('\t')) || row.startsWith(QLatin1Char('\t')))
            continue; // the heading and the names
        QVERIFY2(windowRows.contains(row), qPrintable(row + QStringLiteral("\nnot among\n") + windowRows.join(QLatin1Char('\n'))));
        ++compared;
    }
    QCOMPARE(compared, 12);
    QVERIFY(cell(figures, QStringLiteral("Comparisons"), 2).endsWith(QStringLiteral(" (fewest)")));

    // A newer search on other texts: the window follows it.
    QTest::keyClick(probe.patternBox(), Qt::Key_A, Qt::ControlModifier);
    typeInto(probe.patternBox(), QStringLiteral("magic"));
    startSearch(opened.window, Algorithms::knuth);
    QCOMPARE(cell(figures, QStringLiteral("Pattern"), 1), QStringLiteral("typed (5 characters)"));
    QCOMPARE(cell(figures, QStringLiteral("Matches"), 1), QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(withoutMark(cell(figures, QStringLiteral("Comparisons"), 1)),
                              QString::number(Algorithms::knuth.counted(Implementation::Textbook, tellingMessage,
                                                                        QStringLiteral("magic"), true).comparisons),
                              20000);
    QVERIFY(figures->isVisible());
}

void tst_FiguresWindow::positionsListed_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("heading");
    QTest::addRow("all-1500") << QString(1500, QLatin1Char('a')) << "a" << true
                              << "Naive/Brute Force: 1,500 matches, the first 1,000 listed, and 500 more.";
    QTest::addRow("all-1001") << QStringLiteral("ab").repeated(1001) << "ab" << true
                              << "Naive/Brute Force: 1,001 matches, the first 1,000 listed, and 1 more.";
    QTest::addRow("all-1000") << QStringLiteral("xab").repeated(1000) << "ab" << true
                              << "Naive/Brute Force: 1,000 matches.";
    QTest::addRow("all-overlap") << "aaaa" << "aa" << true << "Naive/Brute Force: 3 matches.";
    QTest::addRow("all-one") << tellingMessage << "magician" << true << "Naive/Brute Force: 1 match.";
    QTest::addRow("first-match") << tellingMessage << "abra" << false
                                 << "Naive/Brute Force: the first match only; the search stops there.";
    QTest::addRow("none") << tellingMessage << "zebra" << true << "Naive/Brute Force: no match.";
}

// Every position of the latest search, 1-based as the result labels give
// them, the first 1,000 listed and the rest counted.
void tst_FiguresWindow::positionsListed()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(QString, heading);
    Opened opened(message, pattern, all);
    QVERIFY(opened.figures);
    QVERIFY(opened.search({&Algorithms::naive}));
    FiguresWindow *figures = opened.figures;

    QLabel *label = described(figures, QStringLiteral("Matches of Naive/Brute Force"));
    QVERIFY(label);
    QCOMPARE(label->text(), heading);
    QCOMPARE(spokenOf(label).name, heading);
    auto *list = named<QListView>(figures, QStringLiteral("Match positions, Naive/Brute Force"));
    QVERIFY(list);
    QCOMPARE(list->accessibleDescription(), heading);

    const MatchList expected = referenceMatches(message, pattern, all);
    const qsizetype listed = qMin<qsizetype>(expected.size(), 1000);
    QCOMPARE(list->model()->rowCount(), int(listed));
    QStringList shown;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        shown << list->model()->index(row, 0).data().toString();
    QStringList wanted;
    for (qsizetype i = 0; i < listed; ++i)
        wanted << QLocale().toString(expected.at(i) + 1);
    QCOMPARE(shown, wanted);
    if (listed > 0)
        QCOMPARE(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("position ") + wanted.first());
    // The other two have not run.
    QCOMPARE(described(figures, QStringLiteral("Matches of Knuth Morris Pratt"))->text(),
             QStringLiteral("Knuth Morris Pratt has not run yet."));
    QCOMPARE(named<QListView>(figures, QStringLiteral("Match positions, Knuth Morris Pratt"))->model()->rowCount(), 0);
}

// The labels that change read as their text, whatever it is now, and say
// what they are in their description.
void tst_FiguresWindow::changingLabelsReadAsText()
{
    Opened opened;
    QVERIFY(opened.figures);
    FiguresWindow *figures = opened.figures;
    QLabel *state = described(figures, QStringLiteral("Which figures are in"));
    QLabel *knuthMatches = described(figures, QStringLiteral("Matches of Knuth Morris Pratt"));
    QVERIFY(state && knuthMatches);

    QStringList heard;
    const auto check = [&](QLabel *label, const QString &what) {
        const Spoken spoken = spokenOf(label);
        QVERIFY2(spoken.name == label->text(), qPrintable(QStringLiteral("heard \"%1\", shown \"%2\"").arg(spoken.name, label->text())));
        QCOMPARE(spoken.description, what);
        heard << spoken.name;
    };
    check(state, QStringLiteral("Which figures are in"));
    check(knuthMatches, QStringLiteral("Matches of Knuth Morris Pratt"));
    startSearch(opened.window, Algorithms::knuth);
    check(state, QStringLiteral("Which figures are in"));
    check(knuthMatches, QStringLiteral("Matches of Knuth Morris Pratt"));
    QTRY_VERIFY_WITH_TIMEOUT(allIn(opened.probe), 20000);
    check(state, QStringLiteral("Which figures are in"));
    QCOMPARE(heard, (QStringList{QStringLiteral("No search has run yet: run one, and its figures show here."),
                                 QStringLiteral("Knuth Morris Pratt has not run yet."),
                                 QStringLiteral("Still coming in: the comparisons and the typical times of Knuth Morris Pratt."),
                                 QStringLiteral("Knuth Morris Pratt: 4 matches."),
                                 QStringLiteral("Every figure of the latest searches is in.")}));
}

void tst_FiguresWindow::tabGoesRound_data()
{
    QTest::addColumn<bool>("searched");
    QTest::addColumn<bool>("forward");
    QTest::newRow("before-search-tab") << false << true;
    QTest::newRow("before-search-shift-tab") << false << false;
    QTest::newRow("after-search-tab") << true << true;
    QTest::newRow("after-search-shift-tab") << true << false;
}

// Tab visits every control once, in the order they stand on screen, and
// comes back; Shift+Tab the same backwards. The table and the lists keep
// the arrow keys, not Tab.
void tst_FiguresWindow::tabGoesRound()
{
    QFETCH(bool, searched);
    QFETCH(bool, forward);
    Opened opened;
    QVERIFY(opened.figures);
    if (searched)
        QVERIFY(opened.search(allThree));
    FiguresWindow *figures = opened.figures;
    QVERIFY(QTest::qWaitForWindowActive(figures));

    const QList<QWidget *> controls = tabbableControls(figures);
    QStringList expectedNames{QStringLiteral("Figures"), QStringLiteral("Notes on the figures")};
    for (const QString &name : names)
        expectedNames << QStringLiteral("Match positions, ") + name;
    expectedNames << QStringLiteral("Copy all") << QStringLiteral("Close");
    QCOMPARE(controlNames(controls), expectedNames);
    const QString fault = tabRoundFault(controls, forward);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_FiguresWindow::coloursReadable_data()
{
    addPaletteRows();
}

// Every pair of colours the window draws, the marked cells' tint among
// them, keeps 4.5:1, in the palette it opened with and after the desktop's
// palette changes under it.
void tst_FiguresWindow::coloursReadable()
{
    QFETCH(bool, dark);
    const DesktopPalette desktop(dark);
    Opened opened;
    QVERIFY(opened.figures);
    QVERIFY(opened.search(allThree));
    FiguresWindow *figures = opened.figures;

    const auto check = [figures](const char *when) {
        const QList<DrawnColours> pairs = drawnColours(figures);
        int marked = 0;
        for (const DrawnColours &pair : pairs)
            marked += pair.what.contains(QStringLiteral(": cell ")) ? 1 : 0;
        QVERIFY2(marked >= 2, when); // the fewest comparisons, active and inactive
        const QStringList unreadable = unreadableColours(pairs);
        QVERIFY2(unreadable.isEmpty(), qPrintable(QLatin1String(when) + QStringLiteral(":\n") + unreadable.join(QLatin1Char('\n'))));
    };
    check("as opened");
    // The marked cell stands out from the others.
    const QAbstractItemModel *model = figuresTable(figures)->model();
    QModelIndex fewest;
    for (int row = 0; row < model->rowCount() && !fewest.isValid(); ++row) {
        if (model->index(row, 2).data().toString().endsWith(QStringLiteral("(fewest)")))
            fewest = model->index(row, 2);
    }
    QVERIFY(fewest.isValid());
    QVERIFY(fewest.data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(fewest.data(Qt::BackgroundRole).value<QColor>() != figures->palette().color(QPalette::Base));

    desktop.change();
    check("after the palette changed");
    QCOMPARE(figures->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
}

void tst_FiguresWindow::insideScaledScreen_data()
{
    addScaledScreenRows();
}

// On a scaled screen the window opens inside the available geometry, its
// buttons in sight, and scrolls to each control Tab reaches.
void tst_FiguresWindow::insideScaledScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    ON_SCALED_SCREEN(screen, scale);

    Opened opened(QString(1500, QLatin1Char('a')), QStringLiteral("a"));
    QVERIFY(opened.figures);
    QVERIFY(opened.search(allThree));
    FiguresWindow *figures = opened.figures;
    QVERIFY(QTest::qWaitForWindowExposed(figures));
    const QString missing = notAllThere(figures, {QStringLiteral("Copy all"), QStringLiteral("Close")});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));

    // Each control Tab and Shift+Tab reach comes into sight, its top at
    // least, both from inside the scrolling part and from the buttons below.
    const QList<QWidget *> controls = tabbableControls(figures);
    QCOMPARE(controls.size(), 7);
    tabRoundInSight(controls);
}

// Copy puts the figures, the notes and the positions on the clipboard, as text.
void tst_FiguresWindow::copyAll()
{
    Opened opened(QStringLiteral("ab").repeated(1200), QStringLiteral("ab"));
    QVERIFY(opened.figures);
    QVERIFY(opened.search({&Algorithms::horspool}));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(named<QPushButton>(opened.figures, QStringLiteral("Copy all")), Qt::LeftButton);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("\tNaive/Brute Force\tKnuth Morris Pratt\tBoyer/Horspool")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.contains(QStringLiteral("Matches\t\u2014\t\u2014\t1,200")), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.contains(QStringLiteral("Boyer/Horspool: 1,200 matches, the first 1,000 listed, and 200 more.")));
    QStringList positions;
    for (int i = 0; i < 1000; ++i)
        positions << QLocale().toString(2 * i + 1);
    QVERIFY(lines.contains(positions.join(QStringLiteral(", "))));
    QVERIFY(lines.contains(QStringLiteral("Naive/Brute Force has not run yet.")));
}

void tst_FiguresWindow::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("close-button") << "button";
    QTest::newRow("main-window-closed") << "main";
}

void tst_FiguresWindow::closes()
{
    QFETCH(QString, how);
    Opened opened;
    QVERIFY(opened.figures);
    QVERIFY(QTest::qWaitForWindowActive(opened.figures));
    if (how == "escape")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (how == "button")
        QTest::keyClick(named(opened.figures, QStringLiteral("Close")), Qt::Key_Space);
    else
        opened.window.close();
    QVERIFY(!opened.figures->isVisible());
    QCOMPARE(openWindow<FiguresWindow>(), nullptr);
    if (how == "main")
        return;
    // Opened again, it shows the same figures.
    QVERIFY(activate(&opened.window));
    QTest::keyClick(&opened.window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(openWindow<FiguresWindow>(), opened.figures);
}

// Escape closes the window from each control Tab reaches, as from the one
// it opens at: none of them keeps the key for itself.
void tst_FiguresWindow::escapeClosesFromEveryControl()
{
    Opened opened;
    QVERIFY(opened.figures);
    QVERIFY(opened.search(allThree));
    QVERIFY(QTest::qWaitForWindowActive(opened.figures));
    const QList<QWidget *> controls = tabbableControls(opened.figures);
    QCOMPARE(controls.size(), 7);
    const QString fault = escapeLeftOpen(opened.figures, controls);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(tst_FiguresWindow)
#include "tst_figureswindow.moc"

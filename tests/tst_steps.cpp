// The "Show the steps…" dialog, driven as a user drives it: opened from the
// result labels' context menus and with Ctrl+T, stepped and played with its
// keys, read through the texts a screen reader reads (the step list's lines
// and the cells' names), checked against the textbook's count of the same
// search; "Copy the figures"; the limit on long traces; and a trace in the
// making stopped at once by a newer search, a changed text or a closed window.

#include "stepsview.h"
#include "stepswindow.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QListView>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

using namespace StepsWindow;

class tst_Steps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAsItsOwnWindow_data();
    void opensAsItsOwnWindow();
    void keysStepAndPlay();
    void spokenSteps_data();
    void spokenSteps();
    void lowBytesSaySo();
    void copyTheFigures();
    void toolTipsSayHow();
    void longTextScrollsAndSaysLimit();
    void stopsAtOnce_data();
    void stopsAtOnce();
};

void tst_Steps::initTestCase()
{
    QLocale::setDefault(QLocale::c()); // the figures' group separators, as the tests write them
}

void tst_Steps::opensAsItsOwnWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<const AlgorithmEntry *>("expected");
    QTest::newRow("naive-label") << "naive" << &Algorithms::naive;
    QTest::newRow("knuth-label") << "knuth" << &Algorithms::knuth;
    QTest::newRow("horspool-label") << "horspool" << &Algorithms::horspool;
    // The latest search was Knuth-Morris-Pratt's (the searches below end with it).
    QTest::newRow("results-label") << "results" << &Algorithms::knuth;
    QTest::newRow("ctrl-t") << "ctrl-t" << &Algorithms::knuth;
}

void tst_Steps::opensAsItsOwnWindow()
{
    QFETCH(QString, how);
    QFETCH(const AlgorithmEntry *, expected);
    Searched searched({&Algorithms::naive, &Algorithms::horspool, &Algorithms::knuth});
    StringMatcherProbe &probe = searched.probe;

    if (how == "ctrl-t") {
        QVERIFY(activate(&searched.window));
        QTest::keyClick(&searched.window, Qt::Key_T, Qt::ControlModifier);
    } else {
        QLabel *label = how == "results" ? probe.resultsLabel()
            : how == "naive"             ? probe.naiveResult()
            : how == "knuth"             ? probe.knuthResult()
                                         : probe.boyerResult();
        const QStringList offered = pickFromContextMenu(label, QStringLiteral("Show the steps"));
        QCOMPARE(offered, (QStringList{QStringLiteral("Show the steps\u2026\tCtrl+T"),
                                       QStringLiteral("Show the figures\u2026\tCtrl+F"),
                                       QStringLiteral("How the cost grows\u2026\tCtrl+G"), QStringLiteral("Copy the figures")}));
    }
    StepsDialog *dialog = openWindow<StepsDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->algorithm(), expected->algorithm);
    // The picker offers every algorithm, by the names the command line gives them.
    auto *picker = named<QComboBox>(dialog, QStringLiteral("Algorithm"));
    QStringList offeredNames;
    for (int i = 0; i < picker->count(); ++i)
        offeredNames << picker->itemText(i);
    QCOMPARE(offeredNames, (QStringList{"Naive", "Knuth-Morris-Pratt", "Boyer-Moore-Horspool", "Boyer-Moore",
                                        "Rabin-Karp"}));
    QCOMPARE(picker->currentText(), QString::fromLatin1(expected->name));
    // A window of its own: the main window keeps its nineteen widgets.
    QVERIFY(dialog->isWindow());
    QCOMPARE(dialog->parent(), nullptr);
    QCOMPARE(searched.window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 19);
    QTRY_VERIFY(dialog->stepCount() > 0);
    QVERIFY2(textOf(dialog, QStringLiteral("Summary")).contains(QStringLiteral(" of %1 in all").arg(
                 expected->counted(Implementation::Textbook, tellingMessage, tellingPattern, true).comparisons)),
             qPrintable(textOf(dialog, QStringLiteral("Summary"))));

    // Every control and every label in sight has a name a screen reader says.
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (!child->isVisible() || (!(child->focusPolicy() & Qt::TabFocus) && !qobject_cast<QLabel *>(child)))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), child->metaObject()->className());
    }
}

// Left/Right, Home/End step, Space plays and pauses, Escape closes; the
// summary at the end gives the textbook's count and matches.
void tst_Steps::keysStepAndPlay()
{
    Searched searched({&Algorithms::knuth});
    StepsDialog *dialog = stepsFrom(searched.probe.knuthResult());
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    const int last = dialog->stepCount() - 1;
    QVERIFY(last > 2);
    const Counted textbook = Algorithms::knuth.counted(Implementation::Textbook, tellingMessage, tellingPattern, true);

    QCOMPARE(dialog->currentStep(), 0);
    QVERIFY2(textOf(dialog, QStringLiteral("Why the pattern moves")).startsWith(QStringLiteral("Match at position 1.")),
             qPrintable(textOf(dialog, QStringLiteral("Why the pattern moves"))));
    QVERIFY2(textOf(dialog, QStringLiteral("Summary")).startsWith(QStringLiteral("Step 1 of %1 \u2014 comparisons: 4 so far of %2 in all; matches: 1 so far").arg(last + 1).arg(textbook.comparisons)),
             qPrintable(textOf(dialog, QStringLiteral("Summary"))));
    QTest::keyClick(dialog, Qt::Key_Right);
    QCOMPARE(dialog->currentStep(), 1);
    QTest::keyClick(dialog, Qt::Key_Right);
    QCOMPARE(dialog->currentStep(), 2);
    QTest::keyClick(dialog, Qt::Key_Left);
    QCOMPARE(dialog->currentStep(), 1);
    QTest::keyClick(dialog, Qt::Key_End);
    QCOMPARE(dialog->currentStep(), last);
    QTest::keyClick(dialog, Qt::Key_Right);
    QCOMPARE(dialog->currentStep(), last);
    QCOMPARE(textOf(dialog, QStringLiteral("Summary")),
             QStringLiteral("Step %1 of %1 \u2014 comparisons: %2 so far of %2 in all; matches: %3 so far")
                 .arg(last + 1)
                 .arg(textbook.comparisons)
                 .arg(textbook.positions.size()));
    QTest::keyClick(dialog, Qt::Key_Home);
    QCOMPARE(dialog->currentStep(), 0);
    QTest::keyClick(dialog, Qt::Key_Left);
    QCOMPARE(dialog->currentStep(), 0);
    // Next is the default button: Return steps on, wherever the focus is.
    QVERIFY(named<QPushButton>(dialog, QStringLiteral("Next step"))->isDefault());
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(dialog->currentStep(), 1);
    QTest::keyClick(dialog, Qt::Key_Home);

    // The list follows, and leads: a line picked there is the step shown.
    auto *list = named<QListView>(dialog, QStringLiteral("Steps"));
    QCOMPARE(list->currentIndex().row(), 0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(dialog->currentStep(), 1);
    QTest::keyClick(list, Qt::Key_Right); // the dialog's key, whichever part has the focus
    QCOMPARE(dialog->currentStep(), 2);
    QCOMPARE(list->currentIndex().row(), 2);

    // Played at its fastest, it runs to the last step and stops there.
    auto *speed = named<QComboBox>(dialog, QStringLiteral("Speed"));
    speed->setCurrentIndex(speed->count() - 1);
    QTest::keyClick(dialog, Qt::Key_Space);
    QVERIFY(dialog->isPlaying());
    QCOMPARE(named<QPushButton>(dialog, QStringLiteral("Pause"))->text(), QStringLiteral("Pause"));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->currentStep(), last, 20000);
    QTRY_VERIFY(!dialog->isPlaying());
    // From the end, Space plays from the start again; Space again pauses.
    QTest::keyClick(dialog, Qt::Key_Space);
    QVERIFY(dialog->isPlaying());
    QVERIFY(dialog->currentStep() < last);
    QTest::keyClick(dialog, Qt::Key_Space);
    QVERIFY(!dialog->isPlaying());
    const int paused = dialog->currentStep();
    QTest::qWait(250);
    QCOMPARE(dialog->currentStep(), paused);

    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(openWindow<StepsDialog>(), nullptr);
}

void tst_Steps::spokenSteps_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QStringList>("secondStepCells"); // some of the cells' names at the second step
    QTest::newRow("naive") << &Algorithms::naive
                           << QStringLiteral("alignment 1: message 1 'a' = pattern 1 'a', message 2 'b' = pattern 2 'b', "
                                             "message 3 'r' = pattern 3 'r', message 4 'a' = pattern 4 'a'; match at 1; "
                                             "moves on by one")
                           << QStringList{QStringLiteral("message 1 'a'"),
                                          QStringLiteral("message 2 'b', comparison 1 with pattern 1: not equal"),
                                          QStringLiteral("pattern 1 'a' under message 2, comparison 1: not equal"),
                                          QStringLiteral("pattern 2 'b' under message 3")};
    QTest::newRow("knuth") << &Algorithms::knuth
                           << QStringLiteral("alignment 1: message 1 'a' = pattern 1 'a', message 2 'b' = pattern 2 'b', "
                                             "message 3 'r' = pattern 3 'r', message 4 'a' = pattern 4 'a'; match at 1; "
                                             "all 4 characters matched; failure[4] = 1, so 1 stays matched and the "
                                             "pattern moves on by 3")
                           << QStringList{QStringLiteral("pattern 1 'a' under message 4, matched before this step"),
                                          QStringLiteral("message 5 'c', comparison 1 with pattern 2: not equal"),
                                          QStringLiteral("pattern 2 'b' under message 5, comparison 1: not equal")};
    QTest::newRow("horspool") << &Algorithms::horspool
                              << QStringLiteral("alignment 1: message 4 'a' = pattern 4 'a', message 3 'r' = pattern 3 'r', "
                                                "message 2 'b' = pattern 2 'b', message 1 'a' = pattern 1 'a'; match at 1; "
                                                "'a' is under the pattern's last position; its shift-table entry is 3")
                              << QStringList{QStringLiteral("message 7 'd', comparison 1 with pattern 4: not equal"),
                                             QStringLiteral("pattern 4 'a' under message 7, comparison 1: not equal"),
                                             QStringLiteral("pattern 1 'a' under message 4")};
}

// The list reads one line a step, and its lines name every comparison the
// search made: as many as the textbook's count, each '=' exactly where the
// two characters are equal.
void tst_Steps::spokenSteps()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, secondStepCells);
    Searched searched({algorithm});
    StepsDialog *dialog = stepsFrom(algorithm->resultIn(searched.probe));
    QVERIFY(dialog);

    const QStringList lines = spokenLines(named<QListView>(dialog, QStringLiteral("Steps")));
    QCOMPARE(lines.size(), dialog->stepCount());
    QCOMPARE(lines.first(), firstLine);
    const QRegularExpression comparison(
        QStringLiteral("message (\\d+) (?:'(.)'|space) (=|\u2260) pattern (\\d+) (?:'(.)'|space)"));
    qint64 comparisons = 0;
    for (const QString &line : lines) {
        QVERIFY2(line.startsWith(QStringLiteral("alignment ")), qPrintable(line));
        for (auto it = comparison.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int inMessage = match.captured(1).toInt() - 1;
            const int inPattern = match.captured(4).toInt() - 1;
            QVERIFY2(inMessage >= 0 && inMessage < tellingMessage.size() && inPattern >= 0 && inPattern < tellingPattern.size(),
                     qPrintable(line));
            const bool equal = tellingMessage.at(inMessage) == tellingPattern.at(inPattern);
            QVERIFY2(equal == (match.captured(3) == QLatin1String("=")), qPrintable(line));
            ++comparisons;
        }
    }
    QCOMPARE(comparisons, algorithm->counted(Implementation::Textbook, tellingMessage, tellingPattern, true).comparisons);

    dialog->resize(1000, 640); // wider than the test's screen leaves it: the whole message in sight
    QVERIFY(activate(dialog));
    QTest::keyClick(dialog, Qt::Key_Right);
    const QStringList cells = cellNames(named(dialog, QStringLiteral("Message and pattern")));
    // The whole message is in sight, and the whole pattern.
    QCOMPARE(cells.size(), tellingMessage.size() + tellingPattern.size());
    for (const QString &cell : secondStepCells)
        QVERIFY2(cells.contains(cell), qPrintable(cell + QStringLiteral("\nnot among\n") + cells.join(QLatin1Char('\n'))));
}

// Horspool compares low bytes first where a text has units above 255: the
// lines say so, and the units' own comparison after them.
void tst_Steps::lowBytesSaySo()
{
    // U+0100 and U+0200 share the low byte 0: equal as bytes, not as characters.
    Searched searched({&Algorithms::horspool}, QStringLiteral("a\u0100b"), QStringLiteral("\u0200b"));
    StepsDialog *dialog = stepsFrom(searched.probe.boyerResult());
    QVERIFY(dialog);
    const QStringList lines = spokenLines(named<QListView>(dialog, QStringLiteral("Steps")));
    const QString joined = lines.join(QLatin1Char('\n'));
    QVERIFY2(joined.contains(QStringLiteral("message 2 '\u0100' = pattern 1 '\u0200' (low bytes)")), qPrintable(joined));
    QVERIFY2(joined.contains(QStringLiteral("message 2 '\u0100' \u2260 pattern 1 '\u0200'")), qPrintable(joined));
    // The cells of the second step say it too, of the low bytes' pass alone.
    QVERIFY(activate(dialog));
    QTest::keyClick(dialog, Qt::Key_Right);
    const QStringList cells = cellNames(named(dialog, QStringLiteral("Message and pattern")));
    const QString lowThenUnits = QStringLiteral(
        "message 2 '\u0100', comparison 2 with pattern 1 (low bytes): equal; comparison 3 with pattern 1: not equal");
    QVERIFY2(cells.contains(lowThenUnits), qPrintable(cells.join(QLatin1Char('\n'))));
    QVERIFY2(searched.probe.boyerResult()->toolTip().contains(QStringLiteral("not found")),
             qPrintable(searched.probe.boyerResult()->toolTip()));
}

// "Copy the figures": a label's figures as its tool tip shows them, without
// the hint; the results label's table as tab-separated cells.
void tst_Steps::copyTheFigures()
{
    Searched searched;
    StringMatcherProbe &probe = searched.probe;
    QGuiApplication::clipboard()->clear();
    pickFromContextMenu(probe.knuthResult(), QStringLiteral("Copy the figures"));
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith(QStringLiteral("Knuth Morris Pratt: all instances, found\n")), qPrintable(copied));
    QVERIFY2(copied.contains(QStringLiteral("\nComparisons: 53, ")), qPrintable(copied));
    QVERIFY2(probe.knuthResult()->toolTip().startsWith(copied + QLatin1Char('\n')), qPrintable(copied));
    QVERIFY2(!copied.contains(QStringLiteral("Right-click")), qPrintable(copied));

    pickFromContextMenu(probe.resultsLabel(), QStringLiteral("Copy the figures"));
    const QStringList rows = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QVERIFY2(rows.contains(QStringLiteral("\tNaive/Brute Force\tKnuth Morris Pratt\tBoyer/Horspool")),
             qPrintable(rows.join(QLatin1Char('\n'))));
    QStringList comparisons;
    for (const QString &row : rows) {
        if (row.startsWith(QStringLiteral("Comparisons\t")))
            comparisons = row.split(QLatin1Char('\t'));
    }
    QCOMPARE(comparisons.size(), 4);
    QCOMPARE(comparisons.at(1), QStringLiteral("61"));
    QCOMPARE(comparisons.at(2), QStringLiteral("53"));
    QCOMPARE(comparisons.at(3), QStringLiteral("24 (fewest)"));

    // From the keyboard: the menu key on a button offers the same as "Results".
    QGuiApplication::clipboard()->clear();
    QWidget *button = probe.naiveButton();
    const QStringList offered = pickFromContextMenu(button, QStringLiteral("Copy the figures"), button->rect().center(),
                                                    QContextMenuEvent::Keyboard);
    QCOMPARE(offered.size(), 4);
    QVERIFY2(QGuiApplication::clipboard()->text().contains(QStringLiteral("Comparisons\t61\t53\t24 (fewest)")),
             qPrintable(QGuiApplication::clipboard()->text()));
}

void tst_Steps::toolTipsSayHow()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    // Nothing to show before a search; after one, its label says where its steps are.
    QVERIFY(!probe.naiveResult()->toolTip().contains(QStringLiteral("Ctrl+T")));
    typeTexts(probe, tellingMessage, tellingPattern);
    startSearch(window, Algorithms::naive);
    const QString tip = probe.naiveResult()->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("Right-click")) && tip.contains(QStringLiteral("Ctrl+T")), qPrintable(tip));
    QCOMPARE(probe.naiveResult()->accessibleDescription(), tip);
    QVERIFY(probe.resultsLabel()->toolTip().contains(QStringLiteral("Right-click for the steps")));
}

// A long message: the view keeps the alignment in sight, and a trace over
// the limit holds its first 100,000 comparisons and says so.
void tst_Steps::longTextScrollsAndSaysLimit()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    const int n = 3000;
    const int m = 40;
    probe.messageText() = QString(n, QLatin1Char('a'));
    probe.patternText() = QString(m, QLatin1Char('a'));
    probe.searchAllBox()->setChecked(true);
    startSearch(window, Algorithms::naive);
    StepsDialog *dialog = stepsFrom(probe.naiveResult());
    QVERIFY(dialog);

    const qint64 all = qint64(n - m + 1) * m;
    const QLabel *limit = described(dialog, QStringLiteral("Limit of the trace"));
    QVERIFY(limit && limit->isVisible());
    QCOMPARE(limit->text(), QStringLiteral("Over the limit: these steps hold the first %1 comparisons of the %2 the search made.")
                        .arg(QLocale().toString(traceLimit), QLocale().toString(all)));
    QCOMPARE(dialog->stepCount(), int(traceLimit / m));

    dialog->resize(1000, 640); // wider than the test's screen leaves it: the whole pattern in sight
    QVERIFY(activate(dialog));
    auto *view = named<StepsView>(dialog, QStringLiteral("Message and pattern"));
    QTest::keyClick(dialog, Qt::Key_End);
    const qint64 alignment = traceLimit / m; // the last step held
    QVERIFY2(view->firstColumn() <= alignment - 1 && alignment - 1 + m <= view->firstColumn() + view->columnsInSight(),
             qPrintable(QStringLiteral("columns %1 + %2").arg(view->firstColumn()).arg(view->columnsInSight())));
    const QStringList cells = cellNames(view);
    QVERIFY(!cells.isEmpty());
    QCOMPARE(cells.first(), QStringLiteral("message %1 'a'").arg(view->firstColumn() + 1));
    QVERIFY2(cells.contains(QStringLiteral("pattern 1 'a' under message %1, comparison 1: equal").arg(alignment)),
             qPrintable(cells.join(QLatin1Char('\n'))));
    QVERIFY2(textOf(dialog, QStringLiteral("Summary")).contains(QStringLiteral("%1 so far of %2 in all").arg(
                 QLocale().toString(traceLimit), QLocale().toString(all))),
             qPrintable(textOf(dialog, QStringLiteral("Summary"))));
    QTest::keyClick(dialog, Qt::Key_Home);
    QCOMPARE(view->firstColumn(), 0);
    // The wheel, turned as for a page down, moves the view along the message.
    const QPointF inside(view->viewport()->rect().center());
    QWheelEvent wheel(inside, view->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    QVERIFY(view->firstColumn() > 0);
}

void tst_Steps::stopsAtOnce_data()
{
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("reason");
    QTest::newRow("newer-search") << "search" << "a newer search came first";
    QTest::newRow("changed-text") << "text" << "the text changed";
    QTest::newRow("closed-window") << "close" << "the window was closed";
    QTest::newRow("closed-steps") << "escape" << "the steps window was closed";
}

// A trace takes at least as long as its search: right after a long search,
// its trace has only begun, and what stops it must not wait for its end.
void tst_Steps::stopsAtOnce()
{
    QFETCH(QString, stop);
    QFETCH(QString, reason);
    StringMatcher window;
    StringMatcherProbe probe(window);
    probe.messageText() = QString(1 << 21, QLatin1Char('a'));
    probe.patternText() = QString(128, QLatin1Char('a'));
    probe.searchAllBox()->setChecked(true);
    // The dialog is open, on an algorithm that has not run, before the long search.
    QVERIFY(activate(&window));
    QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
    StepsDialog *dialog = openWindow<StepsDialog>();
    QVERIFY(dialog);
    QSignalSpy stopped(dialog, SIGNAL(tracingStopped(QString)));
    startSearch(window, Algorithms::naive);
    QVERIFY(dialog->isTracing());

    if (stop == "search") {
        startSearch(window, Algorithms::knuth);
    } else if (stop == "text") {
        typeInto(probe.patternBox(), QStringLiteral("b"));
    } else if (stop == "close") {
        window.close();
    } else {
        QVERIFY(activate(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
    QCOMPARE(stopped.size(), 1);
    QCOMPARE(stopped.first().first().toString(), reason);
    if (stop == "search") {
        // The newer search was another algorithm's: the one shown is traced again.
        QCOMPARE(dialog->algorithm(), SearchAlgorithm::Naive);
        QVERIFY(dialog->isTracing());
        return;
    }
    QVERIFY(!dialog->isTracing());
    QCOMPARE(dialog->stepCount(), 0);
    if (stop == "text")
        QVERIFY2(textOf(dialog, QStringLiteral("Search traced")).contains(QStringLiteral("The texts have changed")),
                 qPrintable(textOf(dialog, QStringLiteral("Search traced"))));
    else
        QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(tst_Steps)
#include "tst_steps.moc"

// The steps window for everyone at the screen: Tab and Shift+Tab round every
// control in the order they stand, the player's keys wherever the focus is
// but in a control that needs them, Home and End bringing the list's step
// into sight; colours readable in the default palette and a dark one; a
// place inside a scaled screen; the labels whose text changes read as that
// text by a screen reader; the table's entry that each move read.

#include "addedwindowchecks.h"
#include "stepsview.h"
#include "stepswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTableView>
#include <QtTest>

using namespace StepsWindow;

namespace {

// The controls in the order they stand on screen: top to bottom, left to
// right, in the view of one algorithm (Rabin-Karp's with its modulus) and
// side by side.
const QStringList controlsInOrder = {
    QStringLiteral("View"),
    QStringLiteral("Algorithm"),  QStringLiteral("Message and pattern"), QStringLiteral("Table of the algorithm"),
    QStringLiteral("First step"), QStringLiteral("Previous step"),       QStringLiteral("Play"),
    QStringLiteral("Next step"),  QStringLiteral("Last step"),           QStringLiteral("Speed"),
    QStringLiteral("Steps"),
};

QStringList controlsOf(StepsDialog::View view, SearchAlgorithm algorithm)
{
    if (view == StepsDialog::View::SideBySide) {
        QStringList controls{QStringLiteral("View"), QStringLiteral("Modulus q")};
        for (const SearchAlgorithm one : allAlgorithms)
            controls << QStringLiteral("Lane of %1").arg(QLatin1String(namesOf(one).title));
        return controls + QStringList{QStringLiteral("First comparison"), QStringLiteral("Previous comparison"),
                                      QStringLiteral("Play the lanes"), QStringLiteral("Next comparison"),
                                      QStringLiteral("Last comparison"), QStringLiteral("Speed of the lanes")};
    }
    QStringList controls = controlsInOrder;
    if (algorithm == SearchAlgorithm::RabinKarp)
        controls.insert(2, QStringLiteral("Modulus q"));
    return controls;
}

// The steps window after a search of the telling case by Knuth-Morris-Pratt,
// opened by Ctrl+T, showing view (and algorithm in the view of one).
struct Opened
{
    SearchedOnce searched{Algorithms::knuth, tellingMessage, tellingPattern, true};
    StepsDialog *dialog = nullptr;

    Opened(StepsDialog::View view, SearchAlgorithm algorithm)
    {
        StepsDialog *opened = searched.dialog;
        if (!opened || !QTest::qWaitFor([opened] { return opened->stepCount() > 0; }, 10000))
            return;
        if (view == StepsDialog::View::SideBySide ? !showSideBySide(opened)
                                                  : algorithm != opened->algorithm() && !showAlgorithm(opened, algorithm))
            return;
        dialog = opened;
    }
};

// The view's colour at a point inside a cell, clear of its border and its character.
QColor fillOf(StepsView *view, StepsView::Row row, qint64 index)
{
    const QRect cell = view->cellRect(row, index);
    if (cell.isEmpty())
        return QColor();
    const QImage picture = view->viewport()->grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    return picture.pixelColor((QPointF(cell.topLeft() + QPoint(5, 5)) * scale).toPoint());
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

// The label on which the test reads the step's sentence, with its text.
QString reasonOf(StepsDialog *dialog)
{
    return textOf(dialog, QStringLiteral("Why the pattern moves"));
}

} // namespace

class tst_StepsAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tabGoesRound_data();
    void tabGoesRound();
    void escapeClosesFromEveryControl_data();
    void escapeClosesFromEveryControl();
    void keysWhereverTheFocus_data();
    void keysWhereverTheFocus();
    void homeAndEndBringTheStepIntoSight();
    void readableInAnyPalette_data();
    void readableInAnyPalette();
    void tableNamesItsRows_data();
    void tableNamesItsRows();
    void tableShowsTheEntryRead_data();
    void tableShowsTheEntryRead();
    void insideAScaledScreen_data();
    void insideAScaledScreen();
    void changingLabelsReadAsTheirText();
    void laneLabelsReadAsTheirText();
    void everyPartNamed_data();
    void everyPartNamed();
    void keysInTheLanes_data();
    void keysInTheLanes();
};

void tst_StepsAccess::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // As a dark desktop theme gives it: Fusion, and a palette of its own.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void tst_StepsAccess::tabGoesRound_data()
{
    QTest::addColumn<StepsDialog::View>("view");
    QTest::addColumn<SearchAlgorithm>("algorithm");
    QTest::addColumn<bool>("backwards");
    const auto one = StepsDialog::View::OneAlgorithm;
    QTest::addRow("knuth-tab") << one << SearchAlgorithm::KnuthMorrisPratt << false;
    QTest::addRow("knuth-shift-tab") << one << SearchAlgorithm::KnuthMorrisPratt << true;
    QTest::addRow("rabin-karp-tab") << one << SearchAlgorithm::RabinKarp << false;
    QTest::addRow("rabin-karp-shift-tab") << one << SearchAlgorithm::RabinKarp << true;
    QTest::addRow("side-by-side-tab") << StepsDialog::View::SideBySide << SearchAlgorithm::KnuthMorrisPratt << false;
    QTest::addRow("side-by-side-shift-tab") << StepsDialog::View::SideBySide << SearchAlgorithm::KnuthMorrisPratt
                                            << true;
}

// The controls Tab reaches are these, in the order they stand; from the
// first, Tab visits each once and comes back to it, and Shift+Tab from the
// last the same the other way round.
void tst_StepsAccess::tabGoesRound()
{
    QFETCH(StepsDialog::View, view);
    QFETCH(SearchAlgorithm, algorithm);
    QFETCH(bool, backwards);
    Opened opened(view, algorithm);
    StepsDialog *dialog = opened.dialog;
    QVERIFY(dialog);
    QVERIFY(activate(dialog));

    const QList<QWidget *> controls = tabbableControls(dialog);
    QCOMPARE(controlNames(controls), controlsOf(view, algorithm));
    const QString fault = tabRoundFault(controls, !backwards);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_StepsAccess::keysWhereverTheFocus_data()
{
    QTest::addColumn<QString>("control"); // the focused control's name
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("stepAfter"); // from step 2 (index 1)
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("kept"); // the control did something of its own with the key
    const QString view = QStringLiteral("Message and pattern");
    const QString list = QStringLiteral("Steps");
    const QString picker = QStringLiteral("Algorithm");
    const QString speed = QStringLiteral("Speed");
    const QString table = QStringLiteral("Table of the algorithm");
    const QString next = QStringLiteral("Next step");
    const QString first = QStringLiteral("First step");
    QTest::addRow("view-right") << view << int(Qt::Key_Right) << 2 << false << false;
    QTest::addRow("view-left") << view << int(Qt::Key_Left) << 0 << false << false;
    QTest::addRow("view-space") << view << int(Qt::Key_Space) << 1 << true << false;
    QTest::addRow("list-right") << list << int(Qt::Key_Right) << 2 << false << false;
    QTest::addRow("list-space") << list << int(Qt::Key_Space) << 1 << true << false;
    QTest::addRow("list-down") << list << int(Qt::Key_Down) << 2 << false << true;
    QTest::addRow("picker-left") << picker << int(Qt::Key_Left) << 0 << false << false;
    QTest::addRow("picker-space") << picker << int(Qt::Key_Space) << 1 << false << true;
    QTest::addRow("speed-right") << speed << int(Qt::Key_Right) << 2 << false << false;
    QTest::addRow("speed-end") << speed << int(Qt::Key_End) << 1 << false << true;
    QTest::addRow("table-right") << table << int(Qt::Key_Right) << 1 << false << true;
    QTest::addRow("table-space") << table << int(Qt::Key_Space) << 1 << true << false;
    QTest::addRow("next-space") << next << int(Qt::Key_Space) << 2 << false << true;
    QTest::addRow("next-left") << next << int(Qt::Key_Left) << 0 << false << false;
    QTest::addRow("first-space") << first << int(Qt::Key_Space) << 0 << false << true;
}

// Left, Right and Space step and play wherever the focus is, but in a
// control that needs the key: a combo box's Space opens its list and its
// End picks its last item, the table's arrows move along it, a button's
// Space presses it.
void tst_StepsAccess::keysWhereverTheFocus()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, stepAfter);
    QFETCH(bool, playing);
    QFETCH(bool, kept);
    Searched searched({&Algorithms::knuth});
    StepsDialog *dialog = stepsFrom(searched.probe.knuthResult());
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    QTest::keyClick(dialog, Qt::Key_Right);
    QCOMPARE(dialog->currentStep(), 1);
    QWidget *focused = named(dialog, control);
    QVERIFY(focused);
    focused->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);
    auto *combo = qobject_cast<QComboBox *>(focused);
    auto *table = qobject_cast<QTableView *>(focused);
    const int comboBefore = combo ? combo->currentIndex() : -1;
    if (table)
        table->setCurrentIndex(table->model()->index(0, 0));

    QTest::keyClick(focused, Qt::Key(key));
    QCOMPARE(dialog->currentStep(), stepAfter);
    QCOMPARE(dialog->isPlaying(), playing);
    if (combo && key == Qt::Key_Space) {
        QCOMPARE(combo->view()->isVisible(), kept); // its list open
        combo->hidePopup();
    } else if (combo) {
        QCOMPARE(combo->currentIndex() != comboBefore, kept);
    } else if (table) {
        QCOMPARE(table->currentIndex().column() != 0, kept);
    }
}

// Home and End go to the first and the last step wherever the focus is,
// and bring its line into the list's sight.
void tst_StepsAccess::homeAndEndBringTheStepIntoSight()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    probe.messageText() = QString(3000, QLatin1Char('a'));
    probe.patternText() = QString(40, QLatin1Char('a'));
    probe.searchAllBox()->setChecked(true);
    startSearch(window, Algorithms::naive);
    StepsDialog *dialog = stepsFrom(probe.naiveResult());
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    auto *list = named<QListView>(dialog, QStringLiteral("Steps"));
    QVERIFY(list);
    // A line may be wider than the list: in sight is from its top to its bottom.
    const auto inSight = [list](int row) {
        const QRect line = list->visualRect(list->model()->index(row, 0));
        return !line.isEmpty() && line.top() >= 0 && line.bottom() <= list->viewport()->rect().bottom();
    };
    const int last = dialog->stepCount() - 1;
    QVERIFY(last > 1000);
    for (const QString &focus : {QStringLiteral("Message and pattern"), QStringLiteral("Steps"),
                                 QStringLiteral("Play")}) {
        named(dialog, focus)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(dialog->currentStep(), last);
        QVERIFY2(inSight(last), qPrintable(focus));
        QVERIFY(!inSight(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(dialog->currentStep(), 0);
        QVERIFY2(inSight(0), qPrintable(focus));
        QVERIFY(!inSight(last));
    }
}

void tst_StepsAccess::readableInAnyPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<StepsDialog::View>("view");
    QTest::addRow("default-palette") << false << StepsDialog::View::OneAlgorithm;
    QTest::addRow("dark-palette") << true << StepsDialog::View::OneAlgorithm;
    QTest::addRow("side-by-side-default-palette") << false << StepsDialog::View::SideBySide;
    QTest::addRow("side-by-side-dark-palette") << true << StepsDialog::View::SideBySide;
}

// Every pair of colours the window draws keeps 4.5:1, the views' own
// colours among them (the view of one algorithm's, every lane's), which
// follow the palette, and the cells are drawn in them: in the palette it
// opened with and after the desktop's changes.
void tst_StepsAccess::readableInAnyPalette()
{
    QFETCH(bool, dark);
    QFETCH(StepsDialog::View, view);
    const DesktopPalette desktop(dark);
    Opened opened(view, SearchAlgorithm::KnuthMorrisPratt);
    StepsDialog *dialog = opened.dialog;
    QVERIFY(dialog);
    dialog->resize(1000, 640);
    QVERIFY(activate(dialog));
    const bool side = view == StepsDialog::View::SideBySide;
    // The cells looked at: the view of Knuth-Morris-Pratt's steps, or the naive search's lane.
    auto *cells = named<StepsView>(dialog, side ? QStringLiteral("Naive, message and pattern")
                                                : QStringLiteral("Message and pattern"));
    QVERIFY(cells && cells->isVisible());

    const auto check = [dialog](const char *when) {
        QList<DrawnColours> pairs = drawnColours(dialog);
        int views = 0;
        for (StepsView *shown : dialog->findChildren<StepsView *>()) {
            if (!shown->isVisible())
                continue;
            ++views;
            const StepColours &colours = shown->colours();
            QCOMPARE(colours.background, QApplication::palette().color(QPalette::Base));
            pairs << colours.drawnColours();
            QVERIFY(AddedWindow::contrastRatio(colours.focus, colours.background) >= AddedWindow::leastGraphicContrast);
            // The cells' borders and the ruler's ticks show too.
            QVERIFY2(AddedWindow::contrastRatio(colours.grid, colours.background) >= AddedWindow::leastGraphicContrast,
                     qPrintable(colours.grid.name() + QStringLiteral(" on ") + colours.background.name()));
            // Equal and unequal look apart, and apart from a cell not compared.
            QVERIFY(colours.equalFill != colours.unequalFill && colours.equalInk != colours.unequalInk);
            QVERIFY(colours.equalFill != colours.background && colours.unequalFill != colours.background);
        }
        QVERIFY(views >= 1);
        const QStringList unreadable = unreadableColours(pairs);
        QVERIFY2(unreadable.isEmpty(),
                 qPrintable(QLatin1String(when) + QStringLiteral(":\n") + unreadable.join(QLatin1Char('\n'))));
    };
    check("as opened");

    const StepColours &colours = cells->colours();
    if (side) {
        // The naive search's first comparison, 'a' = 'a' at message 1; its
        // fifth, at the second alignment, 'b' ≠ 'a' at message 2.
        QCOMPARE(dialog->lanesView()->comparisonsMade(), 1);
        QVERIFY2(near(fillOf(cells, StepsView::Row::Message, 0), colours.equalFill),
                 qPrintable(fillOf(cells, StepsView::Row::Message, 0).name()));
        QVERIFY(near(fillOf(cells, StepsView::Row::Message, 10), colours.background));
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(dialog, Qt::Key_Right);
        QVERIFY2(near(fillOf(cells, StepsView::Row::Message, 1), colours.unequalFill),
                 qPrintable(fillOf(cells, StepsView::Row::Message, 1).name()));
    } else {
        // Step 1 matched "abra" at message 1-4; step 2 compared message 5 'c'
        // unequal, with pattern 1 carried over by failure[4] = 1.
        QCOMPARE(dialog->currentStep(), 0);
        QVERIFY2(near(fillOf(cells, StepsView::Row::Message, 0), colours.equalFill),
                 qPrintable(fillOf(cells, StepsView::Row::Message, 0).name()));
        QVERIFY(near(fillOf(cells, StepsView::Row::Message, 10), colours.background));
        QTest::keyClick(dialog, Qt::Key_Right);
        QVERIFY2(near(fillOf(cells, StepsView::Row::Message, 4), colours.unequalFill),
                 qPrintable(fillOf(cells, StepsView::Row::Message, 4).name()));
        QVERIFY2(near(fillOf(cells, StepsView::Row::Pattern, 0), colours.carriedFill),
                 qPrintable(fillOf(cells, StepsView::Row::Pattern, 0).name()));
    }

    desktop.change();
    check("after the palette changed");
}

void tst_StepsAccess::tableNamesItsRows_data()
{
    QTest::addColumn<SearchAlgorithm>("algorithm");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addRow("knuth") << SearchAlgorithm::KnuthMorrisPratt
                           << QStringList{QStringLiteral("q"), QStringLiteral("pattern[q]"), QStringLiteral("failure[q]")}
                           << QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                          QStringLiteral("3"), QStringLiteral("4")};
    QTest::addRow("horspool") << SearchAlgorithm::Horspool << QStringList{QStringLiteral("byte"), QStringLiteral("shift")}
                              << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("r"),
                                             QStringLiteral("other")};
    QTest::addRow("boyer-moore") << SearchAlgorithm::BoyerMoore
                                 << QStringList{QStringLiteral("c"), QStringLiteral("bmBc[c]"), QStringLiteral("i"),
                                                QStringLiteral("pattern[i]"), QStringLiteral("bmGs[i]")}
                                 << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("r"),
                                                QStringLiteral("other")};
    QTest::addRow("rabin-karp") << SearchAlgorithm::RabinKarp
                                << QStringList{QStringLiteral("radix d"), QStringLiteral("modulus q"),
                                               QStringLiteral("pattern's hash p"), QStringLiteral("h = d^(m-1) mod q")}
                                << QStringList{QStringLiteral("65536")};
}

// The rows are named at their left, and no strip of column headers stands
// above them, empty or run together; each entry has room either side.
void tst_StepsAccess::tableNamesItsRows()
{
    QFETCH(SearchAlgorithm, algorithm);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, firstRow);
    Opened opened(StepsDialog::View::OneAlgorithm, algorithm);
    StepsDialog *dialog = opened.dialog;
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    auto *table = named<QTableView>(dialog, QStringLiteral("Table of the algorithm"));
    QVERIFY(table && table->isVisible());
    QVERIFY(!table->horizontalHeader()->isVisible());
    const QAbstractItemModel *model = table->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->headerData(row, Qt::Vertical).toString();
    QCOMPARE(names, rows);
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString cell = model->index(0, column).data().toString();
        cells << cell;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            const int room = table->columnWidth(column) - table->fontMetrics().horizontalAdvance(text);
            QVERIFY2(room >= 2 * table->fontMetrics().averageCharWidth(), qPrintable(text));
        }
    }
    QCOMPARE(cells, firstRow);
}

void tst_StepsAccess::tableShowsTheEntryRead_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<QString>("sentence"); // what the reason says of the entry read
    QTest::addColumn<int>("keyRow");       // the row holding what the entry is read by
    QTest::addColumn<int>("entryRow");
    QTest::addRow("knuth") << &Algorithms::knuth << QStringLiteral("failure\\[(\\d+)\\] = (-?\\d+)") << 0 << 2;
    QTest::addRow("horspool") << &Algorithms::horspool
                              << QStringLiteral("('.'|\\w+) is under the pattern's last position; its shift-table entry is (\\d+)")
                              << 0 << 1;
}

// At every step, the column picked in the table is the entry the sentence
// says the move read, and no column is picked where the move read none.
void tst_StepsAccess::tableShowsTheEntryRead()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(QString, sentence);
    QFETCH(int, keyRow);
    QFETCH(int, entryRow);
    Searched searched({algorithm});
    StepsDialog *dialog = stepsFrom(algorithm->resultIn(searched.probe));
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    auto *table = named<QTableView>(dialog, QStringLiteral("Table of the algorithm"));
    QVERIFY(table);
    const QRegularExpression read(sentence);
    int picked = 0;
    for (int step = 0; step < dialog->stepCount(); ++step) {
        QCOMPARE(dialog->currentStep(), step);
        const QModelIndexList columns = table->selectionModel()->selectedColumns();
        const QRegularExpressionMatch said = read.match(reasonOf(dialog));
        QVERIFY2(said.hasMatch() == !columns.isEmpty(), qPrintable(reasonOf(dialog)));
        if (said.hasMatch()) {
            QCOMPARE(columns.size(), 1);
            const int column = columns.first().column();
            // As a screen reader reads the keys; a byte without an entry of
            // its own reads every other byte's. (The sentence may begin with
            // the key: "Space is under …".)
            QStringList keys;
            for (int other = 0; other < table->model()->columnCount(); ++other)
                keys << table->model()->index(keyRow, other).data(Qt::AccessibleTextRole).toString();
            const QString saidKey = said.captured(1).at(0).toLower() + said.captured(1).mid(1);
            QCOMPARE(keys.at(column), keys.contains(saidKey) ? saidKey : QStringLiteral("other"));
            QCOMPARE(table->model()->index(entryRow, column).data().toString(), said.captured(2));
            ++picked;
        }
        QTest::keyClick(dialog, Qt::Key_Right);
    }
    QVERIFY(picked > 2);
}

void tst_StepsAccess::insideAScaledScreen_data()
{
    addScaledScreenColumns();
    QTest::addColumn<StepsDialog::View>("view");
    QTest::addColumn<SearchAlgorithm>("algorithm");
    const auto one = StepsDialog::View::OneAlgorithm;
    const auto knuth = SearchAlgorithm::KnuthMorrisPratt;
    QTest::addRow("1280x1024-scale-1") << QSize(1280, 1024) << 1.0 << one << knuth;
    QTest::addRow("1280x1024-scale-1.5") << QSize(1280, 1024) << 1.5 << one << knuth;
    QTest::addRow("1280x1024-scale-2") << QSize(1280, 1024) << 2.0 << one << knuth;
    QTest::addRow("rabin-karp-1280x1024-scale-1.5") << QSize(1280, 1024) << 1.5 << one << SearchAlgorithm::RabinKarp;
    QTest::addRow("side-by-side-1280x1024-scale-1") << QSize(1280, 1024) << 1.0 << StepsDialog::View::SideBySide
                                                    << knuth;
    QTest::addRow("side-by-side-1280x1024-scale-1.5") << QSize(1280, 1024) << 1.5 << StepsDialog::View::SideBySide
                                                      << knuth;
}

// At every scale the window opens inside the screen's available geometry,
// as large as it lets it up to the size it asks for, its content scrolling
// where it is larger, and Tab brings each control into sight.
void tst_StepsAccess::insideAScaledScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QFETCH(StepsDialog::View, view);
    QFETCH(SearchAlgorithm, algorithm);
    ON_SCALED_SCREEN(screen, scale);

    Opened opened(view, algorithm);
    StepsDialog *dialog = opened.dialog;
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QString outside = outsideAvailableGeometry(dialog);
    QVERIFY2(outside.isEmpty(), qPrintable(outside));
    const QRect available = dialog->screen()->availableGeometry();
    QVERIFY(dialog->width() >= qMin(960, available.width() - 60));
    QVERIFY(dialog->height() >= qMin(640, available.height() - 60));
    // What does not fit scrolls: nothing is squeezed below its least size.
    auto *scroller = dialog->findChild<QScrollArea *>();
    QVERIFY(scroller);
    QWidget *content = scroller->widget();
    // The layout of the trace just shown comes through the event loop.
    QTRY_VERIFY(content->width() >= content->minimumSizeHint().width());
    QTRY_VERIFY(content->height() >= content->minimumSizeHint().height());
    QCOMPARE(scroller->verticalScrollBar()->isVisible(), content->height() > scroller->viewport()->height());
    QCOMPARE(scroller->horizontalScrollBar()->isVisible(), content->width() > scroller->viewport()->width());

    // Round by Tab and back by Shift+Tab, each control comes into sight, its top at least.
    QVERIFY(activate(dialog));
    const QList<QWidget *> controls = tabbableControls(dialog);
    QCOMPARE(controls.size(), controlsOf(view, algorithm).size());
    // One wider than the scrolling part is brought to its middle.
    tabRoundInSight(controls, [scroller](const QWidget *control) {
        const bool wide = control->width() > scroller->viewport()->width();
        const QRect middle(control->width() / 2 - 8, 0, 16, qMin(control->height(), 16));
        return wide ? partInSight(control, middle) : topInSight(control);
    });
}

// A label whose text changes reads as that text, and says in its
// description what it is: the reason, the summary, the search traced.
void tst_StepsAccess::changingLabelsReadAsTheirText()
{
    Searched searched({&Algorithms::knuth});
    StepsDialog *dialog = stepsFrom(searched.probe.knuthResult());
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    const QStringList roles = {QStringLiteral("Why the pattern moves"), QStringLiteral("Summary"),
                               QStringLiteral("Search traced"), QStringLiteral("What the table of the algorithm holds")};
    QStringList before;
    for (int press = 0; press < 2; ++press) {
        QStringList heard;
        hearChangingLabels(dialog, roles, heard);
        if (QTest::currentTestFailed())
            return;
        for (qsizetype i = 0; i < roles.size(); ++i)
            QVERIFY2(!heard.at(i).isEmpty(), qPrintable(roles.at(i)));
        if (press == 0) {
            QVERIFY2(heard.at(1).startsWith(QStringLiteral("Step 1 of 36 \u2014 comparisons: 4 so far of 53 in all")),
                     qPrintable(heard.at(1)));
            before = heard;
            QTest::keyClick(dialog, Qt::Key_Right);
        } else {
            // The reason and the summary changed with the step, and are heard so.
            QVERIFY(heard.at(0) != before.at(0));
            QVERIFY2(heard.at(1).startsWith(QStringLiteral("Step 2 of 36")), qPrintable(heard.at(1)));
        }
    }
}

// Side by side, each lane's count and the lanes' summary read as their
// text, and are heard anew at each comparison.
void tst_StepsAccess::laneLabelsReadAsTheirText()
{
    Opened opened(StepsDialog::View::SideBySide, SearchAlgorithm::KnuthMorrisPratt);
    StepsDialog *dialog = opened.dialog;
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    QStringList roles{QStringLiteral("Summary of the lanes"), QStringLiteral("Search traced")};
    for (const SearchAlgorithm algorithm : allAlgorithms)
        roles << QStringLiteral("%1's comparisons so far").arg(QLatin1String(namesOf(algorithm).title));
    QStringList before;
    for (int press = 0; press < 2; ++press) {
        QStringList heard;
        hearChangingLabels(dialog, roles, heard);
        if (QTest::currentTestFailed())
            return;
        for (qsizetype i = 0; i < roles.size(); ++i)
            QVERIFY2(described(dialog, roles.at(i))->isVisible() && !heard.at(i).isEmpty(), qPrintable(roles.at(i)));
        if (press == 0) {
            QCOMPARE(heard.at(0), QStringLiteral("Comparison 1 of 61 — lanes ended: 0 of 5"));
            QCOMPARE(heard.at(2), QStringLiteral("Naive\n1 comparison so far"));
            before = heard;
            QTest::keyClick(dialog, Qt::Key_Right);
        } else {
            QCOMPARE(heard.at(0), QStringLiteral("Comparison 2 of 61 — lanes ended: 0 of 5"));
            for (int lane = 2; lane < roles.size(); ++lane)
                QVERIFY2(heard.at(lane) != before.at(lane), qPrintable(heard.at(lane)));
        }
    }
}

// Side by side, the player's keys move the lanes wherever the focus is but
// in a control that needs the key: a check box's Space ticks it, the
// modulus's text field keeps the arrows, Home, End and Space, a button's
// Space presses it.
void tst_StepsAccess::keysInTheLanes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("madeAfter"); // from 2 comparisons made; -1: the lanes are traced anew
    QTest::addColumn<bool>("kept");
    const QString lane = QStringLiteral("Lane of Boyer-Moore");
    const QString modulus = QStringLiteral("Modulus q");
    const QString next = QStringLiteral("Next comparison");
    const QString view = QStringLiteral("View");
    QTest::addRow("lane-right") << lane << int(Qt::Key_Right) << 3 << false;
    QTest::addRow("lane-space") << lane << int(Qt::Key_Space) << -1 << true;
    QTest::addRow("modulus-left") << modulus << int(Qt::Key_Left) << 2 << true;
    QTest::addRow("modulus-home") << modulus << int(Qt::Key_Home) << 2 << true;
    QTest::addRow("modulus-space") << modulus << int(Qt::Key_Space) << 2 << true;
    QTest::addRow("next-space") << next << int(Qt::Key_Space) << 3 << true;
    QTest::addRow("next-left") << next << int(Qt::Key_Left) << 1 << false;
    QTest::addRow("view-right") << view << int(Qt::Key_Right) << 3 << false;
}

void tst_StepsAccess::keysInTheLanes()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, madeAfter);
    QFETCH(bool, kept);
    Opened opened(StepsDialog::View::SideBySide, SearchAlgorithm::KnuthMorrisPratt);
    StepsDialog *dialog = opened.dialog;
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    QTest::keyClick(dialog, Qt::Key_Right);
    QCOMPARE(dialog->lanesView()->comparisonsMade(), 2);
    QWidget *focused = named(dialog, control);
    QVERIFY(focused);
    // A spin box takes the focus for its text field, which moves and types.
    if (qobject_cast<QLineEdit *>(focused))
        focused = focused->parentWidget();
    focused->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);
    auto *field = qobject_cast<QSpinBox *>(focused) ? focused->findChild<QLineEdit *>() : nullptr;
    auto *choice = qobject_cast<QCheckBox *>(focused);
    if (field)
        field->setCursorPosition(3);
    const QString fieldBefore = field ? field->text() : QString();

    QTest::keyClick(focused, Qt::Key(key));
    if (madeAfter >= 0)
        QCOMPARE(dialog->lanesView()->comparisonsMade(), madeAfter);
    QVERIFY(!dialog->lanesView()->player().isPlaying());
    if (choice) {
        QCOMPARE(!choice->isChecked(), kept);
    } else if (field) {
        QCOMPARE(field->cursorPosition() != 3 || key == Qt::Key_Space, kept);
        QCOMPARE(field->text(), fieldBefore); // nothing typed: a space is no digit
    }
}

void tst_StepsAccess::escapeClosesFromEveryControl_data()
{
    QTest::addColumn<StepsDialog::View>("view");
    QTest::addColumn<SearchAlgorithm>("algorithm");
    QTest::addRow("rabin-karp") << StepsDialog::View::OneAlgorithm << SearchAlgorithm::RabinKarp;
    QTest::addRow("side-by-side") << StepsDialog::View::SideBySide << SearchAlgorithm::KnuthMorrisPratt;
}

// Escape closes the window from each control Tab reaches, in either view:
// the player's keys and the controls that keep keys of their own leave it
// to the window.
void tst_StepsAccess::escapeClosesFromEveryControl()
{
    QFETCH(StepsDialog::View, view);
    QFETCH(SearchAlgorithm, algorithm);
    Opened opened(view, algorithm);
    StepsDialog *dialog = opened.dialog;
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    const QList<QWidget *> controls = tabbableControls(dialog);
    QCOMPARE(controls.size(), controlsOf(view, algorithm).size());
    const QString fault = escapeLeftOpen(dialog, controls);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_StepsAccess::everyPartNamed_data()
{
    QTest::addColumn<StepsDialog::View>("view");
    QTest::addColumn<SearchAlgorithm>("algorithm");
    QTest::addRow("rabin-karp") << StepsDialog::View::OneAlgorithm << SearchAlgorithm::RabinKarp;
    QTest::addRow("side-by-side") << StepsDialog::View::SideBySide << SearchAlgorithm::KnuthMorrisPratt;
}

// A screen reader names every label and control in either view.
void tst_StepsAccess::everyPartNamed()
{
    QFETCH(StepsDialog::View, view);
    QFETCH(SearchAlgorithm, algorithm);
    Opened opened(view, algorithm);
    StepsDialog *dialog = opened.dialog;
    QVERIFY(dialog);
    QVERIFY(activate(dialog));
    const QStringList nameless = namelessWidgets(dialog);
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_StepsAccess)
#include "tst_stepsaccess.moc"

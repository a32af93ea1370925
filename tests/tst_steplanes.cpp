// The steps window side by side: the lanes advance together one comparison
// at a time, each lane's count is its trace's comparisons so far (Rabin-Karp's
// hash comparisons beside its character comparisons), its pattern stands at
// the alignment of its comparison under way with that step's comparisons so
// far marked, and a lane that has ended stays at its end; the lanes chosen
// are the lanes shown; the lanes' traces are jobs of the one queue, made one
// after another and never beside other work.

#include "corealgorithms.h"
#include "laneclock.h"
#include "stepsview.h"
#include "stepswindow.h"
#include "workqueue.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace StepsWindow;

namespace {

// Where a trace stands after made comparisons, walked step by step from the
// core's trace: the step under way, its character comparisons so far, and
// the counts so far. Rabin-Karp compares the hashes first at each alignment.
struct Expected
{
    int step = 0;
    qint64 inStep = 0;
    qint64 comparisons = 0;
    qint64 hashComparisons = 0;
    bool ended = false;
};

// The comparisons the trace holds, Rabin-Karp's hash comparisons among them.
qint64 lengthOf(const SearchTrace &trace)
{
    const qint64 hash = trace.algorithm == SearchAlgorithm::RabinKarp ? 1 : 0;
    qint64 length = 0;
    for (const TraceStep &step : trace.steps)
        length += step.compared.size() + hash;
    return length;
}

Expected expectedAfter(const SearchTrace &trace, qint64 made)
{
    const qint64 hash = trace.algorithm == SearchAlgorithm::RabinKarp ? 1 : 0;
    Expected expected;
    made = qMin(made, lengthOf(trace));
    expected.ended = made == lengthOf(trace);
    qint64 left = made;
    for (int s = 0; s < trace.steps.size(); ++s) {
        const qint64 size = trace.steps.at(s).compared.size() + hash;
        expected.step = s;
        if (left <= size) {
            expected.inStep = hash ? qMax<qint64>(0, left - 1) : left;
            expected.comparisons += expected.inStep;
            expected.hashComparisons += hash && left > 0 ? 1 : 0;
            break;
        }
        left -= size;
        expected.comparisons += trace.steps.at(s).compared.size();
        expected.hashComparisons += hash;
    }
    return expected;
}

// How many comparisons the view marks at the step it shows: each pattern
// cell names its comparisons by order.
qint64 marked(StepsView *view)
{
    static const QRegularExpression order(QStringLiteral("comparison \\d+"));
    qint64 count = 0;
    for (qint64 index = 0; index < view->patternLength(); ++index)
        count += view->cellName(StepsView::Row::Pattern, index).count(order);
    return count;
}

QString nameOf(SearchAlgorithm algorithm)
{
    return QString::fromLatin1(namesOf(algorithm).title);
}

// Leaves the lanes of the algorithms not in kept out, by their check boxes' Space.
void chooseLanes(StepsDialog *dialog, const QList<SearchAlgorithm> &kept)
{
    for (const SearchAlgorithm algorithm : allAlgorithms) {
        auto *choice = named<QCheckBox>(dialog, QStringLiteral("Lane of %1").arg(nameOf(algorithm)));
        if (choice->isChecked() == kept.contains(algorithm))
            continue;
        choice->setFocus(Qt::TabFocusReason);
        QTest::keyClick(choice, Qt::Key_Space);
    }
}

} // namespace

class tst_StepLanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lanesAdvanceTogether_data();
    void lanesAdvanceTogether();
    void endedClockStays();
    void lanesChosen();
    void longLaneSaysTheLimit();
    void tracedThroughTheQueue();
};

void tst_StepLanes::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QStandardPaths::setTestModeEnabled(true);
}

void tst_StepLanes::lanesAdvanceTogether_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<SearchAlgorithm>>("lanes");
    QTest::addColumn<int>("modulus");
    const QList<SearchAlgorithm> five(std::begin(allAlgorithms), std::end(allAlgorithms));
    QTest::addRow("telling-all-five") << tellingMessage << tellingPattern << true << five << 2147483647;
    QTest::addRow("telling-first-three")
        << QStringLiteral("said the magician: abracadabra!") << tellingPattern << false
        << QList<SearchAlgorithm>{SearchAlgorithm::Naive, SearchAlgorithm::BoyerMoore, SearchAlgorithm::RabinKarp}
        << 2147483647;
    QTest::addRow("spurious-hits-q13") << QStringLiteral("2359023141526739921") << QStringLiteral("31415") << true
                                       << QList<SearchAlgorithm>{SearchAlgorithm::KnuthMorrisPratt,
                                                                 SearchAlgorithm::RabinKarp}
                                       << 13;
}

// Comparison by comparison to the longest lane's end and one past it, each
// lane against the core's trace of its algorithm on the same search.
void tst_StepLanes::lanesAdvanceTogether()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(QList<SearchAlgorithm>, lanes);
    QFETCH(int, modulus);
    SearchedOnce searched(Algorithms::horspool, message, pattern, all);
    StepsDialog *dialog = searched.dialog;
    QVERIFY(dialog);
    QVERIFY(showSideBySide(dialog));
    QCOMPARE(dialog->view(), StepsDialog::View::SideBySide);
    chooseLanes(dialog, lanes);
    if (modulus != 2147483647)
        typeModulus(dialog, QString::number(modulus));
    QTRY_VERIFY(!dialog->isTracing() && dialog->lanesView()->isShowing());
    QVERIFY(activate(dialog));

    SearchOptions options;
    options.modulus = modulus;
    const SearchMode mode = all ? SearchMode::AllMatches : SearchMode::FirstMatch;
    QList<SearchTrace> traces;
    qint64 longest = 0;
    for (const SearchAlgorithm algorithm : lanes) {
        traces << traceSearch(algorithm, message, pattern, mode, nullptr, traceLimit, options);
        longest = qMax(longest, lengthOf(traces.last()));
    }
    for (const SearchAlgorithm algorithm : allAlgorithms) {
        auto *view = named<StepsView>(dialog, QStringLiteral("%1, message and pattern").arg(nameOf(algorithm)));
        QVERIFY(view);
        QCOMPARE(view->isVisible(), lanes.contains(algorithm));
    }

    const QRegularExpression comparisons(QStringLiteral("(\\d+) comparisons?(?: and (\\d+) hash comparisons?)?"));
    for (qint64 made = 1; made <= longest + 1; ++made) {
        const qint64 now = qMin(made, longest); // one past the end stays at the end
        QCOMPARE(dialog->lanesView()->comparisonsMade(), now);
        int ended = 0;
        for (qsizetype lane = 0; lane < lanes.size(); ++lane) {
            const SearchTrace &trace = traces.at(lane);
            const QString name = nameOf(lanes.at(lane));
            const Expected expected = expectedAfter(trace, now);
            ended += expected.ended ? 1 : 0;
            const QString count = textOf(dialog, QStringLiteral("%1's comparisons so far").arg(name));
            const QRegularExpressionMatch said = comparisons.match(count);
            const QString where = QStringLiteral("%1 after %2: %3").arg(name).arg(now).arg(count);
            QVERIFY2(count.startsWith(name + QLatin1Char('\n')) && said.hasMatch(), qPrintable(where));
            QVERIFY2(said.captured(1).toLongLong() == expected.comparisons, qPrintable(where));
            if (lanes.at(lane) == SearchAlgorithm::RabinKarp)
                QVERIFY2(said.captured(2).toLongLong() == expected.hashComparisons, qPrintable(where));
            QVERIFY2(count.contains(QStringLiteral("ended after")) == expected.ended, qPrintable(where));
            auto *view = named<StepsView>(dialog, QStringLiteral("%1, message and pattern").arg(name));
            QVERIFY2(view->patternStart() == trace.steps.at(expected.step).alignment, qPrintable(where));
            QVERIFY2(marked(view) == expected.inStep, qPrintable(where));
        }
        QCOMPARE(textOf(dialog, QStringLiteral("Summary of the lanes")),
                 QStringLiteral("Comparison %1 of %2 \u2014 lanes ended: %3 of %4")
                     .arg(now)
                     .arg(longest)
                     .arg(ended)
                     .arg(lanes.size()));
        QTest::keyClick(dialog, Qt::Key_Right);
    }
    QTest::keyClick(dialog, Qt::Key_Home);
    QCOMPARE(dialog->lanesView()->comparisonsMade(), 1);
    QTest::keyClick(dialog, Qt::Key_End);
    QCOMPARE(dialog->lanesView()->comparisonsMade(), longest);
}

// The clock's edges: the start, a hash comparison before Rabin-Karp's
// characters, and made comparisons past the end that stay at the end.
void tst_StepLanes::endedClockStays()
{
    const SearchTrace rabinKarp =
        traceSearch(SearchAlgorithm::RabinKarp, QStringLiteral("abcab"), QStringLiteral("ab"), SearchMode::AllMatches);
    const LaneClock clock(rabinKarp);
    QCOMPARE(clock.length(), 4 + 2 + 2); // four alignments, two of them matches of two characters
    QCOMPARE(clock.at(0).step, 0);
    QVERIFY(!clock.at(0).hashCompared);
    const LaneAt first = clock.at(1);
    QVERIFY(first.hashCompared && first.comparedShown == 0 && first.hashComparisons == 1 && !first.ended);
    const LaneAt characters = clock.at(3);
    QCOMPARE(characters.step, 0);
    QCOMPARE(characters.comparedShown, 2);
    QCOMPARE(characters.comparisons, 2);
    const LaneAt end = clock.at(clock.length());
    QVERIFY(end.ended);
    QCOMPARE(end.step, 3);
    QCOMPARE(end.comparisons, 4);
    QCOMPARE(end.hashComparisons, 4);
    const LaneAt past = clock.at(clock.length() + 5);
    QVERIFY(past.ended);
    QCOMPARE(past.step, end.step);
    QCOMPARE(past.comparisons, end.comparisons);
    QCOMPARE(past.comparedShown, end.comparedShown);

    const LaneClock none(traceSearch(SearchAlgorithm::Naive, QStringLiteral("ab"), QStringLiteral("abc"),
                                     SearchMode::AllMatches));
    QCOMPARE(none.length(), 0);
    QVERIFY(none.at(1).ended);
    QCOMPARE(none.at(1).step, -1);
}

// The lanes shown are those chosen; the clock runs to the longest of them;
// the modulus applies while Rabin-Karp's lane is chosen; with none chosen
// the window says to choose one.
void tst_StepLanes::lanesChosen()
{
    SearchedOnce searched(Algorithms::naive, tellingMessage, tellingPattern, true);
    StepsDialog *dialog = searched.dialog;
    QVERIFY(dialog);
    QVERIFY(showSideBySide(dialog));
    auto *modulus = named<QSpinBox>(dialog, QStringLiteral("Modulus q"));
    QVERIFY(modulus->isEnabled());
    QVERIFY(!named(dialog, QStringLiteral("Algorithm"))->isVisible());
    const auto longestOf = [](const QList<const CoreAlgorithm *> &algorithms) {
        qint64 longest = 0;
        for (const CoreAlgorithm *algorithm : algorithms) {
            const Counted counted = algorithm->textbook(tellingMessage, tellingPattern, true);
            // Rabin-Karp's lane counts a hash comparison an alignment too.
            const qint64 hashes = algorithm->algorithm == SearchAlgorithm::RabinKarp
                ? tellingMessage.size() - tellingPattern.size() + 1
                : 0;
            longest = qMax(longest, counted.comparisons + hashes);
        }
        return longest;
    };
    QTest::keyClick(dialog, Qt::Key_End);
    QVERIFY2(textOf(dialog, QStringLiteral("Summary of the lanes")).contains(QStringLiteral(" of %1 ").arg(longestOf(
                 {&CoreAlgorithms::naive, &CoreAlgorithms::knuth, &CoreAlgorithms::horspool,
                  &CoreAlgorithms::boyerMoore, &CoreAlgorithms::rabinKarp}))),
             qPrintable(textOf(dialog, QStringLiteral("Summary of the lanes"))));

    chooseLanes(dialog, {SearchAlgorithm::Horspool, SearchAlgorithm::BoyerMoore});
    QVERIFY(!modulus->isEnabled());
    QTRY_VERIFY(!dialog->isTracing() && dialog->lanesView()->isShowing());
    for (const SearchAlgorithm algorithm : allAlgorithms) {
        const bool chosen = algorithm == SearchAlgorithm::Horspool || algorithm == SearchAlgorithm::BoyerMoore;
        QCOMPARE(named(dialog, QStringLiteral("%1, message and pattern").arg(nameOf(algorithm)))->isVisible(), chosen);
    }
    QTest::keyClick(dialog, Qt::Key_End);
    QVERIFY2(textOf(dialog, QStringLiteral("Summary of the lanes"))
                 .startsWith(QStringLiteral("Comparison %1 of %1 \u2014 lanes ended: 2 of 2")
                                 .arg(longestOf({&CoreAlgorithms::horspool, &CoreAlgorithms::boyerMoore}))),
             qPrintable(textOf(dialog, QStringLiteral("Summary of the lanes"))));

    chooseLanes(dialog, {});
    QTRY_VERIFY(dialog->lanesView()->isShowing());
    QCOMPARE(textOf(dialog, QStringLiteral("Summary of the lanes")), QStringLiteral("Choose a lane or more above."));
    QVERIFY(!named(dialog, QStringLiteral("Next comparison"))->isEnabled());
}

// A trace over the limit holds its first 100,000 comparisons: its lane ends
// there, and says how many the search made.
void tst_StepLanes::longLaneSaysTheLimit()
{
    const int n = 3000;
    const int m = 40;
    SearchedOnce searched(Algorithms::naive, QString(n, QLatin1Char('a')), QString(m, QLatin1Char('a')), true);
    StepsDialog *dialog = searched.dialog;
    QVERIFY(dialog);
    QVERIFY(showSideBySide(dialog));
    chooseLanes(dialog, {SearchAlgorithm::Naive, SearchAlgorithm::KnuthMorrisPratt});
    QTRY_VERIFY(!dialog->isTracing() && dialog->lanesView()->isShowing());
    QVERIFY(activate(dialog));
    QTest::keyClick(dialog, Qt::Key_End);
    QCOMPARE(dialog->lanesView()->comparisonsMade(), traceLimit);
    const QString naive = textOf(dialog, QStringLiteral("Naive's comparisons so far"));
    QCOMPARE(naive, QStringLiteral("Naive\nended after %1 comparisons (the trace holds these of the %2 "
                                   "comparisons the search made)")
                        .arg(QLocale().toString(traceLimit), QLocale().toString(qint64(n - m + 1) * m)));
    // Knuth-Morris-Pratt's 2n - m comparisons or so are all held: it ended long before.
    const Counted knuth = CoreAlgorithms::knuth.textbook(QString(n, QLatin1Char('a')), QString(m, QLatin1Char('a')), true);
    QCOMPARE(textOf(dialog, QStringLiteral("Knuth-Morris-Pratt's comparisons so far")),
             QStringLiteral("Knuth-Morris-Pratt\nended after %1 comparisons").arg(QLocale().toString(knuth.comparisons)));
}

// A job of the queue runs first and holds it: the lanes' traces wait behind
// it (none is made beside it), then come in one after another, and a job
// asked for after them runs once the last is in.
void tst_StepLanes::tracedThroughTheQueue()
{
    WorkQueue work;
    const int blocker = 0;
    const int after = 0;
    std::atomic<bool> release{false};
    bool blockerEnded = false;
    work.add<int>(
        &blocker,
        [&release](const std::atomic<bool> &stop) {
            while (!release.load() && !stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        },
        [&blockerEnded](std::optional<int>, const WorkQueue::Ending &) { blockerEnded = true; });
    QTRY_COMPARE(work.stateOf(&blocker), WorkQueue::State::Running);

    LatestSearch latest;
    latest.state = LatestSearch::State::Traceable;
    latest.search.algorithm = SearchAlgorithm::KnuthMorrisPratt;
    latest.search.mode = SearchMode::AllMatches;
    latest.search.textsVersion = 1;
    latest.search.message = tellingMessage;
    latest.search.pattern = tellingPattern;
    QList<StepsDialog::Offered> offered;
    for (const SearchAlgorithm algorithm : allAlgorithms)
        offered.append({algorithm, nameOf(algorithm)});
    StepsDialog dialog(offered, [&latest] { return latest; }, work);
    QVERIFY(activate(&dialog));
    dialog.showSearch(SearchAlgorithm::KnuthMorrisPratt);
    QVERIFY(pickByKeys(named<QComboBox>(&dialog, QStringLiteral("View")), int(StepsDialog::View::SideBySide)));
    QVERIFY(dialog.isTracing());
    const QString waiting = QStringLiteral(
        "Tracing the lanes on the texts and mode of the latest search: 0 of 5 traced\u2026");
    QCOMPARE(textOf(&dialog, QStringLiteral("Search traced")), waiting);

    // The lanes' texts' statuses as each trace comes in, and a job after them.
    QStringList heard;
    connect(&work, &WorkQueue::changed, &dialog,
            [&] { heard << textOf(&dialog, QStringLiteral("Search traced")); });
    bool lanesInWhenAfterEnded = false;
    bool afterEnded = false;
    work.add<int>(
        &after, [](const std::atomic<bool> &) { return 0; },
        [&](std::optional<int>, const WorkQueue::Ending &) {
            afterEnded = true;
            lanesInWhenAfterEnded = dialog.lanesView()->isShowing();
        });

    QTest::qWait(100);
    QCOMPARE(work.stateOf(&blocker), WorkQueue::State::Running);
    QCOMPARE(textOf(&dialog, QStringLiteral("Search traced")), waiting); // none made beside it
    QVERIFY(!dialog.lanesView()->isShowing());

    release = true;
    QTRY_VERIFY(afterEnded);
    QVERIFY(blockerEnded);
    QVERIFY(lanesInWhenAfterEnded);
    QVERIFY(!dialog.isTracing());
    // One after another: each count of traces in was said, in order.
    QStringList counts;
    const QRegularExpression count(QStringLiteral("(\\d) of 5 traced"));
    for (const QString &text : std::as_const(heard)) {
        const QRegularExpressionMatch said = count.match(text);
        if (said.hasMatch() && (counts.isEmpty() || counts.last() != said.captured(1)))
            counts << said.captured(1);
    }
    QCOMPARE(counts, (QStringList{"0", "1", "2", "3", "4"}));
    QVERIFY2(textOf(&dialog, QStringLiteral("Search traced")).startsWith(QStringLiteral("Traced on the texts")),
             qPrintable(textOf(&dialog, QStringLiteral("Search traced"))));
}

QTEST_MAIN(tst_StepLanes)
#include "tst_steplanes.moc"

// A search's typical times: the repeat rule and the figures driven with
// readings made up for the purpose (no test here times the machine), a stop
// and a failed allocation during the repeats, and the program's own searches
// repeated, whose figures must exist and hang together whatever they read.

#include "algorithmrows.h"
#include "corealgorithms.h"
#include "typicaltimes.h"

#include <QtTest>

#include <limits>
#include <new>
#include <thread>

namespace {

constexpr qint64 nsPerMs = 1000 * 1000;
// A rule as the window's: at least 5 runs, at most 1,001, and no more once
// they have spent 100 ms.
constexpr RepeatRule someRule{5, 1001, 100 * nsPerMs};

// A run that reads the same every time, and counts how often it ran.
struct SteadyRun
{
    RunReadings readings;
    int calls = 0;

    SearchRun run()
    {
        return [this] {
            ++calls;
            return readings;
        };
    }
};

} // namespace

class tst_TypicalTimes : public QObject
{
    Q_OBJECT

private slots:
    void runsUntilEnough_data();
    void runsUntilEnough();
    void warmUpLeftOut();
    void spreadOfReadings_data();
    void spreadOfReadings();
    void stopDuringRepeats_data();
    void stopDuringRepeats();
    void outOfMemory();
    void stopFromAnotherThread();
    void ownSearches_data();
    void ownSearches();
};

void tst_TypicalTimes::runsUntilEnough_data()
{
    QTest::addColumn<qint64>("runNs");
    QTest::addColumn<int>("exactly"); // 0: the window's rule
    QTest::addColumn<int>("runs");

    QTest::newRow("nothing-spent") << qint64(0) << 0 << 1001;
    QTest::newRow("fast-run") << qint64(1000) << 0 << 1001;
    QTest::newRow("just-under-at-most") << qint64(99900) << 0 << 1001;
    QTest::newRow("tenth-of-a-ms") << qint64(100 * 1000) << 0 << 1000;
    QTest::newRow("ten-ms") << 10 * nsPerMs << 0 << 10;
    QTest::newRow("thirty-ms") << 30 * nsPerMs << 0 << 5;
    QTest::newRow("slow-run") << 2000 * nsPerMs << 0 << 5;
    QTest::newRow("exactly-1") << 2000 * nsPerMs << 1 << 1;
    QTest::newRow("exactly-20-slow") << 2000 * nsPerMs << 20 << 20;
    QTest::newRow("exactly-2000-fast") << qint64(0) << 2000 << 2000;
}

// At least 5 runs, at most 1,001, and no more once they have spent 100 ms;
// the command line's count is kept however long or short the runs are.
void tst_TypicalTimes::runsUntilEnough()
{
    QFETCH(qint64, runNs);
    QFETCH(int, exactly);
    QFETCH(int, runs);

    SteadyRun steady;
    steady.readings = {runNs / 4, runNs / 2, runNs};
    const RepeatRule rule = exactly > 0 ? RepeatRule::exactly(exactly) : someRule;
    const RepeatedTimes repeated = repeatRuns(steady.run(), rule);
    QCOMPARE(repeated.outcome, JobOutcome::Finished);
    QCOMPARE(repeated.runs, runs);
    QCOMPARE(steady.calls, runs + 1); // and the warm-up
    QVERIFY(repeated.firstMatchNs && repeated.totalNs);
    QCOMPARE(repeated.firstMatchNs->median, runNs / 4);
    QCOMPARE(repeated.totalNs->max, runNs / 2);
}

// The warm-up's slow reading (cold pages and caches) is in no figure.
void tst_TypicalTimes::warmUpLeftOut()
{
    QList<qint64> readings = {900000, 40, 10, 30, 20, 50};
    int next = 0;
    const RepeatedTimes repeated = repeatRuns(
        [&] {
            RunReadings run;
            run.totalNs = readings.at(next++);
            run.runNs = 60 * nsPerMs;
            return run;
        },
        someRule);
    QCOMPARE(next, 6);
    QCOMPARE(repeated.runs, 5);
    QVERIFY(!repeated.firstMatchNs);
    QVERIFY(repeated.totalNs);
    QCOMPARE(repeated.totalNs->min, qint64(10));
    QCOMPARE(repeated.totalNs->median, qint64(30));
    QCOMPARE(repeated.totalNs->max, qint64(50));
}

void tst_TypicalTimes::spreadOfReadings_data()
{
    QTest::addColumn<QList<qint64>>("samples");
    QTest::addColumn<qint64>("median");
    QTest::addColumn<qint64>("min");
    QTest::addColumn<qint64>("max");

    QTest::newRow("one") << QList<qint64>{7} << qint64(7) << qint64(7) << qint64(7);
    QTest::newRow("odd-unsorted") << QList<qint64>{9, 1, 5} << qint64(5) << qint64(1) << qint64(9);
    QTest::newRow("even-rounds-down") << QList<qint64>{4, 1, 2, 9} << qint64(3) << qint64(1) << qint64(9);
    QTest::newRow("even-equal-middle") << QList<qint64>{3, 3, 1, 8} << qint64(3) << qint64(1) << qint64(8);
    const qint64 huge = std::numeric_limits<qint64>::max();
    QTest::newRow("huge-no-overflow") << QList<qint64>{huge, huge - 2} << huge - 1 << huge - 2 << huge;
}

void tst_TypicalTimes::spreadOfReadings()
{
    QFETCH(QList<qint64>, samples);
    QFETCH(qint64, median);
    QFETCH(qint64, min);
    QFETCH(qint64, max);

    const std::optional<Spread> spread = spreadOf(samples);
    QVERIFY(spread);
    QCOMPARE(spread->median, median);
    QCOMPARE(spread->min, min);
    QCOMPARE(spread->max, max);
    QVERIFY(!spreadOf({}));
}

void tst_TypicalTimes::stopDuringRepeats_data()
{
    QTest::addColumn<int>("stopInCall"); // 0: raised before the repeats begin
    QTest::addColumn<int>("calls");

    QTest::newRow("before") << 0 << 0;
    QTest::newRow("in-warm-up") << 1 << 1;
    QTest::newRow("in-third-run") << 4 << 4;
}

// A stop raised while a run goes on is heard when that run has ended: no
// further run starts, and no figures are given.
void tst_TypicalTimes::stopDuringRepeats()
{
    QFETCH(int, stopInCall);
    QFETCH(int, calls);

    std::atomic<bool> stop(stopInCall == 0);
    int made = 0;
    const RepeatedTimes repeated = repeatRuns(
        [&] {
            if (++made == stopInCall)
                stop.store(true);
            return RunReadings{5, 10, 10};
        },
        someRule, &stop);
    QCOMPARE(repeated.outcome, JobOutcome::Stopped);
    QCOMPARE(made, calls);
    QVERIFY(!repeated.firstMatchNs && !repeated.totalNs);
}

void tst_TypicalTimes::outOfMemory()
{
    int made = 0;
    const RepeatedTimes repeated = repeatRuns(
        [&]() -> RunReadings {
            if (++made == 3)
                throw std::bad_alloc();
            return RunReadings{5, 10, 10};
        },
        someRule);
    QCOMPARE(repeated.outcome, JobOutcome::OutOfMemory);
    QCOMPARE(made, 3);
    QCOMPARE(repeated.runs, 0);
    QVERIFY(!repeated.firstMatchNs && !repeated.totalNs);
}

// As the window stops them: the program's own search repeated without end
// on a thread of its own, stopped from this one, and joined. The sanitizer
// build checks the hand-off of the flag and of the texts' shared copies.
void tst_TypicalTimes::stopFromAnotherThread()
{
    const QString message(qsizetype(1) << 16, QLatin1Char('a'));
    const QString pattern = QStringLiteral("aab");
    std::atomic<bool> stop(false);
    std::atomic<int> runs(0);
    RepeatedTimes repeated;
    std::thread worker([&, message, pattern] {
        repeated = repeatRuns(
            [&] {
                runs.fetch_add(1, std::memory_order_relaxed);
                return timeOnce(SearchAlgorithm::Naive, message, pattern, SearchMode::AllMatches);
            },
            RepeatRule::exactly(std::numeric_limits<int>::max()), &stop);
    });
    QTRY_VERIFY(runs.load(std::memory_order_relaxed) >= 3);
    stop.store(true);
    worker.join();
    QCOMPARE(repeated.outcome, JobOutcome::Stopped);
}

void tst_TypicalTimes::ownSearches_data()
{
    AlgorithmRows::addColumns<CoreAlgorithm>();
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("found");

    const QString sentence = QStringLiteral("It was the best of times, it was the worst of times, "
                                            "it was the age of wisdom, it was the age of foolishness");
    const struct
    {
        const char *name;
        QString message;
        QString pattern;
        bool found;
    } cases[] = {
        {"found", sentence, QStringLiteral("the age"), true},
        {"absent", sentence, QStringLiteral("the ages"), false},
        {"longer", QStringLiteral("ab"), QStringLiteral("abc"), false},
    };
    for (const auto &c : cases) {
        AlgorithmRows::add(CoreAlgorithms::all, c.name, [&c](QTestData &row, const CoreAlgorithm &, bool) {
            row << c.message << c.pattern << c.found;
        });
    }
}

// The program's own searches, repeated: each reading the search takes is
// there, over 5 to 1,001 runs, its median between its ends; the figures
// themselves are the machine's and are not checked.
void tst_TypicalTimes::ownSearches()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, found);

    const RepeatedTimes repeated = repeatSearch(algorithm->algorithm, message, pattern, modeOf(all), someRule);
    QCOMPARE(repeated.outcome, JobOutcome::Finished);
    QVERIFY2(repeated.runs >= 5 && repeated.runs <= 1001, qPrintable(QString::number(repeated.runs)));
    QCOMPARE(bool(repeated.firstMatchNs), found);
    QCOMPARE(bool(repeated.totalNs), all || !found);
    for (const std::optional<Spread> &spread : {repeated.firstMatchNs, repeated.totalNs}) {
        if (spread)
            QVERIFY2(0 <= spread->min && spread->min <= spread->median && spread->median <= spread->max,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(spread->min).arg(spread->median).arg(spread->max)));
    }
}

QTEST_MAIN(tst_TypicalTimes)
#include "tst_typicaltimes.moc"

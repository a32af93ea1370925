// The one queue of work beside the window: it never runs two jobs at once
// (each job checks a count of running jobs that every job keeps), a job that
// comes first stops a growth run at its next stop point and runs first, and
// the growth run then goes on from the length it had reached, ending with
// the figures of a run that nobody stopped; a stop is heard during a count,
// during repeats, during a trace and during a growth run, and each done
// hears why its job ended; a hold lets nothing start and stops a run that
// gives way. The ThreadSanitizer run of scripts/sanitize checks every
// hand-off.

#include "comparisoncounts.h"
#include "generatedcases.h"
#include "growth.h"
#include "searchtrace.h"
#include "typicaltimes.h"
#include "workqueue.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

namespace {

// Every job of a test runs inside alone(): it counts itself in and out of
// the jobs running, and notes where another was running as it came in.
struct RunningJobs
{
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> started{0};
};

template <typename Work>
auto alone(RunningJobs &jobs, Work work)
{
    return [&jobs, work](const std::atomic<bool> &stop) {
        if (jobs.running.fetch_add(1) != 0)
            jobs.overlaps.fetch_add(1);
        jobs.started.fetch_add(1);
        auto result = work(stop);
        jobs.running.fetch_sub(1);
        return result;
    };
}

// Work that takes a while and hears a stop at once: what a count or a trace is to the queue.
int pollFor(const std::atomic<bool> &stop, int ms)
{
    for (int i = 0; i < ms; ++i) {
        if (stop.load(std::memory_order_relaxed))
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ms;
}

// A long job that gives way, in steps of a millisecond: each step is taken
// once, however often the job is stopped and run again.
struct Resumable
{
    explicit Resumable(int steps) : total(steps) {}
    JobOutcome step(const std::atomic<bool> &stop)
    {
        while (done.load() < total) {
            if (stop.load(std::memory_order_relaxed))
                return JobOutcome::Stopped;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done.fetch_add(1);
        }
        return JobOutcome::Finished;
    }
    const int total;
    std::atomic<int> done{0};
    std::atomic<int> runs{0};
};

// The comparisons, matches and patterns of each point: what a run measures
// the same however it was stopped and taken up again.
QString countsOf(const QList<PointFigures> &points)
{
    QStringList lines;
    for (const PointFigures &point : points) {
        QStringList cells{QString::number(point.point.patternLength), QString::number(point.point.messageLength),
                          QString::number(point.point.patternCount())};
        for (const AlgorithmGrowth &algorithm : point.algorithms)
            cells << QString::number(algorithm.comparisons) << QString::number(algorithm.matches);
        lines << cells.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

// A growth run on a generated case, counts only: long enough to stop in the middle.
std::shared_ptr<GrowthRun> growthRunOn(const QString &caseName, qsizetype length)
{
    const GrowthTexts texts = textsOfCase(*GeneratedCase::named(caseName), length, 16, 1);
    GrowthSettings settings;
    settings.countsOnly = true;
    const PlannedGrowth planned = planGrowth(texts, settings);
    return std::make_shared<GrowthRun>(texts, settings, *planned.plan);
}

const int owners[3] = {0, 0, 0}; // three owners, by address

} // namespace

class tst_WorkQueue : public QObject
{
Q_OBJECT

private slots:
    void neverTwoJobsAtOnce();
    void firstComesAndGrowthGoesOn();
    void stopHeard_data();
    void stopHeard();
    void holdStopsWhatGivesWay();
    void ownersJobsDropped();
};

// Jobs of three owners and one that gives way, added in bursts from timers
// while others stop theirs: no job ever starts while another runs, every
// done hears of its job once, and the job that gave way takes each of its
// steps once.
void tst_WorkQueue::neverTwoJobsAtOnce()
{
    RunningJobs jobs;
    WorkQueue queue;
    Resumable long_(200);
    int growthEnded = 0;
    queue.addGivingWay(
        &long_, alone(jobs, [&long_](const std::atomic<bool> &stop) { return long_.step(stop); }),
        [&](std::optional<JobOutcome> outcome, const WorkQueue::Ending &ending) {
            ++growthEnded;
            QCOMPARE(ending.how, WorkQueue::Ending::How::Returned);
            QCOMPARE(outcome, std::optional<JobOutcome>(JobOutcome::Finished));
        });
    int asked = 0;
    int heard = 0;
    QList<int> dones(60, 0);
    for (int burst = 0; burst < 20; ++burst) {
        QTest::qWait(7);
        for (int k = 0; k < 3; ++k) {
            const int id = asked++;
            queue.add<int>(&owners[k], alone(jobs, [](const std::atomic<bool> &stop) { return pollFor(stop, 3); }),
                           [&, id](std::optional<int>, const WorkQueue::Ending &) {
                               ++dones[id];
                               ++heard;
                           });
        }
        if (burst % 4 == 1)
            queue.stop(&owners[burst % 3], QStringLiteral("stopped"));
        if (burst % 5 == 2)
            queue.askToStop(&owners[(burst + 1) % 3], QStringLiteral("asked"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(growthEnded, 1, 60000);
    QTRY_COMPARE(heard, asked);
    QCOMPARE(dones, QList<int>(60, 1));
    QCOMPARE(jobs.overlaps.load(), 0);
    QCOMPARE(long_.done.load(), long_.total);
    QVERIFY(queue.isIdle());
}

// A trace asked for while a growth run goes stops the run at its next stop
// point and runs first; the run then goes on from the length it had reached
// (each length is measured, and reported, once) and ends with the figures
// of a run that went straight through.
void tst_WorkQueue::firstComesAndGrowthGoesOn()
{
    const std::shared_ptr<GrowthRun> straight = growthRunOn(QStringLiteral("a-then-b"), 1 << 16);
    QCOMPARE(straight->run(), JobOutcome::Finished);

    RunningJobs jobs;
    WorkQueue queue;
    const std::shared_ptr<GrowthRun> run = growthRunOn(QStringLiteral("a-then-b"), 1 << 16);
    const int lengths = int(run->plan().points.size());
    std::atomic<int> reported{0};
    std::atomic<int> reportedTwice{0};
    std::atomic<int> reportedWhenTraced{-1};
    // Each point reported once, in order: a point measured again would be reported again.
    const auto pointMeasured = [&reported, &reportedTwice, run](const PointFigures &point) {
        const int before = reported.fetch_add(1);
        if (run->plan().points.at(before).patternLength != point.point.patternLength)
            reportedTwice.fetch_add(1);
    };
    QList<QString> order;
    queue.addGivingWay(
        run.get(), alone(jobs, [run, pointMeasured](const std::atomic<bool> &stop) {
            return run->run(&stop, {}, pointMeasured);
        }),
        [&](std::optional<JobOutcome> outcome, const WorkQueue::Ending &ending) {
            order << QStringLiteral("growth");
            QCOMPARE(ending.how, WorkQueue::Ending::How::Returned);
            QCOMPARE(outcome, std::optional<JobOutcome>(JobOutcome::Finished));
        });
    QTRY_VERIFY_WITH_TIMEOUT(reported.load() >= 2, 60000);
    QVERIFY2(reported.load() < lengths, "the run ended before the trace was asked for: make it longer");

    const QString message = QStringLiteral("abracadabra, said the magician: abracadabra!");
    queue.add<SearchTrace>(
        &owners[0], alone(jobs, [&, message](const std::atomic<bool> &stop) {
            reportedWhenTraced.store(reported.load());
            return traceSearch(SearchAlgorithm::KnuthMorrisPratt, message, QStringLiteral("abra"),
                               SearchMode::AllMatches, &stop);
        }),
        [&](std::optional<SearchTrace> trace, const WorkQueue::Ending &ending) {
            order << QStringLiteral("trace");
            QCOMPARE(ending.how, WorkQueue::Ending::How::Returned);
            QVERIFY(trace);
            QCOMPARE(trace->comparisons, qint64(53));
        });
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 60000);
    QCOMPARE(order, (QList<QString>{QStringLiteral("trace"), QStringLiteral("growth")}));
    QVERIFY2(reportedWhenTraced.load() < lengths, "the trace waited for the whole growth run");
    QCOMPARE(jobs.started.load(), 3); // the growth run, the trace, the growth run again
    QCOMPARE(jobs.overlaps.load(), 0);
    QCOMPARE(reported.load(), lengths);
    QCOMPARE(reportedTwice.load(), 0);
    QCOMPARE(countsOf(run->measured()), countsOf(straight->measured()));
}

void tst_WorkQueue::stopHeard_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("waits"); // stop() rather than askToStop()
    QTest::addRow("count") << "count" << true;
    QTest::addRow("repeats") << "repeats" << true;
    QTest::addRow("trace") << "trace" << true;
    QTest::addRow("growth") << "growth" << true;
    QTest::addRow("growth-asked") << "growth" << false;
}

// Work that would run for minutes, stopped once it has begun: done hears
// Stopped and the reason, the queue is free again, and the next job runs.
void tst_WorkQueue::stopHeard()
{
    QFETCH(QString, job);
    QFETCH(bool, waits);
    RunningJobs jobs;
    WorkQueue queue;
    // Billions of comparisons: naive over a...a for a...ab.
    const QString message(1 << 23, QLatin1Char('a'));
    const QString pattern = QString(511, QLatin1Char('a')) + QLatin1Char('b');
    std::atomic<bool> begun{false};
    QList<WorkQueue::Ending> endings;
    const void *owner = &owners[1];
    const auto heard = [&endings](auto, const WorkQueue::Ending &ending) { endings << ending; };
    if (job == "count") {
        queue.add<ComparisonTally>(owner, alone(jobs, [&, message, pattern](const std::atomic<bool> &stop) {
                                       begun = true;
                                       return countComparisons(SearchAlgorithm::Naive, message, pattern,
                                                               SearchMode::AllMatches, &stop);
                                   }),
                                   heard);
    } else if (job == "repeats") {
        const RepeatRule endless{1, std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max()};
        queue.add<RepeatedTimes>(owner, alone(jobs, [&, endless](const std::atomic<bool> &stop) {
                                     begun = true;
                                     return repeatSearch(SearchAlgorithm::Horspool, QString(4096, QLatin1Char('x')),
                                                         QStringLiteral("xy"), SearchMode::AllMatches, endless, &stop);
                                 }),
                                 heard);
    } else if (job == "trace") {
        queue.add<SearchTrace>(owner, alone(jobs, [&, message, pattern](const std::atomic<bool> &stop) {
                                   begun = true;
                                   return traceSearch(SearchAlgorithm::Naive, message, pattern,
                                                      SearchMode::AllMatches, &stop, 0);
                               }),
                               heard);
    } else {
        const std::shared_ptr<GrowthRun> run = growthRunOn(QStringLiteral("a-then-b"), 1 << 20);
        queue.addGivingWay(owner, alone(jobs, [&, run](const std::atomic<bool> &stop) {
                               begun = true;
                               return run->run(&stop);
                           }),
                           heard);
    }
    QTRY_VERIFY(begun.load());
    QCOMPARE(queue.stateOf(owner), WorkQueue::State::Running);
    const QString reason = QStringLiteral("a newer search came first");
    if (waits) {
        queue.stop(owner, reason);
        QCOMPARE(endings.size(), 1); // before stop() returns
        QVERIFY(queue.isIdle());
    } else {
        queue.askToStop(owner, reason);
        QTRY_COMPARE(endings.size(), 1);
    }
    QCOMPARE(endings.first().how, WorkQueue::Ending::How::Stopped);
    QCOMPARE(endings.first().reason, reason);
    QCOMPARE(queue.stateOf(owner), WorkQueue::State::None);

    std::optional<int> next;
    queue.add<int>(&owners[2], alone(jobs, [](const std::atomic<bool> &) { return 7; }),
                   [&next](std::optional<int> result, const WorkQueue::Ending &) { next = result; });
    QTRY_COMPARE(next, std::optional<int>(7));
    QCOMPARE(jobs.overlaps.load(), 0);
}

// While a hold lives (a timed search), a run that gives way stops where it
// is and nothing starts, not even a job that comes first; once it ends,
// that job runs, then the run goes on and takes each of its steps once.
void tst_WorkQueue::holdStopsWhatGivesWay()
{
    RunningJobs jobs;
    WorkQueue queue;
    Resumable long_(150);
    std::optional<JobOutcome> growth;
    queue.addGivingWay(&long_, alone(jobs, [&long_](const std::atomic<bool> &stop) { return long_.step(stop); }),
                       [&growth](std::optional<JobOutcome> outcome, const WorkQueue::Ending &) { growth = outcome; });
    QTRY_VERIFY(long_.done.load() >= 10);
    std::optional<int> first;
    {
        const WorkQueue::Hold hold = queue.hold();
        QVERIFY(queue.isIdle()); // returned once the run had stopped
        QCOMPARE(queue.stateOf(&long_), WorkQueue::State::Waiting);
        const int stoppedAt = long_.done.load();
        queue.add<int>(&owners[0], alone(jobs, [&long_](const std::atomic<bool> &) { return long_.done.load(); }),
                       [&first](std::optional<int> result, const WorkQueue::Ending &) { first = result; });
        QTest::qWait(20);
        QVERIFY(queue.isIdle());
        QCOMPARE(queue.stateOf(&owners[0]), WorkQueue::State::Waiting);
        QCOMPARE(long_.done.load(), stoppedAt);
    }
    QTRY_VERIFY(first.has_value());
    QVERIFY(*first < long_.total); // it ran before the run went on
    QTRY_COMPARE_WITH_TIMEOUT(growth, std::optional<JobOutcome>(JobOutcome::Finished), 30000);
    QCOMPARE(long_.done.load(), long_.total);
    QCOMPARE(jobs.overlaps.load(), 0);
}

// An owner's stop ends its jobs that wait as well as the one that runs,
// each done hearing why, in the order they came; another owner's job then
// runs. A job forgotten is heard of by nobody.
void tst_WorkQueue::ownersJobsDropped()
{
    RunningJobs jobs;
    WorkQueue queue;
    QStringList heard;
    for (int k = 0; k < 3; ++k)
        queue.add<int>(&owners[0], alone(jobs, [](const std::atomic<bool> &stop) { return pollFor(stop, 60000); }),
                       [&heard, k](std::optional<int> result, const WorkQueue::Ending &ending) {
                           heard << QStringLiteral("first %1 %2 %3").arg(k).arg(result.has_value()).arg(ending.reason);
                       });
    queue.add<int>(&owners[1], alone(jobs, [](const std::atomic<bool> &) { return 1; }),
                   [&heard](std::optional<int>, const WorkQueue::Ending &) { heard << QStringLiteral("forgotten"); });
    queue.add<int>(&owners[2], alone(jobs, [](const std::atomic<bool> &) { return 2; }),
                   [&heard](std::optional<int> result, const WorkQueue::Ending &ending) {
                       QCOMPARE(ending.how, WorkQueue::Ending::How::Returned);
                       heard << QStringLiteral("other %1").arg(*result);
                   });
    QTRY_COMPARE(jobs.started.load(), 1);
    QCOMPARE(queue.stateOf(&owners[0]), WorkQueue::State::Running);
    queue.forget(&owners[1]);
    queue.stop(&owners[0], QStringLiteral("the text changed"));
    QCOMPARE(heard, (QStringList{QStringLiteral("first 0 0 the text changed"), QStringLiteral("first 1 0 the text changed"),
                                 QStringLiteral("first 2 0 the text changed")}));
    QTRY_COMPARE(heard.size(), 4);
    QCOMPARE(heard.last(), QStringLiteral("other 2"));
    QCoreApplication::processEvents();
    QCOMPARE(heard.size(), 4);
    QCOMPARE(jobs.overlaps.load(), 0);
}

QTEST_GUILESS_MAIN(tst_WorkQueue)
#include "tst_workqueue.moc"

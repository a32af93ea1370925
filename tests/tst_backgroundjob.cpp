// The job that runs work beside the GUI thread: its result comes in through
// the event loop, a stop is heard and joined before stop() returns, and a
// stopped job's result never arrives, not even from a wake-up it sent just
// before. The ThreadSanitizer run of scripts/sanitize checks every hand-off.

#include "backgroundjob.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Polls the flag as the counts do, until raised; then says how it ended.
int waitForStop(const std::atomic<bool> &stop)
{
    while (!stop.load(std::memory_order_relaxed))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return -1;
}

} // namespace

class tst_BackgroundJob : public QObject
{
Q_OBJECT

private slots:
    void resultComesThroughEventLoop();
    void stopJoinsAndDropsResult();
    void endedResultTakenAtOnce();
    void askedToStopResultComes();
    void jobsOneAfterAnother();
    void destroyedWhileRunning();
};

// The result is handed over on the owner's thread, through the event loop,
// never from inside start().
void tst_BackgroundJob::resultComesThroughEventLoop()
{
    BackgroundJob<std::vector<int>> job;
    std::vector<int> received;
    Qt::HANDLE receivedOn = nullptr;
    QVERIFY(job.start([](const std::atomic<bool> &) { return std::vector<int>{1, 2, 3}; },
                      [&](std::vector<int> result) {
                          received = std::move(result);
                          receivedOn = QThread::currentThreadId();
                      }));
    QVERIFY(job.isRunning());
    QVERIFY(received.empty());
    QTRY_COMPARE(received, (std::vector<int>{1, 2, 3}));
    QCOMPARE(receivedOn, QThread::currentThreadId());
    QVERIFY(!job.isRunning());
}

// stop() returns once the work has heard the flag and its thread is joined;
// a result stored just before, with its wake-up queued, is dropped.
void tst_BackgroundJob::stopJoinsAndDropsResult()
{
    BackgroundJob<int> job;
    int calls = 0;
    std::atomic<bool> workEnded{false};
    QVERIFY(job.start(
        [&](const std::atomic<bool> &stop) {
            const int result = waitForStop(stop);
            workEnded.store(true);
            return result;
        },
        [&](int) { ++calls; }));
    job.stop();
    QVERIFY(workEnded.load());
    QVERIFY(!job.isRunning());

    // Stopped as it ends: its result may be stored and its wake-up queued,
    // or not yet; many rounds meet both.
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> returning{false};
        QVERIFY(job.start([&](const std::atomic<bool> &) { returning.store(true); return 7; },
                          [&](int) { ++calls; }));
        while (!returning.load())
            std::this_thread::yield();
        job.stop();
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(calls, 0);
}

// A result that is ready but not yet come in is handed over by
// deliverIfEnded(), once; its late wake-up then finds nothing.
void tst_BackgroundJob::endedResultTakenAtOnce()
{
    BackgroundJob<int> job;
    QList<int> received;
    QVERIFY(!job.deliverIfEnded());
    std::atomic<bool> mayEnd{false};
    QVERIFY(job.start(
        [&](const std::atomic<bool> &stop) {
            while (!mayEnd.load() && !stop.load())
                std::this_thread::yield();
            return 5;
        },
        [&](int result) { received << result; }));
    QVERIFY(!job.deliverIfEnded()); // still running: nothing to take
    mayEnd.store(true);
    QTRY_VERIFY(job.deliverIfEnded() || !received.isEmpty());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(received, QList<int>{5});
    QVERIFY(!job.deliverIfEnded());
}

// askToStop() raises the flag and returns before the work has heard it; the
// work's result then comes in as any result does.
void tst_BackgroundJob::askedToStopResultComes()
{
    BackgroundJob<int> job;
    std::atomic<bool> mayHear{false};
    QList<int> received;
    QVERIFY(job.start(
        [&](const std::atomic<bool> &stop) {
            while (!mayHear.load())
                std::this_thread::yield();
            return stop.load() ? -1 : 1;
        },
        [&](int result) { received << result; }));
    job.askToStop(); // returns though the work cannot hear it yet
    QVERIFY(job.isRunning());
    mayHear.store(true);
    QTRY_COMPARE(received, QList<int>{-1});
    QVERIFY(!job.isRunning());
}

// The next job starts from the previous one's hand-over, as the window's
// jobs of one search follow each other; a wake-up of the first does not hand
// over the second before it has ended.
void tst_BackgroundJob::jobsOneAfterAnother()
{
    BackgroundJob<int> job;
    QList<int> received;
    std::atomic<bool> secondMayEnd{false};
    QVERIFY(job.start([](const std::atomic<bool> &) { return 1; },
                      [&](int result) {
                          received << result;
                          QVERIFY(job.start(
                              [&](const std::atomic<bool> &stop) {
                                  while (!secondMayEnd.load() && !stop.load())
                                      std::this_thread::yield();
                                  return 2;
                              },
                              [&](int second) { received << second; }));
                      }));
    QTRY_COMPARE(received, QList<int>{1});
    QCoreApplication::sendPostedEvents();
    QCOMPARE(received, QList<int>{1});
    QVERIFY(job.isRunning());
    secondMayEnd.store(true);
    QTRY_COMPARE(received, (QList<int>{1, 2}));
}

// Destroying a job while it runs stops and joins it: nothing outlives it,
// and no wake-up reaches it afterwards.
void tst_BackgroundJob::destroyedWhileRunning()
{
    std::atomic<bool> heard{false};
    int calls = 0;
    {
        BackgroundJob<int> job;
        QVERIFY(job.start(
            [&](const std::atomic<bool> &stop) {
                const int result = waitForStop(stop);
                heard.store(true);
                return result;
            },
            [&](int) { ++calls; }));
    }
    QVERIFY(heard.load());
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
}

QTEST_GUILESS_MAIN(tst_BackgroundJob)
#include "tst_backgroundjob.moc"

#ifndef BACKGROUNDJOB_H
#define BACKGROUNDJOB_H

// Work beside the GUI thread, one job at a time per BackgroundJob: a thread
// started for the job and joined by us, a stop flag the work polls, and the
// result handed back under a mutex. The GUI thread is woken by a queued call
// that carries no data and then takes the result under that same mutex.
// Every hand-off is thus made by code of ours, which ThreadSanitizer sees;
// Qt's thread pool takes its locks inside Debian's Qt, which it does not.

#include <QObject>

#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// The part without the result's type: the wake-up, delivered by Qt's event
// loop to the thread the job lives in.
class BackgroundJobBase : public QObject
{
Q_OBJECT

public:
    using QObject::QObject;

    // Hands over the result of work that has ended, at once rather than
    // through the event loop; false while the work runs or when no job is
    // there.
    virtual bool deliverIfEnded() = 0;

protected:
    // Called by the worker thread once its result is stored. The call names
    // a slot and carries nothing: the result itself crosses under the mutex.
    void wakeOwner();

private slots:
    void resultReady();
};

// Runs work(stop) on a thread of its own and hands its Result to done() on
// the thread that owns the job, unless stop() came first. The work polls
// stop and returns soon after it is raised; it reports its own failures in
// its Result (a throw would end the program). A new job, stop() and the
// job's destruction raise the flag and join, so no work outlives the job and
// nothing reaches done() from a stopped one. Jobs that run one after another
// start the next from done().
template <typename Result>
class BackgroundJob : public BackgroundJobBase
{
public:
    using Work = std::function<Result(const std::atomic<bool> &stop)>;
    using Done = std::function<void(Result)>;

    using BackgroundJobBase::BackgroundJobBase;
    ~BackgroundJob() override { stop(); }

    // Stops any earlier job, then starts this one. False, with nothing
    // started, where no thread or no room for the work could be had.
    bool start(Work work, Done done)
    {
        stop();
        try {
            whenDone = std::move(done);
            stopFlag.store(false, std::memory_order_relaxed); // the thread's start publishes it
            worker = std::thread([this, work = std::move(work)] {
                Result result = work(stopFlag);
                {
                    const std::lock_guard<std::mutex> lock(resultLock);
                    ended.emplace(std::move(result));
                }
                wakeOwner();
            });
        } catch (const std::bad_alloc &) {
            whenDone = nullptr;
            return false;
        } catch (const std::system_error &) {
            whenDone = nullptr;
            return false;
        }
        return true;
    }

    // A job started whose result has not been handed over, nor stopped.
    bool isRunning() const { return worker.joinable(); }

    // Raises the stop flag and returns at once: the work hears it at its next
    // stop point, and its result comes in through done() as any result does.
    // For work that may take long to hear it, where the GUI thread must not wait.
    void askToStop()
    {
        if (worker.joinable())
            stopFlag.store(true, std::memory_order_relaxed);
    }

    // Raises the stop flag and joins: returns once the work has heard it
    // (within milliseconds for work that polls), and drops its result.
    void stop()
    {
        if (!worker.joinable())
            return;
        stopFlag.store(true, std::memory_order_relaxed);
        worker.join();
        const std::lock_guard<std::mutex> lock(resultLock);
        ended.reset();
        whenDone = nullptr;
    }

    bool deliverIfEnded() override
    {
        std::optional<Result> result;
        {
            const std::lock_guard<std::mutex> lock(resultLock);
            if (!ended)
                return false;
            result.swap(ended);
        }
        worker.join(); // its result is stored: the thread is at its end
        Done done = std::move(whenDone);
        whenDone = nullptr;
        done(std::move(*result)); // may start the next job
        return true;
    }

private:
    std::thread worker;
    std::atomic<bool> stopFlag{false};
    Done whenDone; // touched on the owner's thread only

    // The result of work that has ended and is not yet handed over
    std::mutex resultLock;
    std::optional<Result> ended;
};

#endif // BACKGROUNDJOB_H

#ifndef WORKQUEUE_H
#define WORKQUEUE_H

// The one queue of work beside the GUI thread: the comparison counts, the
// repeats for the typical times, the traces of the steps window and the
// growth runs all wait in it, and it runs one job at a time, on a thread of
// its own (a BackgroundJob: started and joined by us, a stop flag the work
// polls, the result under a mutex), so that no timed run ever shares the
// processor with other work of ours. Owned by the main window, used on its
// thread only.
//
// Two turns. A job that comes first (a count, repeats, a trace) runs before
// every job that gives way, after those of its turn that came before it. A
// job that gives way (a growth run, which takes minutes) runs when nothing
// else waits; a job that comes first, asked for while it runs, stops it at
// its next stop point and runs first, and the job that gave way then goes
// on from where it was. While a Hold lives (a timed search in the main
// window) nothing starts, and a job that gives way stops where it is.
//
// Each job's done hears how it ended, beside its result: it returned, or it
// was stopped and why, or no thread could be had for it. Its owner, any
// pointer it names itself by, stops its own jobs.

#include "backgroundjob.h"
#include "joboutcome.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class WorkQueue : public QObject
{
Q_OBJECT

public:
    // How a job ended, as its done hears it.
    struct Ending
    {
        enum class How {
            Returned,   // the work returned; its result says how it went
            Stopped,    // stopped, for reason; a result only where the work returned after hearing it
            NotStarted, // no thread or no room for it could be had (reason); no result
        };
        How how = How::Returned;
        QString reason;
    };

    template <typename Result>
    using Work = std::function<Result(const std::atomic<bool> &stop)>;
    template <typename Result>
    using Done = std::function<void(std::optional<Result> result, const Ending &ending)>;

    // Where an owner's jobs are.
    enum class State { None, Waiting, Running };

    // Nothing starts while one lives (see hold()); moved, never copied.
    class Hold
    {
    public:
        Hold(Hold &&other) noexcept : queue(std::exchange(other.queue, nullptr)) {}
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        Hold &operator=(Hold &&) = delete;
        ~Hold();

    private:
        friend class WorkQueue;
        explicit Hold(WorkQueue *queue) : queue(queue) {}
        WorkQueue *queue;
    };

    explicit WorkQueue(QObject *parent = nullptr);
    // Stops and joins whatever runs; no done hears of it, nor of the jobs
    // that wait.
    ~WorkQueue() override;

    // A job that comes first. Its work polls stop and returns soon after it
    // is raised; it says its own failures in its result (a throw would end
    // the program). done is called on this thread, exactly once.
    template <typename Result>
    void add(const void *owner, Work<Result> work, Done<Result> done)
    {
        enqueue(std::make_shared<TypedJob<Result>>(owner, false, std::move(work), std::move(done)));
    }

    // A job that gives way. Its work returns JobOutcome::Stopped where it
    // heard the flag and, run again, goes on from where it was; run again
    // after it finished, it returns Finished at once. done hears it once,
    // when it has finished, was stopped by its owner or ran out of memory,
    // never when it gave way.
    void addGivingWay(const void *owner, Work<JobOutcome> work, Done<JobOutcome> done)
    {
        enqueue(std::make_shared<TypedJob<JobOutcome>>(owner, true, std::move(work), std::move(done)));
    }

    // Ends every job of owner: those that wait are dropped, the one that
    // runs is stopped and joined (within milliseconds for a count or a
    // trace; once the run under way has ended for repeats or a growth run).
    // Each done hears Stopped and reason before this returns.
    void stop(const void *owner, const QString &reason);
    // As stop(), but returns at once: the job under way hears the flag at
    // its next stop point, and its done hears Stopped and reason when it
    // has, through the event loop. For a job whose run under way may take
    // seconds, where the window must not wait.
    void askToStop(const void *owner, const QString &reason);
    // As stop(), for an owner that is going: no done hears of its jobs.
    void forget(const void *owner);

    // The result of the job under way, where its work has returned but its
    // result has not yet come in through the event loop, is handed to its
    // done now (as one that returned). False where there is none.
    bool deliverIfEnded();

    // Nothing starts until the hold ends, and a job under way that gives way
    // stops where it is, to go on later; this returns once it has stopped.
    // A job under way that comes first is its owner's to stop.
    [[nodiscard]] Hold hold();

    State stateOf(const void *owner) const;
    // No job runs.
    bool isIdle() const { return !running; }

signals:
    // A job started, ended, gave way or was dropped: where each owner's jobs
    // are may have changed.
    void changed();

private:
    // A job, its result's type out of sight. The worker thread touches its
    // work and its result only, and only between the thread's start and its
    // join; everything else is the owner's thread's.
    struct QueuedJob
    {
        QueuedJob(const void *owner, bool givesWay) : owner(owner), givesWay(givesWay) {}
        virtual ~QueuedJob() = default;
        virtual void run(const std::atomic<bool> &stop) = 0; // on the worker
        virtual void end(const Ending &ending) = 0;          // hands the result to done
        virtual void forgetResult() = 0;
        // A job that gives way, stopped where it was: it is run again later.
        virtual bool stoppedToGoOn() const { return false; }

        const void *owner;
        const bool givesWay;
        bool givingWay = false; // asked to stop so that a job that comes first may run
        bool stopAsked = false; // asked to stop by its owner, for stopReason
        QString stopReason;
    };

    template <typename Result>
    struct TypedJob : QueuedJob
    {
        TypedJob(const void *owner, bool givesWay, Work<Result> work, Done<Result> done)
            : QueuedJob(owner, givesWay), work(std::move(work)), done(std::move(done))
        {
        }
        void run(const std::atomic<bool> &stop) override { result.emplace(work(stop)); }
        void end(const Ending &ending) override
        {
            Done<Result> told = std::move(done);
            done = nullptr;
            std::optional<Result> handed;
            handed.swap(result);
            if (told)
                told(std::move(handed), ending);
        }
        void forgetResult() override { result.reset(); }
        bool stoppedToGoOn() const override
        {
            if constexpr (std::is_same_v<Result, JobOutcome>)
                return givesWay && result && *result == JobOutcome::Stopped;
            else
                return false;
        }

        Work<Result> work;
        Done<Result> done;
        std::optional<Result> result;
    };

    using Job = std::shared_ptr<QueuedJob>;

    void enqueue(Job job);
    void startNext();
    void returned(Job job);
    void giveWay(); // the job under way gives way at once, and waits again
    void putBack(Job job);
    QList<Job> takeJobsOf(const void *owner);
    Job stopRunning(); // stops and joins the job under way; it has not returned

    // The job under way, and the thread it runs on
    Job running;
    BackgroundJob<Job> runner;
    // The jobs that wait: those that come first, then those that give way,
    // each in the order they came
    QList<Job> waiting;
    int holds = 0;
};

#endif // WORKQUEUE_H

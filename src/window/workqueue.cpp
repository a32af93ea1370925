/*
 * Keeps the jobs in one ordered list and moves the front one into running, handing it to the
 * single worker thread. startNext is the one place where a job starts, and it does so only when no
 * job runs and no hold lives; paths that free the thread or lift the last hold call it again. A
 * finished job comes back through returned, which ends it or, where it gave way, puts it back in
 * line. The list, the flags and the hold count have no lock, so the calls belong on the owner's
 * thread.
 */
#include "workqueue.h"

#include <QCoreApplication>

#include <algorithm>

WorkQueue::Hold::~Hold()
{
    // A moved-from hold has a null queue and releases nothing; of several holds, only the last to
    // go lets work start.
    if (queue && --queue->holds == 0)
        queue->startNext();
}

WorkQueue::WorkQueue(QObject *parent) : QObject(parent) {}

WorkQueue::~WorkQueue()
{
    waiting.clear();
    runner.stop();
    running.reset();
}

void WorkQueue::enqueue(Job job)
{
    if (job->givesWay) {
        waiting.append(job);
    } else {
        // The list keeps its two turns: with a trace and a growth run waiting, a new count goes
        // between them.
        const auto firstGivingWay =
            std::find_if(waiting.begin(), waiting.end(), [](const Job &one) { return one->givesWay; });
        waiting.insert(firstGivingWay, job);
        // It comes first: a job under way that gives way hears so at its
        // next stop point, and this one starts once it has stopped.
        if (running && running->givesWay && !running->givingWay && !running->stopAsked) {
            running->givingWay = true;
            runner.askToStop();
        }
    }
    startNext();
    emit changed();
}

void WorkQueue::startNext()
{
    // Goes round again only when a job could not be started, so one failure does not hold up those
    // behind it.
    while (!running && holds == 0 && !waiting.isEmpty()) {
        Job job = waiting.takeFirst();
        job->givingWay = false;
        running = job;
        const bool started = runner.start(
            [job](const std::atomic<bool> &stop) {
                job->run(stop);
                return job;
            },
            [this](Job ended) { returned(std::move(ended)); });
        if (started) {
            emit changed();
            return;
        }
        // Cleared before end, as done may add a job, which starts from within this call; the loop
        // then finds running set and stops.
        running.reset();
        job->end({Ending::How::NotStarted, tr("not enough memory")});
    }
}

// The job's work has returned and its thread is joined.
void WorkQueue::returned(Job job)
{
    running.reset();
    // Asked to give way, the work may still have finished before it heard the flag; its result is
    // then not Stopped, and it ends below as returned.
    if (job->givingWay && !job->stopAsked && job->stoppedToGoOn()) {
        job->forgetResult();
        putBack(job);
    } else if (job->stopAsked) {
        job->end({Ending::How::Stopped, job->stopReason});
    } else {
        job->end({Ending::How::Returned, QString()});
    }
    startNext();
    emit changed();
}

// Before every other job that gives way: it came before them.
void WorkQueue::putBack(Job job)
{
    job->givingWay = false;
    const auto firstGivingWay =
        std::find_if(waiting.begin(), waiting.end(), [](const Job &one) { return one->givesWay; });
    waiting.insert(firstGivingWay, job);
}

QList<WorkQueue::Job> WorkQueue::takeJobsOf(const void *owner)
{
    QList<Job> taken;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if ((*it)->owner == owner) {
            taken.append(*it);
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

WorkQueue::Job WorkQueue::stopRunning()
{
    runner.stop(); // its result, had it one, is dropped
    Job stopped = std::move(running);
    running.reset();
    stopped->forgetResult();
    return stopped;
}

void WorkQueue::stop(const void *owner, const QString &reason)
{
    QList<Job> ended;
    if (running && running->owner == owner)
        ended.append(stopRunning());
    ended.append(takeJobsOf(owner));
    if (ended.isEmpty())
        return;
    // Ended only once all are out of the queue, so a done that calls back in finds none of them
    // there.
    for (const Job &job : std::as_const(ended))
        job->end({Ending::How::Stopped, reason});
    startNext();
    emit changed();
}

void WorkQueue::askToStop(const void *owner, const QString &reason)
{
    const QList<Job> dropped = takeJobsOf(owner);
    if (running && running->owner == owner && !running->stopAsked) {
        running->stopAsked = true;
        running->stopReason = reason;
        runner.askToStop();
    }
    for (const Job &job : dropped)
        job->end({Ending::How::Stopped, reason});
    // No startNext here: dropping waiting jobs frees no thread, and the job under way reaches it
    // through returned.
    if (!dropped.isEmpty())
        emit changed();
}

void WorkQueue::forget(const void *owner)
{
    // Worked out before stopRunning clears running; takeJobsOf stands first so that the short
    // circuit cannot skip it.
    const bool had = !takeJobsOf(owner).isEmpty() || (running && running->owner == owner);
    if (running && running->owner == owner)
        stopRunning();
    if (!had)
        return;
    startNext();
    emit changed();
}

bool WorkQueue::deliverIfEnded()
{
    return running && runner.deliverIfEnded();
}

WorkQueue::Hold WorkQueue::hold()
{
    // Counted first: delivering an ended job below goes through returned and startNext, which must
    // start nothing now.
    ++holds;
    if (running && running->givesWay && !deliverIfEnded()) {
        Job paused = stopRunning();
        if (paused->stopAsked) {
            paused->end({Ending::How::Stopped, paused->stopReason});
        } else {
            putBack(paused);
        }
        emit changed();
    }
    return Hold(this);
}

WorkQueue::State WorkQueue::stateOf(const void *owner) const
{
    if (running && running->owner == owner)
        return State::Running;
    const bool waits = std::any_of(waiting.begin(), waiting.end(), [owner](const Job &job) { return job->owner == owner; });
    return waits ? State::Waiting : State::None;
}

#ifndef TRACECACHE_H
#define TRACECACHE_H

// The steps window's traces: the finished ones it keeps, one an algorithm,
// each with the search it belongs to, so that an algorithm picked again shows
// at once; and the one trace in the making, a job of the main window's
// queue of work (workqueue.h), which runs it beside the GUI thread when the
// work asked for before it is done.

#include "joboutcome.h"
#include "tracedsearch.h"
#include "workqueue.h"

#include <functional>
#include <map>
#include <memory>

class TraceCache
{
public:
    // A finished trace is shared, never changed: the steps window and its
    // models refer to the one they show while the cache may drop it.
    using Traced = std::shared_ptr<const TracedSearch>;
    using Done = std::function<void(JobOutcome outcome, Traced traced)>;

    explicit TraceCache(WorkQueue &work) : work(work) {}
    ~TraceCache() { work.forget(this); }
    TraceCache(const TraceCache &) = delete;
    TraceCache &operator=(const TraceCache &) = delete;

    // The finished trace of search (the same algorithm, mode and texts), or none.
    Traced finished(const TracedSearch &search) const;

    // Stops any trace in the making and asks the queue to trace search.
    // done hears, on the GUI thread, how the trace ended and, where it
    // finished, the record now kept; OutOfMemory where no thread or no room
    // for the work could be had; nothing where it was stopped by stop() or
    // by the next trace.
    void trace(TracedSearch search, Done done);

    // Stops the trace in the making at once, or takes it out of the queue
    // where it waits; done never hears of it.
    void stop() { work.forget(this); }
    // A trace is asked for: in the making, or waiting its turn.
    bool isTracing() const { return work.stateOf(this) != WorkQueue::State::None; }

    // The texts have changed: every finished trace belongs to texts that are gone.
    void forgetAll() { kept.clear(); }

private:
    // The finished traces, by algorithm
    std::map<SearchAlgorithm, Traced> kept;

    // The queue that makes the one trace in the making, if any
    WorkQueue &work;
};

#endif // TRACECACHE_H

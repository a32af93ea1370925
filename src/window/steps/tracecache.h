#ifndef TRACECACHE_H
#define TRACECACHE_H

// The steps window's traces: the finished ones it keeps, one an algorithm,
// each with the search it belongs to, so that an algorithm picked again shows
// at once; and the one trace in the making, beside the GUI thread.

#include "backgroundjob.h"
#include "joboutcome.h"
#include "tracedsearch.h"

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

    // The finished trace of search (the same algorithm, mode and texts), or none.
    Traced finished(const TracedSearch &search) const;

    // Stops any trace in the making and traces search beside the GUI thread.
    // done hears, on the GUI thread, how the trace ended and, where it
    // finished, the record now kept; nothing where it was stopped by stop()
    // or by the next trace. False, with nothing started, where no thread or
    // no room for the work could be had.
    bool trace(TracedSearch search, Done done);

    // Stops the trace in the making at once; done never hears of it.
    void stop() { job.stop(); }
    bool isTracing() const { return job.isRunning(); }

    // The texts have changed: every finished trace belongs to texts that are gone.
    void forgetAll() { kept.clear(); }

private:
    // The finished traces, by algorithm
    std::map<SearchAlgorithm, Traced> kept;

    // The trace in the making, if any: at most one
    BackgroundJob<SearchTrace> job;
};

#endif // TRACECACHE_H

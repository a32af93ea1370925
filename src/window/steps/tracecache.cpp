/*
 * Makes traces on the work queue and keeps the last finished one of each algorithm. trace() drops
 * the job in the making, queues a new one and, once it ends, stores the record and passes it to
 * done; finished() later hands out that same shared record.
 */
#include "tracecache.h"

#include <new>

TraceCache::Traced TraceCache::finished(const TracedSearch &search) const
{
    const auto found = kept.find(search.algorithm);
    // One record is kept per algorithm, so it may belong to other texts or another mode.
    if (found == kept.end() || !found->second->sameSearchAs(search))
        return nullptr;
    return found->second;
}

void TraceCache::trace(TracedSearch search, Done done)
{
    stop();
    // The work gets the texts alone, implicitly shared copies made here on
    // the GUI thread; the record stays with the callback on this thread.
    const SearchAlgorithm algorithm = search.algorithm;
    // These copies have to be made before the second lambda moves search away.
    const SearchMode mode = search.mode;
    const QString message = search.message;
    const QString pattern = search.pattern;
    work.add<SearchTrace>(
        this,
        [algorithm, mode, message, pattern](const std::atomic<bool> &stop) {
            try {
                return traceSearch(algorithm, message, pattern, mode, &stop);
            } catch (const std::bad_alloc &) {
                // Running out of memory travels back as an outcome, so no exception leaves the
                // job.
                SearchTrace none;
                none.outcome = JobOutcome::OutOfMemory;
                return none;
            }
        },
        [this, search = std::move(search), done = std::move(done)](std::optional<SearchTrace> traced,
                                                                   const WorkQueue::Ending &ending) mutable {
            if (!traced) {
                done(ending.how == WorkQueue::Ending::How::NotStarted ? JobOutcome::OutOfMemory : JobOutcome::Stopped,
                     nullptr);
                return;
            }
            if (traced->outcome != JobOutcome::Finished) {
                done(traced->outcome, nullptr);
                return;
            }
            search.trace = std::move(*traced);
            Traced record;
            // Storing the record allocates too; failing here reports OutOfMemory, though the trace
            // itself was finished.
            try {
                record = std::make_shared<const TracedSearch>(std::move(search));
                kept[record->algorithm] = record;
            } catch (const std::bad_alloc &) {
                done(JobOutcome::OutOfMemory, nullptr);
                return;
            }
            done(JobOutcome::Finished, std::move(record));
        });
}

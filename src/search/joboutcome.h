#ifndef JOBOUTCOME_H
#define JOBOUTCOME_H

// How a job of the search core ended: a count, a trace, the repeats of a
// timed search or a growth run. Each may be stopped from another thread, and
// each makes memory of its own that may not be there.
enum class JobOutcome {
    Finished,    // the job's figures are in
    Stopped,     // the stop flag was raised first; no figures
    OutOfMemory, // what the job needed did not fit; no figures
};

#endif // JOBOUTCOME_H

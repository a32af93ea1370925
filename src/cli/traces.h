#ifndef TRACES_H
#define TRACES_H

#include "tracerequest.h"

// Loads the texts as --compare does, traces the searches asked for with the
// program's own scans, and prints the traces on standard output in the
// format asked for, or the reason on standard error: the exit status, 0 or 1.
int runTraces(const TraceRequest &request);

#endif // TRACES_H

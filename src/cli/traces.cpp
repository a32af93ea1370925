// The command line's traces of the searches (--trace): the window's loading,
// then each search's steps from the same scans the stopwatches time.

#include "traces.h"
#include "loadedtexts.h"
#include "searchtrace.h"
#include "traceoutput.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

int runTraces(const TraceRequest &request)
{
    const QString program = QCoreApplication::applicationName();
    TracedSearches searches;
    QString failure;
    if (!loadText(request.messageFile, request.messageText, searches.message, failure)
        || !loadText(request.patternFile, request.patternText, searches.pattern, failure)) {
        fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(failure));
        return 1;
    }
    if (!request.messageText)
        searches.messageSource = request.messageFile;
    if (!request.patternText)
        searches.patternSource = request.patternFile;
    searches.mode = request.mode;

    // All traced before anything is printed, so that a failure leaves no
    // half of a trace on standard output.
    const SearchMode mode = request.mode;
    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
        if (request.algorithm && *request.algorithm != algorithm)
            continue;
        SearchTrace trace = traceSearch(algorithm, searches.message, searches.pattern, mode);
        if (trace.outcome != JobOutcome::Finished) {
            fprintf(stderr, "%s: Search not traced: not enough memory.\n", qPrintable(program));
            return 1;
        }
        searches.traces.append(std::move(trace));
    }

    QFile out;
    // A reader that went away, or a full disk, is no success.
    if (!out.open(stdout, QIODevice::WriteOnly) || !writeTraces(searches, request.format, out) || !out.flush()) {
        fprintf(stderr, "%s: cannot write the trace: %s\n", qPrintable(program), strerror(errno));
        return 1;
    }
    return 0;
}

// The command line's traces of the searches (--trace): the window's loading,
// then each search's steps from the same scans the stopwatches time, printed
// as the scans make them.

#include "traces.h"
#include "loadedtexts.h"
#include "searchtrace.h"
#include "tracejson.h"
#include "tracetext.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>

#include <unistd.h>

int runTraces(const TraceRequest &request)
{
    const QString program = QCoreApplication::applicationName();
    const auto fail = [&program](const QString &reason) {
        fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(reason));
        return 1;
    };
    TracedTexts texts;
    QString failure;
    if (!loadText(request.messageFile, request.messageText, texts.message, failure)
        || !loadText(request.patternFile, request.patternText, texts.pattern, failure))
        return fail(failure);
    if (!request.messageText)
        texts.messageSource = request.messageFile;
    if (!request.patternText)
        texts.patternSource = request.patternFile;
    texts.mode = request.mode;

    // Unbuffered: each piece goes out as the output hands it over. A reader
    // that goes away ends the program with SIGPIPE at the next piece, as it
    // ends other tools; a full disk is no success.
    QFile device;
    if (!device.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot write the trace: %1").arg(device.errorString()));
    TraceOutput out(device);
    std::unique_ptr<TraceWriter> writer;
    if (request.format == TraceFormat::Json)
        writer = std::make_unique<JsonTrace>(texts, out);
    else
        writer = std::make_unique<TextTrace>(texts, out);

    writer->start();
    for (const SearchAlgorithm algorithm : request.algorithms) {
        const SearchTrace trace = traceSearch(algorithm, texts.message, texts.pattern, request.mode, *writer,
                                              nullptr, traceLimit, request.options);
        // Stopped only where the output refused a step.
        if (trace.outcome == JobOutcome::OutOfMemory)
            return fail(QStringLiteral("Search not traced: not enough memory."));
        if (trace.outcome == JobOutcome::Stopped || !out.ok())
            break;
        writer->end(trace);
    }
    writer->finish();
    if (!out.flush())
        return fail(QStringLiteral("cannot write the trace: %1").arg(out.error()));
    return 0;
}

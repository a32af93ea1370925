// The command line's growth run (--growth): the core's growth unit run
// straight through, its points printed as they come.

#include "growthrun.h"
#include "growthoutput.h"
#include "loadedtexts.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {

void complain(const QString &text)
{
    fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
}

bool write(const QByteArray &bytes)
{
    return fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) && fflush(stdout) == 0;
}

// Whether standard output's reader has gone: a pipe whose other end is
// closed polls as an error. Asked at every step of the run, so that a run
// whose reader went away ends at once, not at its next write: the text's
// tables come only at the end, and a point of many patterns takes long.
bool readerHasGone()
{
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    return poll(&out, 1, 0) == 1 && (out.revents & POLLERR);
}

// The point and algorithm under way on one line of a terminal, written over
// as the run goes on and wiped at the end.
class ProgressLine
{
public:
    ProgressLine() : shown(isatty(STDERR_FILENO)) {}
    ~ProgressLine() { show(QString()); }

    void report(const GrowthPlan &plan, const GrowthProgress &progress)
    {
        const GrowthPoint &point = plan.points.at(progress.point);
        const QString length = plan.growth == GrowthKind::Pattern
            ? QStringLiteral("m = %1").arg(point.patternLength)
            : QStringLiteral("n = %1").arg(point.messageLength);
        const QString step = progress.step == GrowthProgress::Step::Counting ? QStringLiteral("counting")
                                                                             : QStringLiteral("timing");
        show(QStringLiteral("point %1 of %2 (%3): %4, %5 pattern %6 of %7")
                 .arg(progress.point + 1)
                 .arg(progress.pointsInAll)
                 .arg(length, QLatin1String(namesOf(progress.algorithm).programName), step)
                 .arg(progress.pattern + 1)
                 .arg(progress.patternCount));
    }

private:
    void show(const QString &line)
    {
        if (!shown)
            return;
        const QByteArray bytes = line.toLocal8Bit();
        // Spaces over what the last line left, then back to its start.
        const qsizetype wipe = qMax<qsizetype>(0, width - bytes.size());
        fprintf(stderr, "\r%s%*s\r", bytes.constData(), int(wipe), "");
        fflush(stderr);
        width = bytes.size();
    }

    bool shown;
    qsizetype width = 0;
};

// The texts the request names, or false with the reason.
bool textsOf(const GrowthRequest &request, GrowthTexts &texts, QString &failure)
{
    if (request.generated) {
        texts = textsOfCase(*request.generated, request.caseLength, request.patternLength, request.seed);
    } else if (!loadText(request.messageFile, request.messageText, texts.message, failure)) {
        return false;
    }
    if (request.growth == GrowthKind::Message && (request.patternText || !request.patternFile.isEmpty())) {
        QString pattern;
        if (!loadText(request.patternFile, request.patternText, pattern, failure))
            return false;
        texts.pattern = pattern;
    }
    return true;
}

GrowthHeading headingOf(const GrowthRequest &request, const GrowthTexts &texts, const GrowthPlan &plan)
{
    GrowthHeading heading;
    heading.growth = request.growth;
    if (request.generated)
        heading.caseName = request.generated->name();
    else if (request.messageText)
        heading.message = *request.messageText;
    else
        heading.messageFile = request.messageFile;
    heading.messageLength = texts.message.size();
    if (request.growth == GrowthKind::Message) {
        const GrowthPoint &point = plan.points.first();
        if (!request.patternFile.isEmpty())
            heading.patternFile = request.patternFile;
        else
            heading.pattern = patternAt(texts, point, 0);
        heading.patternLength = point.patternLength;
    }
    heading.patternsMade = request.growth == GrowthKind::Pattern && texts.patternsMadeBy.has_value();
    heading.patternCount = request.patternCount;
    heading.seed = request.seed;
    heading.countsOnly = request.countsOnly;
    if (request.algorithms.contains(SearchAlgorithm::RabinKarp))
        heading.modulus = request.options.modulus;
    return heading;
}

} // namespace

int runGrowth(const GrowthRequest &request)
{
    GrowthTexts texts;
    QString failure;
    if (!textsOf(request, texts, failure)) {
        complain(failure);
        return 1;
    }
    GrowthSettings settings;
    settings.growth = request.growth;
    settings.patternCount = request.patternCount;
    settings.lengths = request.lengths;
    settings.seed = request.seed;
    settings.countsOnly = request.countsOnly;
    settings.algorithms = request.algorithms;
    settings.options = request.options;
    const PlannedGrowth planned = planGrowth(texts, settings);
    if (!planned.plan) {
        complain(planned.mistake);
        return planned.refused == PlannedGrowth::Refusal::Settings ? 2 : 1;
    }

    GrowthRun run(texts, settings, *planned.plan);
    GrowthOutput output(headingOf(request, texts, run.plan()), request.format);
    bool written = write(output.opening());
    bool readerGone = false;
    std::atomic<bool> stop{!written};
    JobOutcome outcome = JobOutcome::Finished;
    {
        ProgressLine progress;
        outcome = run.run(
            &stop,
            [&](const GrowthProgress &step) {
                progress.report(run.plan(), step);
                if (readerHasGone())
                    stop = readerGone = true;
            },
            [&](const PointFigures &point) {
                written = write(output.point(point));
                if (!written)
                    stop = true;
            });
    }
    if (readerGone) {
        // As a write to the closed pipe would: the default action ends the
        // program silently; where SIGPIPE is ignored, the write's error.
        raise(SIGPIPE);
        errno = EPIPE;
        written = false;
    }
    if (outcome == JobOutcome::OutOfMemory) {
        complain(QStringLiteral("Growth run stopped: not enough memory."));
        return 1;
    }
    if (written)
        written = write(output.closing(run.measured()));
    if (!written) {
        complain(QStringLiteral("cannot write the figures: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        return 1;
    }
    return 0;
}

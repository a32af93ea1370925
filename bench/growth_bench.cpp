// The growth run that the command line's --growth and the window make, on a
// 1 MiB English text: pattern growth at every default length (1 to 4096),
// 10 patterns at each, timed. Its time, and the most memory it holds beyond
// the text itself, counted by the allocator (allocationcount.h), against the
// goals: under 15 s, and no more than 3 bytes per message byte. Prints the
// figures, and writes them as JSON with --out FILE for bench/report.py.
// STRINGSEARCH_BENCH_SHORT=1 runs it on 64 Ki characters, without goals.

#include "allocationcount.h"
#include "corpus.h"
#include "growth.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

constexpr double secondsGoal = 15;
constexpr double bytesPerMessageByteGoal = 3;

QJsonArray pointsOf(const QList<PointFigures> &points)
{
    QJsonArray written;
    for (const PointFigures &point : points) {
        QJsonArray algorithms;
        for (const AlgorithmGrowth &algorithm : point.algorithms) {
            algorithms.append(QJsonObject{
                {QStringLiteral("name"), QLatin1String(namesOf(algorithm.algorithm).programName)},
                {QStringLiteral("comparisons"), algorithm.comparisons},
                {QStringLiteral("comparisons_per_character"), algorithm.comparisonsPerCharacter},
                {QStringLiteral("matches"), algorithm.matches},
                {QStringLiteral("ns_typical"), algorithm.nsPerCharacter->typical},
                {QStringLiteral("ns_lowest"), algorithm.nsPerCharacter->lowest},
                {QStringLiteral("ns_highest"), algorithm.nsPerCharacter->highest},
                {QStringLiteral("runs"), algorithm.runs},
            });
        }
        written.append(QJsonObject{{QStringLiteral("pattern_length"), qint64(point.point.patternLength)},
                                   {QStringLiteral("algorithms"), algorithms}});
    }
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString out;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--out") && i + 1 < arguments.size()) {
            out = arguments.at(++i);
        } else {
            fprintf(stderr, "usage: %s [--out FILE]\n", argv[0]);
            return 2;
        }
    }
    const bool quick = qEnvironmentVariableIntValue("STRINGSEARCH_BENCH_SHORT") != 0;

    // The text first, so that what it holds is in the count before the run.
    GrowthTexts texts;
    texts.message = englishText(quick ? (qsizetype(1) << 16) : (qsizetype(1) << 20), 13);
    const qint64 messageBytes = texts.message.toUtf8().size();
    const GrowthSettings settings; // pattern growth, K = 10, timed, the default lengths

    const qint64 before = AllocationCount::heldNow();
    AllocationCount::resetMost();
    QElapsedTimer clock;
    clock.start();
    const PlannedGrowth planned = planGrowth(texts, settings);
    if (!planned.plan) {
        fprintf(stderr, "no plan: %s\n", qPrintable(planned.mistake));
        return 1;
    }
    GrowthRun run(texts, settings, *planned.plan);
    const JobOutcome outcome = run.run();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const qint64 beyond = AllocationCount::mostHeld() - before;
    if (outcome != JobOutcome::Finished) {
        fprintf(stderr, "the run did not finish\n");
        return 1;
    }
    const double perByte = double(beyond) / double(messageBytes);
    const bool met = seconds < secondsGoal && perByte <= bytesPerMessageByteGoal;

    printf("growth run: %lld characters (%lld bytes of UTF-8), %d points, %d patterns at each\n",
           qlonglong(texts.message.size()), qlonglong(messageBytes), int(run.plan().points.size()),
           settings.patternCount);
    printf("time: %.2f s (goal: under %.0f s)\n", seconds, secondsGoal);
    printf("most held beyond the text: %lld bytes, %.2f bytes per message byte (goal: at most %.0f)\n",
           qlonglong(beyond), perByte, bytesPerMessageByteGoal);
    printf("%s\n", quick ? "short run: goals not judged" : met ? "goals met" : "goals NOT met");

    if (!out.isEmpty()) {
        const QJsonObject results{
            {QStringLiteral("date"), QDateTime::currentDateTime().toString(Qt::ISODate)},
            {QStringLiteral("short"), quick},
            {QStringLiteral("message_units"), qint64(texts.message.size())},
            {QStringLiteral("message_bytes"), messageBytes},
            {QStringLiteral("text_bytes_held"), qint64(texts.message.capacity() * 2)},
            {QStringLiteral("pattern_count"), settings.patternCount},
            {QStringLiteral("seconds"), seconds},
            {QStringLiteral("seconds_goal"), secondsGoal},
            {QStringLiteral("peak_bytes_beyond_text"), beyond},
            {QStringLiteral("bytes_per_message_byte"), perByte},
            {QStringLiteral("bytes_per_message_byte_goal"), bytesPerMessageByteGoal},
            {QStringLiteral("points"), pointsOf(run.measured())},
        };
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(results).toJson()) < 0 || !file.flush()) {
            fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return quick || met ? 0 : 1;
}

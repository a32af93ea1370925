/*
 * Plans and measures how a search's comparisons and time grow with the length of the pattern or of
 * the message. planGrowth checks texts and settings and lays out the points; GrowthRun::run takes
 * them in order and has measureAlgorithm count, then time, each algorithm. Drawn patterns and
 * shortened messages are views into the one message, which must therefore outlive them unchanged.
 * What is finished is kept in done and underWay, and run starts from there.
 */
#include "growth.h"
#include "comparisoncounts.h"
#include "seededrandom.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <new>

namespace {

// A free function has no translation context of its own, so the texts here are looked up under
// "Growth".
QString tr(const char *text)
{
    return QCoreApplication::translate("Growth", text);
}

// K start positions, 1-based, uniform with replacement over 1 .. n - m + 1,
// from a stream of their own for each length: the same for the same seed,
// whatever other lengths or counts a run asks for.
QList<qsizetype> drawStarts(quint64 seed, qsizetype m, qsizetype n, int count)
{
    SeededRandom random(seed, quint64(m));
    QList<qsizetype> starts;
    starts.reserve(count);
    // With n = 10 and m = 4 there are 7 starts, 1 to 7, and the last covers characters 7 to 10.
    // Both planners make sure that m is at most n before they call this, so the count is at least
    // 1.
    for (int k = 0; k < count; ++k)
        starts.append(1 + qsizetype(random.below(quint64(n - m + 1))));
    return starts;
}

// The lengths asked for, shortest first, each once; or, where a length is
// out of from .. to, none and the mistake.
std::optional<QList<qsizetype>> lengthsWithin(QList<qsizetype> lengths, qsizetype from, qsizetype to,
                                              const QString &tooShort, const QString &tooLong, QString &mistake)
{
    for (const qsizetype length : lengths) {
        if (length < from || length > to) {
            // The first length out of range, in the order given, decides the mistake: the length
            // fills %1 and the bound it broke fills %2.
            mistake = (length < from ? tooShort : tooLong).arg(length).arg(length < from ? from : to);
            return std::nullopt;
        }
    }
    // std::unique drops only equal neighbours, so the sort must come first: 8, 4, 8 becomes 4, 8,
    // 8 and then 4, 8.
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

QList<qsizetype> defaultPatternLengths(qsizetype n)
{
    QList<qsizetype> lengths;
    // Doubling from 1: n = 20 gives 1, 2, 4, 8 and 16, as far as longestDefaultPattern allows.
    for (qsizetype m = 1; m <= qMin(GrowthSettings::longestDefaultPattern, n); m *= 2)
        lengths.append(m);
    return lengths;
}

QList<qsizetype> defaultMessageLengths(qsizetype n, qsizetype m)
{
    const qsizetype shortest = qMax(m, GrowthSettings::shortestDefaultMessage);
    QList<qsizetype> lengths{n};
    // Halves downwards and prepends, so the list ends up ascending, with n itself in it even where
    // n is below shortest. For n = 1000 and a shortest of 200 it is 250, 500, 1000. As m is at
    // least 1, the loop ends at the latest when length reaches 0.
    for (qsizetype length = n / 2; length >= shortest; length /= 2)
        lengths.prepend(length);
    return lengths;
}

PlannedGrowth mistaken(const QString &mistake, PlannedGrowth::Refusal refused = PlannedGrowth::Refusal::Texts)
{
    PlannedGrowth planned;
    planned.mistake = mistake;
    planned.refused = refused;
    return planned;
}

PlannedGrowth settingsMistaken(const QString &mistake)
{
    return mistaken(mistake, PlannedGrowth::Refusal::Settings);
}

PlannedGrowth planPatternGrowth(const GrowthTexts &texts, const GrowthSettings &settings)
{
    const qsizetype n = texts.message.size();
    QString mistake;
    // The default lengths cannot fail, so only lengths that were asked for can leave this empty
    // and fill mistake.
    const std::optional<QList<qsizetype>> lengths = settings.lengths.isEmpty()
        ? defaultPatternLengths(n)
        : lengthsWithin(settings.lengths, 1, n, tr("A pattern length of %1 is too short: it takes %2 or more."),
                        tr("A pattern length of %1 is longer than the message (%2 characters)."), mistake);
    if (!lengths)
        return settingsMistaken(mistake);
    GrowthPlan plan;
    plan.growth = GrowthKind::Pattern;
    for (const qsizetype m : *lengths) {
        GrowthPoint point;
        point.messageLength = n;
        point.patternLength = m;
        // A case that makes its own patterns gives one per length, whatever patternCount says.
        // Otherwise the point keeps only start positions, and patternAt cuts the patterns out of
        // the message when they are needed.
        if (texts.patternsMadeBy)
            point.pattern = texts.patternsMadeBy->pattern(m);
        else
            point.starts = drawStarts(settings.seed, m, n, settings.patternCount);
        plan.points.append(point);
    }
    return {plan, QString()};
}

PlannedGrowth planMessageGrowth(const GrowthTexts &texts, const GrowthSettings &settings)
{
    const qsizetype n = texts.message.size();
    const qsizetype m = texts.pattern ? texts.pattern->size() : texts.drawnPatternLength;
    // Both checks come before drawStarts and the default lengths, which rely on 1 <= m <= n.
    if (m < 1)
        return mistaken(tr("The pattern is empty."));
    if (m > n)
        return mistaken(tr("The pattern (%1 characters) is longer than the message (%2 characters).").arg(m).arg(n));
    QString mistake;
    const std::optional<QList<qsizetype>> lengths = settings.lengths.isEmpty()
        ? defaultMessageLengths(n, m)
        : lengthsWithin(settings.lengths, m, n,
                        tr("A message length of %1 is shorter than the pattern (%2 characters)."),
                        tr("A message length of %1 is longer than the message (%2 characters)."), mistake);
    if (!lengths)
        return settingsMistaken(mistake);
    // One start is drawn over the whole message and used at every length, so that only the message
    // changes from point to point. A short prefix may therefore hold no match of the pattern,
    // while the full length holds at least one.
    const QList<qsizetype> starts = texts.pattern ? QList<qsizetype>() : drawStarts(settings.seed, m, n, 1);
    GrowthPlan plan;
    plan.growth = GrowthKind::Message;
    for (const qsizetype length : *lengths) {
        GrowthPoint point;
        point.messageLength = length;
        point.patternLength = m;
        point.starts = starts;
        if (texts.pattern)
            point.pattern = *texts.pattern;
        plan.points.append(point);
    }
    return {plan, QString()};
}

// A median of each pattern's timed runs, and the runs they took.
struct PatternTimes
{
    JobOutcome outcome = JobOutcome::Finished;
    qint64 medianNs = 0;
    int runs = 0;
};

// The timed search of one pattern: its first run is the untimed warm-up,
// unless it takes so long that it is the one timed run; then the growth
// run's repeats.
PatternTimes timePattern(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                         const GrowthSettings &settings, const std::atomic<bool> *stop, qint64 &longestRunNs)
{
    PatternTimes times;
    // The first run is made outside repeatRuns, which gets the flag for the later ones, so the
    // flag is read here before it.
    if (stop && stop->load(std::memory_order_relaxed)) {
        times.outcome = JobOutcome::Stopped;
        return times;
    }
    // The runs of this pattern all go through here, the warm-up too, so that longestRunNs covers
    // each of them for the progress reports.
    const auto timedRun = [&] {
        const RunReadings readings =
            timeOnce(algorithm, message, pattern, SearchMode::AllMatches, nullptr, settings.options);
        longestRunNs = qMax(longestRunNs, readings.runNs);
        return readings;
    };
    RunReadings first;
    try {
        first = timedRun();
    } catch (const std::bad_alloc &) {
        times.outcome = JobOutcome::OutOfMemory;
        return times;
    }
    // A run above the limit is not repeated: its own total stands in for the median, with runs =
    // 1. qMax keeps a negative total from passing as a time.
    if (first.runNs > settings.longestRepeatedRunNs) {
        times.medianNs = qMax<qint64>(first.totalNs, 0);
        times.runs = 1;
        return times;
    }
    // repeatRuns drops its first run's readings as the warm-up's: the one
    // made above is that warm-up.
    bool warmedUp = false;
    const RepeatedTimes repeated = repeatRuns(
        [&] {
            if (!warmedUp) {
                warmedUp = true;
                return first;
            }
            return timedRun();
        },
        settings.repeatRule, stop);
    times.outcome = repeated.outcome;
    times.runs = repeated.runs;
    // Every search of a growth run runs to the message's end, so the total
    // stopwatch is always read.
    times.medianNs = repeated.totalNs ? repeated.totalNs->median : 0;
    return times;
}

} // namespace

const char *programNameOf(GrowthKind growth)
{
    return growth == GrowthKind::Pattern ? "pattern" : "message";
}

GrowthTexts textsOfCase(const GeneratedCase &generated, qsizetype length, qsizetype patternLength, quint64 seed)
{
    GrowthTexts texts;
    texts.message = generated.message(length, seed);
    texts.drawnPatternLength = patternLength;
    // Message growth reads pattern, as its length is fixed; pattern growth asks patternsMadeBy for
    // a new one at each length. Random cases leave both unset, which makes the planners draw from
    // the message. patternLength must be at least 1 here, as GeneratedCase::pattern requires.
    if (generated.makesPatterns()) {
        texts.pattern = generated.pattern(patternLength);
        texts.patternsMadeBy = generated;
    }
    return texts;
}

PlannedGrowth planGrowth(const GrowthTexts &texts, const GrowthSettings &settings)
{
    // Comes first because the planners draw positions from the message and the figures are later
    // divided by its length.
    if (texts.message.isEmpty())
        return mistaken(tr("The message is empty."));
    if (settings.patternCount < 1 || settings.patternCount > GrowthSettings::mostPatterns)
        return settingsMistaken(tr("The count of patterns is %1: it takes 1 to %2.")
                            .arg(settings.patternCount)
                            .arg(GrowthSettings::mostPatterns));
    if (settings.algorithms.isEmpty())
        return settingsMistaken(tr("No algorithm to measure."));
    return settings.growth == GrowthKind::Pattern ? planPatternGrowth(texts, settings)
                                                  : planMessageGrowth(texts, settings);
}

QString patternAt(const GrowthTexts &texts, const GrowthPoint &point, int k)
{
    // A point without starts has one pattern of its own, and k is not looked at.
    if (point.starts.isEmpty())
        return point.pattern;
    // Starts are 1-based, so start 7 reads from index 6. Nothing is copied: the result is valid
    // only while texts.message lives and keeps its characters.
    return QString::fromRawData(texts.message.constData() + point.starts.at(k) - 1, point.patternLength);
}

QString messageAt(const GrowthTexts &texts, const GrowthPoint &point)
{
    // A shorter message is a view of the first messageLength units, so that the messages of a run
    // are prefixes of one text.
    if (point.messageLength == texts.message.size())
        return texts.message;
    return QString::fromRawData(texts.message.constData(), point.messageLength);
}

// Makes two passes over the point's patterns: all are counted, then all are timed unless
// countsOnly is set. figures is written only when everything has finished; after any other outcome
// it is as the caller left it.
JobOutcome measureAlgorithm(const GrowthTexts &texts, const GrowthPoint &point, SearchAlgorithm algorithm,
                            const GrowthSettings &settings, AlgorithmGrowth &figures, const std::atomic<bool> *stop,
                            const GrowthProgressReport &progress)
{
    const QString message = messageAt(texts, point);
    const int patterns = point.patternCount();
    GrowthProgress step;
    step.algorithm = algorithm;
    step.patternCount = patterns;
    // step lives across the calls, so each report also carries the longest count and the longest
    // run so far. k counts from 0.
    const auto report = [&](GrowthProgress::Step now, int k) {
        if (!progress)
            return;
        step.step = now;
        step.pattern = k;
        progress(step);
    };

    AlgorithmGrowth measured;
    measured.algorithm = algorithm;
    for (int k = 0; k < patterns; ++k) {
        report(GrowthProgress::Step::Counting, k);
        QElapsedTimer counting;
        counting.start();
        const ComparisonTally tally = countComparisons(algorithm, message, patternAt(texts, point, k),
                                                       SearchMode::AllMatches, stop, settings.options);
        step.longestCountNs = qMax(step.longestCountNs, counting.nsecsElapsed());
        // The sums so far are dropped with this return, so a later call counts this algorithm's
        // patterns from the first again.
        if (tally.outcome != JobOutcome::Finished)
            return tally.outcome;
        measured.comparisons += tally.comparisons;
        measured.matches += tally.matches;
        if (tally.hashes) {
            // The sum is created at the first tally that has hash figures; for the other
            // algorithms it stays absent, which is not the same as zero.
            HashCounts &sum = measured.hashes ? *measured.hashes : measured.hashes.emplace();
            sum.comparisons += tally.hashes->comparisons;
            sum.spuriousHits += tally.hashes->spuriousHits;
        }
    }
    // Each pattern is searched in the whole message of the point: 3 patterns over 1000 characters
    // make 3000, so a total of 3300 reads as 1.1 per character.
    const double characters = double(patterns) * double(point.messageLength);
    measured.comparisonsPerCharacter = double(measured.comparisonsAndHashes()) / characters;

    if (!settings.countsOnly) {
        NsPerCharacter times;
        double sum = 0;
        for (int k = 0; k < patterns; ++k) {
            report(GrowthProgress::Step::Timing, k);
            const PatternTimes timed =
                timePattern(algorithm, message, patternAt(texts, point, k), settings, stop, step.longestRunNs);
            if (timed.outcome != JobOutcome::Finished)
                return timed.outcome;
            const double perCharacter = double(timed.medianNs) / double(point.messageLength);
            // The first pattern sets both bounds, so that no starting value can pass for a
            // measured one.
            times.lowest = k == 0 ? perCharacter : qMin(times.lowest, perCharacter);
            times.highest = k == 0 ? perCharacter : qMax(times.highest, perCharacter);
            sum += perCharacter;
            measured.runs += timed.runs;
        }
        // The mean of the patterns' medians: 2, 3 and 7 ns per character give 4, with 2 as the
        // lowest and 7 as the highest.
        times.typical = sum / patterns;
        measured.nsPerCharacter = times;
    }
    figures = measured;
    return JobOutcome::Finished;
}

// The run keeps the texts itself, since the patterns and messages it measures point into their
// characters.
GrowthRun::GrowthRun(GrowthTexts texts, GrowthSettings settings, GrowthPlan planned)
    : measuredTexts(std::move(texts)), measuring(std::move(settings)), planned(std::move(planned))
{
}

// May be called again after a stop or a lack of memory: finished points and algorithms are not
// measured twice, and the algorithm that was cut off starts afresh.
JobOutcome GrowthRun::run(const std::atomic<bool> *stop, const GrowthProgressReport &progress,
                          const std::function<void(const PointFigures &)> &pointMeasured)
{
    try {
        while (!finished()) {
            // The size of done is the index of the next point, as the size of underWay is that of
            // the next algorithm within it. With 3 points done and 1 algorithm under way, work
            // goes on at point 3 with algorithm 1, both counted from 0.
            const int index = int(done.size());
            const GrowthPoint &point = planned.points.at(index);
            // measureAlgorithm knows nothing of the other points, so the place in the whole run is
            // filled in here, on a copy of its step.
            const GrowthProgressReport reportPoint = [&](GrowthProgress step) {
                step.pointsDone = index;
                step.pointsInAll = int(planned.points.size());
                step.point = index;
                progress(step);
            };
            while (underWay.size() < measuring.algorithms.size()) {
                AlgorithmGrowth figures;
                // reportPoint calls progress without a test, so where progress is empty an empty
                // callback is passed on instead.
                const JobOutcome outcome =
                    measureAlgorithm(measuredTexts, point, measuring.algorithms.at(underWay.size()), measuring,
                                     figures, stop, progress ? reportPoint : GrowthProgressReport());
                if (outcome != JobOutcome::Finished)
                    return outcome;
                underWay.append(figures);
            }
            done.append(PointFigures{point, underWay});
            // Must be empty before the next point, whose loop would otherwise take its algorithms
            // for measured. It is also done before pointMeasured is called, so the callback comes
            // when the point is fully recorded.
            underWay.clear();
            if (pointMeasured)
                pointMeasured(done.last());
        }
    } catch (const std::bad_alloc &) {
        // Catches what the steps above do not turn into an outcome themselves, such as a list that
        // cannot grow.
        return JobOutcome::OutOfMemory;
    }
    return JobOutcome::Finished;
}

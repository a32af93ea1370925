#ifndef GROWTH_H
#define GROWTH_H

// How each algorithm's cost grows: the same searches measured at a series of
// points, the pattern or the message longer at each. At every point each
// algorithm's comparisons are counted exactly (comparisoncounts.h), summed
// over the point's patterns, and its searches timed through the typical
// times (typicaltimes.h), the timed searches' own stopwatches. Every search
// looks for all instances, so that its cost is that of the whole message.
//
// A run is a plan (its points, made at once from the texts and the seed)
// and a loop over it that measures one point at a time. The command line
// runs the loop straight through; the window runs it on its worker, stops
// it at a point when other work comes first, and resumes it from the point
// it had reached. Lengths and positions count UTF-16 code units.
//
// Memory beyond the texts: the searches' own (Horspool's byte copy of the
// message, the list of matches of one run), the patterns as views into the
// message or short copies, and the figures. No point copies the message:
// message growth searches a view of its first n units.

#include "comparisoncounts.h"
#include "generatedcases.h"
#include "joboutcome.h"
#include "searchalgorithm.h"
#include "typicaltimes.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <iterator>
#include <optional>

// What grows from point to point.
enum class GrowthKind { Pattern, Message };

// "pattern" or "message", as the command line takes and writes them.
const char *programNameOf(GrowthKind growth);

// The texts a run measures.
struct GrowthTexts
{
    QString message; // the whole message: message growth searches its first n units
    // Message growth: the one pattern searched at every length. Where there
    // is none, one pattern of drawnPatternLength is drawn from the message,
    // as pattern growth draws its first at that length.
    std::optional<QString> pattern;
    qsizetype drawnPatternLength = GeneratedCase::defaultPatternLength;
    // Pattern growth on a case that makes its own patterns: each length's one
    // pattern is the case's, not drawn.
    std::optional<GeneratedCase> patternsMadeBy;
};

// The texts of a generated case: its message of length units and, for
// message growth, its pattern of patternLength (the case's own, or drawn).
GrowthTexts textsOfCase(const GeneratedCase &generated, qsizetype length, qsizetype patternLength, quint64 seed);

// How a run measures.
struct GrowthSettings
{
    GrowthKind growth = GrowthKind::Pattern;
    // Pattern growth: the patterns drawn at each length (K).
    int patternCount = defaultPatternCount;
    // The pattern lengths of pattern growth, or the message lengths of
    // message growth; none: powers of two up to min(4096, n), or n, n/2, n/4,
    // ... down to max(m, 64).
    QList<qsizetype> lengths;
    quint64 seed = 1;
    bool countsOnly = false; // times nothing
    QList<SearchAlgorithm> algorithms{std::begin(algorithmsInWindowOrder), std::end(algorithmsInWindowOrder)};
    SearchOptions options; // Rabin-Karp's modulus, for its counts and its timed runs
    // One untimed warm-up, then runs until 10 ms or 101 runs, at least 3,
    // per pattern; a pattern whose first run takes over longestRepeatedRunNs
    // is timed that once, with no warm-up, so that a stop waits for one run.
    RepeatRule repeatRule = growthRepeatRule;
    qint64 longestRepeatedRunNs = 1000 * 1000 * 1000;

    static constexpr int defaultPatternCount = 10;
    static constexpr int mostPatterns = 1000;
    static constexpr qsizetype longestDefaultPattern = 4096;
    static constexpr qsizetype shortestDefaultMessage = 64;
    static constexpr RepeatRule growthRepeatRule{3, 101, 10 * 1000 * 1000};
};

// One point of a plan.
struct GrowthPoint
{
    qsizetype messageLength = 0; // n: the point searches the message's first n units
    qsizetype patternLength = 0; // m
    // The 1-based start positions in the message of the point's patterns,
    // drawn from the seed; empty where the point's one pattern is the one
    // below (the user's, or a case's).
    QList<qsizetype> starts;
    QString pattern;

    int patternCount() const { return starts.isEmpty() ? 1 : int(starts.size()); }
};

struct GrowthPlan
{
    GrowthKind growth = GrowthKind::Pattern;
    QList<GrowthPoint> points; // shortest length first
};

// The plan, or the one-line reason there is none.
struct PlannedGrowth
{
    // What the reason is about: the texts (an empty message or pattern, a
    // pattern longer than the message), or the settings (a length or a
    // count of patterns out of range, no algorithm).
    enum class Refusal { Texts, Settings };

    std::optional<GrowthPlan> plan;
    QString mistake;
    Refusal refused = Refusal::Texts;
};

PlannedGrowth planGrowth(const GrowthTexts &texts, const GrowthSettings &settings);

// The point's k-th pattern, and the part of the message it searches: views
// into the message where they are parts of it, the point's own pattern
// otherwise.
QString patternAt(const GrowthTexts &texts, const GrowthPoint &point, int k);
QString messageAt(const GrowthTexts &texts, const GrowthPoint &point);

// Nanoseconds per message character: over a point's patterns, the mean of
// their medians, the lowest and the highest median.
struct NsPerCharacter
{
    double typical = 0;
    double lowest = 0;
    double highest = 0;
};

// One algorithm's figures at one point.
struct AlgorithmGrowth
{
    SearchAlgorithm algorithm = SearchAlgorithm::Naive;
    qint64 comparisons = 0;             // of characters, summed over the point's patterns
    // comparisonsAndHashes() / (patterns * n): one pattern's share, of
    // what the algorithms are compared by.
    double comparisonsPerCharacter = 0;
    qint64 matches = 0;                 // summed over the point's patterns
    std::optional<NsPerCharacter> nsPerCharacter; // none where nothing was timed
    int runs = 0;                       // timed runs in all, the warm-ups not among them
    // Rabin-Karp's hash comparisons and spurious hits, summed over the
    // point's patterns; none for the other algorithms.
    std::optional<HashCounts> hashes;

    // What the algorithms are compared by: the character comparisons, and
    // Rabin-Karp's hash comparisons with them, since each is one test of a
    // window and on the textbook's cases its characters alone are often 0.
    qint64 comparisonsAndHashes() const { return comparisons + (hashes ? hashes->comparisons : 0); }
};

// A point and its algorithms' figures, in the settings' order.
struct PointFigures
{
    GrowthPoint point;
    QList<AlgorithmGrowth> algorithms;
};

// What the measuring is doing now, as it starts each count and each
// pattern's timing.
struct GrowthProgress
{
    enum class Step { Counting, Timing };

    int pointsDone = 0;  // points measured in full
    int pointsInAll = 0;
    int point = 0;       // the one under way, an index into the plan
    SearchAlgorithm algorithm = SearchAlgorithm::Naive;
    Step step = Step::Counting;
    int pattern = 0;     // of the point's patterns, from 0
    int patternCount = 1;
    // The longest timed run so far of this algorithm at this point: where it
    // is long, a stop waits for the run under way.
    qint64 longestRunNs = 0;
    // The longest count so far of this algorithm at this point. A count makes
    // the comparisons of the search that is then timed, so a long one says
    // that the timed runs will be long before the first of them has ended:
    // with one pattern at a point, no timed run ends before the last.
    qint64 longestCountNs = 0;
};

// Called on the measuring thread.
using GrowthProgressReport = std::function<void(const GrowthProgress &)>;

// One algorithm's figures at one point: each pattern's comparisons and
// matches counted, then (unless counting only) each pattern timed. stop,
// where given, is heard inside the counts and between timed runs, never
// inside one. progress, where given, hears of each step; its pointsDone,
// pointsInAll and point are left 0 for the caller's loop to fill. Stopped or
// out of memory: figures untouched.
JobOutcome measureAlgorithm(const GrowthTexts &texts, const GrowthPoint &point, SearchAlgorithm algorithm,
                            const GrowthSettings &settings, AlgorithmGrowth &figures,
                            const std::atomic<bool> *stop = nullptr, const GrowthProgressReport &progress = {});

// A run over a plan that can be stopped and taken up again: its texts and
// settings, the points measured so far and the algorithms done at the point
// under way. Not shared between threads while it runs.
class GrowthRun
{
public:
    // planned must be planGrowth's plan of the same texts and settings.
    GrowthRun(GrowthTexts texts, GrowthSettings settings, GrowthPlan planned);

    const GrowthTexts &texts() const { return measuredTexts; }
    const GrowthSettings &settings() const { return measuring; }
    const GrowthPlan &plan() const { return planned; }
    const QList<PointFigures> &measured() const { return done; }
    bool finished() const { return done.size() == planned.points.size(); }

    // Measures on from where the run is: Finished once every point is in;
    // Stopped where the flag was raised, the points and algorithms done kept,
    // so that the next call goes on from the one it had reached; OutOfMemory
    // likewise. pointMeasured, where given, gets each point as it is done.
    JobOutcome run(const std::atomic<bool> *stop = nullptr, const GrowthProgressReport &progress = {},
                   const std::function<void(const PointFigures &)> &pointMeasured = {});

private:
    GrowthTexts measuredTexts;
    GrowthSettings measuring;
    GrowthPlan planned;
    QList<PointFigures> done;
    QList<AlgorithmGrowth> underWay; // the algorithms done at the next point
};

#endif // GROWTH_H

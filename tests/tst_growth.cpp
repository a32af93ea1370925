// The growth runs without the window: their plans (lengths, start positions
// from the seed), every point's comparisons and matches against the closed
// forms of the generated cases and the textbook counts of its patterns, the
// first n characters of message growth, a stop during a count and during
// repeats with the run taken up again, and the words that say which
// algorithm is cheapest where.

#include "algorithmrows.h"
#include "generatedcases.h"
#include "growth.h"
#include "growthwords.h"
#include "randomtexts.h"

#include <QtTest>

#include <atomic>
#include <functional>
#include <limits>
#include <thread>

namespace {

using Kind = GeneratedCase::Kind;

// The textbook's counts of every search of all instances, by case, from the
// case's definition alone; m >= 1, n >= m.
struct ClosedForm
{
    qint64 comparisons;
    qint64 matches;
    std::optional<qint64> hashComparisons = std::nullopt; // Rabin-Karp's alone
};

// Rabin-Karp with the default modulus q = 2^31 - 1, radix d = 2^16: a
// window of a's and the pattern differ by ('a' - 'b') on a-then-b and by
// d^(m-1) ('b' - 'a') on b-then-a, neither a multiple of the prime q, so
// their hashes differ at every alignment and it compares no character.
ClosedForm closedForm(Kind kind, SearchAlgorithm algorithm, qint64 n, qint64 m)
{
    const qint64 alignments = n - m + 1;
    switch (kind) {
    case Kind::AThenB: // "b" for m = 1: nothing matches
        // Boyer-Moore: one comparison a step ('b' against 'a'), and both
        // rules say 1 (bmBc['a'] = 1, bmGs[m - 1] = 1; the default m = 1
        // at m = 1).
        if (algorithm == SearchAlgorithm::BoyerMoore)
            return {alignments, 0};
        if (algorithm == SearchAlgorithm::RabinKarp)
            return {0, 0, alignments};
        if (m == 1)
            return {n, 0};
        switch (algorithm) {
        case SearchAlgorithm::Naive:
            return {alignments * m, 0};
        case SearchAlgorithm::KnuthMorrisPratt:
            return {(m - 1) + 2 * alignments, 0};
        case SearchAlgorithm::Horspool:
            return {alignments, 0};
        case SearchAlgorithm::BoyerMoore:
        case SearchAlgorithm::RabinKarp:
            break;
        }
        break;
    case Kind::BThenA:
        switch (algorithm) {
        case SearchAlgorithm::Naive:
            return {alignments, 0};
        case SearchAlgorithm::KnuthMorrisPratt:
            return {n, 0};
        case SearchAlgorithm::Horspool:
            if (m == 1)
                return {n, 0};
            if (m == 2) // 2 ceil((n - 1) / 2)
                return {2 * (n / 2), 0};
            return {alignments * m, 0};
        case SearchAlgorithm::BoyerMoore:
            // m comparisons at each step, the last 'b' against 'a'; the
            // good suffix a...a recurs nowhere else in the pattern, so
            // bmGs[0] = m moves it on by m (at m = 1, one 'b' a step):
            // floor(n / m) steps.
            return {m * (n / m), 0};
        case SearchAlgorithm::RabinKarp:
            return {0, 0, alignments};
        }
        break;
    case Kind::AOnly:
        switch (algorithm) {
        case SearchAlgorithm::KnuthMorrisPratt:
            return {n, alignments};
        case SearchAlgorithm::RabinKarp: // every hash equal, every window the pattern
            return {alignments * m, alignments, alignments};
        case SearchAlgorithm::Naive:
        case SearchAlgorithm::Horspool:
        case SearchAlgorithm::BoyerMoore: // by bmGs[0] = 1, the period of a...a
            break;
        }
        return {alignments * m, alignments};
    case Kind::Random:
        break;
    }
    return {-1, -1};
}

// Every algorithm, for the settings of a run.
const QList<SearchAlgorithm> allFive(std::begin(allAlgorithms), std::end(allAlgorithms));

GrowthSettings countingOnly(GrowthKind growth, QList<qsizetype> lengths = {},
                            const QList<SearchAlgorithm> &algorithms = GrowthSettings().algorithms)
{
    GrowthSettings settings;
    settings.growth = growth;
    settings.countsOnly = true;
    settings.lengths = lengths;
    settings.algorithms = algorithms;
    return settings;
}

GrowthPlan planOf(const GrowthTexts &texts, const GrowthSettings &settings)
{
    const PlannedGrowth planned = planGrowth(texts, settings);
    if (!planned.plan)
        qFatal("no plan: %s", qPrintable(planned.mistake));
    return *planned.plan;
}

// Every point of the run, measured straight through.
QList<PointFigures> measuredStraight(const GrowthTexts &texts, const GrowthSettings &settings)
{
    GrowthRun run(texts, settings, planOf(texts, settings));
    if (run.run() != JobOutcome::Finished)
        qFatal("the run did not finish");
    return run.measured();
}

// What a run stopped from another thread ended with: its outcome, and the
// last progress it told.
struct StoppedRun
{
    JobOutcome outcome;
    GrowthProgress last;
};

// Runs run with a stop flag that another thread raises 30 ms after the run
// tells the first progress for which reached holds. A run that ends without
// telling one ends the raiser too, and its outcome says so.
StoppedRun runStoppedOnceReached(GrowthRun &run, const std::function<bool(const GrowthProgress &)> &reached)
{
    std::atomic<bool> stop{false};
    std::atomic<bool> arrived{false};
    std::atomic<bool> ended{false};
    std::thread raiser([&] {
        while (!arrived && !ended)
            std::this_thread::yield();
        if (ended)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop = true;
    });
    GrowthProgress last;
    const JobOutcome outcome = run.run(&stop, [&](const GrowthProgress &progress) {
        last = progress;
        if (reached(progress))
            arrived = true;
    });
    ended = true;
    raiser.join();
    return {outcome, last};
}

QString describe(const PointFigures &point, const AlgorithmGrowth &algorithm)
{
    return QStringLiteral("%1 at n = %2, m = %3: %4 comparisons, %5 matches, %6 hash comparisons")
        .arg(QLatin1String(namesOf(algorithm.algorithm).programName))
        .arg(point.point.messageLength)
        .arg(point.point.patternLength)
        .arg(algorithm.comparisons)
        .arg(algorithm.matches)
        .arg(algorithm.hashes ? QString::number(algorithm.hashes->comparisons) : QStringLiteral("no"));
}

// Each point's figures against the textbook versions' counts of its own
// patterns, recomputed from the start positions in the message (or the
// point's own pattern), over the first n characters; Rabin-Karp's modulo
// options.modulus.
void checkAgainstTextbook(const GrowthTexts &texts, const QList<PointFigures> &points,
                          const SearchOptions &options = {})
{
    for (const PointFigures &point : points) {
        const QString message = texts.message.left(point.point.messageLength);
        QList<QString> patterns;
        if (point.point.starts.isEmpty())
            patterns.append(point.point.pattern);
        for (const qsizetype start : point.point.starts)
            patterns.append(texts.message.mid(start - 1, point.point.patternLength));
        for (const AlgorithmGrowth &algorithm : point.algorithms) {
            qint64 comparisons = 0;
            qint64 matches = 0;
            qint64 hashComparisons = 0;
            qint64 spuriousHits = 0;
            for (const QString &pattern : patterns) {
                QCOMPARE(pattern.size(), point.point.patternLength);
                const Counted textbook = entryOf(algorithm.algorithm).textbook(message, pattern, true, options);
                comparisons += textbook.comparisons;
                matches += textbook.positions.size();
                hashComparisons += textbook.hashComparisons;
                spuriousHits += textbook.spuriousHits;
            }
            QVERIFY2(algorithm.comparisons == comparisons && algorithm.matches == matches,
                     qPrintable(describe(point, algorithm)
                                + QStringLiteral("; the textbook makes %1 and finds %2").arg(comparisons).arg(matches)));
            const bool rabinKarp = algorithm.algorithm == SearchAlgorithm::RabinKarp;
            QCOMPARE(algorithm.hashes.has_value(), rabinKarp);
            if (rabinKarp) {
                QCOMPARE(algorithm.hashes->comparisons, hashComparisons);
                QCOMPARE(algorithm.hashes->spuriousHits, spuriousHits);
            }
            QCOMPARE(algorithm.comparisonsPerCharacter, double(comparisons + hashComparisons)
                                                            / (double(patterns.size()) * double(point.point.messageLength)));
            QVERIFY(!algorithm.nsPerCharacter);
            QCOMPARE(algorithm.runs, 0);
        }
    }
}

// Made-up figures for the words: the comparisons of each algorithm, in the
// order of allAlgorithms (the window's three first), and its times where
// given; Rabin-Karp's hash comparisons where it is among them.
PointFigures madeUp(qsizetype m, QList<qint64> comparisons, QList<NsPerCharacter> times = {},
                    qint64 rabinKarpHashes = 0)
{
    PointFigures point;
    point.point.patternLength = m;
    point.point.messageLength = 1000;
    for (qsizetype i = 0; i < comparisons.size(); ++i) {
        AlgorithmGrowth algorithm;
        algorithm.algorithm = allAlgorithms[i];
        if (algorithm.algorithm == SearchAlgorithm::RabinKarp)
            algorithm.hashes = HashCounts{rabinKarpHashes, 0};
        algorithm.comparisons = comparisons.at(i);
        if (!times.isEmpty())
            algorithm.nsPerCharacter = times.at(i);
        point.algorithms.append(algorithm);
    }
    return point;
}

} // namespace

Q_DECLARE_METATYPE(GeneratedCase::Kind)
Q_DECLARE_METATYPE(PointFigures)

class tst_Growth : public QObject
{
    Q_OBJECT

private slots:
    void caseNames();
    void randomCases();
    void defaultLengths_data();
    void defaultLengths();
    void planMistakes_data();
    void planMistakes();
    void sameSeedSameStarts();
    void closedForms_data();
    void closedForms();
    void textbookCounts_data();
    void textbookCounts();
    void rabinKarpModulus();
    void messageGrowthSearchesFirstCharacters();
    void pointsShareTheMessage();
    void timedFigures();
    void countTimeBeforeTiming();
    void stopDuringCount();
    void stopDuringRepeats();
    void resumesWhereItStopped();
    void cheapestWords_data();
    void cheapestWords();
    void shortestTimeBeyondNoise();
    void wordsOfAThenB();
};

void tst_Growth::caseNames()
{
    const QStringList names = GeneratedCase::names();
    QCOMPARE(names.size(), 3 + 1 + 25);
    QCOMPARE(names.mid(0, 4), QStringList({"a-then-b", "b-then-a", "a-only", "random-dna"}));
    QCOMPARE(names.last(), QStringLiteral("random-26"));
    for (const QString &name : names) {
        const std::optional<GeneratedCase> generated = GeneratedCase::named(name);
        QVERIFY2(generated, qPrintable(name));
        QCOMPARE(generated->name(), name);
    }
    for (const char *wrong : {"random-1", "random-27", "random-05", "random-+5", "random-", "random-DNA", "A-then-b",
                              "a-then-b ", ""})
        QVERIFY2(!GeneratedCase::named(QString::fromLatin1(wrong)), wrong);
}

// Each random case's letters, uniform enough that a skewed draw shows, and
// the same message for the same seed alone.
void tst_Growth::randomCases()
{
    const struct {
        const char *name;
        QString letters;
    } cases[] = {{"random-dna", "ACGT"}, {"random-2", "ab"}, {"random-7", "abcdefg"},
                 {"random-26", "abcdefghijklmnopqrstuvwxyz"}};
    const qsizetype length = 52000;
    for (const auto &c : cases) {
        const GeneratedCase generated = *GeneratedCase::named(QString::fromLatin1(c.name));
        QVERIFY(!generated.makesPatterns());
        const QString message = generated.message(length, 5);
        QCOMPARE(message.size(), length);
        const double expected = double(length) / double(c.letters.size());
        for (const QChar letter : c.letters) {
            const double seen = double(message.count(letter));
            // More than five standard deviations off: a fault, not chance.
            QVERIFY2(qAbs(seen - expected) < 5 * std::sqrt(expected),
                     qPrintable(QStringLiteral("%1: %2 %3 times, about %4 expected").arg(c.name).arg(letter).arg(seen).arg(expected)));
        }
        qsizetype counted = 0;
        for (const QChar letter : c.letters)
            counted += message.count(letter);
        QCOMPARE(counted, length);
        QCOMPARE(generated.message(length, 5), message);
        QVERIFY(generated.message(length, 6) != message);
        QCOMPARE(generated.message(100, 5), message.left(100));
    }
}

void tst_Growth::defaultLengths_data()
{
    QTest::addColumn<int>("growth");
    QTest::addColumn<qsizetype>("messageLength");
    QTest::addColumn<qsizetype>("patternLength");
    QTest::addColumn<QList<qsizetype>>("lengths");

    const int pattern = int(GrowthKind::Pattern);
    const int message = int(GrowthKind::Message);
    QTest::addRow("pattern-65536") << pattern << qsizetype(65536) << qsizetype(0)
                                   << QList<qsizetype>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
    QTest::addRow("pattern-100") << pattern << qsizetype(100) << qsizetype(0) << QList<qsizetype>{1, 2, 4, 8, 16, 32, 64};
    QTest::addRow("pattern-1") << pattern << qsizetype(1) << qsizetype(0) << QList<qsizetype>{1};
    QTest::addRow("message-1000-16") << message << qsizetype(1000) << qsizetype(16) << QList<qsizetype>{125, 250, 500, 1000};
    QTest::addRow("message-1000-100") << message << qsizetype(1000) << qsizetype(100) << QList<qsizetype>{125, 250, 500, 1000};
    QTest::addRow("message-1000-200") << message << qsizetype(1000) << qsizetype(200) << QList<qsizetype>{250, 500, 1000};
    QTest::addRow("message-40-3") << message << qsizetype(40) << qsizetype(3) << QList<qsizetype>{40};
    QTest::addRow("message-128-1") << message << qsizetype(128) << qsizetype(1) << QList<qsizetype>{64, 128};
}

void tst_Growth::defaultLengths()
{
    QFETCH(int, growth);
    QFETCH(qsizetype, messageLength);
    QFETCH(qsizetype, patternLength);
    QFETCH(QList<qsizetype>, lengths);

    GrowthTexts texts;
    texts.message = QString(messageLength, QLatin1Char('x'));
    if (patternLength > 0)
        texts.pattern = QString(patternLength, QLatin1Char('y'));
    GrowthSettings settings;
    settings.growth = GrowthKind(growth);
    const GrowthPlan plan = planOf(texts, settings);
    QCOMPARE(plan.growth, settings.growth);
    QList<qsizetype> planned;
    for (const GrowthPoint &point : plan.points) {
        planned.append(settings.growth == GrowthKind::Pattern ? point.patternLength : point.messageLength);
        if (settings.growth == GrowthKind::Pattern) {
            QCOMPARE(point.messageLength, messageLength);
            QCOMPARE(point.starts.size(), GrowthSettings::defaultPatternCount);
        } else {
            QCOMPARE(point.patternLength, patternLength);
            QVERIFY(point.starts.isEmpty());
            QCOMPARE(point.pattern, *texts.pattern);
        }
    }
    QCOMPARE(planned, lengths);
}

void tst_Growth::planMistakes_data()
{
    QTest::addColumn<int>("growth");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("patternCount");
    QTest::addColumn<QList<qsizetype>>("lengths");
    QTest::addColumn<QString>("mistake");
    QTest::addColumn<bool>("aboutSettings");

    const int pattern = int(GrowthKind::Pattern);
    const int message = int(GrowthKind::Message);
    QTest::addRow("empty-message") << pattern << "" << "" << 10 << QList<qsizetype>() << "The message is empty." << false;
    QTest::addRow("no-patterns") << pattern << "abc" << "" << 0 << QList<qsizetype>()
                                 << "The count of patterns is 0: it takes 1 to 1000." << true;
    QTest::addRow("too-many-patterns") << pattern << "abc" << "" << 1001 << QList<qsizetype>()
                                       << "The count of patterns is 1001: it takes 1 to 1000." << true;
    QTest::addRow("pattern-too-long") << pattern << "abc" << "" << 10 << QList<qsizetype>{1, 4}
                                      << "A pattern length of 4 is longer than the message (3 characters)." << true;
    QTest::addRow("pattern-zero") << pattern << "abc" << "" << 10 << QList<qsizetype>{0, 2}
                                  << "A pattern length of 0 is too short: it takes 1 or more." << true;
    QTest::addRow("empty-pattern") << message << "abc" << "" << 10 << QList<qsizetype>() << "The pattern is empty." << false;
    QTest::addRow("longer-pattern") << message << "abc" << "abcd" << 10 << QList<qsizetype>()
                                    << "The pattern (4 characters) is longer than the message (3 characters)." << false;
    QTest::addRow("message-too-short") << message << "abcdef" << "abc" << 10 << QList<qsizetype>{2}
                                       << "A message length of 2 is shorter than the pattern (3 characters)." << true;
    QTest::addRow("message-too-long") << message << "abcdef" << "abc" << 10 << QList<qsizetype>{7}
                                      << "A message length of 7 is longer than the message (6 characters)." << true;
}

void tst_Growth::planMistakes()
{
    QFETCH(int, growth);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(int, patternCount);
    QFETCH(QList<qsizetype>, lengths);
    QFETCH(QString, mistake);
    QFETCH(bool, aboutSettings);

    GrowthTexts texts;
    texts.message = message;
    texts.pattern = pattern;
    GrowthSettings settings;
    settings.growth = GrowthKind(growth);
    settings.patternCount = patternCount;
    settings.lengths = lengths;
    const PlannedGrowth planned = planGrowth(texts, settings);
    QVERIFY(!planned.plan);
    QCOMPARE(planned.mistake, mistake);
    QCOMPARE(planned.refused, aboutSettings ? PlannedGrowth::Refusal::Settings : PlannedGrowth::Refusal::Texts);
}

// The start positions come from the seed alone: the same plan twice, each
// length's own draws whatever other lengths and counts are asked for, all
// within 1 .. n - m + 1 and spread over it.
void tst_Growth::sameSeedSameStarts()
{
    GrowthTexts texts;
    texts.message = GeneratedCase::named(QStringLiteral("random-4"))->message(5000, 3);
    GrowthSettings settings;
    settings.seed = 42;
    settings.patternCount = 200;
    const GrowthPlan plan = planOf(texts, settings);
    QCOMPARE(planOf(texts, settings).points.size(), plan.points.size());
    for (qsizetype i = 0; i < plan.points.size(); ++i)
        QCOMPARE(planOf(texts, settings).points.at(i).starts, plan.points.at(i).starts);

    for (const GrowthPoint &point : plan.points) {
        const qsizetype last = point.messageLength - point.patternLength + 1;
        qsizetype lowest = last;
        qsizetype highest = 1;
        for (const qsizetype start : point.starts) {
            QVERIFY2(start >= 1 && start <= last, qPrintable(QString::number(start)));
            lowest = qMin(lowest, start);
            highest = qMax(highest, start);
        }
        // 200 draws over thousands of positions: both ends reached within a tenth.
        QVERIFY(lowest <= last / 10 + 1 && highest >= last - last / 10);
    }

    GrowthSettings other = settings;
    other.lengths = {64, 3};
    other.patternCount = 10;
    const GrowthPlan fewer = planOf(texts, other);
    QCOMPARE(fewer.points.size(), 2);
    QCOMPARE(fewer.points.at(0).patternLength, 3);
    QCOMPARE(fewer.points.at(1).starts, plan.points.at(6).starts.mid(0, 10)); // m = 64

    other = settings;
    other.seed = 43;
    QVERIFY(planOf(texts, other).points.at(6).starts != plan.points.at(6).starts);

    // Message growth without a pattern draws one as pattern growth draws its
    // first at that length.
    texts.drawnPatternLength = 64;
    settings.growth = GrowthKind::Message;
    const GrowthPlan messagePlan = planOf(texts, settings);
    for (const GrowthPoint &point : messagePlan.points) {
        QCOMPARE(point.patternLength, 64);
        QCOMPARE(point.starts, plan.points.at(6).starts.mid(0, 1));
    }
}

void tst_Growth::closedForms_data()
{
    QTest::addColumn<GeneratedCase::Kind>("kind");
    QTest::addColumn<int>("growth");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("patternLength"); // of message growth
    QTest::addColumn<QList<qsizetype>>("lengths");

    const int pattern = int(GrowthKind::Pattern);
    const int message = int(GrowthKind::Message);
    const struct {
        Kind kind;
        const char *name;
    } kinds[] = {{Kind::AThenB, "a-then-b"}, {Kind::BThenA, "b-then-a"}, {Kind::AOnly, "a-only"}};
    for (const auto &k : kinds) {
        // Every default length; an odd message, where Horspool's steps of two
        // at m = 2 do not come out even; a pattern as long as the message.
        QTest::addRow("%s-pattern-1000", k.name) << k.kind << pattern << qsizetype(1000) << qsizetype(0)
                                                 << QList<qsizetype>();
        QTest::addRow("%s-pattern-999", k.name) << k.kind << pattern << qsizetype(999) << qsizetype(0)
                                                << QList<qsizetype>{1, 2, 3, 5, 998, 999};
        QTest::addRow("%s-message-16", k.name) << k.kind << message << qsizetype(4099) << qsizetype(16)
                                               << QList<qsizetype>();
        QTest::addRow("%s-message-2", k.name) << k.kind << message << qsizetype(999) << qsizetype(2)
                                              << QList<qsizetype>{2, 3, 4, 5, 99, 999};
        QTest::addRow("%s-message-1", k.name) << k.kind << message << qsizetype(300) << qsizetype(1)
                                              << QList<qsizetype>{1, 2, 7, 300};
    }
}

void tst_Growth::closedForms()
{
    QFETCH(GeneratedCase::Kind, kind);
    QFETCH(int, growth);
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, patternLength);
    QFETCH(QList<qsizetype>, lengths);

    const QString name = kind == Kind::AThenB ? "a-then-b" : kind == Kind::BThenA ? "b-then-a" : "a-only";
    const GeneratedCase generated = *GeneratedCase::named(name);
    QVERIFY(generated.makesPatterns());
    const GrowthTexts texts = textsOfCase(generated, length, patternLength, 1);
    QCOMPARE(texts.message, QString(length, QLatin1Char('a')));
    const QList<PointFigures> points = measuredStraight(texts, countingOnly(GrowthKind(growth), lengths, allFive));
    QVERIFY(!points.isEmpty());
    if (!lengths.isEmpty())
        QCOMPARE(points.size(), lengths.size());
    // The closed forms are the textbook versions' own counts too.
    checkAgainstTextbook(texts, points);
    if (QTest::currentTestFailed())
        return;
    bool sawShortest = false;
    for (const PointFigures &point : points) {
        const qsizetype n = point.point.messageLength;
        const qsizetype m = point.point.patternLength;
        sawShortest = sawShortest || (growth == int(GrowthKind::Pattern) ? m == 1 : n == m || lengths.isEmpty());
        QVERIFY(point.point.starts.isEmpty());
        QCOMPARE(point.point.pattern, generated.pattern(m));
        QCOMPARE(point.algorithms.size(), 5);
        for (const AlgorithmGrowth &algorithm : point.algorithms) {
            const ClosedForm expected = closedForm(kind, algorithm.algorithm, n, m);
            const std::optional<qint64> hashes =
                algorithm.hashes ? std::optional<qint64>(algorithm.hashes->comparisons) : std::nullopt;
            QVERIFY2(algorithm.comparisons == expected.comparisons && algorithm.matches == expected.matches
                         && hashes == expected.hashComparisons,
                     qPrintable(describe(point, algorithm)
                                + QStringLiteral("; the closed form gives %1 and %2, and %3 hash comparisons")
                                      .arg(expected.comparisons)
                                      .arg(expected.matches)
                                      .arg(expected.hashComparisons.value_or(-1))));
            if (algorithm.hashes)
                QCOMPARE(algorithm.hashes->spuriousHits, 0);
            // Rabin-Karp's hash comparisons count with its characters.
            QCOMPARE(algorithm.comparisonsPerCharacter,
                     double(expected.comparisons + expected.hashComparisons.value_or(0)) / double(n));
        }
    }
    QVERIFY2(sawShortest, "the shortest length was not among the points");
}

void tst_Growth::textbookCounts_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<quint64>("seed");

    RandomTexts random(20261224u);
    QTest::addRow("sentence") << QStringLiteral("The quick brown fox jumps over the lazy dog; the dog sleeps, the fox "
                                                "runs off over the hill and the dog wakes.")
                              << quint64(1);
    QTest::addRow("small-alphabet") << random.text({"a", "b"}, 700) << quint64(2);
    QTest::addRow("wide-units") << random.text({"a", "b", QString(QChar(0x4E2D)), QString(QChar(0x012D)), "c"}, 900)
                                << quint64(3);
    QTest::addRow("random-dna") << GeneratedCase::named("random-dna")->message(3000, 7) << quint64(7);
    QTest::addRow("random-26") << GeneratedCase::named("random-26")->message(3000, 8) << quint64(8);
}

// On small texts, pattern growth's figures at every point are the textbook
// counts of its patterns, drawn from the message at the recorded positions.
void tst_Growth::textbookCounts()
{
    QFETCH(QString, message);
    QFETCH(quint64, seed);

    GrowthTexts texts;
    texts.message = message;
    GrowthSettings settings = countingOnly(GrowthKind::Pattern, {}, allFive);
    settings.seed = seed;
    settings.patternCount = 7;
    const QList<PointFigures> points = measuredStraight(texts, settings);
    QCOMPARE(points.last().point.patternLength, qsizetype(1) << int(std::log2(double(qMin<qsizetype>(message.size(), 4096)))));
    for (const PointFigures &point : points)
        QCOMPARE(point.point.starts.size(), 7);
    checkAgainstTextbook(texts, points);

    // A single pattern as long as the message is found once by every search.
    settings.lengths = {message.size()};
    const QList<PointFigures> whole = measuredStraight(texts, settings);
    for (const AlgorithmGrowth &algorithm : whole.first().algorithms)
        QCOMPARE(algorithm.matches, 7);
    checkAgainstTextbook(texts, whole);
}

// The modulus of the settings reaches Rabin-Karp's counts: the teacher's case
// with q = 13 has its spurious hits at 12 and 15, where the default has
// none; small moduli on random texts agree with the textbook's counts
// modulo the same q.
void tst_Growth::rabinKarpModulus()
{
    GrowthTexts texts;
    texts.message = QStringLiteral("2359023141526739921");
    texts.pattern = QStringLiteral("31415");
    GrowthSettings settings = countingOnly(GrowthKind::Message, {19}, {SearchAlgorithm::RabinKarp});
    const AlgorithmGrowth prime = measuredStraight(texts, settings).first().algorithms.first();
    QCOMPARE(prime.comparisons, 5);
    QCOMPARE(prime.matches, 1);
    QCOMPARE(prime.hashes->comparisons, 15);
    QCOMPARE(prime.hashes->spuriousHits, 0);
    settings.options.modulus = 13;
    const AlgorithmGrowth thirteen = measuredStraight(texts, settings).first().algorithms.first();
    QCOMPARE(thirteen.comparisons, 8); // 5 for the match, 1 and 2 for the spurious hits
    QCOMPARE(thirteen.matches, 1);
    QCOMPARE(thirteen.hashes->comparisons, 15);
    QCOMPARE(thirteen.hashes->spuriousHits, 2);
    QCOMPARE(thirteen.comparisonsPerCharacter, (8.0 + 15.0) / 19.0);

    // Timed too: the timed runs search modulo the same q, and the counts
    // are the counted run's.
    settings.countsOnly = false;
    const AlgorithmGrowth timed = measuredStraight(texts, settings).first().algorithms.first();
    QCOMPARE(timed.comparisons, 8);
    QCOMPARE(timed.hashes->spuriousHits, 2);
    QVERIFY(timed.nsPerCharacter);

    RandomTexts random(35u);
    GrowthTexts letters;
    letters.message = random.text({"a", "b", "c"}, 600);
    for (const qint64 q : {qint64(2), qint64(3), qint64(65536), qint64(65537)}) {
        GrowthSettings small = countingOnly(GrowthKind::Pattern, {1, 2, 3, 8}, allFive);
        small.patternCount = 5;
        small.options.modulus = q;
        checkAgainstTextbook(letters, measuredStraight(letters, small), small.options);
        if (QTest::currentTestFailed())
            return;
    }
}

// Each point of message growth searches the first n characters and no more:
// a pattern that occurs only late is found only at the lengths that reach it.
void tst_Growth::messageGrowthSearchesFirstCharacters()
{
    RandomTexts random(7u);
    const QString early = random.text({"a", "b", "c"}, 300);
    GrowthTexts texts;
    texts.message = early + QStringLiteral("xyzzy") + random.text({"a", "b"}, 395) + QStringLiteral("xyzzy")
        + random.text({"c", "b"}, 1296);
    texts.pattern = QStringLiteral("xyzzy");
    const QList<qsizetype> lengths{5, 64, 304, 305, 306, 704, 705, 2000, 1000, texts.message.size()};
    const QList<PointFigures> points = measuredStraight(texts, countingOnly(GrowthKind::Message, lengths));
    QCOMPARE(points.size(), lengths.size());
    QList<qint64> matches;
    for (const PointFigures &point : points) {
        QCOMPARE(point.point.patternLength, 5);
        matches.append(point.algorithms.first().matches);
    }
    QCOMPARE(matches, QList<qint64>({0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
    checkAgainstTextbook(texts, points);

    // The default lengths, and a drawn pattern, are held to the same counts.
    texts.pattern.reset();
    texts.drawnPatternLength = 3;
    checkAgainstTextbook(texts, measuredStraight(texts, countingOnly(GrowthKind::Message)));
}

// No point copies the message: its part of the message and its drawn
// patterns are views into the one message.
void tst_Growth::pointsShareTheMessage()
{
    GrowthTexts texts;
    texts.message = GeneratedCase::named("random-3")->message(2000, 1);
    GrowthSettings settings;
    const GrowthPlan plan = planOf(texts, settings);
    for (const GrowthPoint &point : plan.points) {
        QCOMPARE(messageAt(texts, point).constData(), texts.message.constData());
        for (int k = 0; k < point.patternCount(); ++k) {
            const QString pattern = patternAt(texts, point, k);
            QCOMPARE(pattern.constData(), texts.message.constData() + point.starts.at(k) - 1);
            QCOMPARE(pattern.size(), point.patternLength);
        }
    }
    settings.growth = GrowthKind::Message;
    for (const GrowthPoint &point : planOf(texts, settings).points) {
        const QString part = messageAt(texts, point);
        QCOMPARE(part.constData(), texts.message.constData());
        QCOMPARE(part.size(), point.messageLength);
    }
}

// A timed run's figures hold together: as many runs as the rule allows per
// pattern, the typical time between the lowest and the highest, and the
// counts as a counts-only run has them. (The times themselves are not
// asserted on.)
void tst_Growth::timedFigures()
{
    GrowthTexts texts;
    texts.message = GeneratedCase::named("random-dna")->message(4000, 2);
    GrowthSettings settings;
    settings.patternCount = 4;
    settings.lengths = {1, 8, 64};
    settings.algorithms = allFive;
    const QList<PointFigures> timed = measuredStraight(texts, settings);
    settings.countsOnly = true;
    const QList<PointFigures> counted = measuredStraight(texts, settings);
    QCOMPARE(timed.size(), 3);
    for (qsizetype i = 0; i < timed.size(); ++i) {
        for (qsizetype a = 0; a < 5; ++a) {
            const AlgorithmGrowth &figures = timed.at(i).algorithms.at(a);
            QCOMPARE(figures.algorithm, allAlgorithms[a]);
            QCOMPARE(figures.comparisons, counted.at(i).algorithms.at(a).comparisons);
            QCOMPARE(figures.comparisonsPerCharacter, counted.at(i).algorithms.at(a).comparisonsPerCharacter);
            QCOMPARE(figures.matches, counted.at(i).algorithms.at(a).matches);
            QVERIFY(figures.nsPerCharacter);
            QVERIFY(figures.runs >= 4 * GrowthSettings::growthRepeatRule.leastRuns);
            QVERIFY(figures.runs <= 4 * GrowthSettings::growthRepeatRule.mostRuns);
            QVERIFY(figures.nsPerCharacter->lowest <= figures.nsPerCharacter->typical);
            QVERIFY(figures.nsPerCharacter->typical <= figures.nsPerCharacter->highest);
            QVERIFY(figures.nsPerCharacter->lowest > 0);
        }
    }

    // A pattern whose first run is over the longest repeated run is timed
    // that once.
    settings.countsOnly = false;
    settings.longestRepeatedRunNs = 0;
    for (const PointFigures &point : measuredStraight(texts, settings)) {
        for (const AlgorithmGrowth &figures : point.algorithms)
            QCOMPARE(figures.runs, 4);
    }
}

// With one pattern at a point no timed run ends before the point's last, so
// the progress of its timing carries what the count of the same search took:
// the window says from it that Cancel waits for a long run. Each algorithm
// at each point starts afresh.
void tst_Growth::countTimeBeforeTiming()
{
    const GrowthTexts texts = textsOfCase(*GeneratedCase::named("a-then-b"), 4096, 16, 1);
    GrowthSettings settings;
    settings.lengths = {1, 64};
    settings.algorithms = allFive;
    GrowthRun run(texts, settings, planOf(texts, settings));
    QList<GrowthProgress> steps;
    QCOMPARE(run.run(nullptr, [&](const GrowthProgress &step) { steps.append(step); }), JobOutcome::Finished);
    QCOMPARE(steps.size(), 2 * 5 * 2);
    for (qsizetype i = 0; i < steps.size(); i += 2) {
        const GrowthProgress &counting = steps.at(i);
        const GrowthProgress &timing = steps.at(i + 1);
        QCOMPARE(counting.step, GrowthProgress::Step::Counting);
        QCOMPARE(counting.longestCountNs, 0);
        QCOMPARE(counting.longestRunNs, 0);
        QCOMPARE(timing.step, GrowthProgress::Step::Timing);
        QCOMPARE(timing.algorithm, counting.algorithm);
        QCOMPARE(timing.point, counting.point);
        QVERIFY2(timing.longestCountNs > 0, namesOf(timing.algorithm).programName);
        QCOMPARE(timing.longestRunNs, 0);
    }
}

// A count that would take many seconds (naive on its worst case) ends once
// the flag goes up from another thread, and leaves nothing measured.
void tst_Growth::stopDuringCount()
{
    const GrowthTexts texts = textsOfCase(*GeneratedCase::named("a-then-b"), GeneratedCase::longestLength, 16, 1);
    GrowthSettings settings = countingOnly(GrowthKind::Pattern, {4096});
    GrowthRun run(texts, settings, planOf(texts, settings));
    // Raised once the count has begun.
    const StoppedRun stopped = runStoppedOnceReached(run, [](const GrowthProgress &) { return true; });
    QCOMPARE(stopped.outcome, JobOutcome::Stopped);
    QCOMPARE(stopped.last.step, GrowthProgress::Step::Counting);
    QCOMPARE(stopped.last.algorithm, SearchAlgorithm::Naive);
    QCOMPARE(stopped.last.pointsInAll, 1);
    QVERIFY(!run.finished());
    QVERIFY(run.measured().isEmpty());
}

// Repeats that would never end on their own end once the flag goes up.
void tst_Growth::stopDuringRepeats()
{
    GrowthTexts texts;
    texts.message = GeneratedCase::named("random-2")->message(3000, 1);
    GrowthSettings settings;
    settings.lengths = {4};
    settings.repeatRule = RepeatRule::exactly(std::numeric_limits<int>::max());
    GrowthRun run(texts, settings, planOf(texts, settings));
    const StoppedRun stopped = runStoppedOnceReached(
        run, [](const GrowthProgress &progress) { return progress.step == GrowthProgress::Step::Timing; });
    QCOMPARE(stopped.outcome, JobOutcome::Stopped);
    QCOMPARE(stopped.last.step, GrowthProgress::Step::Timing);
    QCOMPARE(stopped.last.algorithm, SearchAlgorithm::Naive);
    QCOMPARE(stopped.last.pattern, 0);
    QVERIFY(run.measured().isEmpty());
}

// A run stopped at a point goes on from the algorithm it had reached, and
// ends with the figures of a run made straight through; each point is
// handed over once, in order, and the progress counts the points done.
void tst_Growth::resumesWhereItStopped()
{
    GrowthTexts texts;
    texts.message = GeneratedCase::named("random-3")->message(2000, 4);
    const GrowthSettings settings = countingOnly(GrowthKind::Pattern, {2, 4, 8});
    const QList<PointFigures> straight = measuredStraight(texts, settings);

    GrowthRun run(texts, settings, planOf(texts, settings));
    std::atomic<bool> stop{false};
    QList<qsizetype> handedOver;
    const auto pointMeasured = [&](const PointFigures &point) { handedOver.append(point.point.patternLength); };
    // Stopped as the second point's Knuth-Morris-Pratt count begins.
    QList<GrowthProgress> steps;
    bool stopped = false;
    const auto progress = [&](const GrowthProgress &step) {
        steps.append(step);
        if (!stopped && step.point == 1 && step.algorithm == SearchAlgorithm::KnuthMorrisPratt)
            stop = stopped = true;
    };
    QCOMPARE(run.run(&stop, progress, pointMeasured), JobOutcome::Stopped);
    QCOMPARE(run.measured().size(), 1);
    QCOMPARE(handedOver, QList<qsizetype>{2});
    QCOMPARE(steps.first().pointsDone, 0);
    QCOMPARE(steps.last().pointsDone, 1);
    QCOMPARE(steps.last().pointsInAll, 3);
    QCOMPARE(steps.last().patternCount, 10);

    // Stopped again at once: nothing is lost or measured twice.
    QCOMPARE(run.run(&stop, progress, pointMeasured), JobOutcome::Stopped);
    QCOMPARE(run.measured().size(), 1);

    stop = false;
    steps.clear();
    QCOMPARE(run.run(&stop, progress, pointMeasured), JobOutcome::Finished);
    QVERIFY(run.finished());
    QCOMPARE(steps.first().point, 1);
    QCOMPARE(steps.first().algorithm, SearchAlgorithm::KnuthMorrisPratt); // the naive count was kept
    QCOMPARE(handedOver, QList<qsizetype>({2, 4, 8}));
    QCOMPARE(run.measured().size(), straight.size());
    for (qsizetype i = 0; i < straight.size(); ++i) {
        QCOMPARE(run.measured().at(i).point.starts, straight.at(i).point.starts);
        for (qsizetype a = 0; a < 3; ++a) {
            QCOMPARE(run.measured().at(i).algorithms.at(a).algorithm, straight.at(i).algorithms.at(a).algorithm);
            QCOMPARE(run.measured().at(i).algorithms.at(a).comparisons, straight.at(i).algorithms.at(a).comparisons);
            QCOMPARE(run.measured().at(i).algorithms.at(a).matches, straight.at(i).algorithms.at(a).matches);
        }
    }
    QCOMPARE(run.run(&stop, progress, pointMeasured), JobOutcome::Finished);
    QCOMPARE(handedOver.size(), 3);
}

void tst_Growth::cheapestWords_data()
{
    QTest::addColumn<QList<PointFigures>>("points");
    QTest::addColumn<QString>("line");

    QTest::addRow("tie-then-one") << QList<PointFigures>{madeUp(1, {9, 9, 9}), madeUp(2, {9, 8, 7}), madeUp(4, {9, 8, 7})}
                                  << "fewest comparisons: all three tie at m = 1; Boyer-Moore-Horspool from m = 2 on";
    QTest::addRow("every-length") << QList<PointFigures>{madeUp(1, {3, 2, 1}), madeUp(2, {3, 2, 1})}
                                  << "fewest comparisons: Boyer-Moore-Horspool at every length";
    QTest::addRow("one-point") << QList<PointFigures>{madeUp(8, {3, 2, 2})}
                               << "fewest comparisons: Knuth-Morris-Pratt and Boyer-Moore-Horspool tie at m = 8";
    QTest::addRow("stretches") << QList<PointFigures>{madeUp(1, {1, 2, 3}), madeUp(2, {1, 2, 3}),
                                                      madeUp(4, {1, 2, 3}), madeUp(8, {2, 1, 3}),
                                                      madeUp(16, {3, 2, 1})}
                               << "fewest comparisons: Naive from m = 1 to 4; Knuth-Morris-Pratt at m = 8; "
                                  "Boyer-Moore-Horspool at m = 16";
    QTest::addRow("two-algorithms") << QList<PointFigures>{madeUp(1, {5, 5}), madeUp(2, {5, 4})}
                                    << "fewest comparisons: both tie at m = 1; Knuth-Morris-Pratt at m = 2";
    // Rabin-Karp's hash comparisons count with its characters: none of the
    // latter, and as many hashes as Horspool's comparisons, is a tie.
    QTest::addRow("hashes-count") << QList<PointFigures>{madeUp(1, {9, 9, 9, 9, 0}, {}, 9),
                                                         madeUp(2, {9, 8, 7, 7, 0}, {}, 8),
                                                         madeUp(4, {9, 8, 7, 6, 1}, {}, 4)}
                                  << "fewest comparisons: all five tie at m = 1; Boyer-Moore-Horspool and "
                                     "Boyer-Moore tie at m = 2; Rabin-Karp at m = 4";
    QTest::addRow("none") << QList<PointFigures>() << "";
}

void tst_Growth::cheapestWords()
{
    QFETCH(QList<PointFigures>, points);
    QFETCH(QString, line);
    QCOMPARE(fewestComparisonsLine(GrowthKind::Pattern, points), line);
}

// A time is the shortest only where its typical time is below every other
// one's lowest.
void tst_Growth::shortestTimeBeyondNoise()
{
    const NsPerCharacter slow{3.0, 2.5, 3.5};
    const NsPerCharacter clearlyFaster{1.0, 0.9, 1.2};
    const NsPerCharacter withinNoise{2.6, 1.0, 2.8}; // typical above slow's lowest
    const PointFigures clear = madeUp(1, {1, 1, 1}, {slow, clearlyFaster, slow});
    const PointFigures clearAgain = madeUp(2, {1, 1, 1}, {slow, clearlyFaster, slow});
    const PointFigures noisy = madeUp(4, {1, 1, 1}, {slow, withinNoise, slow});
    const PointFigures untimed = madeUp(8, {1, 1, 1});
    QCOMPARE(shortestTimeAt(clear), std::optional<SearchAlgorithm>(SearchAlgorithm::KnuthMorrisPratt));
    QVERIFY(!shortestTimeAt(noisy));
    QVERIFY(!shortestTimeAt(untimed));
    QCOMPARE(shortestTimeLine(GrowthKind::Pattern, {clear, clearAgain, noisy}),
             QStringLiteral("shortest time: Knuth-Morris-Pratt from m = 1 to 2; no clear winner at m = 4"));
    PointFigures messagePoint = noisy;
    messagePoint.point.messageLength = 4096;
    QCOMPARE(shortestTimeLine(GrowthKind::Message, {messagePoint}),
             QStringLiteral("shortest time: no clear winner at n = 4096"));
    QCOMPARE(shortestTimeLine(GrowthKind::Pattern, {noisy, noisy}),
             QStringLiteral("shortest time: no clear winner at any length"));
    QCOMPARE(shortestTimeLine(GrowthKind::Pattern, {clear, clearAgain}),
             QStringLiteral("shortest time: Knuth-Morris-Pratt at every length"));
    QCOMPARE(shortestTimeLine(GrowthKind::Pattern, {clear, untimed}), QString());
}

// The figures of a real run read as the textbook says: on naive's worst case
// Horspool makes the fewest comparisons once m >= 2.
void tst_Growth::wordsOfAThenB()
{
    const GrowthTexts texts = textsOfCase(*GeneratedCase::named("a-then-b"), 5000, 16, 1);
    const QList<PointFigures> points = measuredStraight(texts, countingOnly(GrowthKind::Pattern));
    QCOMPARE(fewestComparisonsLine(GrowthKind::Pattern, points),
             QStringLiteral("fewest comparisons: all three tie at m = 1; Boyer-Moore-Horspool from m = 2 on"));
    QCOMPARE(shortestTimeLine(GrowthKind::Pattern, points), QString());
    const GrowthTexts headB = textsOfCase(*GeneratedCase::named("b-then-a"), 5000, 16, 1);
    QCOMPARE(fewestComparisonsLine(GrowthKind::Message, measuredStraight(headB, countingOnly(GrowthKind::Message))),
             QStringLiteral("fewest comparisons: Naive at every length"));
    // With all five: Rabin-Karp compares no character here, but one hash an
    // alignment, and ties with those that make one comparison an alignment;
    // on b-then-a Boyer-Moore's m comparisons a jump of m come to m floor(n /
    // m), a few more than naive's n - m + 1.
    QCOMPARE(fewestComparisonsLine(GrowthKind::Pattern, measuredStraight(texts, countingOnly(GrowthKind::Pattern, {}, allFive))),
             QStringLiteral("fewest comparisons: all five tie at m = 1; Boyer-Moore-Horspool, Boyer-Moore and "
                            "Rabin-Karp tie from m = 2 on"));
    QCOMPARE(fewestComparisonsLine(GrowthKind::Message,
                                   measuredStraight(headB, countingOnly(GrowthKind::Message, {}, allFive))),
             QStringLiteral("fewest comparisons: Naive and Rabin-Karp tie at every length"));
}

QTEST_MAIN(tst_Growth)
#include "tst_growth.moc"

// Fuzz target of the window's search commands: what fuzz_core cannot see,
// since it runs without the window. On one window, for any message and
// pattern of UTF-16 code units, it runs the three commands in both modes
// (the six that the buttons and the check box give) over the stored texts,
// lets each one's comparison count and repeats (the typical times, two runs
// here) come in, and aborts unless
// - each command returns what it should, and keeps the statistics that
//   std::search's positions give (matches found, first position);
// - each search's figures say what the search found, in which mode, over how
//   long a message, with the comparisons of its algorithm's textbook version
//   and typical times of both runs where the search took the readings;
// - each result label's tool tip and accessible description show those
//   matches, comparisons and runs, and the results label's tool tip a table.
// Each input ends with no count and no repeats still running, so that
// nothing outlives it. The commands start no trace: the steps window does,
// and this target opens none.
//
// The input decodes as fuzztexts.h says, as fuzz_core's inputs do.

#include "algorithmtable.h"
#include "consolecapture.h"
#include "fuzzfaults.h"
#include "fuzztexts.h"
#include "searchfigures.h"
#include "searchreference.h"
#include "stringmatcher.h"
#include "stringmatcherprobe.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

StringMatcher *window = nullptr;

// Runs of each search for its typical times: enough to take them, few enough
// to keep the fuzzer's pace.
constexpr int typicalRuns = 2;

// What the input was, for the line before an abort.
struct Case
{
    const AlgorithmEntry &algorithm;
    bool all;
    const QString &message;
    const QString &pattern;

    QByteArray label() const { return QByteArray(algorithm.name) + " command"; }
};

void expectShown(const Case &where, const char *what, const QString &text, const QString &line)
{
    if (text.contains(line))
        return;
    std::fprintf(stderr, "%s command (%s): %s lacks \"%s\":\n%s\n", where.algorithm.name,
                 where.all ? "all instances" : "first match", what, qPrintable(line), qPrintable(text));
    std::abort();
}

SearchAlgorithm searchAlgorithmOf(const AlgorithmEntry &algorithm)
{
    if (&algorithm == &Algorithms::knuth)
        return SearchAlgorithm::KnuthMorrisPratt;
    return &algorithm == &Algorithms::horspool ? SearchAlgorithm::Horspool : SearchAlgorithm::Naive;
}

// An algorithm's figures once its count and then its repeats are in, which
// the window takes through its event loop.
const SearchFigures &finishedFigures(StringMatcherProbe &probe, const AlgorithmEntry &algorithm)
{
    const SearchFigures &figures = probe.latestFigures()[int(searchAlgorithmOf(algorithm))];
    while (figures.count == SearchFigures::Count::Counting || figures.repeats == SearchFigures::Repeats::Repeating)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return figures;
}

void runCommand(const Case &where, StringMatcherProbe &probe, const MatchList &expected)
{
    const AlgorithmEntry &algorithm = where.algorithm;
    const bool found = !expected.isEmpty();
    const int column = algorithm.column;
    // A search that finds nothing leaves the statistics as they were.
    probe.matchesFound()[column] = probe.matchPosition()[column] = 0;

    // Knuth-Morris-Pratt's command alone gives -1 where nothing was found.
    const int wanted = found || &algorithm != &Algorithms::knuth ? 0 : -1;
    expectEqual(where, "the command's result", algorithm.runCommand(*window), wanted);
    expectEqual(where, "matches found", probe.matchesFound()[column], expected.size());
    expectEqual(where, "first match's position", probe.matchPosition()[column], found ? expected.first() + 1 : 0);

    const SearchFigures &figures = finishedFigures(probe, algorithm);
    expectEqual(where, "figures' search ran", figures.ran, true);
    expectEqual(where, "figures' mode is all instances", figures.mode == SearchMode::AllMatches, where.all);
    expectEqual(where, "figures' found", figures.found, found);
    expectEqual(where, "figures' position", figures.position, found ? expected.first() + 1 : 0);
    expectEqual(where, "figures' matches", figures.matches, expected.size());
    expectEqual(where, "figures' message length", figures.messageLength, where.message.size());
    expectEqual(where, "figures' count is in", int(figures.count), int(SearchFigures::Count::Counted));
    const Counted textbook = algorithm.counted(Implementation::Textbook, where.message, where.pattern, where.all);
    expectEqual(where, "figures' comparisons (the textbook's second)", figures.comparisons, textbook.comparisons);
    expectEqual(where, "figures' repeats are in", int(figures.repeats), int(SearchFigures::Repeats::Timed));
    expectEqual(where, "figures' typical runs", figures.typicalRuns, typicalRuns);
    expectEqual(where, "figures' typical first match taken", figures.typicalFirstMatchNs.has_value(), found);
    expectEqual(where, "figures' typical whole search taken", figures.typicalTotalNs.has_value(),
                where.all || !found);

    const QLocale here = window->locale();
    const QLabel *result = algorithm.resultIn(probe);
    const QString toolTip = result->toolTip();
    expectShown(where, "the result's tool tip", toolTip, QStringLiteral("Matches: ") + here.toString(expected.size()));
    expectShown(where, "the result's tool tip", toolTip,
                QStringLiteral("Comparisons: ") + here.toString(textbook.comparisons));
    expectShown(where, "the result's tool tip", toolTip,
                QStringLiteral(", median over ") + here.toString(typicalRuns) + QStringLiteral(" runs"));
    expectEqual(where, "accessible description equals the tool tip", result->accessibleDescription() == toolTip,
                true);
    expectShown(where, "the results label's tool tip", probe.resultsLabel()->toolTip(), QStringLiteral("<table"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets arguments of its own, so that it takes none of the fuzzer's.
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    static QApplication application(qtArgc, qtArgv);
    static StringMatcher matcher;
    window = &matcher;
    StringMatcherProbe(matcher).repeatRule() = RepeatRule::exactly(typicalRuns);

    // The searches' console lines would drown the fuzzer's own.
    static ConsoleSilence silence;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTexts texts = decodeFuzzTexts(data, size);
    StringMatcherProbe probe(*window);
    probe.messageText() = texts.message;
    probe.patternText() = texts.pattern;
    for (const bool all : {false, true}) {
        probe.searchAllBox()->setChecked(all);
        const MatchList expected = referenceMatches(texts.message, texts.pattern, all);
        for (const AlgorithmEntry *algorithm : Algorithms::all)
            runCommand({*algorithm, all, texts.message, texts.pattern}, probe, expected);
    }
    if (probe.countRunning() || probe.repeatsRunning()) {
        std::fprintf(stderr, "a count or repeats still run after the input's last command\n");
        std::abort();
    }
    return 0;
}

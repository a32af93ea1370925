// Differential fuzz target: the three searches, in both modes, must return
// exactly the positions std::search finds, on any message and pattern of
// UTF-16 code units, and each scan must make exactly the comparisons of its
// textbook version.
//
// The input decodes as fuzztexts.h says, as fuzz_core's inputs do.

#include "algorithmtable.h"
#include "consolecapture.h"
#include "fuzztexts.h"
#include "searchreference.h"
#include "stringmatcher.h"
#include "stringmatcherprobe.h"

#include <QApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

StringMatcher *window = nullptr;

void check(const char *algorithm, bool all, const MatchList &actual, const MatchList &expected,
           const QString &message, const QString &pattern)
{
    if (actual == expected)
        return;
    const auto first = [](const MatchList &list) { return list.isEmpty() ? -2 : list.first(); };
    std::fprintf(stderr,
                 "%s (%s) disagrees with std::search: message %lld units, pattern %lld units, "
                 "%lld positions from %d instead of %lld from %d (-2: none)\n",
                 algorithm, all ? "all instances" : "first match", static_cast<long long>(message.size()),
                 static_cast<long long>(pattern.size()), static_cast<long long>(actual.size()),
                 first(actual), static_cast<long long>(expected.size()), first(expected));
    std::abort();
}

void checkComparisons(const QString &message, const QString &pattern)
{
    for (const AlgorithmEntry *algorithm : Algorithms::all) {
        for (const bool all : {false, true}) {
            const Counted program = algorithm->counted(Implementation::Program, message, pattern, all);
            const Counted textbook = algorithm->counted(Implementation::Textbook, message, pattern, all);
            if (program.positions == textbook.positions && program.comparisons == textbook.comparisons)
                continue;
            std::fprintf(stderr,
                         "%s scan (%s) differs from its textbook version: message %lld units, pattern "
                         "%lld units, %lld positions and %lld comparisons instead of %lld and %lld\n",
                         algorithm->name, all ? "all instances" : "first match",
                         static_cast<long long>(message.size()), static_cast<long long>(pattern.size()),
                         static_cast<long long>(program.positions.size()),
                         static_cast<long long>(program.comparisons),
                         static_cast<long long>(textbook.positions.size()),
                         static_cast<long long>(textbook.comparisons));
            std::abort();
        }
    }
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

    // The searches' console lines would drown the fuzzer's own.
    static ConsoleSilence silence;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzTexts texts = decodeFuzzTexts(data, size);
    const QString &message = texts.message;
    const QString &pattern = texts.pattern;

    StringMatcherProbe probe(*window);
    for (const bool all : {false, true}) {
        probe.searchAll() = all;
        const MatchList expected = referenceMatches(message, pattern, all);
        for (const AlgorithmEntry *algorithm : Algorithms::all)
            check(algorithm->name, all, algorithm->run(*window, message, pattern),
                  algorithm->answerFor(expected), message, pattern);
    }

    checkComparisons(message, pattern);

    // The commands over the stored texts, and the figures they keep.
    probe.messageText() = message;
    probe.patternText() = pattern;
    for (const bool all : {false, true}) {
        probe.searchAllBox()->setChecked(all);
        const MatchList expected = referenceMatches(message, pattern, all);
        for (const AlgorithmEntry *algorithm : Algorithms::all)
            probe.matchesFound()[algorithm->column] = probe.matchPosition()[algorithm->column] = 0;
        bool agree = window->startKnuthSearch() == (expected.isEmpty() ? -1 : 0);
        agree = window->startBoyerSearch() == 0 && agree;
        agree = window->startNaiveSearch() == 0 && agree;
        for (const AlgorithmEntry *algorithm : Algorithms::all) {
            const int column = algorithm->column;
            agree = agree && probe.matchesFound()[column] == expected.size()
                    && probe.matchPosition()[column] == (expected.isEmpty() ? 0 : expected.first() + 1);
        }
        if (!agree) {
            std::fprintf(stderr, "the commands (%s) keep other figures than std::search gives\n",
                         all ? "all instances" : "first match");
            std::abort();
        }
    }
    return 0;
}

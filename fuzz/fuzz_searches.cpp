// Differential fuzz target: the three searches, in both modes, must return
// exactly the positions std::search finds, on any message and pattern of
// UTF-16 code units, and each scan must make exactly the comparisons of its
// textbook version.
//
// Input: byte 0 is the pattern's length in code units; the rest decodes to
// code units, the first ones forming the pattern and the others the message.
// A byte below 0xC0 picks one of a few units, so that matches are common and
// overlap; a byte from 0xC0 up is followed by two bytes giving any code unit
// (little-endian), surrogates and units above 255 included.

#include "algorithmtable.h"
#include "consolecapture.h"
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

// A small alphabet, so that matches are common and overlap: '?' and U+013F,
// which Horspool reads as the same byte (each unit's low byte), so that its
// candidates need the units to decide; U+00FF, the highest byte; and a high
// surrogate, so that patterns split pairs. The escape gives every other unit.
constexpr char16_t denseUnits[8] = {u'a', u'b', u'a', u'c', u'?', 0x013F, 0x00FF, 0xD83D};

StringMatcher *window = nullptr;

QString decodeUnits(const uint8_t *data, size_t size)
{
    QString units;
    units.reserve(qsizetype(size));
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        if (byte < 0xC0) {
            units.append(QChar(denseUnits[byte & 7]));
        } else if (i + 2 < size) {
            units.append(QChar(char16_t(data[i + 1] | data[i + 2] << 8)));
            i += 2;
        }
    }
    return units;
}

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
    if (size == 0)
        return 0;
    const QString units = decodeUnits(data + 1, size - 1);
    const qsizetype patternSize = qMin(qsizetype(data[0]), units.size());
    const QString pattern = units.left(patternSize);
    const QString message = units.mid(patternSize);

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

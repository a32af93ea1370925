#ifndef ALGORITHMTABLE_H
#define ALGORITHMTABLE_H

// The window's three algorithms, each its search core's entry
// (corealgorithms.h) and what the tests, benchmarks and fuzz targets need to
// know of it in the window: its place in the statistics, what it writes to
// the log, and the members that run it and show its results. One table, so
// that no test keeps switches or column numbers of its own.

#include "consolecapture.h"
#include "corealgorithms.h"
#include "stringmatcherprobe.h"

#include <QMetaType>

#include <string>

struct AlgorithmEntry : CoreAlgorithm
{
    int column = -1; // its entry in timeTillMatch, matchPosition, matchesFound and totalTimeTaken
    // How its command's closing lines begin: "<logPrefix>: <logFound> 2 times!",
    // "<logPrefix>: <logNotFound>".
    const char *logPrefix = nullptr;
    const char *logFound = nullptr;
    const char *logNotFound = nullptr;
    bool echoesTexts = false; // its command writes the message and the pattern to the log

    MatchList (StringMatcher::*search)(QString message, QString pattern) = nullptr;
    int (StringMatcher::*command)() = nullptr; // the slot its button runs
    QPushButton *(StringMatcherProbe::*button)() const = nullptr;
    QLabel *(StringMatcherProbe::*result)() const = nullptr;
    int &(StringMatcherProbe::*firstMs)() = nullptr; // its working values
    int &(StringMatcherProbe::*totalMs)() = nullptr;
    bool &(StringMatcherProbe::*done)() = nullptr;
    const std::string &(StringMatcherProbe::*banner)() const = nullptr;

    // Its search in the window, which answers as the timed search does (answerFor).
    MatchList run(StringMatcher &window, const QString &message, const QString &pattern) const
    {
        return (window.*search)(message, pattern);
    }
    int runCommand(StringMatcher &window) const { return (window.*command)(); }
    QPushButton *buttonIn(StringMatcherProbe &probe) const { return (probe.*button)(); }
    QLabel *resultIn(StringMatcherProbe &probe) const { return (probe.*result)(); }
    int &firstMsIn(StringMatcherProbe &probe) const { return (probe.*firstMs)(); }
    int &totalMsIn(StringMatcherProbe &probe) const { return (probe.*totalMs)(); }
    bool &doneIn(StringMatcherProbe &probe) const { return (probe.*done)(); }
    const std::string &bannerIn(StringMatcherProbe &probe) const { return (probe.*banner)(); }
};

// Data rows carry an algorithm as a pointer into the table.
Q_DECLARE_METATYPE(const AlgorithmEntry *)

namespace Algorithms {

// Each entry filled field by field, by name, when the program is compiled.

inline constexpr AlgorithmEntry naive = [] {
    AlgorithmEntry entry;
    static_cast<CoreAlgorithm &>(entry) = CoreAlgorithms::naive;
    entry.column = 2;
    entry.logPrefix = "Naive";
    entry.logFound = "Search String found";
    entry.logNotFound = "Search String not found!";
    entry.echoesTexts = false;
    entry.search = &StringMatcher::NAIVE;
    entry.command = &StringMatcher::startNaiveSearch;
    entry.button = &StringMatcherProbe::naiveButton;
    entry.result = &StringMatcherProbe::naiveResult;
    entry.firstMs = &StringMatcherProbe::naiveFirstMs;
    entry.totalMs = &StringMatcherProbe::naiveTotalMs;
    entry.done = &StringMatcherProbe::naiveDone;
    entry.banner = &StringMatcherProbe::naiveBanner;
    return entry;
}();

inline constexpr AlgorithmEntry knuth = [] {
    AlgorithmEntry entry;
    static_cast<CoreAlgorithm &>(entry) = CoreAlgorithms::knuth;
    entry.column = 0;
    entry.logPrefix = "KNP";
    entry.logFound = "String found";
    entry.logNotFound = "String not found!";
    entry.echoesTexts = true;
    entry.search = &StringMatcher::KNUTHMORRIS;
    entry.command = &StringMatcher::startKnuthSearch;
    entry.button = &StringMatcherProbe::knuthButton;
    entry.result = &StringMatcherProbe::knuthResult;
    entry.firstMs = &StringMatcherProbe::knuthFirstMs;
    entry.totalMs = &StringMatcherProbe::knuthTotalMs;
    entry.done = &StringMatcherProbe::knuthDone;
    entry.banner = &StringMatcherProbe::knuthBanner;
    return entry;
}();

inline constexpr AlgorithmEntry horspool = [] {
    AlgorithmEntry entry;
    static_cast<CoreAlgorithm &>(entry) = CoreAlgorithms::horspool;
    entry.column = 1;
    entry.logPrefix = "Horspool";
    entry.logFound = "Search String found";
    entry.logNotFound = "Search String not found!";
    entry.echoesTexts = false;
    entry.search = &StringMatcher::HORSPOOL;
    entry.command = &StringMatcher::startBoyerSearch;
    entry.button = &StringMatcherProbe::boyerButton;
    entry.result = &StringMatcherProbe::boyerResult;
    entry.firstMs = &StringMatcherProbe::boyerFirstMs;
    entry.totalMs = &StringMatcherProbe::boyerTotalMs;
    entry.done = &StringMatcherProbe::boyerDone;
    entry.banner = &StringMatcherProbe::boyerBanner;
    return entry;
}();

// In the order the buttons stand in the window.
inline const AlgorithmEntry *const all[] = {&naive, &knuth, &horspool};

} // namespace Algorithms

// The case that tells the three apart in the windows' tests: 61, 53 and 24
// comparisons for all instances.
inline const QString tellingMessage = QStringLiteral("abracadabra, said the magician: abracadabra!");
inline const QString tellingPattern = QStringLiteral("abra");

// Runs algorithm's search as its button does, its lines on the console
// kept out of the test's log.
inline int startSearch(StringMatcher &window, const AlgorithmEntry &algorithm)
{
    ConsoleSilence quiet;
    return algorithm.runCommand(window);
}

#endif // ALGORITHMTABLE_H

#ifndef ALGORITHMTABLE_H
#define ALGORITHMTABLE_H

// The window's three algorithms, each with what the tests, benchmarks and
// fuzz targets need to know of it: its place in the statistics, what it
// writes to the log, and the members that run it and show its results. One
// table, so that no test keeps switches or column numbers of its own.

#include "countedsearches.h"
#include "stringmatcherprobe.h"

#include <QMetaType>

#include <string>

struct AlgorithmEntry
{
    const char *tag;  // in the names of data rows
    const char *name; // in failure messages
    int column;       // its entry in timeTillMatch, matchPosition, matchesFound and totalTimeTaken
    // How its command's closing lines begin: "<logPrefix>: <logFound> 2 times!",
    // "<logPrefix>: <logNotFound>".
    const char *logPrefix;
    const char *logFound;
    const char *logNotFound;
    bool echoesTexts;   // its command writes the message and the pattern to the log
    bool minusOneIfNone; // "nothing found" is the single position -1, not an empty list

    MatchList (StringMatcher::*search)(QString message, QString pattern);
    int (StringMatcher::*command)(); // the slot its button runs
    Counted (*counted)(Implementation, const QString &message, const QString &pattern, bool all);
    QPushButton *(StringMatcherProbe::*button)() const;
    QLabel *(StringMatcherProbe::*result)() const;
    int &(StringMatcherProbe::*firstMs)(); // its working values
    int &(StringMatcherProbe::*totalMs)();
    bool &(StringMatcherProbe::*done)();
    const std::string &(StringMatcherProbe::*banner)() const;

    MatchList run(StringMatcher &window, const QString &message, const QString &pattern) const
    {
        return (window.*search)(message, pattern);
    }
    // What run returns where the matches are at these positions.
    MatchList answerFor(const MatchList &positions) const
    {
        return positions.isEmpty() && minusOneIfNone ? MatchList{-1} : positions;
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

// Each entry's fields in the order AlgorithmEntry declares them: what it is
// called, its column, its log, its members.

inline const AlgorithmEntry naive{
    "naive", "naive", 2, "Naive", "Search String found", "Search String not found!", false, false,
    &StringMatcher::NAIVE, &StringMatcher::startNaiveSearch, countedNaive,
    &StringMatcherProbe::naiveButton, &StringMatcherProbe::naiveResult, &StringMatcherProbe::naiveFirstMs,
    &StringMatcherProbe::naiveTotalMs, &StringMatcherProbe::naiveDone, &StringMatcherProbe::naiveBanner};

inline const AlgorithmEntry knuth{
    "knuth", "Knuth-Morris-Pratt", 0, "KNP", "String found", "String not found!", true, false,
    &StringMatcher::KNUTHMORRIS, &StringMatcher::startKnuthSearch, countedKnuthMorrisPratt,
    &StringMatcherProbe::knuthButton, &StringMatcherProbe::knuthResult, &StringMatcherProbe::knuthFirstMs,
    &StringMatcherProbe::knuthTotalMs, &StringMatcherProbe::knuthDone, &StringMatcherProbe::knuthBanner};

inline const AlgorithmEntry horspool{
    "horspool", "Horspool", 1, "Horspool", "Search String found", "Search String not found!", false, true,
    &StringMatcher::HORSPOOL, &StringMatcher::startBoyerSearch, countedHorspool,
    &StringMatcherProbe::boyerButton, &StringMatcherProbe::boyerResult, &StringMatcherProbe::boyerFirstMs,
    &StringMatcherProbe::boyerTotalMs, &StringMatcherProbe::boyerDone, &StringMatcherProbe::boyerBanner};

// In the order the buttons stand in the window.
inline const AlgorithmEntry *const all[] = {&naive, &knuth, &horspool};

} // namespace Algorithms

#endif // ALGORITHMTABLE_H

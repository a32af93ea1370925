// The search buttons' commands and the presenters that log and show a result.

#include "stringmatcher.h"

#include <QLabel>
#include <QPushButton>
#include <QCheckBox>

#include <iostream>
#include <new>

// What one presenter needs to know about its algorithm.
struct StringMatcher::SearchCommand
{
    QPushButton *firstOther; // the two other search buttons, in the order they are disabled
    QPushButton *secondOther;
    int (StringMatcher::*presenter)();
    bool &done;
    const bool &firstOtherDone;
    const bool &secondOtherDone;
    const char *notFoundNotice; // printed on standard output when the presenter returns -1
};

// Everything in which the three presenters differ; each presenter keeps one
// constant of it, its members set by name.
struct StringMatcher::SearchFamily
{
    SearchAlgorithm algorithm = SearchAlgorithm::Naive;
    MatchList (StringMatcher::*search)(QString, QString) = nullptr;
    int StringMatcher::*firstMs = nullptr;
    int StringMatcher::*totalMs = nullptr;
    const std::string StringMatcher::*banner = nullptr;
    bool echoInputs = false; // log the message and the pattern first
    int notFoundResult = 0;  // what the presenter returns when nothing was found
    QLabel *StringMatcher::*resultLabel = nullptr;
    int column = 0;
    // Console texts
    const char *foundOnce = nullptr;
    const char *foundSeveral = nullptr;
    const char *totalTimeLine = nullptr;
    const char *firstMatchLine = nullptr;
    const char *notFound = nullptr;
    const char *outOfMemory = nullptr;
};

int StringMatcher::startNaiveSearch()
{
    return runCommand({knuthButton, boyerButton, &StringMatcher::Naive, naiveDone, knuthDone, boyerDone,
                       nullptr});
}

int StringMatcher::startKnuthSearch()
{
    return runCommand({boyerButton, naiveButton, &StringMatcher::KnuthMorrisPratt, knuthDone, naiveDone,
                       boyerDone, "Not found!"});
}

int StringMatcher::startBoyerSearch()
{
    return runCommand({knuthButton, naiveButton, &StringMatcher::BoyerMoore, boyerDone, knuthDone, naiveDone,
                       nullptr});
}

int StringMatcher::runCommand(const SearchCommand &command)
{
    if (searchRunning)
        return 0;
    searchAll = searchAllBox->checkState() == Qt::Checked;
    emit searchingStarted();
    searchRunning = true;
    command.firstOther->setEnabled(false);
    command.secondOther->setEnabled(false);
    const int result = (this->*command.presenter)();
    if (command.notFoundNotice && result == -1)
        std::cout << command.notFoundNotice;
    command.firstOther->setEnabled(true);
    command.secondOther->setEnabled(true);
    searchRunning = false;
    emit searchingEnded();
    command.done = true;
    if (command.firstOtherDone && command.secondOtherDone)
        saveButton->setEnabled(true);
    return result;
}

int StringMatcher::Naive()
{
    static const SearchFamily naive = [] {
        SearchFamily family;
        family.algorithm = SearchAlgorithm::Naive;
        family.search = &StringMatcher::NAIVE;
        family.firstMs = &StringMatcher::naiveFirstMs;
        family.totalMs = &StringMatcher::naiveTotalMs;
        family.banner = &StringMatcher::naiveBanner;
        family.resultLabel = &StringMatcher::naiveResult;
        family.column = 2;
        family.foundOnce = "\n\nNaive: String found once at position ";
        family.foundSeveral = "\n\nNaive: Search String found ";
        family.totalTimeLine = "\nNaive: Total Running Time: ";
        family.firstMatchLine = "\nNaive: First match took ";
        family.notFound = "\nNaive: Search String not found!\nTook a time of ";
        family.outOfMemory = "\n\nNaive: Search stopped: not enough memory.";
        return family;
    }();
    return present(naive);
}

int StringMatcher::KnuthMorrisPratt()
{
    static const SearchFamily knuth = [] {
        SearchFamily family;
        family.algorithm = SearchAlgorithm::KnuthMorrisPratt;
        family.search = &StringMatcher::KNUTHMORRIS;
        family.firstMs = &StringMatcher::knuthFirstMs;
        family.totalMs = &StringMatcher::knuthTotalMs;
        family.banner = &StringMatcher::knuthBanner;
        family.echoInputs = true;
        family.notFoundResult = -1;
        family.resultLabel = &StringMatcher::knuthResult;
        family.column = 0;
        family.foundOnce = "\n\nKNP: String found once at position ";
        family.foundSeveral = "\n\nKNP: String found ";
        family.totalTimeLine = "\nKNP: Total Running Time: ";
        family.firstMatchLine = "\nKNP: First match took ";
        family.notFound = "\nKNP: String not found!\nTook a time of ";
        family.outOfMemory = "\n\nKNP: Search stopped: not enough memory.";
        return family;
    }();
    return present(knuth);
}

int StringMatcher::BoyerMoore()
{
    static const SearchFamily boyer = [] {
        SearchFamily family;
        family.algorithm = SearchAlgorithm::Horspool;
        family.search = &StringMatcher::HORSPOOL;
        family.firstMs = &StringMatcher::boyerFirstMs;
        family.totalMs = &StringMatcher::boyerTotalMs;
        family.banner = &StringMatcher::boyerBanner;
        family.resultLabel = &StringMatcher::boyerResult;
        family.column = 1;
        family.foundOnce = "\n\nHorspool: String found once at position ";
        family.foundSeveral = "\n\nHorspool: Search String found ";
        family.totalTimeLine = "\nHorspool: Total Running Time: ";
        family.firstMatchLine = "\nHorspool: First match took ";
        family.notFound = "\nHorspool: Search String not found!\nTook a time of ";
        family.outOfMemory = "\n\nHorspool: Search stopped: not enough memory.";
        return family;
    }();
    return present(boyer);
}

namespace {

// The text as Latin-1, a piece at a time, so that echoing a huge text needs
// no copy of it. Each unit converts on its own, so the pieces join up.
void writeLatin1(std::ostream &out, const QString &text)
{
    constexpr qsizetype piece = qsizetype(1) << 16;
    for (qsizetype from = 0; from < text.size(); from += piece) {
        const QByteArray bytes = QStringView(text).sliced(from, qMin(piece, text.size() - from)).toLatin1();
        out.write(bytes.constData(), bytes.size());
    }
}

} // namespace

// Runs the algorithm over the stored texts, logs the result on standard error,
// and on a match shows it and keeps its figures. A search whose list of
// matches (or whose copy of the texts) does not fit in memory logs one line
// saying so and changes no figure, as one that finds nothing; the presenter
// then returns 0.
int StringMatcher::present(const SearchFamily &family)
{
    // A count, repeats or a trace left running would share the processor
    // and its memory with the timed search: they stop, and a growth run
    // stops where it is, to go on once the search's own count and repeats
    // are in. The hold comes first, so that stopping one job starts none
    // that waited; nothing starts beside the search until it ends, after
    // the search has asked for its count and the steps window for its trace.
    const WorkQueue::Hold nothingBeside = workQueue.hold();
    stopWorker(tr("a newer search came first"));
    if (stepsDialog)
        stepsDialog->stopTracing(tr("a newer search came first"));
    latestAlgorithm = family.algorithm;
    int &firstMs = this->*family.firstMs;
    int &totalMs = this->*family.totalMs;
    MatchList matches;
    bool fitted = true;
    try {
        matches = (this->*family.search)(messageText, patternText);
    } catch (const std::bad_alloc &) {
        fitted = false; // the partial list is freed already
    }
    keepFigures(family.algorithm, matches, fitted);
    if (stepsDialog)
        stepsDialog->searchEnded();

    if (family.echoInputs) {
        writeLatin1(std::cerr, messageText);
        std::cerr << "\n\nuhhhh";
        writeLatin1(std::cerr, patternText);
        std::cerr << std::endl;
    }
    std::cerr << this->*family.banner;

    if (!fitted) {
        std::cerr << family.outOfMemory << std::endl;
        firstMs = 0;
        totalMs = 0;
        return 0;
    }

    if (!foundAny(matches)) {
        std::cerr << family.notFound << totalMs << " milliseconds to search the whole thing."
                  << std::endl;
        totalMs = 0;
        return family.notFoundResult;
    }

    const qsizetype found = matches.size();
    const int position = matches.first() + 1;
    const int column = family.column;
    matchPosition[column] = position;
    if (found == 1) {
        std::cerr << family.foundOnce << position << " and took " << firstMs
                  << " milliseconds to complete." << std::endl;
    } else {
        std::cerr << family.foundSeveral << found << " times!" << std::endl;
        std::cerr << family.totalTimeLine << totalMs << " milliseconds." << std::endl;
        std::cerr << family.firstMatchLine << firstMs << " milliseconds and as at position "
                  << position << std::endl;
    }
    (this->*family.resultLabel)->setText(QString::number(firstMs) + QLatin1String(" ms\nPosition: ")
                                         + QString::number(position));
    matchesFound[column] = int(found);
    timeTillMatch[column] = firstMs;
    totalTimeTaken[column] = totalMs;
    firstMs = 0;
    totalMs = 0;
    return 0;
}

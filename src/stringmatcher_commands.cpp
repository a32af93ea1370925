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

struct StringMatcher::SearchFamily
{
    MatchList (StringMatcher::*algorithm)(QString, QString);
    int &firstMs;
    int &totalMs;
    const std::string &banner;
    bool echoInputs;            // log the message and the pattern first
    bool minusOneMeansNotFound; // the algorithm marks "not found" with -1
    int notFoundResult;         // what the presenter returns when nothing was found
    QLabel *resultLabel;
    int column;
    // Console texts
    const char *foundOnce;
    const char *foundSeveral;
    const char *totalTimeLine;
    const char *firstMatchLine;
    const char *notFound;
    const char *outOfMemory;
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
    return present({&StringMatcher::NAIVE, naiveFirstMs, naiveTotalMs, naiveBanner, false, false, 0,
                    naiveResult, 2,
                    "\n\nNaive: String found once at position ",
                    "\n\nNaive: Search String found ",
                    "\nNaive: Total Running Time: ",
                    "\nNaive: First match took ",
                    "\nNaive: Search String not found!\nTook a time of ",
                    "\n\nNaive: Search stopped: not enough memory."});
}

int StringMatcher::KnuthMorrisPratt()
{
    return present({&StringMatcher::KNUTHMORRIS, knuthFirstMs, knuthTotalMs, knuthBanner, true, false, -1,
                    knuthResult, 0,
                    "\n\nKNP: String found once at position ",
                    "\n\nKNP: String found ",
                    "\nKNP: Total Running Time: ",
                    "\nKNP: First match took ",
                    "\nKNP: String not found!\nTook a time of ",
                    "\n\nKNP: Search stopped: not enough memory."});
}

int StringMatcher::BoyerMoore()
{
    return present({&StringMatcher::HORSPOOL, boyerFirstMs, boyerTotalMs, boyerBanner, false, true, 0,
                    boyerResult, 1,
                    "\n\nHorspool: String found once at position ",
                    "\n\nHorspool: Search String found ",
                    "\nHorspool: Total Running Time: ",
                    "\nHorspool: First match took ",
                    "\nHorspool: Search String not found!\nTook a time of ",
                    "\n\nHorspool: Search stopped: not enough memory."});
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
    MatchList matches;
    bool fitted = true;
    try {
        matches = (this->*family.algorithm)(messageText, patternText);
    } catch (const std::bad_alloc &) {
        fitted = false; // the partial list is freed already
    }

    if (family.echoInputs) {
        writeLatin1(std::cerr, messageText);
        std::cerr << "\n\nuhhhh";
        writeLatin1(std::cerr, patternText);
        std::cerr << std::endl;
    }
    std::cerr << family.banner;

    if (!fitted) {
        std::cerr << family.outOfMemory << std::endl;
        family.firstMs = 0;
        family.totalMs = 0;
        return 0;
    }

    const qsizetype found = matches.size();
    if (found == 0 || (family.minusOneMeansNotFound && matches.first() == -1)) {
        std::cerr << family.notFound << family.totalMs << " milliseconds to search the whole thing."
                  << std::endl;
        family.totalMs = 0;
        return family.notFoundResult;
    }

    const int position = matches.first() + 1;
    const int column = family.column;
    matchPosition[column] = position;
    if (found == 1) {
        std::cerr << family.foundOnce << position << " and took " << family.firstMs
                  << " milliseconds to complete." << std::endl;
    } else {
        std::cerr << family.foundSeveral << found << " times!" << std::endl;
        std::cerr << family.totalTimeLine << family.totalMs << " milliseconds." << std::endl;
        std::cerr << family.firstMatchLine << family.firstMs << " milliseconds and as at position "
                  << position << std::endl;
    }
    family.resultLabel->setText(QString::number(family.firstMs) + QLatin1String(" ms\nPosition: ")
                                + QString::number(position));
    matchesFound[column] = int(found);
    timeTillMatch[column] = family.firstMs;
    totalTimeTaken[column] = family.totalMs;
    family.firstMs = 0;
    family.totalMs = 0;
    return 0;
}

#ifndef STRINGMATCHERPROBE_H
#define STRINGMATCHERPROBE_H

#include "boxevents.h"
#include "mytextedit.h"
#include "stringmatcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

// Reads and sets the window's private state, for the tests, benchmarks and
// fuzz target only.
struct StringMatcherProbe
{
    // Keeps a reference, not a copy, so the window must outlive the probe and everything obtained
    // from it.
    explicit StringMatcherProbe(StringMatcher &window) : w(window) {}
    StringMatcher &w;

    // Statistics, by column: 0 Knuth-Morris-Pratt, 1 Boyer-Moore-Horspool, 2 Naive
    int (&timeTillMatch())[3] { return w.timeTillMatch; }
    // Returns the array itself, its length kept in the type: matchPosition()[1] = 7 overwrites the
    // window's Boyer-Moore-Horspool entry.
    int (&matchPosition())[3] { return w.matchPosition; }
    int (&matchesFound())[3] { return w.matchesFound; }
    int (&totalTimeTaken())[3] { return w.totalTimeTaken; }

    QString &openFileName() { return w.openFileName; }
    QString &saveFileName() { return w.saveFileName; }
    // Assigning to a flag only stores the value; no signal or slot runs, so labels and buttons
    // stay as they were.
    bool &patternEdited() { return w.patternEdited; }
    bool &messageEdited() { return w.messageEdited; }
    bool &searchRunning() { return w.searchRunning; }
    bool &searchAll() { return w.searchAll; }
    bool &boyerDone() { return w.boyerDone; }
    bool &naiveDone() { return w.naiveDone; }
    bool &knuthDone() { return w.knuthDone; }

    int &knuthFirstMs() { return w.knuthFirstMs; }
    int &knuthTotalMs() { return w.knuthTotalMs; }
    int &boyerFirstMs() { return w.boyerFirstMs; }
    int &boyerTotalMs() { return w.boyerTotalMs; }
    int &naiveFirstMs() { return w.naiveFirstMs; }
    int &naiveTotalMs() { return w.naiveTotalMs; }

    // Const, unlike the figures above: the banners can be read but not replaced.
    const std::string &naiveBanner() const { return w.naiveBanner; }
    const std::string &knuthBanner() const { return w.knuthBanner; }
    const std::string &boyerBanner() const { return w.boyerBanner; }

    // What the tool tips show, by SearchAlgorithm, and whether the count or
    // the repeats of the latest search still run or wait their turn
    SearchFigures (&latestFigures())[3] { return w.latestFigures; }
    bool countRunning() const { return w.workQueue.stateOf(&w.countedAlgorithm) != WorkQueue::State::None; }
    bool repeatsRunning() const { return w.workQueue.stateOf(&w.repeatedAlgorithm) != WorkQueue::State::None; }
    // The queue of work beside the window, which the steps and growth windows share
    WorkQueue &workQueue() { return w.workQueue; }

    QString &messageText() { return w.messageText; }
    QString &patternText() { return w.patternText; }
    RepeatRule &repeatRule() { return w.repeats.rule; }
    qint64 &longestRepeatedRunNs() { return w.repeats.longestRunNs; }

    // The const covers the probe only: the widget can still be clicked or changed, while the
    // window's pointer to it cannot be redirected.
    QPushButton *boyerButton() const { return w.boyerButton; }
    QPushButton *knuthButton() const { return w.knuthButton; }
    QPushButton *naiveButton() const { return w.naiveButton; }
    QPushButton *saveButton() const { return w.saveButton; }
    QPushButton *patternBrowse() const { return w.patternBrowse; }
    QPushButton *messageBrowse() const { return w.messageBrowse; }
    QCheckBox *searchAllBox() const { return w.searchAllBox; }
    QLabel *introLabel() const { return w.introLabel; }
    QLabel *resultsLabel() const { return w.resultsLabel; }
    QLabel *boyerHeading() const { return w.boyerHeading; }
    QLabel *knuthHeading() const { return w.knuthHeading; }
    QLabel *naiveHeading() const { return w.naiveHeading; }
    QLabel *naiveResult() const { return w.naiveResult; }
    QLabel *knuthResult() const { return w.knuthResult; }
    QLabel *boyerResult() const { return w.boyerResult; }
    QLabel *patternLabel() const { return w.patternLabel; }
    QLabel *messageLabel() const { return w.messageLabel; }
    myTextEdit *messageBox() const { return w.messageBox; }
    myTextEdit *patternBox() const { return w.patternBox; }
};

// Types message and pattern into the window's boxes, as a user types them.
inline void typeTexts(StringMatcherProbe &probe, const QString &message, const QString &pattern)
{
    typeInto(probe.messageBox(), message);
    typeInto(probe.patternBox(), pattern);
}

#endif // STRINGMATCHERPROBE_H

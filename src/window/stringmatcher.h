#ifndef STRINGMATCHER_H
#define STRINGMATCHER_H

#include "comparisoncounts.h"
#include "figureswindow.h"
#include "growthwindow.h"
#include "matchlist.h"
#include "searchalgorithm.h"
#include "searchfigures.h"
#include "stepsdialog.h"
#include "typicaltimes.h"
#include "workqueue.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QByteArray;
class QTime;
class myTextEdit;

// The one window of the program: two input boxes, three timed searches,
// their results and a report of the latest figures. A declaration marked
// "fixed" is the window's interface: other code, the tests and scripts know
// it by that name, and it is kept as written (docs/architecture.md, "The
// fixed interface").
class StringMatcher : public QWidget // fixed
{
Q_OBJECT

public:
    // Written the same way as in myTextEdit, so the signature texts
    // mouseExit(string) and resetText(string) match when connected.
    using string = std::string;

    explicit StringMatcher(QWidget *parent = nullptr); // fixed
    ~StringMatcher() override;

    // The three timed searches; they read searchAll and leave their times in
    // the working values below.
    MatchList NAIVE(QString message, QString pattern); // fixed
    MatchList KNUTHMORRIS(QString message, QString pattern); // fixed
    MatchList HORSPOOL(QString message, QString pattern); // fixed
    // Kept by the window's interface (HORSPOOL builds its own table); the text and its length go unused.
    void badSuffix(char *unusedText, int unusedLength, char *pattern, int patternLength, // fixed
                   int *table, int defaultCount);

    // Run one search over the stored texts, log it and show its result.
    int Naive(); // fixed
    int KnuthMorrisPratt(); // fixed
    int BoyerMoore(); // fixed

    void readFile(const QString &path, QString target); // fixed
    void writeFile(const QString &path, const QString &text); // fixed
    QString reportText(const QTime &producedAt) const;

signals:
    void searchingStarted(); // fixed
    void searchingEnded(); // fixed

public slots:
    void resetText(string name); // fixed
    void patternChange(); // fixed
    void messageChange(); // fixed
    int startBoyerSearch(); // fixed
    int startKnuthSearch(); // fixed
    int startNaiveSearch(); // fixed
    void setSaveFileLocation(); // a slot by the window's interface; nothing connects to it (fixed)
    void setOpenMessageFile(); // fixed
    void setOpenPatternFile(); // fixed
    void saveInformation(); // fixed

protected:
    void mousePressEvent(QMouseEvent *event) override; // fixed
    void mouseReleaseEvent(QMouseEvent *event) override; // fixed
    void paintEvent(QPaintEvent *event) override; // fixed
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend struct StringMatcherProbe; // lets the tests read the state below

    struct SearchCommand;
    struct SearchFamily;
    int runCommand(const SearchCommand &command);
    int present(const SearchFamily &family);
    void createWidgets();
    void setKeyboardOrder();
    void connectSignals();
    void nameForAssistiveTools();
    bool copyBoxText(myTextEdit *box, QString &text, const QString &which);
    void takeText(QString &stored, QString text);
    void replaceText(QString &stored, QString text);
    // The figures behind the result labels (stringmatcher_figures.cpp)
    void keepFigures(SearchAlgorithm algorithm, const MatchList &matches, bool fitted);
    void startCount(SearchAlgorithm algorithm);
    void takeCount(const ComparisonTally &tally);
    void startRepeats(SearchAlgorithm algorithm);
    void takeRepeats(const RepeatedTimes &times);
    void stopWorker(const QString &reason);
    void showFigures();
    SearchMode searchMode() const { return searchAll ? SearchMode::AllMatches : SearchMode::FirstMatch; }
    // The steps dialog, the figures and growth windows and the figures'
    // context menu (stringmatcher_steps.cpp)
    void addShortcuts();
    void showSteps(SearchAlgorithm algorithm);
    void showFiguresWindow(SearchAlgorithm algorithm);
    void showGrowthWindow();
    LatestSearch latestSearch(SearchAlgorithm algorithm) const;
    QString copiedFigures(QWidget *label) const;

    // Latest figures of each algorithm that found a match, by column:
    // 0 Knuth-Morris-Pratt, 1 Boyer-Moore-Horspool, 2 Naive
    int timeTillMatch[3] = {0, 0, 0}; // fixed
    int matchPosition[3] = {0, 0, 0}; // fixed
    int matchesFound[3] = {0, 0, 0}; // fixed
    int totalTimeTaken[3] = {0, 0, 0}; // fixed

    // Paths chosen in the file dialogs
    QString openFileName = QLatin1String(""); // fixed
    QString saveFileName; // fixed

    // Whether each input holds the user's own text
    bool patternEdited = false; // fixed
    bool messageEdited = false; // fixed

    bool searchRunning = false; // re-entry guard of the search commands (fixed)

    // Stopwatches of the searches
    QElapsedTimer knuthFirstTimer; // fixed
    QElapsedTimer knuthTotalTimer; // fixed
    QElapsedTimer boyerFirstTimer; // fixed
    QElapsedTimer boyerTotalTimer; // fixed
    QElapsedTimer naiveFirstTimer; // fixed
    QElapsedTimer naiveTotalTimer; // fixed

    // Milliseconds a search leaves for its presenter; 0 between searches
    int knuthFirstMs = 0; // fixed
    int knuthTotalMs = 0; // fixed
    int boyerFirstMs = 0; // fixed
    int boyerTotalMs = 0; // fixed
    int naiveFirstMs = 0; // fixed
    int naiveTotalMs = 0; // fixed

    // Separators opening each search's console log
    std::string naiveBanner; // fixed
    std::string knuthBanner; // fixed
    std::string boyerBanner; // fixed

    // The texts the searches run over
    QString messageText = QStringLiteral(" "); // fixed
    QString patternText = QStringLiteral(" "); // fixed
    // The name of the file each was loaded from; empty where typed
    QString messageFrom;
    QString patternFrom;

    QPushButton *boyerButton = nullptr; // fixed
    QPushButton *knuthButton = nullptr; // fixed
    QPushButton *naiveButton = nullptr; // fixed
    QPushButton *saveButton = nullptr; // fixed

    // Which algorithms have run at least once
    bool boyerDone = false; // fixed
    bool naiveDone = false; // fixed
    bool knuthDone = false; // fixed

    QLabel *introLabel = nullptr; // fixed
    QLabel *resultsLabel = nullptr; // fixed
    QLabel *boyerHeading = nullptr; // fixed
    QLabel *knuthHeading = nullptr; // fixed
    QLabel *naiveHeading = nullptr; // fixed
    QLabel *naiveResult = nullptr; // fixed
    QLabel *knuthResult = nullptr; // fixed
    QLabel *boyerResult = nullptr; // fixed
    QLabel *patternLabel = nullptr; // fixed
    QLabel *messageLabel = nullptr; // fixed

    myTextEdit *messageBox = nullptr; // fixed
    myTextEdit *patternBox = nullptr; // fixed

    QPushButton *patternBrowse = nullptr; // fixed
    QPushButton *messageBrowse = nullptr; // fixed

    QCheckBox *searchAllBox = nullptr; // fixed

    bool searchAll = false; // the check box as the latest command found it (fixed)

    // Exact readings of each algorithm's stopwatches in its latest search, by
    // SearchAlgorithm, for the window's three alone (inWindow); -1 where not taken
    struct PreciseTimes
    {
        qint64 firstMatchNs = -1;
        qint64 totalNs = -1;
    };
    PreciseTimes preciseTimes[3];

    // What the tool tips show of each algorithm's latest search, by
    // SearchAlgorithm, for the window's three alone (inWindow)
    SearchFigures latestFigures[3];
    quint64 textsVersion = 0; // goes up with every change of either text

    // The work beside the window, one job at a time: the latest search's
    // comparison count, then its repeats for the typical times (the queue's
    // jobs of two owners, named by the two members below), the steps
    // window's traces and the growth runs. Made before the windows that use
    // it, so that it outlives them.
    WorkQueue workQueue;
    SearchAlgorithm countedAlgorithm = SearchAlgorithm::Naive;
    SearchAlgorithm repeatedAlgorithm = SearchAlgorithm::Naive;
    // How often the repeats run: one untimed warm-up, then runs until they
    // have taken 100 ms or made 1,001 runs, at least 5; a search whose one
    // run read longer than longestRunNs is not repeated, since a stop waits
    // for the run under way, which reads no flag, and a run that long is
    // steady enough to read on its own. The tests may ask for other rules.
    struct WindowRepeats
    {
        RepeatRule rule{5, 1001, 100 * 1000 * 1000};
        qint64 longestRunNs = 50 * 1000 * 1000;
    };
    WindowRepeats repeats;
    // While stopWorker runs no repeats may start, and stopReason says why
    bool stoppingWorker = false;
    QString stopReason;

    // "Show the steps…": a window of its own, made when first asked for, and
    // the algorithm it opens at from Ctrl+T and "Results", the latest searched
    std::unique_ptr<StepsDialog> stepsDialog;
    SearchAlgorithm latestAlgorithm = SearchAlgorithm::Naive;
    // "Show the figures…" (Ctrl+F): a window of its own, made when first
    // asked for, told of every change of the figures
    std::unique_ptr<FiguresWindow> figuresWindow;
    // "How the cost grows…" (Ctrl+G): a window of its own, made when first
    // asked for, that measures on the queue
    std::unique_ptr<GrowthWindow> growthWindow;
};

#endif // STRINGMATCHER_H

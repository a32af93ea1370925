#ifndef STEPSDIALOG_H
#define STEPSDIALOG_H

// "Show the steps…": a window of its own that replays the latest search of
// each algorithm step by step, from a trace of the program's own scan made
// beside the window. The message stands as a row of cells under a ruler,
// the pattern under it at the step's alignment, the compared cells marked;
// beside them the reason for the move, the algorithm's table, a running
// summary, and all steps as a list that a screen reader reads line by line.
// Left/Right (Return: Next, the default button), Home/End and Space step and
// play; Escape closes it.

#include "backgroundjob.h"
#include "searchalgorithm.h"
#include "searchtrace.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QTableView;
class StepLinesModel;
class StepTableModel;
class StepsView;

// The latest search of one algorithm, as the window knows it.
struct LatestSearch
{
    enum class State {
        NotRun,       // no search of it yet
        OutOfMemory,  // it stopped: not enough memory
        TextsChanged, // a text changed since: its texts are gone
        Traceable,    // message and pattern are its texts
    };
    State state = State::NotRun;
    SearchMode mode = SearchMode::FirstMatch;
    quint64 texts = 0; // which texts (equal numbers, equal texts)
    QString message;   // implicitly shared copies, where traceable
    QString pattern;
};

class StepsDialog : public QDialog
{
Q_OBJECT

public:
    using Source = std::function<LatestSearch(SearchAlgorithm)>;

    // names: the algorithms' headings, by SearchAlgorithm; source tells the
    // latest search of each. A window of its own: made without a parent.
    StepsDialog(const QString (&names)[3], Source source);
    ~StepsDialog() override;

    // Shows the latest search of algorithm, traced where it is not yet.
    void showSearch(SearchAlgorithm algorithm);
    // A trace in the making stops, at once (a newer search, the window
    // closed), and says why.
    void stopTracing(const QString &reason);
    // A search has ended: the latest search shown may be another one now.
    void searchEnded();
    // A text changed: every trace kept belongs to texts that are gone.
    void textsChanged(const QString &reason);

    SearchAlgorithm algorithm() const { return shown; }
    bool isTracing() const { return traceJob.isRunning(); }
    int stepCount() const { return int(trace.steps.size()); }
    int currentStep() const { return current; } // -1: none
    bool isPlaying() const { return playTimer.isActive(); }

signals:
    // A trace in the making was stopped before its end.
    void tracingStopped(const QString &reason);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void createWidgets();
    void connectControls();
    void nameForAssistiveTools();
    void lookUp();
    void startTrace(const LatestSearch &search);
    void takeTrace(SearchTrace traced, const LatestSearch &search);
    void showTrace();
    void showNothing(const QString &why);
    void goTo(int step);
    void stepBy(int delta);
    void playOrPause();
    void pause();
    void showSummary();
    qint64 carriedOver(const TraceStep &step) const;
    int tableColumnUsed(const TraceStep &step) const;

    // The algorithms' names and where their latest searches come from
    QString names[3];
    Source source;

    // The trace shown, the texts it ran on, and running sums by step
    SearchAlgorithm shown = SearchAlgorithm::Naive;
    SearchTrace trace;
    bool traceShown = false;
    QString message;
    QString pattern;
    QList<qint64> comparisonsThrough;
    QList<int> matchesThrough;
    int current = -1;

    // Finished traces, by SearchAlgorithm, with the search they belong to;
    // a picked algorithm whose latest search is kept shows at once.
    struct Kept
    {
        bool valid = false;
        quint64 texts = 0;
        SearchMode mode = SearchMode::FirstMatch;
        QString message;
        QString pattern;
        SearchTrace trace;
    };
    Kept kept[3];

    // The trace in the making, if any: at most one, of the algorithm shown
    BackgroundJob<SearchTrace> traceJob;

    QTimer playTimer;

    QComboBox *algorithmPicker = nullptr;
    QLabel *statusLabel = nullptr;
    QLabel *limitLabel = nullptr;
    StepsView *view = nullptr;
    QLabel *reasonLabel = nullptr;
    QLabel *tableLabel = nullptr;
    QTableView *tableView = nullptr;
    QLabel *summaryLabel = nullptr;
    QPushButton *firstButton = nullptr;
    QPushButton *previousButton = nullptr;
    QPushButton *playButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *lastButton = nullptr;
    QComboBox *speedPicker = nullptr;
    QListView *stepList = nullptr;
    StepLinesModel *lines = nullptr;
    StepTableModel *table = nullptr;
};

#endif // STEPSDIALOG_H

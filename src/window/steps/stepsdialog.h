#ifndef STEPSDIALOG_H
#define STEPSDIALOG_H

// "Show the steps…": a window of its own that replays the latest search of
// each algorithm step by step, from a trace of the program's own scan made
// beside the window. The message stands as a row of cells under a ruler,
// the pattern under it at the step's alignment, the compared cells marked;
// beside them the reason for the move, the algorithm's table, a running
// summary, and all steps as a list that a screen reader reads line by line.
// Left/Right (Return: Next, the default button), Home/End and Space step and
// play wherever the focus is but in a control that needs the key; Tab goes
// round the controls in the order they stand; Escape closes it. Its content
// scrolls where the screen is smaller than it.

#include "stepplayer.h"
#include "tracecache.h"
#include "tracedsearch.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QTableView;
class QVBoxLayout;
class StepLinesModel;
class StepTableModel;
class StepsView;

class StepsDialog : public QDialog
{
Q_OBJECT

public:
    using Source = std::function<LatestSearch(SearchAlgorithm)>;
    // An algorithm the picker offers, with its heading.
    struct Offered
    {
        SearchAlgorithm algorithm;
        QString name;
    };

    // offered: the algorithms, in the picker's order; source tells the
    // latest search of each; work makes the traces, one job at a time with
    // the main window's other work. A window of its own: made without a parent.
    StepsDialog(const QList<Offered> &offered, Source source, WorkQueue &work);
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

    SearchAlgorithm algorithm() const { return shownAlgorithm; }
    bool isTracing() const { return traces.isTracing(); }
    int stepCount() const { return player.stepCount(); }
    int currentStep() const { return player.current(); } // -1: none
    bool isPlaying() const { return player.isPlaying(); }

signals:
    // A trace in the making was stopped before its end.
    void tracingStopped(const QString &reason);

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widgets, their keys and names (stepsdialog_widgets.cpp)
    void createWidgets();
    void createTable(QVBoxLayout *layout);
    void createControls(QVBoxLayout *layout);
    void connectControls();
    void addKeys();
    bool keepsKey(const QObject *control, int key) const;
    void nameForAssistiveTools();

    // The search shown, traced or kept (stepsdialog.cpp)
    QString nameOf(SearchAlgorithm algorithm) const;
    void lookUp();
    void startTrace(const TracedSearch &search);
    void takeTrace(JobOutcome outcome, TraceCache::Traced traced);
    void showTrace(TraceCache::Traced traced);
    void showTable();
    void showNothing(const QString &why);
    void showStep(int step);
    void showPlaying(bool playing);
    void showSummary();
    qint64 carriedInto(int step) const;

    // The algorithms offered and where their latest searches come from
    QList<Offered> offered;
    Source source;

    // The search shown (none: the status says why) and its running sums by step
    SearchAlgorithm shownAlgorithm = SearchAlgorithm::Naive;
    TraceCache::Traced shown;
    QList<qint64> comparisonsThrough;
    QList<int> matchesThrough;

    // The finished traces and the one in the making, and the step shown
    TraceCache traces;
    StepPlayer player;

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

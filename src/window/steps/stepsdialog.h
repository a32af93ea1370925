#ifndef STEPSDIALOG_H
#define STEPSDIALOG_H

// "Show the steps…": a window of its own that replays, step by step, any
// algorithm the program has on the texts and in the mode of the main
// window's latest search, from a trace of the program's own scan made
// beside the window. In the view of one algorithm the message stands as a
// row of cells under a ruler, the pattern under it at the step's
// alignment, the compared cells marked; beside them the reason for the
// move, the algorithm's table, a running summary, and all steps as a list
// that a screen reader reads line by line. Side by side, the algorithms
// chosen run in lanes on the same message, one comparison at a time
// (steplanes.h). Rabin-Karp's modulus is the teacher's to pick.
// Left/Right (Return: Next, the default button), Home/End and Space step and
// play wherever the focus is but in a control that needs the key; Tab goes
// round the controls in the order they stand; Escape closes it. Its content
// scrolls where the screen is smaller than it.

#include "stepcontrols.h"
#include "steplanes.h"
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
class QSpinBox;
class QTableView;
class QVBoxLayout;
class StepLinesModel;
class StepTableModel;
class StepsView;

class StepsDialog : public QDialog
{
Q_OBJECT

public:
    // Tells the main window's latest search, whichever algorithm ran it.
    using Source = std::function<LatestSearch()>;
    // An algorithm the picker and the lanes offer, with its name.
    using Offered = OfferedAlgorithm;
    enum class View { OneAlgorithm, SideBySide };

    // offered: the algorithms, in the picker's order; source tells the
    // latest search; work makes the traces, one job at a time with the main
    // window's other work. A window of its own: made without a parent.
    StepsDialog(const QList<Offered> &offered, Source source, WorkQueue &work);
    ~StepsDialog() override;

    // Shows algorithm traced on the latest search's texts and mode, traced
    // where it is not yet; side by side, it is picked for the view of one.
    void showSearch(SearchAlgorithm algorithm);
    void showView(View view);
    // A trace in the making stops, at once (a newer search, the window
    // closed), and says why.
    void stopTracing(const QString &reason);
    // A search has ended: the latest search is another one now.
    void searchEnded();
    // A text changed: every trace kept belongs to texts that are gone.
    void textsChanged(const QString &reason);

    SearchAlgorithm algorithm() const { return shownAlgorithm; }
    View view() const { return shownView; }
    bool isTracing() const { return traces.isTracing(); }
    int stepCount() const { return player.stepCount(); }
    int currentStep() const { return player.current(); } // -1: none
    bool isPlaying() const { return player.isPlaying(); }
    StepLanes *lanesView() const { return lanes; }

signals:
    // A trace in the making was stopped before its end.
    void tracingStopped(const QString &reason);

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widgets, their keys and names (stepsdialog_widgets.cpp)
    void createWidgets();
    void createTop(QVBoxLayout *layout);
    void createOneAlgorithm(QVBoxLayout *layout);
    void createTable(QVBoxLayout *layout);
    void connectControls();
    void addKeys();
    bool keepsKey(const QObject *control, int key) const;
    void nameForAssistiveTools();
    StepPlayer &activePlayer();

    // The search shown, traced or kept (stepsdialog.cpp)
    QString nameOf(SearchAlgorithm algorithm) const;
    TracedSearch searchOf(SearchAlgorithm algorithm) const;
    void lookUp();
    void lookUpOne();
    void lookUpLanes();
    void takeLane(JobOutcome outcome);
    void startTrace(const TracedSearch &search);
    void takeTrace(JobOutcome outcome, TraceCache::Traced traced);
    void showTrace(TraceCache::Traced traced);
    void showStatus();
    void showTable();
    void showNothing(const QString &why);
    void showStep(int step);
    void showSummary();
    void showModulusApplies();

    // The algorithms offered and where the latest search comes from
    QList<Offered> offered;
    Source source;
    LatestSearch latest; // as the window told it last

    // The view and the algorithm shown in it (none: the status says why),
    // and its running sums by step
    View shownView = View::OneAlgorithm;
    SearchAlgorithm shownAlgorithm = SearchAlgorithm::Naive;
    TraceCache::Traced shown;
    QList<qint64> comparisonsThrough;
    QList<int> matchesThrough;

    // The finished traces and those in the making, and the step shown
    TraceCache traces;
    StepPlayer player;

    // Above both views
    QComboBox *viewPicker = nullptr;
    QLabel *pickerLabel = nullptr;
    QComboBox *algorithmPicker = nullptr;
    QSpinBox *modulusBox = nullptr;
    QLabel *statusLabel = nullptr;
    QLabel *limitLabel = nullptr;
    // The view of one algorithm
    QWidget *onePage = nullptr;
    StepsView *stepsView = nullptr;
    QLabel *reasonLabel = nullptr;
    QLabel *tableLabel = nullptr;
    QTableView *tableView = nullptr;
    QLabel *summaryLabel = nullptr;
    StepControls controls;
    QListView *stepList = nullptr;
    StepLinesModel *lines = nullptr;
    StepTableModel *table = nullptr;
    // Side by side
    StepLanes *lanes = nullptr;
};

#endif // STEPSDIALOG_H

#ifndef GROWTHWINDOW_H
#define GROWTHWINDOW_H

// "How the cost grows…": a window of its own that measures each
// algorithm's comparisons and time as the pattern or the message grows,
// on the texts the main window's boxes hold or on a generated case, and
// draws them as two charts (comparisons per message character against the
// textbook's bounds, and typical time per message character) over a table
// of the same figures that a screen reader reads, with the lines that say
// which algorithm is cheapest where. The run is a job of the main window's
// queue of work that gives way: the main window's searches, counts,
// repeats and traces come first, and the run then goes on from where it
// was. Escape cancels a run, or closes the window where none goes; closing
// stops the run. Its content scrolls where the screen is smaller.

#include "growth.h"
#include "growthfigures.h"
#include "jobnews.h"
#include "workqueue.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class GrowthChart;
class GrowthTableModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QVBoxLayout;

class GrowthWindow : public QDialog
{
Q_OBJECT

public:
    // The texts the main window's boxes hold, implicitly shared copies.
    struct BoxTexts
    {
        QString message;
        QString pattern;
    };
    using Source = std::function<BoxTexts()>;

    // work runs the growth runs; boxTexts tells the boxes' texts as Start
    // is pressed. A window of its own: made without a parent.
    GrowthWindow(WorkQueue &work, Source boxTexts);
    ~GrowthWindow() override;

    // Opens beside near, or comes to the front where open already.
    void showNear(const QWidget *near);

    // A run is under way (or waits its turn, or is stopping).
    bool isMeasuring() const { return measuring; }
    // What the charts, the table and the clipboard show.
    const GrowthFigures &figures() const { return shownFigures; }
    // What "Copy the table" puts on the clipboard.
    QString copiedTable() const;
    // Writes the two charts as a picture, SVG where path ends in .svg and
    // PNG otherwise, whole or not at all; empty, or why it could not.
    QString saveCharts(const QString &path) const;

signals:
    // A run ended: finished, stopped or out of memory.
    void runEnded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Progress, and the points as they are measured, from the run's thread.
    struct News
    {
        std::optional<GrowthProgress> progress;
        std::optional<PointFigures> point;
    };

    // The widgets, their names and the Tab round (growthwindow_widgets.cpp)
    void createWidgets();
    void createSettings(QVBoxLayout *layout);
    void createFigures(QVBoxLayout *layout);
    void createButtons(QVBoxLayout *outer, const QMargins &margins);
    void nameForAssistiveTools();
    void showSettingsInForce();

    // The run and what it shows (growthwindow.cpp)
    void start();
    void cancel(const QString &reason);
    void takeNews();
    void runEndedAs(std::optional<JobOutcome> outcome, const WorkQueue::Ending &ending,
                    const std::shared_ptr<GrowthRun> &run);
    void showState();
    void showFigures();
    void copyTable();
    void saveChartsAs();
    QString progressText() const;
    QString pointDescription(SearchAlgorithm algorithm, qsizetype length) const;
    QByteArray chartsPicture(bool svg) const;

    WorkQueue &work;
    Source boxTexts;

    // The run under way, if any, and the news it sends; the plan it measures
    bool measuring = false;
    bool stopping = false;
    GrowthPlan plan;
    std::optional<GrowthProgress> latestProgress;
    JobNews<News> news;
    // What the run said at its end, for the status line
    QString endedText;

    // The figures shown, as far as they are in
    GrowthFigures shownFigures;

    QComboBox *growthPicker = nullptr;
    QComboBox *textsPicker = nullptr;
    QSpinBox *messageLengthBox = nullptr;
    QSpinBox *patternLengthBox = nullptr;
    QSpinBox *patternCountBox = nullptr;
    QSpinBox *seedBox = nullptr;
    QCheckBox *countsOnlyBox = nullptr;
    QLabel *statusLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *noteLabel = nullptr;
    GrowthChart *comparisonsChart = nullptr;
    QLabel *comparisonsLine = nullptr;
    GrowthChart *timeChart = nullptr;
    QLabel *timeLine = nullptr;
    QTableView *table = nullptr;
    GrowthTableModel *tableModel = nullptr;
    QPushButton *startButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *closeButton = nullptr;
};

#endif // GROWTHWINDOW_H

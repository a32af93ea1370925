#ifndef STEPLANES_H
#define STEPLANES_H

// The steps window's "side by side" view: the traces of the algorithms
// chosen, in lanes one above the other on the same message, advanced
// together one comparison at a time (laneclock.h), so that a learner sees
// at a glance which algorithm leaves which behind; beside each lane its
// comparisons so far, and a lane that has ended stays at its end. Each lane
// draws as the view of one algorithm does (stepsview.h), all of them
// scrolled along the message together. Check boxes choose the lanes; the
// player's controls move them all.

#include "laneclock.h"
#include "stepcontrols.h"
#include "stepplayer.h"
#include "tracecache.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QScrollBar;
class StepsView;

// An algorithm the steps window offers, with its name.
struct OfferedAlgorithm
{
    SearchAlgorithm algorithm;
    QString name;
};

class StepLanes : public QWidget
{
Q_OBJECT

public:
    StepLanes(const QList<OfferedAlgorithm> &offered, QWidget *parent = nullptr);

    // The algorithms whose lanes are chosen, in the lanes' order.
    QList<SearchAlgorithm> chosen() const;
    // The traces of the lanes chosen, in their order: each lane at its first comparison.
    void show(const QList<TraceCache::Traced> &traces);
    // No lanes: the traces are still to come, or there are none.
    void showNothing();
    bool isShowing() const { return showing; }

    StepPlayer &player() { return clock; }
    // The check boxes, then the player's controls, as they stand.
    QList<QWidget *> controls() const;
    const StepControls &playerControls() const { return buttons; }
    // The comparisons the lanes have made: the player's place, from 1.
    qint64 comparisonsMade() const { return clock.current() + 1; }

signals:
    // A lane was chosen or left out.
    void chosenChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Lane
    {
        OfferedAlgorithm offered;
        TraceCache::Traced traced; // none: not shown
        LaneClock clock;
        QLabel *count = nullptr;
        StepsView *view = nullptr;
    };

    void createLanes();
    void showComparisons(int index);
    void showLane(Lane &lane, qint64 made);
    QString countText(const Lane &lane, const LaneAt &at) const;
    void scrollTogether();
    void keepInSight();

    QList<OfferedAlgorithm> offered;
    QList<QCheckBox *> choices;
    QList<Lane> lanes; // one for each algorithm offered, in their order
    bool showing = false;

    QScrollBar *along = nullptr; // the message, for every lane at once
    QLabel *summaryLabel = nullptr;
    StepControls buttons;
    StepPlayer clock;
};

#endif // STEPLANES_H

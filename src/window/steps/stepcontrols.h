#ifndef STEPCONTROLS_H
#define STEPCONTROLS_H

// The row of a player's controls, as the steps window's two views have it:
// First, Previous, Play, Next and Last, then the speed. In the view of one
// algorithm they move by a step, in the lanes by a comparison; their names,
// tool tips and speeds say which.

#include <QList>

class QBoxLayout;
class QComboBox;
class QPushButton;
class QWidget;
class StepPlayer;

struct StepControls
{
    // What a press moves by.
    enum class By { Step, Comparison };

    QPushButton *first = nullptr;
    QPushButton *previous = nullptr;
    QPushButton *play = nullptr;
    QPushButton *next = nullptr;
    QPushButton *last = nullptr;
    QComboBox *speed = nullptr;

    // Made in parent, into layout as a row, named for screen readers; the
    // buttons reached by Tab, not taken by a click, so that Space still
    // plays after one.
    static StepControls make(QWidget *parent, QBoxLayout *layout, By by);

    // The buttons drive player, the speed sets its pace, and Play reads
    // Pause while it plays.
    void drive(StepPlayer &player) const;
    void setButtonsEnabled(bool enabled) const;

    QList<QPushButton *> buttons() const { return {first, previous, play, next, last}; }
    // In the order they stand.
    QList<QWidget *> inOrder() const;

private:
    By by = By::Step;
};

#endif // STEPCONTROLS_H

#ifndef STEPPLAYER_H
#define STEPPLAYER_H

// Which step of a trace the steps window shows, and its playing: on by one
// step at the speed picked, until the last.

#include <QObject>
#include <QTimer>

class StepPlayer : public QObject
{
Q_OBJECT

public:
    // The speeds offered, slowest first; names in tr() of StepPlayer, for
    // steps and for the lanes' comparisons.
    struct Speed
    {
        const char *name;
        const char *comparisonsName;
        int msPerStep;
    };
    static const Speed speeds[5];
    static constexpr int defaultSpeed = 1;

    explicit StepPlayer(QObject *parent = nullptr);

    // A trace of count steps, at none of them yet (-1); paused.
    void setStepCount(int count);
    int stepCount() const { return count; }
    int current() const { return shown; } // -1: none
    bool isPlaying() const { return timer.isActive(); }

    // Picked by hand, as from the buttons and keys: each pauses first.
    void first();
    void previous();
    void next();
    void last();
    // Picked from the list of steps: playing goes on from there.
    void goTo(int step);

    // Plays from the step shown (from the first, where the last is shown), or pauses.
    void playOrPause();
    void pause();
    void setMsPerStep(int ms) { timer.setInterval(ms); }

signals:
    // The step shown has changed to step.
    void stepChanged(int step);
    void playingChanged(bool playing);

private:
    void advance();

    // The trace's length and the step shown
    int count = 0;
    int shown = -1;

    QTimer timer;
};

#endif // STEPPLAYER_H

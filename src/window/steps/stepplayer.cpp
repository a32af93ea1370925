/*
 * Keeps a place in a count of steps and moves it, by hand or by a timer. Moves to a step go
 * through goTo, which clamps them and emits stepChanged only on a real change; playingChanged
 * tells of the timer. Until setStepCount gives a count, goTo and playOrPause do nothing.
 */
#include "stepplayer.h"

const StepPlayer::Speed StepPlayer::speeds[5] = {
    {QT_TRANSLATE_NOOP("StepPlayer", "1 step in 2 seconds"), QT_TRANSLATE_NOOP("StepPlayer", "1 comparison in 2 seconds"),
     2000},
    {QT_TRANSLATE_NOOP("StepPlayer", "1 step a second"), QT_TRANSLATE_NOOP("StepPlayer", "1 comparison a second"), 1000},
    {QT_TRANSLATE_NOOP("StepPlayer", "2 steps a second"), QT_TRANSLATE_NOOP("StepPlayer", "2 comparisons a second"), 500},
    {QT_TRANSLATE_NOOP("StepPlayer", "4 steps a second"), QT_TRANSLATE_NOOP("StepPlayer", "4 comparisons a second"), 250},
    {QT_TRANSLATE_NOOP("StepPlayer", "10 steps a second"), QT_TRANSLATE_NOOP("StepPlayer", "10 comparisons a second"),
     100},
};

StepPlayer::StepPlayer(QObject *parent)
    : QObject(parent)
{
    timer.setInterval(speeds[defaultSpeed].msPerStep);
    connect(&timer, &QTimer::timeout, this, &StepPlayer::advance);
}

void StepPlayer::setStepCount(int steps)
{
    pause();
    count = steps;
    // Reset without stepChanged, so that goTo(0) afterwards counts as a change even where step 0
    // was shown before.
    shown = -1;
}

void StepPlayer::first()
{
    pause();
    goTo(0);
}

void StepPlayer::previous()
{
    pause();
    if (shown >= 0)
        goTo(shown - 1);
}

void StepPlayer::next()
{
    pause();
    if (shown >= 0)
        goTo(shown + 1);
}

void StepPlayer::last()
{
    pause();
    goTo(count - 1);
}

void StepPlayer::goTo(int step)
{
    if (count == 0)
        return;
    const int wanted = qBound(0, step, count - 1);
    if (wanted == shown)
        return;
    shown = wanted;
    emit stepChanged(shown);
}

void StepPlayer::playOrPause()
{
    if (isPlaying()) {
        pause();
        return;
    }
    if (count == 0)
        return;
    if (shown + 1 >= count)
        goTo(0); // played to the end before: from the start again
    timer.start();
    emit playingChanged(true);
}

void StepPlayer::pause()
{
    if (!timer.isActive())
        return;
    timer.stop();
    emit playingChanged(false);
}

void StepPlayer::advance()
{
    goTo(shown + 1);
    // Pauses along with the last step, not an interval later: of 3 steps, on reaching index 2.
    if (shown + 1 >= count)
        pause();
}

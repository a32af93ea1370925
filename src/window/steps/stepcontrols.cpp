/*
 * Builds the row of buttons and the speed picker that steer a StepPlayer, worded either for single
 * steps or for lanes that advance by comparisons. make creates the widgets and lays them out;
 * drive then ties them to a player, whose playing state comes back to relabel the Play button.
 */
#include "stepcontrols.h"
#include "stepplayer.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("StepControls", text);
}

// Play's name says what the button does now, as its text does: "Play",
// "Pause", or side by side "Play the lanes".
QString playName(StepControls::By by, const QString &text)
{
    // The whole phrase is translated with a placeholder, so a translation can put the verb where
    // its language needs it.
    return by == StepControls::By::Step ? text : tr("%1 the lanes").arg(text);
}

} // namespace

StepControls StepControls::make(QWidget *parent, QBoxLayout *layout, By by)
{
    StepControls made;
    made.by = by;
    auto *row = new QHBoxLayout;
    // Adds each button to the row as it is made, so the order of the calls below is the order on
    // screen.
    const auto button = [parent, row](const QString &text, const QString &tip, const QString &name) {
        auto *pushed = new QPushButton(text, parent);
        pushed->setToolTip(tip);
        pushed->setAccessibleName(name);
        // Reached with Tab but not by a click, so pressing a button with the mouse leaves the
        // keyboard focus where it was.
        pushed->setFocusPolicy(Qt::TabFocus);
        row->addWidget(pushed);
        return pushed;
    };
    const bool steps = by == By::Step;
    made.first = button(tr("|\u25c0 First"),
                        steps ? tr("The first step (Home)") : tr("The first comparison (Home)"),
                        steps ? tr("First step") : tr("First comparison"));
    made.previous =
        button(tr("\u25c0 Previous"),
               steps ? tr("The step before (Left)") : tr("The comparison before (Left)"),
               steps ? tr("Previous step") : tr("Previous comparison"));
    // Made without an accessible name, which is set at the end from the button's own text.
    made.play = button(tr("Play"),
                       steps ? tr("Play the steps, or pause them (Space)")
                             : tr("Play the lanes, or pause them (Space)"),
                       QString());
    made.next = button(tr("Next \u25b6"),
                       steps ? tr("The next step (Right, or Return)")
                             : tr("The next comparison (Right, or Return)"),
                       steps ? tr("Next step") : tr("Next comparison"));
    made.last = button(tr("Last \u25b6|"),
                       steps ? tr("The last step (End)") : tr("The last comparison (End)"),
                       steps ? tr("Last step") : tr("Last comparison"));
    auto *speedLabel = new QLabel(tr("&Speed:"), parent);
    made.speed = new QComboBox(parent);
    // Each entry carries its milliseconds per step as item data, which drive reads back, so the
    // wording can change without touching the speed.
    for (const StepPlayer::Speed &speed : StepPlayer::speeds)
        made.speed->addItem(StepPlayer::tr(steps ? speed.name : speed.comparisonsName), speed.msPerStep);
    // No player is connected yet, so this choice sends nothing to one.
    made.speed->setCurrentIndex(StepPlayer::defaultSpeed);
    made.speed->setAccessibleName(steps ? tr("Speed") : tr("Speed of the lanes"));
    speedLabel->setBuddy(made.speed);
    row->addSpacing(12);
    row->addWidget(speedLabel);
    row->addWidget(made.speed);
    row->addStretch(1);
    layout->addLayout(row);
    made.play->setAccessibleName(playName(by, made.play->text()));
    return made;
}

// Call it once for each player: a second call would connect everything again, and one click would
// then act twice.
void StepControls::drive(StepPlayer &player) const
{
    QObject::connect(first, &QPushButton::clicked, &player, &StepPlayer::first);
    QObject::connect(previous, &QPushButton::clicked, &player, &StepPlayer::previous);
    QObject::connect(play, &QPushButton::clicked, &player, &StepPlayer::playOrPause);
    QObject::connect(next, &QPushButton::clicked, &player, &StepPlayer::next);
    QObject::connect(last, &QPushButton::clicked, &player, &StepPlayer::last);
    // The lambdas capture the widget pointers and not this object, so they don't depend on how
    // long it lives.
    QComboBox *picker = speed;
    QObject::connect(speed, QOverload<int>::of(&QComboBox::currentIndexChanged), &player,
                     [picker, &player](int index) { player.setMsPerStep(picker->itemData(index).toInt()); });
    QPushButton *button = play;
    const By moves = by;
    // The button is the context object, so the connection ends with it. The text is set first, as
    // the name is made from it.
    QObject::connect(&player, &StepPlayer::playingChanged, button, [button, moves](bool playing) {
        button->setText(playing ? tr("Pause") : tr("Play"));
        button->setAccessibleName(playName(moves, button->text()));
    });
}

void StepControls::setButtonsEnabled(bool enabled) const
{
    for (QPushButton *button : buttons())
        button->setEnabled(enabled);
}

// Matches the order in which make lays the widgets out, from left to right.
QList<QWidget *> StepControls::inOrder() const
{
    return {first, previous, play, next, last, speed};
}

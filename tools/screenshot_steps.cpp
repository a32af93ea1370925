// Renders the "Show the steps…" dialog on the README's sentence into a PNG
// file: Knuth-Morris-Pratt, all instances of "abra", at its first step, a
// match after which failure[4] = 1 keeps one character matched:
//     build/tools/stringsearch-steps-screenshot docs/steps.png
// Needs no display: without one named, it renders offscreen. The dialog is
// opened as a user opens it, from the result label's context menu.

#include "boxevents.h"
#include "picturefile.h"
#include "stepsdialog.h"
#include "stringmatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <iostream>

namespace {

// Picks the item that starts with text from the context menu once it is open.
void pickFromMenuSoon(const QString &text)
{
    QTimer::singleShot(50, [text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text().startsWith(text)) {
                menu->setActiveAction(action);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(menu, &enter);
                return;
            }
        }
        menu->close();
    });
}

} // namespace

int main(int argc, char **argv)
{
    renderOffscreenByDefault();
    QApplication app(argc, argv);
    const QString path = outputPath("stringsearch-steps-screenshot");
    if (path.isEmpty())
        return 2;

    StringMatcher window;
    window.show();
    QApplication::processEvents();
    QTextEdit *messageBox = nullptr;
    QTextEdit *patternBox = nullptr;
    for (QTextEdit *box : window.findChildren<QTextEdit *>())
        (box->x() < 250 ? messageBox : patternBox) = box;
    typeInto(messageBox, QStringLiteral("abracadabra, said the magician: abracadabra!"));
    typeInto(patternBox, QStringLiteral("abra"));
    window.findChild<QCheckBox *>()->setChecked(true);
    std::cerr.setstate(std::ios::failbit); // the search's log is of no use here
    QPushButton *knuthButton = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Knuth Morris Search"))
            knuthButton = button;
    }
    knuthButton->click();
    std::cerr.clear();

    QLabel *knuthResult = nullptr;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->accessibleName() == QLatin1String("Knuth Morris Pratt result"))
            knuthResult = label;
    }
    pickFromMenuSoon(QStringLiteral("Show the steps"));
    const QPoint at(10, 10);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, knuthResult->mapToGlobal(at));
    QCoreApplication::sendEvent(knuthResult, &menuEvent);

    StepsDialog *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<StepsDialog *>(widget))
            dialog = found;
    }
    if (!dialog) {
        std::cerr << "The steps dialog did not open" << std::endl;
        return 1;
    }
    for (int wait = 0; wait < 500 && dialog->stepCount() == 0; ++wait) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    dialog->resize(980, 660);
    QApplication::processEvents();
    return savePicture(dialog->grab(), path);
}

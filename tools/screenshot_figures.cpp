// Renders the window after the three searches on a typed sentence, with the
// results label's comparison tool tip open over it, into a PNG file for the
// README:
//     build/tools/stringsearch-figures-screenshot docs/figures.png
// Needs no display: without one named, it renders offscreen.

#include "boxevents.h"
#include "picturefile.h"
#include "stringmatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextEdit>
#include <QThread>
#include <QToolTip>

#include <iostream>

namespace {

QLabel *labelStartingWith(QWidget &window, const QString &start)
{
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().startsWith(start))
            return label;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    renderOffscreenByDefault();
    QApplication app(argc, argv);
    const QString path = outputPath("stringsearch-figures-screenshot");
    if (path.isEmpty())
        return 2;

    StringMatcher window;
    window.show();
    QApplication::processEvents();
    const QList<QTextEdit *> boxes = window.findChildren<QTextEdit *>();
    QTextEdit *messageBox = nullptr;
    QTextEdit *patternBox = nullptr;
    for (QTextEdit *box : boxes)
        (box->x() < 250 ? messageBox : patternBox) = box;
    typeInto(messageBox, QStringLiteral("It was the best of times, it was the worst of times, "
                                        "it was the age of wisdom, it was the age of foolishness."));
    typeInto(patternBox, QStringLiteral("the age"));
    window.findChild<QCheckBox *>()->setChecked(true);
    QLabel *results = labelStartingWith(window, QStringLiteral("Results"));
    // One search after the other, as a user clicks them, each count and each
    // search's typical times coming in from the worker before the next search.
    std::cerr.setstate(std::ios::failbit); // the searches' log is of no use here
    for (int (StringMatcher::*search)() :
         {&StringMatcher::startNaiveSearch, &StringMatcher::startKnuthSearch, &StringMatcher::startBoyerSearch}) {
        (window.*search)();
        const auto busy = [results] {
            const QString table = results->toolTip();
            return table.contains(QStringLiteral("counting")) || table.contains(QStringLiteral("repeating"));
        };
        for (int wait = 0; wait < 500 && busy(); ++wait) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }
    std::cerr.clear();

    const QPoint tipAt = results->mapToGlobal(QPoint(40, results->height() / 2));
    QToolTip::showText(tipAt, results->toolTip(), results);
    QApplication::processEvents();
    QWidget *tip = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits("QTipLabel"))
            tip = widget;
    }
    if (!tip) {
        std::cerr << "The tool tip did not open" << std::endl;
        return 1;
    }

    // The window, with the tip where it opened over it; the picture grows
    // where the tip reaches past the window.
    const QRect windowRect(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect tipRect(tip->mapToGlobal(QPoint(0, 0)), tip->size());
    const QRect all = windowRect.united(tipRect);
    QPixmap picture(all.size());
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawPixmap(windowRect.topLeft() - all.topLeft(), window.grab());
        painter.drawPixmap(tipRect.topLeft() - all.topLeft(), tip->grab());
    }

    return savePicture(picture, path);
}

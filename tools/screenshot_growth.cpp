// Renders the "How the cost grows…" window into a PNG file: pattern growth
// on the case a-then-b (the naive search's worst case), a message of 16,384
// characters, timed, its two charts and its table:
//     build/tools/stringsearch-growth-screenshot docs/growth.png
// Needs no display: without one named, it renders offscreen. The window is
// opened as a user opens it, from the results label's context menu, and
// set as a user sets it.

#include "contextmenus.h"
#include "growthwindow.h"
#include "picturefile.h"
#include "stringmatcher.h"
#include "windowparts.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

#include <iostream>

int main(int argc, char **argv)
{
    renderOffscreenByDefault();
    QApplication app(argc, argv);
    const QString path = outputPath("stringsearch-growth-screenshot");
    if (path.isEmpty())
        return 2;

    StringMatcher window;
    window.show();
    QApplication::processEvents();
    QLabel *results = nullptr;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().startsWith(QLatin1String("Results")))
            results = label;
    }
    pickFromContextMenu(results, QStringLiteral("How the cost grows"));
    GrowthWindow *growth = openWindow<GrowthWindow>();
    if (!growth) {
        std::cerr << "The growth window did not open" << std::endl;
        return 1;
    }
    auto *texts = named<QComboBox>(growth, QStringLiteral("Texts"));
    texts->setCurrentIndex(texts->findData(QStringLiteral("a-then-b")));
    named<QSpinBox>(growth, QStringLiteral("Message length of the case"))->setValue(16384);
    named<QPushButton>(growth, QStringLiteral("Start"))->click();
    const QDeadlineTimer deadline(120000);
    while (growth->isMeasuring() && !deadline.hasExpired()) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    if (growth->isMeasuring()) {
        std::cerr << "The run did not end in two minutes" << std::endl;
        return 1;
    }
    // Tall enough for both charts and the table's first rows without scrolling.
    growth->resize(1040, 1560);
    QApplication::processEvents();
    return savePicture(growth->grab(), path);
}

#include "loadprogress.h"
#include "stringmatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

LoadProgress::LoadProgress(QWidget *window, const QString &path) : window(window), path(path)
{
    window->installEventFilter(this);
    since.start();
}

LoadProgress::~LoadProgress() = default;

bool LoadProgress::goOn(qint64 bytesRead)
{
    if (windowClosed || since.elapsed() < showAfterMs)
        return !windowClosed;
    if (!dialog)
        show();
    else if (!dialog->isVisible() || dialog->wasCanceled())
        return false;
    if (!lastUpdate.isValid() || lastUpdate.elapsed() >= updateEveryMs) {
        dialog->setLabelText(StringMatcher::tr("Reading %1\n%2 read so far")
                                     .arg(path, QLocale().formattedDataSize(bytesRead)));
        lastUpdate.start();
        // Only now, with the window blocked by the modal dialog, so that
        // nothing but the dialog can be worked while the load runs.
        QCoreApplication::processEvents();
    }
    return !windowClosed && dialog->isVisible() && !dialog->wasCanceled();
}

bool LoadProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window && event->type() == QEvent::Close)
        windowClosed = true;
    return false;
}

void LoadProgress::show()
{
    dialog = std::make_unique<QProgressDialog>(window);
    dialog->setWindowTitle(StringMatcher::tr("Reading file"));
    dialog->setAccessibleName(dialog->windowTitle());
    auto *bar = new QProgressBar(dialog.get());
    bar->setAccessibleName(StringMatcher::tr("Bytes read"));
    dialog->setBar(bar);
    // The dialog's own Cancel button, made default: handing it another adds
    // a second Escape shortcut beside the first (Qt 6.4), and two make Escape
    // do nothing.
    dialog->setCancelButtonText(StringMatcher::tr("Cancel"));
    if (auto *cancel = dialog->findChild<QPushButton *>()) {
        cancel->setAccessibleName(cancel->text());
        cancel->setDefault(true);
    }
    dialog->setRange(0, 0); // no size to measure against: a busy bar
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->show();
}

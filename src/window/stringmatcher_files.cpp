// Loading the message or the pattern from a file: the dialogs and what a
// load changes in the window. Reading and decoding are textfile's.

#include "stringmatcher.h"
#include "mytextedit.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

#include <memory>

namespace {

// The way out of a load that waits: once a pipe or a device has kept the
// load going for about half a second, a modal dialog shows how much has been
// read and offers Cancel. Cancel, closing that dialog, or closing the window
// stops the load. A load that ends sooner, and every regular file (the
// reader never asks about those), shows nothing.
class LoadProgress : public QObject
{
public:
    LoadProgress(QWidget *window, const QString &path) : window(window), path(path)
    {
        window->installEventFilter(this);
        since.start();
    }

    // The reader's progress callback: whether to go on.
    bool goOn(qint64 bytesRead)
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && event->type() == QEvent::Close)
            windowClosed = true;
        return false;
    }

private:
    static constexpr qint64 showAfterMs = 500;
    static constexpr qint64 updateEveryMs = 30;

    void show()
    {
        dialog = std::make_unique<QProgressDialog>(window);
        dialog->setWindowTitle(StringMatcher::tr("Reading file"));
        dialog->setAccessibleName(dialog->windowTitle());
        auto *bar = new QProgressBar(dialog.get());
        bar->setAccessibleName(StringMatcher::tr("Bytes read"));
        dialog->setBar(bar);
        auto *cancel = new QPushButton(StringMatcher::tr("Cancel"), dialog.get());
        cancel->setAccessibleName(cancel->text());
        dialog->setCancelButton(cancel);
        dialog->setRange(0, 0); // no size to measure against: a busy bar
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->show();
    }

    QWidget *window;
    QString path;
    QElapsedTimer since;
    QElapsedTimer lastUpdate;
    std::unique_ptr<QProgressDialog> dialog;
    bool windowClosed = false;
};

} // namespace

void StringMatcher::setOpenMessageFile()
{
    openFileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), QStringLiteral("./"),
                                                QString(), nullptr, QFileDialog::Options());
    readFile(openFileName, QStringLiteral("message"));
}

void StringMatcher::setOpenPatternFile()
{
    openFileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), QStringLiteral("./"),
                                                QString(), nullptr, QFileDialog::Options());
    readFile(openFileName, QStringLiteral("pattern"));
}

// Replaces the stored message or pattern with the whole text of the file,
// line ends included. On any failure, running out of memory included,
// nothing changes and a warning says why; where the user stops the load,
// nothing changes either.
void StringMatcher::readFile(const QString &path, QString target)
{
    TextFileResult read;
    {
        LoadProgress progress(this, path);
        read = readTextFile(path, defaultPieceBytes, [&progress](qint64 bytesRead) {
            return progress.goOn(bytesRead);
        });
    } // the progress dialog goes before any warning comes
    if (read.status == TextFileResult::Status::Refused) {
        QMessageBox::warning(this, tr("Unable to read"), tr("Cannot read file %1: %2").arg(path).arg(read.reason),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    if (read.status == TextFileResult::Status::Cancelled)
        return; // the user chose to stop

    if (target == "message") {
        replaceText(messageText, std::move(read.text));
        messageBox->setTextChanged();
        messageEdited = true;
    } else if (target == "pattern") {
        replaceText(patternText, std::move(read.text));
        patternBox->setTextChanged();
        patternEdited = true;
    }
}

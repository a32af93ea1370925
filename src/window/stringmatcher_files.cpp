// Loading the message or the pattern from a file: the dialogs and what a
// load changes in the window. Reading and decoding are textfile's.

#include "stringmatcher.h"
#include "loadprogress.h"
#include "mytextedit.h"
#include "textfile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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
        messageFrom = QFileInfo(path).fileName();
        messageBox->setTextChanged();
        messageEdited = true;
    } else if (target == "pattern") {
        replaceText(patternText, std::move(read.text));
        patternFrom = QFileInfo(path).fileName();
        patternBox->setTextChanged();
        patternEdited = true;
    }
}

// The report of the latest figures of the three algorithms.

#include "stringmatcher.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QTime>

#include <iostream>

void StringMatcher::setSaveFileLocation()
{
    saveFileName = QFileDialog::getSaveFileName(this, QStringLiteral("Save File"), QStringLiteral("./"),
                                                QString(), nullptr, QFileDialog::Options());
}

void StringMatcher::saveInformation()
{
    setSaveFileLocation();
    writeFile(saveFileName, reportText(QTime::currentTime()));
}

// Thirteen lines, the last without a line end; the table's columns are
// Knuth-Morris-Pratt, Boyer-Moore-Horspool, Naive, separated by tabs.
QString StringMatcher::reportText(const QTime &producedAt) const
{
    const auto row = [](const char *label, const int (&cells)[3]) {
        QString line = QLatin1String(label);
        for (int cell : cells)
            line += QLatin1String("\t\t") + QString::number(cell);
        return line;
    };
    return QLatin1String("SaveFile Produced At ") + producedAt.toString(QStringLiteral("h:mm:ss ap"))
        + QLatin1String("\n")
        + QLatin1String("\nThe message searched was     ") + QString::number(messageText.size())
        + QLatin1String(" characters.")
        + QLatin1String("\nThe pattern searched for was ") + QString::number(patternText.size())
        + QLatin1String(" characters.")
        + QLatin1String("\n\nWe tested the following Algorithms: ")
        + QLatin1String("\n\n\t\t\tKnuth-Morris-Pratt\tBoyer-Moore-Horspool\tNaive/Brute Force\n")
        + row("\nTime Till Match (ms)\t", timeTillMatch)
        + row("\nPosition (from left):\t", matchPosition)
        + row("\nTotal Matches Found: \t", matchesFound)
        + row("\nTotal Time Taken (ms): \t", totalTimeTaken);
}

// Writes the report whole or not at all: an existing file is replaced only
// once the new text is completely on disk.
void StringMatcher::writeFile(const QString &path, const QString &text)
{
    const auto refuse = [this, &path](const QString &reason) {
        QMessageBox::warning(this, tr("Unable to save"), tr("Cannot write file %1: %2").arg(path).arg(reason),
                             QMessageBox::Ok, QMessageBox::NoButton);
    };
    if (path.isEmpty()) {
        refuse(tr("No file name specified")); // QFile's own text, without its console warning
        return;
    }
    // Unbuffered, so that every failure shows at a write checked here; a
    // failure in the final flush of a buffered QSaveFile goes unseen by its
    // commit, which would then put a truncated file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        refuse(file.errorString());
        return;
    }
    std::cerr << "got here";
    const QByteArray bytes = text.toUtf8();
    // A short write is followed by another, so that a write that stops early
    // fails with the system's reason. Without a commit the new file is dropped.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            refuse(file.errorString());
            return;
        }
        written += step;
    }
    if (!file.commit())
        refuse(file.errorString());
}

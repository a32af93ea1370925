// The report of the latest figures of the three algorithms.

#include "stringmatcher.h"

#include "safesave.h"

#include <QFileDialog>
#include <QMessageBox>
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

// The file is saved whole or not at all, and stays the file it was
// (safesave.h); "got here" marks the moment it is open for writing.
void StringMatcher::writeFile(const QString &path, const QString &text)
{
    const SaveResult result = saveSafely(path, text.toUtf8(), [] { std::cerr << "got here"; });
    if (!result.saved())
        QMessageBox::warning(this, tr("Unable to save"), tr("Cannot write file %1: %2").arg(path).arg(result.error),
                             QMessageBox::Ok, QMessageBox::NoButton);
}

// The report of the latest figures of the three algorithms.

#include "stringmatcher.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QTime>

#include <iostream>
#include <new>

#include <sys/stat.h>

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

namespace {

// Writes all the bytes, a short write followed by another, so that a write
// that stops early fails with the system's reason in file.errorString().
bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

// The file that a plain write to the path would reach: symbolic links
// followed, also a last one that points to nothing yet. A loop of links is
// left for the open to refuse.
QString followLinks(const QString &path)
{
    QString target = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        target = info.symLinkTarget();
    }
    return path;
}

enum class Kind { Missing, Regular, Directory, Other };

Kind kindOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return Kind::Missing;
    if (S_ISREG(status.st_mode))
        return Kind::Regular;
    if (S_ISDIR(status.st_mode))
        return Kind::Directory;
    return Kind::Other;
}

} // namespace

// A regular file is replaced whole or not at all: the new text goes to a
// file of its own beside it, which takes the old one's place only once it is
// completely on disk. Where the folder allows no such file, or no such
// replacing, but the file itself may be written, the file is written in
// place, and its earlier content put back if a write fails. Anything else
// that exists (a pipe, a device, a socket) is written into as it is, never
// replaced. A symbolic link is followed and stays a link.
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
    const QByteArray bytes = text.toUtf8();
    const QString target = followLinks(path);
    const Kind kind = kindOf(target);

    // Unbuffered throughout, so that every failure shows at a write checked
    // here; a failure in the final flush of a buffered QSaveFile goes unseen
    // by its commit, which would then put a truncated file in place.
    if (kind == Kind::Other) {
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            refuse(file.errorString());
            return;
        }
        std::cerr << "got here";
        if (!writeAll(file, bytes))
            refuse(file.errorString());
        return;
    }

    bool traced = false; // "got here" once a file is open, once a save
    QSaveFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        std::cerr << "got here";
        traced = true;
        // Without a commit the new file is dropped and the old one stays.
        if (writeAll(file, bytes) && file.commit())
            return;
        // A folder may let the new file be made but not take the old one's
        // place: a sticky folder such as /tmp, the old file another user's.
        if (file.error() != QFileDevice::RenameError || kind != Kind::Regular) {
            refuse(file.errorString());
            return;
        }
    } else if (kind != Kind::Regular) {
        refuse(file.errorString());
        return;
    }

    // Not opened for reading alone, and not created: only an existing file
    // that may be both read and written is rewritten in place.
    QFile inPlace(target);
    if (!inPlace.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        refuse(inPlace.errorString());
        return;
    }
    if (!traced)
        std::cerr << "got here";
    QByteArray old;
    try {
        old = inPlace.readAll();
    } catch (const std::bad_alloc &) {
        refuse(tr("not enough memory to keep the earlier content"));
        return;
    }
    if (inPlace.error() != QFileDevice::NoError) {
        refuse(inPlace.errorString());
        return;
    }
    if (inPlace.seek(0) && writeAll(inPlace, bytes) && inPlace.resize(bytes.size()))
        return;
    const QString reason = inPlace.errorString();
    // Where even this fails, nothing better is left to try.
    if (inPlace.seek(0) && writeAll(inPlace, old))
        inPlace.resize(old.size());
    refuse(reason);
}

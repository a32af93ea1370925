/*
 * Fetches one text of a run: text given directly wins over the named file, and a failed read sets
 * only the failure and leaves the text untouched.
 */
#include "loadedtexts.h"
#include "textfile.h"

#include <QCoreApplication>

bool loadText(const QString &file, const std::optional<QString> &given, QString &text, QString &failure)
{
    if (given) {
        text = *given;
        return true;
    }
    TextFileResult read = readTextFile(file);
    if (read.status != TextFileResult::Status::Read) {
        failure = QCoreApplication::translate("StringMatcher", "Cannot read file %1: %2").arg(file, read.reason);
        return false;
    }
    text = std::move(read.text);
    return true;
}

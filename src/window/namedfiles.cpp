/*
 * Passes at most two names to the window, message before pattern; further names are ignored.
 */
#include "namedfiles.h"
#include "stringmatcher.h"

void loadNamedFiles(StringMatcher &window, const QStringList &files)
{
    if (files.size() > 0)
        window.readFile(files.at(0), QStringLiteral("message"));
    if (files.size() > 1)
        window.readFile(files.at(1), QStringLiteral("pattern"));
}

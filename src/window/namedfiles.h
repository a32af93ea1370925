#ifndef NAMEDFILES_H
#define NAMEDFILES_H

#include <QStringList>

class StringMatcher;

// Loads the files named for the window on the command line as MBrowse and
// PBrowse do: the first as the message, the second as the pattern, a failure
// shown in the same warning box.
void loadNamedFiles(StringMatcher &window, const QStringList &files);

#endif // NAMEDFILES_H

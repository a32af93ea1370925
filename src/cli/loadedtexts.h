#ifndef LOADEDTEXTS_H
#define LOADEDTEXTS_H

#include <QString>

#include <optional>

// The message or the pattern of a run of the command line: given as text,
// or else loaded from the named file as the window's file buttons load it.
// false, and the reason in the words of the window's warning, where the file
// cannot be read.
bool loadText(const QString &file, const std::optional<QString> &given, QString &text, QString &failure);

#endif // LOADEDTEXTS_H

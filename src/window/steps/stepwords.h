#ifndef STEPWORDS_H
#define STEPWORDS_H

// How the steps window draws a character in a cell; the words in which it
// tells a trace are tracewords.h's.

#include <QChar>
#include <QString>

// The character that a cell shows: itself, or a visible stand-in for a
// space, a line end, a tab or another invisible unit.
QString cellGlyph(QChar c);

#endif // STEPWORDS_H

#ifndef TRACECELLS_H
#define TRACECELLS_H

// The cells a step of the text trace draws in a terminal: one a message
// position, each as wide as the widest character drawn in it (two columns
// for the wide characters of the East Asian scripts), with the ruler of
// positions over them and the marks under the pattern.

#include "searchtrace.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace TraceCells {

inline constexpr qsizetype widestLine = 200; // columns
inline const QString gutter = QStringLiteral("  ");

// Columns a unit takes in a terminal: two for the wide characters of the
// East Asian scripts (their blocks in the Basic Multilingual Plane), else one.
int columnsOf(QChar unit);

// One unit as drawn in its cell: control characters as their pictures
// (U+2400 on), a combining mark on a dotted circle, half a surrogate pair as
// U+FFFD.
QString drawnUnit(QChar unit);

// line without the spaces at its end.
QString trimmedEnd(QString line);

// The cells of message positions start .. end - 1, with "…" where the
// message goes on beyond them.
class View
{
public:
    // The positions of the message, and of pattern at alignment (0-based;
    // -1 for none), that lie in start .. end - 1.
    View(qsizetype start, qsizetype end, const QString &message, const QString &pattern, qint64 alignment);

    // Drops positions from the ends until the cells take at most width
    // columns: from the side with more of them beside low .. high, which
    // stays where it fits.
    void narrow(qsizetype width, qsizetype low, qsizetype high);

    // What a row starts with: the gutter, and in a window "…" where more
    // lies to the left.
    QString lead(bool more) const;
    int cellAt(qsizetype p) const { return cells.at(p - start); }

    // text drawn in the cells of positions from .. to - 1, its unit i at
    // position offset + i; cells without a unit blank.
    QString row(const QString &text, qint64 offset, qsizetype from, qsizetype to) const;

    // One mark in the cell of each position marked, blanks elsewhere.
    QString marks(const QMap<qsizetype, QChar> &marked) const;

    qsizetype start;
    qsizetype end;
    bool windowed = false; // a window of the message, not the whole of it

private:
    QList<int> cells;      // columns of each position's cell
    qsizetype columns = 0; // of all of them
};

// Position numbers over the cells: every tenth one in full, ending at its
// cell, and the last digit of each.
QStringList ruler(const View &view);

// Marks under the pattern: = or ≠ under each compared character of pass,
// and below them its order in the step (from firstOrder), one line a digit
// of digits, as a ruler's.
QStringList marks(const View &view, const QList<TracedComparison> &pass, qsizetype firstOrder, int digits);

// The cells around step's alignment: all of them where the line fits, else
// a window that holds the pattern, or its compared characters.
View viewOf(const TraceStep &step, const QString &message, const QString &pattern);

// The whole message and the pattern under its ruler, where they fit on a
// line; none where they do not.
std::optional<View> wholeView(const QString &message, const QString &pattern);

} // namespace TraceCells

#endif // TRACECELLS_H

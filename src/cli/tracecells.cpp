/*
 * Lays out one step of a trace as lines of text whose columns agree. A View measures one cell a
 * position, from the message and from the pattern at its alignment; ruler, row and marks then pad
 * what they draw to those same cells. viewOf picks the positions around a step, and narrow drops
 * some from the ends where wide characters take too many columns. Positions are 0-based in the
 * code and counted from 1 in the ruler's numbers.
 */
#include "tracecells.h"

namespace TraceCells {

int columnsOf(QChar unit)
{
    const char16_t u = unit.unicode();
    // Half a surrogate pair lies in none of these blocks and counts one column, so the two cells
    // of a pair give the two columns row draws it in.
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF && u != 0x303F)
        || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F)
        || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

QString drawnUnit(QChar unit)
{
    if (unit.isSurrogate())
        return QString(QChar(0xFFFD));
    if (unit.unicode() < 0x20)
        return QString(QChar(0x2400 + unit.unicode()));
    if (unit.unicode() == 0x7f)
        return QString(QChar(0x2421));
    if (unit.isMark())
        return QString(QChar(0x25CC)) + unit;
    return QString(unit.isPrint() ? unit : QChar(0x00B7));
}

QString trimmedEnd(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    line.truncate(end);
    return line;
}

View::View(qsizetype start, qsizetype end, const QString &message, const QString &pattern, qint64 alignment)
    : start(start), end(end)
{
    for (qsizetype p = start; p < end; ++p) {
        int cell = 1;
        if (p < message.size())
            cell = qMax(cell, columnsOf(message.at(p)));
        if (alignment >= 0 && p >= alignment && p - alignment < pattern.size())
            cell = qMax(cell, columnsOf(pattern.at(p - alignment)));
        cells.append(cell);
        columns += cell;
    }
}

void View::narrow(qsizetype width, qsizetype low, qsizetype high)
{
    while (columns > width && end - start > 1) {
        // Positions to spare on either side of low .. high. With start 0, end 10, low 2 and high 4
        // they are 2 and 5, so the right end gives way first; a tie also takes from the right.
        const qsizetype left = low - start;
        const qsizetype right = end - 1 - high;
        if (left > right) {
            ++start;
            columns -= cells.takeFirst();
        } else {
            --end;
            columns -= cells.takeLast();
        }
    }
}

QString View::lead(bool more) const
{
    return gutter + (windowed ? (more ? QStringLiteral("…") : QStringLiteral(" ")) : QString());
}

QString View::row(const QString &text, qint64 offset, qsizetype from, qsizetype to) const
{
    QString line;
    for (qsizetype p = from; p < to; ++p) {
        const qint64 i = p - offset;
        if (i < 0 || i >= text.size()) {
            line += QString(cellAt(p), QLatin1Char(' '));
            continue;
        }
        const QChar unit = text.at(i);
        // A whole pair is one character, drawn over its two units' cells
        // (terminals draw most of them two columns wide).
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() && p + 1 < to) {
            // The pair's two columns come off the width of both cells, and the extra step of p
            // passes over the low half. A pair cut by to falls through and its half is drawn as
            // U+FFFD.
            line += text.mid(i, 2) + QString(cellAt(p) + cellAt(p + 1) - 2, QLatin1Char(' '));
            ++p;
            continue;
        }
        // The padding counts on a cell at least as wide as the unit, which holds for a text at the
        // offset the View was measured with.
        line += drawnUnit(unit) + QString(cellAt(p) - columnsOf(unit), QLatin1Char(' '));
    }
    return line;
}

QString View::marks(const QMap<qsizetype, QChar> &marked) const
{
    QString line;
    for (qsizetype p = start; p < end; ++p)
        line += marked.value(p, QLatin1Char(' ')) + QString(cellAt(p) - 1, QLatin1Char(' '));
    return trimmedEnd(lead(false) + line);
}

QStringList ruler(const View &view)
{
    QString tens;
    QString units;
    for (qsizetype p = view.start; p < view.end; ++p) {
        const qint64 position = p + 1;
        units += QLatin1Char(char('0' + position % 10)) + QString(view.cellAt(p) - 1, QLatin1Char(' '));
        if (position % 10 != 0)
            continue;
        const QString label = QString::number(position);
        // For position 10 in a view from 0 with one-column cells, column is 9 and from 8: the
        // label fills columns 8 and 9 and ends over its own digit. At a window's first cell from
        // is negative, and the label is left out.
        const qsizetype column = units.size() - view.cellAt(p); // of this cell
        const qsizetype from = column - label.size() + 1;
        if (from >= 0 && (tens.isEmpty() || from > tens.size())) // else it would touch the one before
            tens += QString(from - tens.size(), QLatin1Char(' ')) + label;
    }
    const QString lead = view.lead(false);
    if (tens.isEmpty()) // under ten positions
        return {trimmedEnd(lead + units)};
    return {lead + tens, trimmedEnd(lead + units)};
}

QStringList marks(const View &view, const QList<TracedComparison> &pass, qsizetype firstOrder, int digits)
{
    QMap<qsizetype, QChar> signs;
    QList<QMap<qsizetype, QChar>> orders(digits);
    for (qsizetype k = 0; k < pass.size(); ++k) {
        const qsizetype p = pass.at(k).messageIndex;
        if (p < view.start || p >= view.end)
            continue;
        signs.insert(p, pass.at(k).equal ? QLatin1Char('=') : QChar(0x2260));
        const QString order = QString::number(firstOrder + k);
        // Orders stand flush right: with digits 2, order 7 goes in the second line alone and 12
        // fills both. digits must be no less than the length of the longest order, or the index
        // turns negative.
        for (qsizetype d = 0; d < order.size(); ++d)
            orders[digits - order.size() + d].insert(p, order.at(d));
    }
    QStringList lines{view.marks(signs)};
    for (const QMap<qsizetype, QChar> &digit : std::as_const(orders))
        lines.append(view.marks(digit));
    return lines;
}

View viewOf(const TraceStep &step, const QString &message, const QString &pattern)
{
    const qint64 n = message.size();
    const qint64 m = pattern.size();
    const qint64 alignment = step.alignment;
    const qint64 lineEnd = qMax(n, alignment + m);
    // A window keeps two columns free beyond the gutter, one of them for what lead adds: 200 - 2 -
    // 2 leaves 196.
    const qsizetype width = widestLine - gutter.size() - 2;
    // Rabin-Karp's steps where the hashes differ compare no character: the
    // pattern is what they show.
    qint64 low = step.compared.isEmpty() ? alignment : step.compared.first().messageIndex;
    qint64 high = step.compared.isEmpty() ? alignment + m - 1 : low;
    for (const TracedComparison &c : step.compared) {
        low = qMin(low, c.messageIndex);
        high = qMax(high, c.messageIndex);
    }
    // Every cell takes a column at least: a longer line cannot fit.
    if (lineEnd <= widestLine - gutter.size()) {
        View whole(0, lineEnd, message, pattern, alignment);
        whole.narrow(widestLine - gutter.size(), 0, lineEnd);
        if (whole.end == lineEnd)
            return whole;
    }
    qint64 start = 0;
    // Centred where there is room: a pattern of 10 at alignment 1000 gets 93 positions before it,
    // so start is 907.
    if (m <= width)
        start = alignment - (width - m) / 2;
    else if (high - low + 1 <= width)
        start = low - (width - (high - low + 1)) / 2;
    else
        start = low;
    // Near either end of the line the window slides back inside it and keeps its width. The inner
    // qMax holds the upper bound at 0 or more when the line is shorter than the window.
    start = qBound<qint64>(0, start, qMax<qint64>(0, lineEnd - width));
    View view(start, qMin(lineEnd, start + width), message, pattern, alignment);
    view.windowed = true;
    view.narrow(width, qMax(low, qint64(view.start)), high);
    return view;
}

std::optional<View> wholeView(const QString &message, const QString &pattern)
{
    const qint64 span = qMax(message.size(), pattern.size());
    if (span > widestLine - gutter.size())
        return std::nullopt;
    View whole(0, span, message, pattern, -1);
    whole.narrow(widestLine - gutter.size(), 0, span);
    if (whole.end != span)
        return std::nullopt;
    return whole;
}

} // namespace TraceCells

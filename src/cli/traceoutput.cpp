// Printing the traces of --trace: a textbook's trace for people, JSON for
// other programs. Both are written a piece at a time, as a trace of 100,000
// comparisons drawn for people runs to tens of megabytes.

#include "traceoutput.h"
#include "tracewords.h"

#include <QIODevice>
#include <QMap>
#include <QStringList>

#include <optional>

namespace {

// Gathers the text and hands it to the device in pieces.
class Writer
{
public:
    explicit Writer(QIODevice &out) : out(out) {}

    Writer &operator<<(const QString &text)
    {
        buffer += text.toUtf8();
        if (buffer.size() >= 1 << 16)
            flush();
        return *this;
    }

    bool flush()
    {
        if (ok && !buffer.isEmpty())
            ok = out.write(buffer) == buffer.size();
        buffer.clear();
        return ok;
    }

private:
    QIODevice &out;
    QByteArray buffer;
    bool ok = true;
};

QString number(qint64 value) { return QString::number(value); }

// ---- Text ----

constexpr qsizetype widestLine = 200; // columns
const QString gutter = QStringLiteral("  ");

// A text given on the command line, on one line of the heading, cut short
// where it would make the line too wide.
QString onOneLine(QString text)
{
    constexpr qsizetype shown = 120;
    if (text.size() > shown)
        text = text.left(text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown) + QStringLiteral("…");
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

// Columns a unit takes in a terminal: two for the wide characters of the
// East Asian scripts (their blocks in the Basic Multilingual Plane), else one.
int columnsOf(QChar unit)
{
    const char16_t u = unit.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF && u != 0x303F)
        || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F)
        || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

// One unit as drawn in its cell: control characters as their pictures
// (U+2400 on), a combining mark on a dotted circle, half a surrogate pair as
// U+FFFD.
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

// The cells a step draws, one a message position: positions start .. end - 1,
// each as wide as the widest character drawn in it, with "…" where the
// message goes on beyond them.
class View
{
public:
    // The positions of the message, and of pattern at alignment (0-based),
    // that lie in start .. end - 1.
    View(qsizetype start, qsizetype end, const QString &message, const QString &pattern, qint64 alignment)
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

    // Drops positions from the ends until the cells take at most width
    // columns: from the side with more of them beside low .. high, which
    // stays where it fits.
    void narrow(qsizetype width, qsizetype low, qsizetype high)
    {
        while (columns > width && end - start > 1) {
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

    QString lead(bool more) const
    {
        return gutter + (windowed ? (more ? QStringLiteral("…") : QStringLiteral(" ")) : QString());
    }
    int cellAt(qsizetype p) const { return cells.at(p - start); }

    // text drawn in the cells of positions from .. to - 1, its unit i at
    // position offset + i; cells without a unit blank.
    QString row(const QString &text, qint64 offset, qsizetype from, qsizetype to) const
    {
        QString line;
        for (qsizetype p = from; p < to; ++p) {
            const qint64 i = p - offset;
            if (i < 0 || i >= text.size()) {
                line += QString(cellAt(p), QLatin1Char(' '));
                continue;
            }
            const QChar unit = text.at(i);
            // A whole pair is one character, drawn over its two units'
            // cells (terminals draw most of them two columns wide).
            if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() && p + 1 < to) {
                line += text.mid(i, 2) + QString(cellAt(p) + cellAt(p + 1) - 2, QLatin1Char(' '));
                ++p;
                continue;
            }
            line += drawnUnit(unit) + QString(cellAt(p) - columnsOf(unit), QLatin1Char(' '));
        }
        return line;
    }

    // One mark in the cell of each position marked, blanks elsewhere.
    QString marks(const QMap<qsizetype, QChar> &marked) const
    {
        QString line;
        for (qsizetype p = start; p < end; ++p)
            line += marked.value(p, QLatin1Char(' ')) + QString(cellAt(p) - 1, QLatin1Char(' '));
        return trimmedEnd(lead(false) + line);
    }

    qsizetype start;
    qsizetype end;
    bool windowed = false;

private:
    QList<int> cells;     // columns of each position's cell
    qsizetype columns = 0; // of all of them
};

// Position numbers over the cells: every tenth one in full, ending at its
// cell, and the last digit of each.
QStringList ruler(const View &view)
{
    QString tens;
    QString units;
    for (qsizetype p = view.start; p < view.end; ++p) {
        const qint64 position = p + 1;
        units += QLatin1Char(char('0' + position % 10)) + QString(view.cellAt(p) - 1, QLatin1Char(' '));
        if (position % 10 != 0)
            continue;
        const QString label = number(position);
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

// Marks under the pattern: = or ≠ under each compared character, and below
// them its order in the step, one line a digit, as a ruler's.
QStringList marks(const View &view, const QList<TracedComparison> &pass, qsizetype firstOrder, int digits)
{
    QMap<qsizetype, QChar> signs;
    QList<QMap<qsizetype, QChar>> orders(digits);
    for (qsizetype k = 0; k < pass.size(); ++k) {
        const qsizetype p = pass.at(k).messageIndex;
        if (p < view.start || p >= view.end)
            continue;
        signs.insert(p, pass.at(k).equal ? QLatin1Char('=') : QChar(0x2260));
        const QString order = number(firstOrder + k);
        for (qsizetype d = 0; d < order.size(); ++d)
            orders[digits - order.size() + d].insert(p, order.at(d));
    }
    QStringList lines{view.marks(signs)};
    for (const QMap<qsizetype, QChar> &digit : std::as_const(orders))
        lines.append(view.marks(digit));
    return lines;
}

// The cells around step's alignment: all of them where the line fits, else
// a window that holds the pattern, or its compared characters.
View viewOf(const TraceStep &step, const QString &message, const QString &pattern)
{
    const qint64 n = message.size();
    const qint64 m = pattern.size();
    const qint64 alignment = step.alignment;
    const qint64 lineEnd = qMax(n, alignment + m);
    const qsizetype width = widestLine - gutter.size() - 2;
    qint64 low = step.compared.first().messageIndex;
    qint64 high = low;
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
    if (m <= width)
        start = alignment - (width - m) / 2;
    else if (high - low + 1 <= width)
        start = low - (width - (high - low + 1)) / 2;
    else
        start = low;
    start = qBound<qint64>(0, start, qMax<qint64>(0, lineEnd - width));
    View view(start, qMin(lineEnd, start + width), message, pattern, alignment);
    view.windowed = true;
    view.narrow(width, qMax(low, qint64(view.start)), high);
    return view;
}

// Items joined by spaces, on lines no wider than the widest.
QStringList wrapped(const QStringList &items, const QString &separator)
{
    QStringList lines;
    QString line = gutter;
    for (const QString &item : items) {
        if (line.size() > gutter.size() && line.size() + separator.size() + item.size() > widestLine) {
            lines.append(line);
            line = gutter;
        }
        line += (line.size() > gutter.size() ? separator : QString()) + item;
    }
    if (line.size() > gutter.size())
        lines.append(line);
    return lines;
}

void writeTable(Writer &out, const SearchTrace &trace, const QString &pattern)
{
    if (trace.failure) {
        out << QStringLiteral("Failure table: failure[q] is the length of the longest proper prefix of the "
                              "pattern's first q characters\nthat is also their suffix (-1 for q = 0). After q "
                              "matched characters and an unequal one, failure[q] of them stay matched.\n");
        const QList<qint64> &failure = *trace.failure;
        qsizetype cell = 2;
        for (qsizetype q = 0; q < failure.size(); ++q)
            cell = qMax(cell, qMax(number(q).size(), number(failure.at(q)).size()));
        const QString qLabel = QStringLiteral("q");
        const QString entryLabel = QStringLiteral("failure[q]");
        const qsizetype perLine = qMax<qsizetype>(1, (widestLine - gutter.size() - entryLabel.size()) / (cell + 1));
        for (qsizetype from = 0; from < failure.size(); from += perLine) {
            QString qs = gutter + qLabel.leftJustified(entryLabel.size());
            QString entries = gutter + entryLabel;
            for (qsizetype q = from; q < qMin(failure.size(), from + perLine); ++q) {
                qs += QLatin1Char(' ') + number(q).rightJustified(cell);
                entries += QLatin1Char(' ') + number(failure.at(q)).rightJustified(cell);
            }
            out << qs << QStringLiteral("\n") << entries << QStringLiteral("\n");
        }
    } else if (trace.shift) {
        out << QStringLiteral("Shift table: the pattern moves on by the entry of the message character (its low "
                              "byte) under the pattern's last position;\n%1 for every other byte.\n")
                   .arg(trace.shift->defaultShift);
        QStringList items;
        for (const auto &[byte, entry] : trace.shift->entries)
            items.append(TraceWords::shiftTableKey(byte, pattern) + QLatin1Char(' ') + number(entry));
        for (const QString &line : wrapped(items, QStringLiteral("   ")))
            out << line << QStringLiteral("\n");
    } else {
        out << QStringLiteral("No table: the naive search compares at every alignment in turn, from the left, "
                              "and moves on by one.\n");
    }
    out << QStringLiteral("\n");
}

void writeStep(Writer &out, const SearchTrace &trace, const TraceStep &step, qsizetype index,
               const TracedSearches &searches)
{
    const qint64 n = searches.message.size();
    const qint64 m = searches.pattern.size();
    const View view = viewOf(step, searches.message, searches.pattern);
    out << QStringLiteral("Step %1, alignment %2%3\n")
               .arg(index + 1)
               .arg(step.alignment + 1)
               .arg(step.match ? QStringLiteral(": a match") : QString());
    if (view.windowed) {
        for (const QString &line : ruler(view))
            out << line << QStringLiteral("\n");
    }
    out << view.lead(view.start > 0) << view.row(searches.message, 0, view.start, qMin(n, view.end))
        << (view.windowed && view.end < n ? QStringLiteral("…") : QString()) << QStringLiteral("\n");
    const qint64 alignment = step.alignment;
    out << view.lead(view.start > alignment) << trimmedEnd(view.row(searches.pattern, alignment, view.start, view.end))
        << (view.end < alignment + m ? QStringLiteral("…") : QString()) << QStringLiteral("\n");

    // Horspool compares bytes first and may confirm on the units: a pass
    // each, labelled where a step has both.
    const int digits = int(number(step.compared.size()).size());
    qsizetype begin = 0;
    bool bothPasses = false;
    for (const TracedComparison &c : step.compared)
        bothPasses = bothPasses || c.onByte != step.compared.first().onByte;
    qsizetype outside = 0;
    while (begin < step.compared.size()) {
        qsizetype end = begin;
        while (end < step.compared.size() && step.compared.at(end).onByte == step.compared.at(begin).onByte)
            ++end;
        const QList<TracedComparison> pass = step.compared.mid(begin, end - begin);
        QStringList lines = marks(view, pass, begin + 1, digits);
        if (trace.algorithm == SearchAlgorithm::Horspool && bothPasses)
            lines.first() += pass.first().onByte ? QStringLiteral("   (low bytes)") : QStringLiteral("   (units)");
        for (const QString &line : std::as_const(lines))
            out << line << QStringLiteral("\n");
        for (const TracedComparison &c : pass)
            outside += c.messageIndex < view.start || c.messageIndex >= view.end ? 1 : 0;
        begin = end;
    }
    if (outside > 0)
        out << gutter << QStringLiteral("(%1 of the comparisons lie outside this window)\n").arg(outside);
    out << gutter << QStringLiteral("→ ") << TraceWords::why(trace, step) << QStringLiteral("\n\n");
}

QString matchList(const QList<qint64> &matches)
{
    if (matches.isEmpty())
        return QStringLiteral("Matches: none");
    constexpr qsizetype listed = 100;
    QStringList positions;
    for (qsizetype i = 0; i < qMin(listed, matches.size()); ++i)
        positions.append(number(matches.at(i) + 1));
    QString text = QStringLiteral("Matches: %1, at ").arg(matches.size());
    if (matches.size() > listed)
        return text + positions.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(matches.size() - listed);
    if (positions.size() == 1)
        return text + positions.first();
    const QString last = positions.takeLast();
    return text + positions.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

void writeText(Writer &out, const TracedSearches &searches)
{
    const qint64 n = searches.message.size();
    const qint64 m = searches.pattern.size();
    out << QStringLiteral("Message: %1, %2\n")
               .arg(searches.messageSource.isEmpty() ? QLatin1Char('"') + onOneLine(searches.message) + QLatin1Char('"')
                                                     : searches.messageSource,
                    TraceWords::characters(n));
    out << QStringLiteral("Pattern: %1, %2\n")
               .arg(searches.patternSource.isEmpty() ? QLatin1Char('"') + onOneLine(searches.pattern) + QLatin1Char('"')
                                                     : searches.patternSource,
                    TraceWords::characters(m));
    out << QStringLiteral("Traced to %1. Under the pattern: = equal, ≠ unequal, and below each mark the "
                          "order of the comparisons.\n\n")
               .arg(QLatin1String(namesOf(searches.mode).tracedTo));

    // The message once under its ruler, where it fits on a line.
    const qint64 span = qMax(n, m);
    std::optional<View> whole;
    if (span <= widestLine - gutter.size()) {
        whole.emplace(0, span, searches.message, searches.pattern, -1);
        whole->narrow(widestLine - gutter.size(), 0, span);
        if (whole->end != span)
            whole.reset();
    }
    for (const SearchTrace &trace : searches.traces) {
        const QString title = QString::fromLatin1(namesOf(trace.algorithm).title);
        out << title << QStringLiteral("\n") << QString(title.size(), QLatin1Char('=')) << QStringLiteral("\n\n");
        writeTable(out, trace, searches.pattern);
        if (whole) {
            for (const QString &line : ruler(*whole))
                out << line << QStringLiteral("\n");
            out << gutter << whole->row(searches.message, 0, 0, n) << QStringLiteral("\n\n");
        } else {
            out << QStringLiteral("The message is %1 long: each step shows a window of it around the "
                                  "pattern.\n\n")
                       .arg(TraceWords::characters(n));
        }
        if (trace.steps.isEmpty()) {
            out << (m == 0 ? QStringLiteral("The empty pattern matches at every position, without a comparison.\n\n")
                           : QStringLiteral("The pattern is longer than the message: no alignment to compare at.\n\n"));
        }
        for (qsizetype i = 0; i < trace.steps.size(); ++i)
            writeStep(out, trace, trace.steps.at(i), i, searches);
        qint64 held = 0;
        for (const TraceStep &step : trace.steps)
            held += step.compared.size();
        if (trace.complete)
            out << QStringLiteral("Comparisons: %1, every one shown above\n").arg(trace.comparisons);
        else
            out << QStringLiteral("Comparisons: %1; the first %2 are shown above\n").arg(trace.comparisons).arg(held);
        out << matchList(trace.matches) << QStringLiteral("\n\n");
    }
}

// ---- JSON ----

QString jsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString jsonBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

void writeJsonTable(Writer &out, const SearchTrace &trace)
{
    if (trace.failure) {
        QStringList entries;
        for (const qint64 entry : *trace.failure)
            entries.append(number(entry));
        out << QStringLiteral("{\"failure\": [") << entries.join(QStringLiteral(", ")) << QStringLiteral("]}");
    } else if (trace.shift) {
        QStringList entries;
        for (const auto &[byte, entry] : trace.shift->entries)
            entries.append(QStringLiteral("[%1, %2]").arg(byte).arg(entry));
        out << QStringLiteral("{\"shift\": [") << entries.join(QStringLiteral(", "))
            << QStringLiteral("], \"default\": %1}").arg(trace.shift->defaultShift);
    } else {
        out << QStringLiteral("null");
    }
}

void writeJsonStep(Writer &out, const SearchTrace &trace, const TraceStep &step)
{
    QStringList compared;
    for (const TracedComparison &c : step.compared)
        compared.append(QStringLiteral("{\"message\": %1, \"pattern\": %2, \"equal\": %3, \"on\": \"%4\"}")
                            .arg(c.messageIndex + 1)
                            .arg(c.patternIndex + 1)
                            .arg(jsonBool(c.equal), c.onByte ? QStringLiteral("byte") : QStringLiteral("unit")));
    out << QStringLiteral("        {\"alignment\": %1, \"compared\": [").arg(step.alignment + 1)
        << compared.join(QStringLiteral(", "))
        << QStringLiteral("], \"match\": %1, \"next\": %2, \"why\": %3}")
               .arg(jsonBool(step.match), step.next ? number(*step.next + 1) : QStringLiteral("null"),
                    jsonString(TraceWords::why(trace, step)));
}

void writeJson(Writer &out, const TracedSearches &searches)
{
    out << QStringLiteral("{\n  \"message_length\": %1,\n  \"pattern_length\": %2,\n  \"mode\": \"%3\",\n"
                          "  \"algorithms\": [")
               .arg(searches.message.size())
               .arg(searches.pattern.size())
               .arg(QLatin1String(namesOf(searches.mode).programName));
    for (qsizetype a = 0; a < searches.traces.size(); ++a) {
        const SearchTrace &trace = searches.traces.at(a);
        out << (a == 0 ? QStringLiteral("\n") : QStringLiteral(",\n"))
            << QStringLiteral("    {\n      \"name\": \"%1\",\n      \"comparisons\": %2,\n      \"matches\": [")
                   .arg(QString::fromLatin1(namesOf(trace.algorithm).programName))
                   .arg(trace.comparisons);
        for (qsizetype i = 0; i < trace.matches.size(); ++i)
            out << (i == 0 ? QString() : QStringLiteral(", ")) << number(trace.matches.at(i) + 1);
        out << QStringLiteral("],\n      \"table\": ");
        writeJsonTable(out, trace);
        out << QStringLiteral(",\n      \"complete\": %1,\n      \"steps\": [").arg(jsonBool(trace.complete));
        for (qsizetype i = 0; i < trace.steps.size(); ++i) {
            out << (i == 0 ? QStringLiteral("\n") : QStringLiteral(",\n"));
            writeJsonStep(out, trace, trace.steps.at(i));
        }
        out << (trace.steps.isEmpty() ? QStringLiteral("]\n    }") : QStringLiteral("\n      ]\n    }"));
    }
    out << (searches.traces.isEmpty() ? QStringLiteral("]\n}\n") : QStringLiteral("\n  ]\n}\n"));
}

} // namespace

bool writeTraces(const TracedSearches &searches, TraceFormat format, QIODevice &out)
{
    Writer writer(out);
    if (format == TraceFormat::Json)
        writeJson(writer, searches);
    else
        writeText(writer, searches);
    return writer.flush();
}

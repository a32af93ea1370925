// Printing the traces of --trace: a textbook's trace for people, JSON for
// other programs. Both are written a piece at a time, as a trace of 100,000
// comparisons drawn for people runs to tens of megabytes.

#include "traceoutput.h"

#include <QIODevice>
#include <QStringList>

namespace {

// Gathers the text and hands it to the device in pieces.
class Writer
{
public:
    // Only a reference is kept, so the device must outlive the Writer. There is no destructor that
    // writes the rest: the caller has to end with flush(), or the last piece is lost.
    explicit Writer(QIODevice &out) : out(out) {}

    Writer &operator<<(const QString &text)
    {
        buffer += text.toUtf8();
        // Pieces of about 64 KiB (1 << 16 = 65,536 bytes) keep memory small however long the trace
        // is. A single long text still goes into the buffer whole before it is written.
        if (buffer.size() >= 1 << 16)
            flush();
        return *this;
    }

    // A short write counts as a failure. Once ok is false it stays false and nothing more is
    // written, so the writing functions need not test after each piece: the final flush() reports
    // a failure from any earlier one.
    bool flush()
    {
        if (ok && !buffer.isEmpty())
            ok = out.write(buffer) == buffer.size();
        // Cleared after a failure too, so that the rest of the trace does not pile up in memory.
        buffer.clear();
        return ok;
    }

private:
    QIODevice &out;
    QByteArray buffer;
    bool ok = true;
};

QString number(qint64 value) { return QString::number(value); }

QString characters(qint64 count)
{
    return count == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(count);
}

// ---- Text ----

constexpr qsizetype widestLine = 200; // columns
// Starts the drawn lines; its size is part of each width check against widestLine.
const QString gutter = QStringLiteral("  ");

// A text given on the command line, on one line of the heading, cut short
// where it would make the line too wide.
QString onOneLine(QString text)
{
    constexpr qsizetype shown = 120;
    // If the 120th unit is the first half of a surrogate pair, the cut falls one unit earlier, so
    // that the pair is dropped whole and not split.
    if (text.size() > shown)
        text = text.left(text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown) + QStringLiteral("…");
    // Backslashes are doubled first; done later, this would also double those that the other
    // replacements put in.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

// One unit as drawn in its column: control characters as their pictures
// (U+2400 on), half a surrogate pair as U+FFFD.
QChar drawnUnit(QChar unit)
{
    // Each unit gives exactly one unit back, since the marks below are placed by column. A line
    // feed, 0x0A, becomes U+240A, for instance.
    if (unit.isSurrogate())
        return QChar(0xFFFD);
    if (unit.unicode() < 0x20)
        return QChar(0x2400 + unit.unicode());
    if (unit.unicode() == 0x7f)
        return QChar(0x2421);
    // What is left without a printable form, such as the control characters 0x80 to 0x9F, is drawn
    // as a middle dot to keep its column.
    return unit.isPrint() ? unit : QChar(0x00B7);
}

// Units from .. to - 1 of text, one column each; a whole surrogate pair is
// one character, which terminals draw two columns wide.
QString drawn(const QString &text, qsizetype from, qsizetype to)
{
    QString line;
    for (qsizetype i = from; i < to; ++i) {
        // The second half must lie before to as well: a pair cut by the window's edge is not
        // whole, and its half is drawn as U+FFFD.
        if (text.at(i).isHighSurrogate() && i + 1 < to && text.at(i + 1).isLowSurrogate()) {
            line += text.mid(i, 2);
            ++i;
            continue;
        }
        line += drawnUnit(text.at(i));
    }
    return line;
}

// Takes spaces off the end only. QString::trimmed would also remove the lead, and with it the
// line's alignment.
QString trimmedEnd(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    line.truncate(end);
    return line;
}

// The columns a step draws: message positions start .. end - 1, with "…"
// where the message goes on beyond them.
struct View
{
    // Positions here count from 0 and end is exclusive, while the printed positions count from 1.
    qsizetype start = 0;
    qsizetype end = 0;
    bool windowed = false;

    // In a window the lead is one column wider than the gutter, with "…" or with a space, so that
    // ruler, message, pattern and marks stay in line whichever of them is cut.
    QString lead(bool more) const
    {
        return gutter + (windowed ? (more ? QStringLiteral("…") : QStringLiteral(" ")) : QString());
    }
    qsizetype width() const { return end - start; }
};

// Position numbers over the columns: every tenth one in full, ending at its
// column, and the last digit of each.
QStringList ruler(const View &view)
{
    QString tens(view.width(), QLatin1Char(' '));
    QString units;
    qsizetype free = 0; // first column of tens not yet written
    for (qsizetype p = view.start; p < view.end; ++p) {
        const qint64 position = p + 1;
        units += QLatin1Char(char('0' + position % 10));
        if (position % 10 != 0)
            continue;
        const QString label = number(position);
        // The label's last digit stands under its own position: with start 0, position 10 has p =
        // 9, so "10" takes columns 8 and 9.
        const qsizetype from = p - view.start - label.size() + 1;
        // Leaves out a label that would begin left of the window or touch the one before. In a
        // window starting at position 10, that label would begin at column -1 and is skipped.
        if (from >= free) {
            tens.replace(from, label.size(), label);
            free = from + label.size() + 1;
        }
    }
    const QString lead = view.lead(false);
    const QString tensLine = trimmedEnd(lead + tens);
    // The lead is blank here, so an empty trimmed line means no label was written, and the tens
    // line is dropped.
    if (tensLine.trimmed().isEmpty()) // under ten columns
        return {lead + units};
    return {tensLine, lead + units};
}

// Marks under the pattern: = or ≠ under each compared character, and below
// them its order in the step, one line a digit, as a ruler's.
QStringList marks(const View &view, const QList<TracedComparison> &pass, qsizetype firstOrder, int digits)
{
    QString signs(view.width(), QLatin1Char(' '));
    QList<QString> orders(digits, QString(view.width(), QLatin1Char(' ')));
    for (qsizetype k = 0; k < pass.size(); ++k) {
        const qsizetype column = pass.at(k).messageIndex - view.start;
        // A comparison outside the window gets no mark but still uses up its order, so the numbers
        // seen may start late or have gaps.
        if (column < 0 || column >= view.width())
            continue;
        signs[column] = pass.at(k).equal ? QLatin1Char('=') : QChar(0x2260);
        const QString order = number(firstOrder + k);
        // Orders are aligned to the bottom row: with two digits, 12 puts 1 in the first row and 2
        // in the second, while 7 goes in the second row alone.
        for (qsizetype d = 0; d < order.size(); ++d)
            orders[digits - order.size() + d][column] = order.at(d);
    }
    const QString lead = view.lead(false);
    QStringList lines{trimmedEnd(lead + signs)};
    for (const QString &line : std::as_const(orders))
        lines.append(trimmedEnd(lead + line));
    return lines;
}

// The columns around step's alignment: all of them where the line fits,
// else a window that holds the pattern, or its compared characters.
View viewOf(const TraceStep &step, qint64 n, qint64 m)
{
    // The step's alignment counts from 1, the columns from 0.
    const qint64 alignment = step.alignment - 1;
    const qint64 lineEnd = qMax(n, alignment + m);
    View view;
    view.end = lineEnd;
    // With a gutter of 2 and a widest line of 200, up to 198 columns are shown whole.
    if (gutter.size() + lineEnd <= widestLine)
        return view;
    view.windowed = true;
    // Two columns are set aside for the "…" on either side, which leaves 196 for the text.
    const qint64 width = widestLine - gutter.size() - 2;
    // A step drawn in a window must hold at least one comparison, as first() may not be called on
    // an empty list. The loop then finds the span of message positions compared, in whatever order
    // they were made.
    qint64 low = step.compared.first().messageIndex;
    qint64 high = low;
    for (const TracedComparison &c : step.compared) {
        low = qMin(low, c.messageIndex);
        high = qMax(high, c.messageIndex);
    }
    qint64 start = 0;
    // Centres the pattern if it fits: m = 6 at alignment 500 (from 0) gives start 500 - 95 = 405.
    // A longer pattern is centred on its compared characters instead; if their span is too wide as
    // well, the window starts at the lowest one, and writeStep reports how many fall outside.
    if (m <= width)
        start = alignment - (width - m) / 2;
    else if (high - low + 1 <= width)
        start = low - (width - (high - low + 1)) / 2;
    else
        start = low;
    // Keeps the window within the line and at full width near its ends: with lineEnd 1000, start
    // is at most 804.
    view.start = qBound<qint64>(0, start, qMax<qint64>(0, lineEnd - width));
    view.end = qMin(lineEnd, view.start + width);
    return view;
}

// A byte of Horspool's table as the pattern has it: the character, or the
// byte's value where it is no Latin-1 character or stands for a wider one.
QString tableByte(int byte, const QString &pattern)
{
    // Horspool's table leaves out the pattern's last character, and so does this search. A pattern
    // unit above 0xFF is looked for first: U+0141 has the low byte 0x41 and would otherwise be
    // shown as 'A', which the pattern may not contain.
    for (qsizetype k = 0; k + 1 < pattern.size(); ++k) {
        const char16_t unit = pattern.at(k).unicode();
        if ((unit & 0xff) == byte && unit > 0xff)
            return QStringLiteral("0x%1 (%2)").arg(byte, 2, 16, QLatin1Char('0')).arg(drawnUnit(QChar(unit)));
    }
    if ((byte >= 0x20 && byte < 0x7f) || byte >= 0xa0)
        return QLatin1Char('\'') + QChar(byte) + QLatin1Char('\'');
    return QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

// Items joined by spaces, on lines no wider than the widest.
QStringList wrapped(const QStringList &items, const QString &separator)
{
    QStringList lines;
    QString line = gutter;
    for (const QString &item : items) {
        // A line longer than the gutter already holds an item. The test lets an item that is too
        // wide by itself have its own line, without an empty line before it.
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

// The form follows from which table the trace carries, not from the algorithm's name; with
// neither, it says that there is none.
void writeTable(Writer &out, const SearchTrace &trace, const QString &pattern)
{
    if (trace.failure) {
        out << QStringLiteral("Failure table: failure[q] is the length of the longest proper prefix of the "
                              "pattern's first q characters\nthat is also their suffix (-1 for q = 0). After q "
                              "matched characters and an unequal one, failure[q] of them stay matched.\n");
        const QList<qint64> &failure = *trace.failure;
        // One cell width serves every column, so that q and its entry stay under each other. It is
        // at least 2, the room that -1 needs.
        qsizetype cell = 2;
        for (qsizetype q = 0; q < failure.size(); ++q)
            cell = qMax(cell, qMax(number(q).size(), number(failure.at(q)).size()));
        const QString qLabel = QStringLiteral("q");
        const QString entryLabel = QStringLiteral("failure[q]");
        // With cells of 2 this gives (200 - 2 - 10) / 3 = 62 entries a line. The minimum of 1
        // keeps the loop below moving forward.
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
            items.append(tableByte(byte, pattern) + QLatin1Char(' ') + number(entry));
        for (const QString &line : wrapped(items, QStringLiteral("   ")))
            out << line << QStringLiteral("\n");
    } else {
        out << QStringLiteral("No table: the naive search compares at every alignment in turn, from the left, "
                              "and moves on by one.\n");
    }
    out << QStringLiteral("\n");
}

// Draws one step: message, pattern, marks and reason, all placed through the same View so that the
// columns agree.
void writeStep(Writer &out, const TraceStep &step, qsizetype index, const TracedSearches &searches, bool horspool)
{
    const qint64 n = searches.message.size();
    const qint64 m = searches.pattern.size();
    const View view = viewOf(step, n, m);
    out << QStringLiteral("Step %1, alignment %2%3\n")
               .arg(index + 1)
               .arg(step.alignment)
               .arg(step.match ? QStringLiteral(": a match") : QString());
    // Only a window needs a ruler of its own; otherwise writeText has already printed one above
    // the whole message.
    if (view.windowed) {
        for (const QString &line : ruler(view))
            out << line << QStringLiteral("\n");
    }
    out << view.lead(view.start > 0) << drawn(searches.message, view.start, qMin(n, view.end))
        << (view.windowed && view.end < n ? QStringLiteral("…") : QString()) << QStringLiteral("\n");
    const qint64 alignment = step.alignment - 1;
    // The part of the pattern inside the window, as message positions; taking off the alignment
    // turns them into pattern positions.
    const qint64 from = qMax(alignment, qint64(view.start));
    const qint64 to = qMin(alignment + m, qint64(view.end));
    out << view.lead(from > alignment) << QString(from - view.start, QLatin1Char(' '))
        << drawn(searches.pattern, from - alignment, to - alignment)
        << (to < alignment + m ? QStringLiteral("…") : QString()) << QStringLiteral("\n");

    // Horspool compares bytes first and may confirm on the units: a pass
    // each, labelled where a step has both.
    const int digits = int(number(step.compared.size()).size());
    qsizetype begin = 0;
    bool bothPasses = false;
    for (const TracedComparison &c : step.compared)
        bothPasses = bothPasses || c.onByte != step.compared.first().onByte;
    qsizetype outside = 0;
    while (begin < step.compared.size()) {
        // Each run of comparisons of the same kind is one pass. Numbering goes on from begin + 1:
        // after three on bytes, the first on units is number 4.
        qsizetype end = begin;
        while (end < step.compared.size() && step.compared.at(end).onByte == step.compared.at(begin).onByte)
            ++end;
        const QList<TracedComparison> pass = step.compared.mid(begin, end - begin);
        QStringList lines = marks(view, pass, begin + 1, digits);
        if (horspool && bothPasses)
            lines.first() += pass.first().onByte ? QStringLiteral("   (low bytes)") : QStringLiteral("   (units)");
        for (const QString &line : std::as_const(lines))
            out << line << QStringLiteral("\n");
        for (const TracedComparison &c : pass)
            outside += c.messageIndex < view.start || c.messageIndex >= view.end ? 1 : 0;
        begin = end;
    }
    if (outside > 0)
        out << gutter << QStringLiteral("(%1 of the comparisons lie outside this window)\n").arg(outside);
    out << gutter << QStringLiteral("→ ") << step.why << QStringLiteral("\n\n");
}

// Lists at most 100 positions and then says how many more there are. Three matches read as
// "Matches: 3, at 1, 5 and 9".
QString matchList(const QList<qint64> &matches)
{
    if (matches.isEmpty())
        return QStringLiteral("Matches: none");
    constexpr qsizetype listed = 100;
    QStringList positions;
    for (qsizetype i = 0; i < qMin(listed, matches.size()); ++i)
        positions.append(number(matches.at(i)));
    QString text = QStringLiteral("Matches: %1, at ").arg(matches.size());
    if (matches.size() > listed)
        return text + positions.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(matches.size() - listed);
    // A single position returns here, as taking the last one off would leave nothing before the "
    // and ".
    if (positions.size() == 1)
        return text + positions.first();
    const QString last = positions.takeLast();
    return text + positions.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

void writeText(Writer &out, const TracedSearches &searches)
{
    const qint64 n = searches.message.size();
    const qint64 m = searches.pattern.size();
    // Both values go into one arg call on purpose: it fills the places in a single pass, so a "%2"
    // inside the user's message is printed as it stands. Two chained calls would replace it.
    out << QStringLiteral("Message: %1, %2\n")
               .arg(searches.messageSource.isEmpty() ? QLatin1Char('"') + onOneLine(searches.message) + QLatin1Char('"')
                                                     : searches.messageSource,
                    characters(n));
    out << QStringLiteral("Pattern: %1, %2\n")
               .arg(searches.patternSource.isEmpty() ? QLatin1Char('"') + onOneLine(searches.pattern) + QLatin1Char('"')
                                                     : searches.patternSource,
                    characters(m));
    out << QStringLiteral("Traced to %1. Under the pattern: = equal, ≠ unequal, and below each mark the "
                          "order of the comparisons.\n\n")
               .arg(searches.all ? QStringLiteral("every match") : QStringLiteral("the first match"));

    // Where the longer text fits, ruler and message are printed once above the steps; where not,
    // each step draws its window.
    const bool fits = gutter.size() + qMax(n, m) <= widestLine;
    for (const SearchTrace &trace : searches.traces) {
        const QString title = QString::fromLatin1(namesOf(trace.algorithm).title);
        out << title << QStringLiteral("\n") << QString(title.size(), QLatin1Char('=')) << QStringLiteral("\n\n");
        writeTable(out, trace, searches.pattern);
        if (fits) {
            View whole;
            whole.end = qMax(n, m);
            for (const QString &line : ruler(whole))
                out << line << QStringLiteral("\n");
            out << gutter << drawn(searches.message, 0, n) << QStringLiteral("\n\n");
        } else {
            out << QStringLiteral("The message is %1 long: each step shows a window of it around the "
                                  "pattern.\n\n")
                       .arg(characters(n));
        }
        if (trace.steps.isEmpty()) {
            out << (m == 0 ? QStringLiteral("The empty pattern matches at every position, without a comparison.\n\n")
                           : QStringLiteral("The pattern is longer than the message: no alignment to compare at.\n\n"));
        }
        for (qsizetype i = 0; i < trace.steps.size(); ++i)
            writeStep(out, trace.steps.at(i), i, searches, trace.algorithm == SearchAlgorithm::Horspool);
        // Counts the comparisons held in the steps, which may be fewer than trace.comparisons when
        // the trace is not complete.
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

// Writes an object whose key tells the kind of table, or null where the trace has none.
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

// Indices are raised by 1 so that they count from 1, like the alignment beside them. A step
// without a next alignment gets null.
void writeJsonStep(Writer &out, const TraceStep &step)
{
    QStringList compared;
    for (const TracedComparison &c : step.compared)
        compared.append(QStringLiteral("{\"message\": %1, \"pattern\": %2, \"equal\": %3, \"on\": \"%4\"}")
                            .arg(c.messageIndex + 1)
                            .arg(c.patternIndex + 1)
                            .arg(jsonBool(c.equal), c.onByte ? QStringLiteral("byte") : QStringLiteral("unit")));
    out << QStringLiteral("        {\"alignment\": %1, \"compared\": [").arg(step.alignment)
        << compared.join(QStringLiteral(", "))
        << QStringLiteral("], \"match\": %1, \"next\": %2, \"why\": %3}")
               .arg(jsonBool(step.match), step.next ? number(*step.next) : QStringLiteral("null"), jsonString(step.why));
}

void writeJson(Writer &out, const TracedSearches &searches)
{
    out << QStringLiteral("{\n  \"message_length\": %1,\n  \"pattern_length\": %2,\n  \"mode\": \"%3\",\n"
                          "  \"algorithms\": [")
               .arg(searches.message.size())
               .arg(searches.pattern.size())
               .arg(searches.all ? QStringLiteral("all") : QStringLiteral("first"));
    for (qsizetype a = 0; a < searches.traces.size(); ++a) {
        const SearchTrace &trace = searches.traces.at(a);
        out << (a == 0 ? QStringLiteral("\n") : QStringLiteral(",\n"))
            << QStringLiteral("    {\n      \"name\": \"%1\",\n      \"comparisons\": %2,\n      \"matches\": [")
                   .arg(QString::fromLatin1(namesOf(trace.algorithm).programName))
                   .arg(trace.comparisons);
        // All matches are written, unlike in the text form, and one at a time, so that a long list
        // goes out through the Writer's buffer in pieces.
        for (qsizetype i = 0; i < trace.matches.size(); ++i)
            out << (i == 0 ? QString() : QStringLiteral(", ")) << number(trace.matches.at(i));
        out << QStringLiteral("],\n      \"table\": ");
        writeJsonTable(out, trace);
        out << QStringLiteral(",\n      \"complete\": %1,\n      \"steps\": [").arg(jsonBool(trace.complete));
        for (qsizetype i = 0; i < trace.steps.size(); ++i) {
            // The separator comes before each step, so none is left after the last, which JSON
            // does not allow.
            out << (i == 0 ? QStringLiteral("\n") : QStringLiteral(",\n"));
            writeJsonStep(out, trace.steps.at(i));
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
    // Sends what is still buffered and returns the result for all the writes. The device's own
    // buffer is not flushed here; that is left to the caller.
    return writer.flush();
}

/*
 * Prints the searches as text for people: the headings once, then for each algorithm a title, its
 * table, its steps as they come and its totals. begin() keeps a copy of the trace and clears the
 * two counts, take() advances them with each step, and end() reads them to tell how much of the
 * search the steps show. Whether the message fits whole is settled once, in the constructor; a
 * step whose view is windowed prints a ruler of its own. Alignments and matches are 0-based inside
 * and printed from 1, while table indices are printed from 0.
 */
#include "tracetext.h"
#include "textheading.h"
#include "tracewords.h"

#include <QStringList>

using namespace TraceCells;

namespace {

QString number(qint64 value)
{
    return QString::number(value);
}

// A sentence on lines of at most proseWidth columns, broken between words.
constexpr qsizetype proseWidth = 120;

// The line is measured from lineStart, the place just after the last line end. A word longer than
// proseWidth is not split but gets a line to itself.
QString wrappedProse(const QString &sentence)
{
    QString text;
    qsizetype lineStart = 0;
    for (const QString &word : sentence.split(QLatin1Char(' '))) {
        const bool first = text.size() == lineStart;
        // The 1 is the space before the word: after 115 columns a word of 4 still fits (120), one
        // of 5 starts a new line (121).
        if (!first && text.size() - lineStart + 1 + word.size() > proseWidth) {
            text += QLatin1Char('\n');
            lineStart = text.size();
        } else if (!first) {
            text += QLatin1Char(' ');
        }
        text += word;
    }
    return text + QLatin1Char('\n');
}

// Items joined by the separator, on lines no wider than the widest.
QStringList wrapped(const QStringList &items, const QString &separator)
{
    QStringList lines;
    // A line longer than the gutter already holds an item; only then is a separator put in or the
    // line closed. So no line starts with a separator, an item too wide for a line still gets one,
    // and no items give no lines. The lines carry no line ends; the caller adds them.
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

// Matches at 0, 3 and 7 give "Matches: 3, at 1, 4 and 8"; of 250 matches the first 100 are listed,
// followed by "and 150 more".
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
    // Handled before the last is taken off, which would leave nothing to stand before the "and".
    if (positions.size() == 1)
        return text + positions.first();
    const QString last = positions.takeLast();
    return text + positions.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

// The view is worked out here once for all algorithms, so the texts must be loaded before the
// writer is made and stay unchanged while it is used.
TextTrace::TextTrace(const TracedTexts &texts, TraceOutput &out)
    : TraceWriter(texts, out), whole(wholeView(texts.message, texts.pattern))
{
}

void TextTrace::start()
{
    out << textHeading(QStringLiteral("Message"), texts.messageSource, texts.message, texts.message.size()) << QStringLiteral("\n")
        << textHeading(QStringLiteral("Pattern"), texts.patternSource, texts.pattern, texts.pattern.size()) << QStringLiteral("\n")
        << QStringLiteral("Traced to %1. Under the pattern: = equal, ≠ unequal, and below each mark the "
                          "order of the comparisons.\n\n")
               .arg(QLatin1String(namesOf(texts.mode).tracedTo));
}

void TextTrace::begin(const SearchTrace &traced)
{
    // Set before writeTable(), which reads the table from this copy, as writeStep() later reads
    // the algorithm. The counts start again because one writer serves several algorithms in turn.
    trace = traced;
    steps = 0;
    held = 0;
    const QString title = QString::fromLatin1(namesOf(trace.algorithm).title);
    out << title << QStringLiteral("\n") << QString(title.size(), QLatin1Char('=')) << QStringLiteral("\n\n");
    writeTable();
    if (whole) {
        for (const QString &line : ruler(*whole))
            out << line << QStringLiteral("\n");
        out << gutter << whole->row(texts.message, 0, 0, texts.message.size()) << QStringLiteral("\n\n");
    } else {
        out << QStringLiteral("The message is %1 long: each step shows a window of it around the pattern.\n\n")
                   .arg(TraceWords::characters(texts.message.size()));
    }
}

bool TextTrace::take(const TraceStep &step)
{
    // Written before the count goes up, since writeStep() numbers the step steps + 1.
    writeStep(step);
    ++steps;
    held += step.compared.size();
    return out.ok();
}

// The totals are read from the argument, as the member is still the copy made in begin(). A trace
// cut short with 5200 comparisons, 1000 of them held by its steps, says that the first 1000 are
// shown.
void TextTrace::end(const SearchTrace &traced)
{
    if (steps == 0) {
        out << wrappedProse(TraceWords::withoutSteps(traced)) << QStringLiteral("\n");
    }
    // Rabin-Karp's steps may be cut short by its hash comparisons alone.
    if (traced.complete || held == traced.comparisons)
        out << QStringLiteral("Comparisons: %1, every one shown above\n").arg(traced.comparisons);
    else
        out << QStringLiteral("Comparisons: %1; the first %2 are shown above\n").arg(traced.comparisons).arg(held);
    // One hash comparison a step: the steps shown are the ones held.
    if (traced.algorithm == SearchAlgorithm::RabinKarp) {
        out << (!traced.complete             ? QStringLiteral("Hash comparisons: %1; the first %2 are shown above")
                                                   .arg(traced.hashComparisons)
                                                   .arg(steps)
                    : traced.hashComparisons > 0 ? QStringLiteral("Hash comparisons: %1, one an alignment")
                                                       .arg(traced.hashComparisons)
                                                 : QStringLiteral("Hash comparisons: 0"))
            << QStringLiteral("; spurious hits: %1\n").arg(traced.spuriousHits);
    }
    out << matchList(traced.matches) << QStringLiteral("\n\n");
}

void TextTrace::finish()
{
}

// Prints the first table that is set, under a sentence on its meaning; where none is, the sentence
// stands alone. Tables keyed by character or byte go out as pairs, those with an entry for each
// index as rows.
void TextTrace::writeTable()
{
    out << wrappedProse(TraceWords::tableMeaning(trace));
    if (trace.failure) {
        writeIndexed(QStringLiteral("q"), QStringLiteral("failure[q]"), *trace.failure);
    } else if (trace.shift) {
        QStringList items;
        for (const auto &[byte, entry] : trace.shift->entries)
            items.append(TraceWords::shiftTableKey(byte, texts.pattern) + QLatin1Char(' ') + number(entry));
        for (const QString &line : wrapped(items, QStringLiteral("   ")))
            out << line << QStringLiteral("\n");
    } else if (trace.boyerMoore) {
        QStringList items;
        for (const auto &[unit, entry] : trace.boyerMoore->badCharacter)
            items.append(TraceWords::quoted(QChar(unit)) + QLatin1Char(' ') + number(entry));
        for (const QString &line : wrapped(items, QStringLiteral("   ")))
            out << line << QStringLiteral("\n");
        writeIndexed(QStringLiteral("i"), QStringLiteral("bmGs[i]"), trace.boyerMoore->goodSuffix);
    } else if (trace.rabinKarp) {
        out << gutter << TraceWords::table(trace, texts.pattern) << QStringLiteral("\n");
    }
    out << QStringLiteral("\n");
}

// A table of entries by index, a row of indices over a row of entries, as
// many to a line as fit.
void TextTrace::writeIndexed(const QString &indexLabel, const QString &entryLabel, const QList<qint64> &entries)
{
    qsizetype cell = 2;
    for (qsizetype i = 0; i < entries.size(); ++i)
        cell = qMax(cell, qMax(number(i).size(), number(entries.at(i)).size()));
    // Each entry takes its cell and a space: with 150 columns left and cells of 2, 50 fit, so 120
    // entries make lines of 50, 50 and 20. At least 1, or the loop below would not advance.
    const qsizetype perLine = qMax<qsizetype>(1, (widestLine - gutter.size() - entryLabel.size()) / (cell + 1));
    for (qsizetype from = 0; from < entries.size(); from += perLine) {
        // Padded to the longer label, so that each index stands over its entry.
        QString indices = gutter + indexLabel.leftJustified(entryLabel.size());
        QString values = gutter + entryLabel;
        for (qsizetype i = from; i < qMin(entries.size(), from + perLine); ++i) {
            indices += QLatin1Char(' ') + number(i).rightJustified(cell);
            values += QLatin1Char(' ') + number(entries.at(i)).rightJustified(cell);
        }
        out << indices << QStringLiteral("\n") << values << QStringLiteral("\n");
    }
}

void TextTrace::writeStep(const TraceStep &step)
{
    const QString &message = texts.message;
    const QString &pattern = texts.pattern;
    const qint64 n = message.size();
    const qint64 m = pattern.size();
    const View view = viewOf(step, message, pattern);
    out << QStringLiteral("Step %1, alignment %2%3\n")
               .arg(steps + 1)
               .arg(step.alignment + 1)
               .arg(step.match ? QStringLiteral(": a match") : QString());
    if (view.windowed) {
        for (const QString &line : ruler(view))
            out << line << QStringLiteral("\n");
    }
    // Message and pattern are each marked as cut on their own account. In a view from 100 to 180,
    // a pattern of 100 at alignment 90 runs to 190 and so is cut at both ends.
    out << view.lead(view.start > 0) << view.row(message, 0, view.start, qMin(n, view.end))
        << (view.windowed && view.end < n ? QStringLiteral("…") : QString()) << QStringLiteral("\n");
    const qint64 alignment = step.alignment;
    out << view.lead(view.start > alignment) << trimmedEnd(view.row(pattern, alignment, view.start, view.end))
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
        // A pass is a run of comparisons of one kind. With three on bytes and then two on units,
        // the passes are 0 to 2 and 3 to 4, and the second is numbered from 4, so the order runs
        // on through the step.
        qsizetype end = begin;
        while (end < step.compared.size() && step.compared.at(end).onByte == step.compared.at(begin).onByte)
            ++end;
        const QList<TracedComparison> pass = step.compared.mid(begin, end - begin);
        QStringList lines = marks(view, pass, begin + 1, digits);
        if (trace.algorithm == SearchAlgorithm::Horspool && bothPasses)
            lines.first() += pass.first().onByte ? QStringLiteral("   (low bytes)") : QStringLiteral("   (units)");
        for (const QString &line : std::as_const(lines))
            out << line << QStringLiteral("\n");
        // The view's end is exclusive: from 100 to 180, index 179 is inside and 180 outside.
        // Counted over all passes and reported once below them.
        for (const TracedComparison &c : pass)
            outside += c.messageIndex < view.start || c.messageIndex >= view.end ? 1 : 0;
        begin = end;
    }
    if (outside > 0)
        out << gutter << QStringLiteral("(%1 of the comparisons lie outside this window)\n").arg(outside);
    // Rabin-Karp compares the window's hash with the pattern's before any
    // character, and characters only where the two are equal: its hashes
    // under the marks, which stay under the pattern.
    if (trace.algorithm == SearchAlgorithm::RabinKarp) {
        out << gutter << QStringLiteral("hashes: window %1, pattern %2\n")
                             .arg(step.move.windowHash)
                             .arg(step.move.patternHash);
    }
    out << gutter << QStringLiteral("→ ") << TraceWords::why(trace, step) << QStringLiteral("\n\n");
}

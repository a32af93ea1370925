// A growth run's output for people: what was searched, then a table for
// each figure, a row per length and a column per algorithm, and under the
// comparisons and the typical times the line that says where the cheapest
// changes.

#include "durations.h"
#include "growthoutput.h"
#include "growthwords.h"
#include "textheading.h"
#include "tracewords.h"

#include <QLocale>
#include <QStringList>

#include <functional>

namespace {

QString nanoseconds(double ns)
{
    // The C locale is fixed here so that the cells read the same whatever the user's locale.
    return formatNanoseconds(ns, QLocale::c());
}

// A column of a table: its heading, and its cell at each point.
struct Column
{
    QString heading;
    // Called once for each point; whatever it captures must stay valid until the table is written.
    std::function<QString(const PointFigures &)> cell;
};

// A table: its title, a column of lengths, and the columns given.
QString table(const QString &title, GrowthKind growth, const QList<PointFigures> &points,
              const QList<Column> &columns)
{
    // The cells are gathered before anything is written, the header as row 0, so that a column's
    // width takes in its heading as well as its figures.
    QList<QStringList> rows;
    // The first column is what grows: the pattern's length m in pattern growth, the message's
    // length n in message growth. The rows below choose by the same test, and the two must agree.
    QStringList header{growth == GrowthKind::Pattern ? QStringLiteral("m") : QStringLiteral("n")};
    for (const Column &column : columns)
        header.append(column.heading);
    rows.append(header);
    for (const PointFigures &point : points) {
        QStringList row{QString::number(growth == GrowthKind::Pattern ? point.point.patternLength
                                                                      : point.point.messageLength)};
        for (const Column &column : columns)
            row.append(column.cell(point));
        rows.append(row);
    }
    // One width for each header cell. Every row has that many cells, one length and one per
    // column, so the index c below stays within the list.
    QList<qsizetype> widths(header.size(), 0);
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = qMax(widths.at(c), row.at(c).size());
    }
    QString out = title + QLatin1Char('\n');
    for (const QStringList &row : rows) {
        // Right-justified, so that units stand under units, with two spaces between columns. With
        // the heading naive over 1200 at m = 8 the widths are 1 and 5, and the lines read "m
        // naive" and "8   1200".
        QStringList cells;
        for (qsizetype c = 0; c < row.size(); ++c)
            cells.append(row.at(c).rightJustified(widths.at(c)));
        out += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return out;
}

// A table with a column per algorithm, in the points' order.
QString table(const QString &title, GrowthKind growth, const QList<PointFigures> &points,
              const std::function<QString(const AlgorithmGrowth &)> &cell)
{
    // The first point sets the columns, so points must not be empty. Each column then reads its
    // algorithm by index at every point, which holds only while the points list the same
    // algorithms in the same order.
    QList<Column> columns;
    for (qsizetype a = 0; a < points.first().algorithms.size(); ++a) {
        columns.append({QString::fromLatin1(namesOf(points.first().algorithms.at(a).algorithm).programName),
                        [a, cell](const PointFigures &point) { return cell(point.algorithms.at(a)); }});
    }
    return table(title, growth, points, columns);
}

// Where Rabin-Karp stands among a point's algorithms; -1 where it does not.
qsizetype rabinKarpAt(const PointFigures &point)
{
    // The index found at one point is used for the others too, under the same rule of one order of
    // algorithms throughout.
    for (qsizetype a = 0; a < point.algorithms.size(); ++a) {
        if (point.algorithms.at(a).algorithm == SearchAlgorithm::RabinKarp)
            return a;
    }
    return -1;
}

} // namespace

QByteArray GrowthOutput::textOpening() const
{
    QString out;
    // A case has a name but neither a file nor a given text, so its line is put together here.
    // Otherwise textHeading chooses: an empty file name makes it quote the text.
    if (heading.caseName)
        out += QStringLiteral("Message: the case %1, %2\n").arg(*heading.caseName, TraceWords::characters(heading.messageLength));
    else
        out += textHeading(QStringLiteral("Message"), heading.messageFile.value_or(QString()),
                           heading.message.value_or(QString()), heading.messageLength)
            + QLatin1Char('\n');
    if (heading.growth == GrowthKind::Pattern) {
        // A case that makes its own patterns has one at each length and nothing drawn from the
        // message, so the count and the seed are named only in the other branch.
        if (heading.patternsMade)
            out += QStringLiteral("Patterns: the case's own, one at each length\n");
        else
            out += QStringLiteral("Patterns: %1 at each length, drawn from the message at start positions from "
                                  "seed %2\n")
                       .arg(heading.patternCount)
                       .arg(heading.seed);
        out += QStringLiteral("Every search finds every match, so that its cost is that of the whole message.\n");
    } else {
        out += textHeading(QStringLiteral("Pattern"), heading.patternFile.value_or(QString()),
                           heading.pattern.value_or(QString()), heading.patternLength)
            + QLatin1Char('\n');
        out += QStringLiteral("Every search finds every match in the message's first n characters, so that its "
                              "cost is that of all of them.\n");
    }
    // Set only where Rabin-Karp is among the algorithms, so the line appears just when the tables
    // have its column.
    if (heading.modulus)
        out += QStringLiteral("Rabin-Karp's hashes modulo %1.\n").arg(*heading.modulus);
    if (heading.countsOnly)
        out += QStringLiteral("Counted only: nothing timed.\n");
    else
        out += QStringLiteral("Times per message character: each pattern's median over its timed runs, after one "
                              "untimed warm-up, until 10 ms or 101 runs (at least 3; a first run over 1 s is the "
                              "one run); typical is the mean of the medians, lowest and highest the ends.\n");
    return out.toUtf8();
}

QByteArray GrowthOutput::textClosing(const QList<PointFigures> &points) const
{
    // With no point measured there are no tables, and this return must stay ahead of the calls of
    // first() below, which need a point.
    if (points.isEmpty())
        return QByteArray();
    const GrowthKind growth = heading.growth;
    // The first point's pattern count decides the wording of the titles for the whole table. With
    // one pattern at a length nothing is summed or shared out, and the notes are left out.
    const bool severalPatterns = points.first().point.patternCount() > 1;
    const QString summed = QStringLiteral(", summed over each length's patterns");
    // Rabin-Karp's hash comparisons count with its characters wherever the
    // algorithms are compared, as the line on the fewest counts them; its
    // own table below tells the two apart.
    const qsizetype rabinKarp = rabinKarpAt(points.first());
    // Empty where Rabin-Karp was not run; the titles below test this string rather than the index.
    const QString together = rabinKarp < 0 ? QString() : QStringLiteral("rabin-karp's characters and hashes together");
    QString out;
    QString title = QStringLiteral("Comparisons") + (severalPatterns ? summed : QString());
    if (!together.isEmpty())
        title += QStringLiteral(" (%1)").arg(together);
    // Summed figures, so with several patterns they grow with the pattern count too; the table per
    // message character gives one pattern's share instead.
    out += QLatin1Char('\n')
        + table(title, growth, points, [](const AlgorithmGrowth &a) { return QString::number(a.comparisonsAndHashes()); });
    // Neither, one or both notes may apply. With both, the title ends "(one pattern's share;
    // rabin-karp's characters and hashes together)".
    QStringList notes;
    if (severalPatterns)
        notes.append(QStringLiteral("one pattern's share"));
    if (!together.isEmpty())
        notes.append(together);
    title = QStringLiteral("Comparisons per message character");
    if (!notes.isEmpty())
        title += QStringLiteral(" (%1)").arg(notes.join(QStringLiteral("; ")));
    out += QLatin1Char('\n')
        + table(title, growth, points, [](const AlgorithmGrowth &a) { return threeFigures(a.comparisonsPerCharacter, QLocale::c()); });
    // Stands directly under the table it speaks of, with no blank line between; the tables each
    // bring their own blank line before them.
    out += fewestComparisonsLine(growth, points) + QLatin1Char('\n');
    if (rabinKarp >= 0) {
        // Takes the member to read and returns the cell function for it, so that one piece of code
        // serves both hash columns. The inner function outlives this call, hence the captures by
        // value.
        const auto hashFigure = [rabinKarp](qint64 HashCounts::*figure) {
            return [rabinKarp, figure](const PointFigures &point) {
                const std::optional<HashCounts> &hashes = point.algorithms.at(rabinKarp).hashes;
                // A point without hash counts gives 0 here, not a dash.
                return QString::number(hashes ? (*hashes).*figure : 0);
            };
        };
        out += QLatin1Char('\n')
            + table(QStringLiteral("Rabin-Karp's comparisons") + (severalPatterns ? summed : QString()), growth, points,
                    {{QStringLiteral("characters"),
                      [rabinKarp](const PointFigures &point) {
                          return QString::number(point.algorithms.at(rabinKarp).comparisons);
                      }},
                     {QStringLiteral("hashes"), hashFigure(&HashCounts::comparisons)},
                     {QStringLiteral("spurious-hits"), hashFigure(&HashCounts::spuriousHits)}});
    }
    out += QLatin1Char('\n')
        + table(severalPatterns ? QStringLiteral("Matches, summed over each length's patterns")
                                : QStringLiteral("Matches"),
                growth, points, [](const AlgorithmGrowth &a) { return QString::number(a.matches); });
    // Without timing the closing ends with the matches; the tables from here on hold only times
    // and the number of timed runs.
    if (heading.countsOnly)
        return out.toUtf8();

    // Built like hashFigure: the pointer to member chooses typical, lowest or highest, and an
    // algorithm without a time at a point gets a dash.
    const auto time = [](double NsPerCharacter::*part) {
        return [part](const AlgorithmGrowth &a) {
            return a.nsPerCharacter ? nanoseconds((*a.nsPerCharacter).*part) : QStringLiteral("-");
        };
    };
    out += QLatin1Char('\n')
        + table(QStringLiteral("Typical time per message character"), growth, points, time(&NsPerCharacter::typical));
    // Belongs to the typical times, so it has to come before the lowest and highest ones.
    out += shortestTimeLine(growth, points) + QLatin1Char('\n');
    out += QLatin1Char('\n')
        + table(QStringLiteral("Lowest time per message character"), growth, points, time(&NsPerCharacter::lowest));
    out += QLatin1Char('\n')
        + table(QStringLiteral("Highest time per message character"), growth, points, time(&NsPerCharacter::highest));
    out += QLatin1Char('\n')
        + table(QStringLiteral("Timed runs"), growth, points, [](const AlgorithmGrowth &a) { return QString::number(a.runs); });
    return out.toUtf8();
}

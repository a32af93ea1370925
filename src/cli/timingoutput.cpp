// Printing a timing run's figures: a table for people, CSV and JSON for
// other programs.

#include "timingoutput.h"
#include "durations.h"
#include "plainnumbers.h"
#include "textheading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <functional>

namespace {

// An empty string stands for no value throughout: it stays an empty cell in CSV, and orDash makes
// it a dash in the table.
QString numberOrEmpty(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

// ---- CSV ----

// Rabin-Karp's hash comparisons and spurious hits; empty cells for the others.
QStringList hashCells(const std::optional<HashCounts> &hashes)
{
    // Two empty cells, not none, so that the row keeps as many cells as the header has columns.
    if (!hashes)
        return {QString(), QString()};
    return {QString::number(hashes->comparisons), QString::number(hashes->spuriousHits)};
}

// One row per algorithm under a fixed header of 13 columns. A row is put together as 3 + 3 + 3 + 1
// + 1 + 2 cells in the header's order, so a column added to one must be added at the same place in
// the other. Cells are joined without quoting, so an algorithm's name must hold no comma, quote or
// line end.
QByteArray csv(const TimingFigures &figures)
{
    QString out = QStringLiteral("algorithm,matches,first_position,first_match_ns_median,first_match_ns_min,"
                                 "first_match_ns_max,total_ns_median,total_ns_min,total_ns_max,comparisons,"
                                 "comparisons_per_character,hash_comparisons,spurious_hits\n");
    const auto spreadCells = [](const std::optional<Spread> &spread) {
        // A missing spread still fills its three columns; fewer cells would shift the figures
        // after it to the left.
        if (!spread)
            return QStringList{QString(), QString(), QString()};
        return QStringList{QString::number(spread->median), QString::number(spread->min),
                           QString::number(spread->max)};
    };
    for (const AlgorithmFigures &algorithm : figures.algorithms) {
        QStringList cells{algorithm.name, QString::number(algorithm.matches),
                          numberOrEmpty(algorithm.firstPosition)};
        cells += spreadCells(algorithm.firstMatchNs);
        cells += spreadCells(algorithm.totalNs);
        cells.append(QString::number(algorithm.comparisons));
        cells.append(algorithm.comparisonsPerCharacter ? plainNumber(*algorithm.comparisonsPerCharacter)
                                                       : QString());
        cells += hashCells(algorithm.hashes);
        out += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

// ---- JSON ----

QJsonValue jsonSpread(const std::optional<Spread> &spread)
{
    // The key stays in the object with null as its value, so a reader finds it whether or not
    // there was a time.
    if (!spread)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("median"), spread->median},
                       {QStringLiteral("min"), spread->min},
                       {QStringLiteral("max"), spread->max}};
}

QByteArray json(const TimingFigures &figures)
{
    QJsonArray algorithms;
    // Remembers the numbers behind the markers, so this same object must be the one that writes
    // them back at the end.
    PlainNumbers plainNumbers;
    const auto plain = [&plainNumbers](double value) { return plainNumbers.marked(value); };
    for (const AlgorithmFigures &algorithm : figures.algorithms) {
        QJsonObject object{
            {QStringLiteral("name"), algorithm.name},
            {QStringLiteral("matches"), algorithm.matches},
            {QStringLiteral("first_position"),
             algorithm.firstPosition ? QJsonValue(*algorithm.firstPosition) : QJsonValue::Null},
            {QStringLiteral("first_match_ns"), jsonSpread(algorithm.firstMatchNs)},
            {QStringLiteral("total_ns"), jsonSpread(algorithm.totalNs)},
            {QStringLiteral("comparisons"), algorithm.comparisons},
            {QStringLiteral("comparisons_per_character"),
             algorithm.comparisonsPerCharacter ? plain(*algorithm.comparisonsPerCharacter) : QJsonValue::Null},
        };
        // Unlike the figures above, which become null where there is none, these two keys are left
        // out for an algorithm without hash counts.
        if (algorithm.hashes) {
            object.insert(QStringLiteral("hash_comparisons"), algorithm.hashes->comparisons);
            object.insert(QStringLiteral("spurious_hits"), algorithm.hashes->spuriousHits);
        }
        algorithms.append(object);
    }
    QJsonObject top{
        {QStringLiteral("message_file"), figures.messageFile ? QJsonValue(*figures.messageFile) : QJsonValue::Null},
        {QStringLiteral("pattern_file"), figures.patternFile ? QJsonValue(*figures.patternFile) : QJsonValue::Null},
        {QStringLiteral("message_length"), figures.messageLength},
        {QStringLiteral("pattern_length"), figures.patternLength},
        {QStringLiteral("mode"), QLatin1String(namesOf(figures.mode).programName)},
        {QStringLiteral("runs"), figures.runs},
        {QStringLiteral("algorithms"), algorithms},
    };
    // The text itself appears only where it was given as text. For one read from a file the key is
    // missing, and the file's name above tells where it came from.
    if (figures.message)
        top.insert(QStringLiteral("message"), *figures.message);
    if (figures.pattern)
        top.insert(QStringLiteral("pattern"), *figures.pattern);
    // The markers can be replaced only in the finished bytes: until then each such number is a
    // string in quotes, and the replacement takes the quotes away with it.
    return plainNumbers.written(QJsonDocument(top).toJson(QJsonDocument::Indented));
}

// ---- Text ----

// One row of the table: a label, then a cell per algorithm.
struct Row
{
    QString label;
    // Called twice for each algorithm, once to measure and once to print, so it must give the same
    // text both times. Empty means no figure.
    std::function<QString(const AlgorithmFigures &)> cell;
};

QString orDash(const QString &text)
{
    // Applied only when printing, so the cell functions need not know how the table shows a
    // missing figure.
    return text.isEmpty() ? QStringLiteral("-") : text;
}

std::function<QString(const AlgorithmFigures &)> spreadCell(std::optional<Spread> AlgorithmFigures::*spread,
                                                            qint64 Spread::*part)
{
    // The first pointer chooses which of the two spreads to read, the second its median, min or
    // max; six rows share this function. Both are captured by value because the returned function
    // is called long after this one has ended.
    return [spread, part](const AlgorithmFigures &algorithm) {
        const std::optional<Spread> &value = algorithm.*spread;
        // As the window's tool tips give them; the same whatever the locale.
        return value ? formatDuration((*value).*part, QLocale::c()) : QString();
    };
}

QByteArray text(const TimingFigures &figures)
{
    // An absent file name becomes an empty one, which makes textHeading show the given text in
    // quotes instead.
    QString out = textHeading(QStringLiteral("Message"), figures.messageFile.value_or(QString()),
                              figures.message.value_or(QString()), figures.messageLength)
        + QLatin1Char('\n')
        + textHeading(QStringLiteral("Pattern"), figures.patternFile.value_or(QString()),
                      figures.pattern.value_or(QString()), figures.patternLength)
        + QLatin1Char('\n');
    out += QStringLiteral("Searched for %1, each search %2 after one untimed warm-up run\n")
               .arg(QLatin1String(namesOf(figures.mode).tracedTo),
                    figures.runs == 1 ? QStringLiteral("once") : QStringLiteral("%1 times").arg(figures.runs));
    if (figures.modulus)
        out += QStringLiteral("Rabin-Karp's hashes modulo %1\n").arg(*figures.modulus);
    out += QLatin1Char('\n');

    // The same scheme as spreadCell for the hash counts: the pointer to member chooses the figure,
    // and an algorithm without counts gives an empty cell.
    const auto hashCell = [](qint64 HashCounts::*figure) {
        return [figure](const AlgorithmFigures &a) {
            return a.hashes ? QString::number((*a.hashes).*figure) : QString();
        };
    };
    // The first row, without a label, is the table's header and holds the titles; being a row like
    // the rest, it counts towards the column widths. The labels of the min and max rows begin with
    // as many spaces as it takes to put them under the word median.
    QList<Row> rows = {
        {QString(), [](const AlgorithmFigures &a) { return a.title; }},
        {QStringLiteral("Matches"), [](const AlgorithmFigures &a) { return QString::number(a.matches); }},
        {QStringLiteral("First match at position"), [](const AlgorithmFigures &a) { return numberOrEmpty(a.firstPosition); }},
        {QStringLiteral("Time to first match, median"), spreadCell(&AlgorithmFigures::firstMatchNs, &Spread::median)},
        {QStringLiteral("                     min"), spreadCell(&AlgorithmFigures::firstMatchNs, &Spread::min)},
        {QStringLiteral("                     max"), spreadCell(&AlgorithmFigures::firstMatchNs, &Spread::max)},
        {QStringLiteral("Whole search time, median"), spreadCell(&AlgorithmFigures::totalNs, &Spread::median)},
        {QStringLiteral("                   min"), spreadCell(&AlgorithmFigures::totalNs, &Spread::min)},
        {QStringLiteral("                   max"), spreadCell(&AlgorithmFigures::totalNs, &Spread::max)},
        {QStringLiteral("Comparisons"), [](const AlgorithmFigures &a) { return QString::number(a.comparisons); }},
        {QStringLiteral("Comparisons per character"), [](const AlgorithmFigures &a) {
             // Rounded to three decimals for reading; CSV and JSON give the same figure in full.
             return a.comparisonsPerCharacter ? QString::number(*a.comparisonsPerCharacter, 'f', 3) : QString();
         }},
    };
    // Rabin-Karp's own figures, in rows of their own: its comparisons above
    // are of characters, as every other algorithm's are.
    if (figures.modulus) {
        // The modulus is set only where Rabin-Karp ran, so without it these rows would hold
        // nothing but dashes.
        rows.append({QStringLiteral("Hash comparisons"), hashCell(&HashCounts::comparisons)});
        rows.append({QStringLiteral("Spurious hits"), hashCell(&HashCounts::spuriousHits)});
    }

    // Each column as wide as its widest cell, the labels as the widest label.
    qsizetype labelWidth = 0;
    for (const Row &row : rows)
        labelWidth = qMax(labelWidth, row.label.size());
    QList<qsizetype> widths;
    for (const AlgorithmFigures &algorithm : figures.algorithms) {
        // Starts at 1 because an empty cell is measured as 0 here but printed as a dash, one
        // character wide.
        qsizetype width = 1;
        for (const Row &row : rows)
            width = qMax(width, row.cell(algorithm).size());
        widths.append(width);
    }
    for (const Row &row : rows) {
        QString line = row.label.leftJustified(labelWidth);
        // Dashes are put in before padding, so they line up on the right like the numbers: in a
        // column 5 wide a missing figure prints as four spaces and a dash. The widths were
        // gathered in the order of the algorithms, so the same index fits both lists.
        for (qsizetype i = 0; i < figures.algorithms.size(); ++i)
            line += QStringLiteral("  ") + orDash(row.cell(figures.algorithms.at(i))).rightJustified(widths.at(i));
        out += line + QLatin1Char('\n');
    }
    // The legend speaks of Rabin-Karp's own figures only where the rows for them were added above,
    // by the same test.
    out += figures.modulus
        ? QStringLiteral("\n-: nothing found, the search stopped at its first match, or a figure of Rabin-Karp's "
                         "alone.\n")
        : QStringLiteral("\n-: nothing found, or the search stopped at its first match.\n");
    return out.toUtf8();
}

} // namespace

// Chooses the writer for the format and returns the whole output at once as UTF-8; printing it is
// left to the caller.
QByteArray formatFigures(const TimingFigures &figures, FigureFormat format)
{
    switch (format) {
    case FigureFormat::Csv:
        return csv(figures);
    case FigureFormat::Json:
        return json(figures);
    // Text leaves the switch for the return below, so that the function ends in a return whatever
    // the value, while a switch without a default lets the compiler warn of a format not handled.
    case FigureFormat::Text:
        break;
    }
    return text(figures);
}

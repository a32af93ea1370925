// Printing a growth run: CSV and JSON for other programs, a point at a time
// as each is measured; tables for people (growthoutput_text.cpp).

#include "growthoutput.h"
#include "plainnumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// Turns the figures of a growth run into bytes, as CSV rows, as one JSON document or as text. The
// caller takes opening, then point for each measured point, then closing, and joins the results in
// that order. CSV and JSON grow with each point, while text gives nothing from point and gets its
// figures in closing. For JSON the calls share state: opening keeps the end of the document in
// jsonTail for closing, and pointsWritten tells point whether a comma is due, so one object serves
// one run.
QString nameOf(SearchAlgorithm algorithm)
{
    return QString::fromLatin1(namesOf(algorithm).programName);
}

// ---- CSV ----

const char csvHeader[] = "growth,message_length,pattern_length,algorithm,pattern_count,comparisons,"
                         "comparisons_per_character,matches,ns_per_character_typical,ns_per_character_lowest,"
                         "ns_per_character_highest,runs,hash_comparisons,spurious_hits\n";

// Gives one row per algorithm, its cells in the order of csvHeader; a column added to one must be
// added to the other. Cells are joined without quoting, so none may hold a comma, a quote or a
// line end.
QByteArray csvRows(GrowthKind growth, const PointFigures &figures)
{
    QString out;
    for (const AlgorithmGrowth &algorithm : figures.algorithms) {
        QStringList cells{QLatin1String(programNameOf(growth)),
                          QString::number(figures.point.messageLength),
                          QString::number(figures.point.patternLength),
                          nameOf(algorithm.algorithm),
                          QString::number(figures.point.patternCount()),
                          QString::number(algorithm.comparisons),
                          plainNumber(algorithm.comparisonsPerCharacter),
                          QString::number(algorithm.matches)};
        if (algorithm.nsPerCharacter) {
            cells += {plainNumber(algorithm.nsPerCharacter->typical), plainNumber(algorithm.nsPerCharacter->lowest),
                      plainNumber(algorithm.nsPerCharacter->highest)};
        } else {
            // Empty cells keep the row at fourteen columns. With 3 matches, no times, runs of 0
            // and no hashes, a row ends in 3,,,,0,,
            cells += {QString(), QString(), QString()};
        }
        cells.append(QString::number(algorithm.runs));
        // Rabin-Karp's alone; empty cells for the others.
        if (algorithm.hashes)
            cells += {QString::number(algorithm.hashes->comparisons), QString::number(algorithm.hashes->spuriousHits)};
        else
            cells += {QString(), QString()};
        out += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

// ---- JSON ----

// The object stands in the document's points array, two levels in.
constexpr char pointIndent[] = "        ";
// Marks where the points array goes until opening cuts it out. The hex escape ends at the p only
// because p is no hex digit; a name starting with a to f would be swallowed into it.
const QString pointsMarker = QStringLiteral("\x01points");

QJsonObject jsonTop(const GrowthHeading &heading)
{
    // QJsonObject keeps its keys sorted, whatever the order here. So seed is written after points
    // and ends up in jsonTail, while the other keys come before the array.
    QJsonObject top{
        {QStringLiteral("growth"), QLatin1String(programNameOf(heading.growth))},
        {QStringLiteral("seed"), qint64(heading.seed)},
        {QStringLiteral("mode"), QLatin1String(namesOf(SearchMode::AllMatches).programName)},
        {QStringLiteral("points"), pointsMarker},
    };
    // A generated case goes before a message given as text, and that before a file, so the
    // document names one source.
    if (heading.caseName) {
        top.insert(QStringLiteral("case"), *heading.caseName);
        top.insert(QStringLiteral("case_length"), heading.messageLength);
    } else if (heading.message) {
        top.insert(QStringLiteral("message"), *heading.message);
    } else {
        top.insert(QStringLiteral("message_file"), heading.messageFile.value_or(QString()));
    }
    // Pattern growth has no single pattern to name here; its points carry start positions instead.
    if (heading.growth == GrowthKind::Message) {
        if (heading.patternFile)
            top.insert(QStringLiteral("pattern_file"), *heading.patternFile);
        else
            top.insert(QStringLiteral("pattern"), heading.pattern.value_or(QString()));
    }
    return top;
}

QByteArray jsonPoint(const PointFigures &figures)
{
    // The same object must mark the numbers and later process the finished text in written, so it
    // lives as long as the point is being built.
    PlainNumbers plain;
    QJsonArray algorithms;
    for (const AlgorithmGrowth &algorithm : figures.algorithms) {
        // Missing times are written as null with the key kept, whereas the hash keys below are
        // left out altogether for algorithms without hashes.
        QJsonValue times = QJsonValue::Null;
        if (algorithm.nsPerCharacter) {
            times = QJsonObject{{QStringLiteral("typical"), plain.marked(algorithm.nsPerCharacter->typical)},
                                {QStringLiteral("lowest"), plain.marked(algorithm.nsPerCharacter->lowest)},
                                {QStringLiteral("highest"), plain.marked(algorithm.nsPerCharacter->highest)}};
        }
        QJsonObject object{
            {QStringLiteral("name"), nameOf(algorithm.algorithm)},
            {QStringLiteral("comparisons"), algorithm.comparisons},
            {QStringLiteral("comparisons_per_character"), plain.marked(algorithm.comparisonsPerCharacter)},
            {QStringLiteral("matches"), algorithm.matches},
            {QStringLiteral("ns_per_character"), times},
            {QStringLiteral("runs"), algorithm.runs},
        };
        if (algorithm.hashes) {
            object.insert(QStringLiteral("hash_comparisons"), algorithm.hashes->comparisons);
            object.insert(QStringLiteral("spurious_hits"), algorithm.hashes->spuriousHits);
        }
        algorithms.append(object);
    }
    QJsonValue patterns = QJsonValue::Null;
    if (!figures.point.starts.isEmpty()) {
        QJsonArray starts;
        for (const qsizetype start : figures.point.starts)
            starts.append(qint64(start));
        patterns = starts;
    }
    const QJsonObject point{
        {QStringLiteral("pattern_length"), qint64(figures.point.patternLength)},
        {QStringLiteral("message_length"), qint64(figures.point.messageLength)},
        {QStringLiteral("pattern_count"), figures.point.patternCount()},
        {QStringLiteral("patterns"), patterns},
        {QStringLiteral("algorithms"), algorithms},
    };
    // Indented as an element of the points array; no string of the object
    // holds a line end (JSON writes it escaped), so lines are lines.
    QByteArray indented;
    // The indented form ends with a line end. Without trimmed, the split would give an empty last
    // part, and the point would end in a line of bare spaces.
    const QByteArray written = plain.written(QJsonDocument(point).toJson(QJsonDocument::Indented)).trimmed();
    // The line break goes before every line but the first, as point has already written the one
    // that leads in.
    for (const QByteArray &line : written.split('\n'))
        indented += (indented.isEmpty() ? QByteArray() : QByteArray("\n")) + pointIndent + line;
    return indented;
}

} // namespace

// Inside the parentheses, heading is the parameter, not the member. Code added to the body would
// see the parameter too, already moved from.
GrowthOutput::GrowthOutput(GrowthHeading heading, FigureFormat format) : heading(std::move(heading)), format(format)
{
}

QByteArray GrowthOutput::opening()
{
    switch (format) {
    case FigureFormat::Csv:
        return QByteArray(csvHeader);
    case FigureFormat::Json: {
        // The object is written whole with the points left out, and split
        // where they go, so that each point can follow as it is measured.
        const QByteArray top = QJsonDocument(jsonTop(heading)).toJson(QJsonDocument::Indented);
        // Writing the marker through QJsonDocument gives it the same quotes and escapes as in top;
        // cutting the first and last byte then removes the brackets of the array around it.
        const QByteArray marker = QJsonDocument(QJsonArray{pointsMarker}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        const qsizetype at = top.indexOf(marker);
        // The tail starts right after the marker, with the comma before seed, and runs to the
        // closing brace. What is returned ends in "points": [
        jsonTail = top.mid(at + marker.size());
        return top.left(at) + '[';
    }
    case FigureFormat::Text:
        break;
    }
    return textOpening();
}

QByteArray GrowthOutput::point(const PointFigures &figures)
{
    switch (format) {
    case FigureFormat::Csv:
        return csvRows(heading.growth, figures);
    case FigureFormat::Json:
        // The separator leads each point instead of following it, so nothing has to be known about
        // whether another comes.
        return (pointsWritten++ == 0 ? QByteArray("\n") : QByteArray(",\n")) + jsonPoint(figures);
    case FigureFormat::Text:
        break;
    }
    return QByteArray();
}

QByteArray GrowthOutput::closing(const QList<PointFigures> &points)
{
    switch (format) {
    case FigureFormat::Csv:
        return QByteArray();
    case FigureFormat::Json:
        // Needs the jsonTail that opening stored. With no points at all the array still closes
        // properly, as an opening bracket, a line end and the closing one.
        return QByteArray("\n    ]") + jsonTail;
    case FigureFormat::Text:
        break;
    }
    return textClosing(points);
}

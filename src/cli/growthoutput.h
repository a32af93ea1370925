#ifndef GROWTHOUTPUT_H
#define GROWTHOUTPUT_H

#include "growth.h"
#include "timingrequest.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Where a growth run's texts came from and how it measured, for the heading
// of its output.
struct GrowthHeading
{
    GrowthKind growth = GrowthKind::Pattern;
    // One of the three: a file, a text given, a generated case.
    std::optional<QString> messageFile;
    std::optional<QString> message;
    std::optional<QString> caseName;
    qint64 messageLength = 0; // the whole message, the case's length for a case
    // Message growth's pattern: a file, or its text (given, a case's own, or
    // drawn from the message at its point's start position).
    std::optional<QString> patternFile;
    std::optional<QString> pattern;
    qint64 patternLength = 0;
    bool patternsMade = false; // pattern growth on a case that makes its own patterns
    int patternCount = 0;      // pattern growth's K
    quint64 seed = 1;
    bool countsOnly = false;
    std::optional<qint64> modulus; // Rabin-Karp's, where it is among the algorithms
};

// A growth run's output, UTF-8, a piece at a time: the opening, then each
// point as it is measured, then the closing. CSV writes a row per point and
// algorithm as it comes, JSON each point's object; the text's tables, one
// per figure with a row per length, and the lines that say where the
// cheapest changes, need every point and come with the closing.
class GrowthOutput
{
public:
    GrowthOutput(GrowthHeading heading, FigureFormat format);

    QByteArray opening();
    QByteArray point(const PointFigures &point);
    QByteArray closing(const QList<PointFigures> &points);

private:
    QByteArray textOpening() const;
    QByteArray textClosing(const QList<PointFigures> &points) const;

    GrowthHeading heading;
    FigureFormat format;
    QByteArray jsonTail; // what follows the points in the JSON object
    int pointsWritten = 0;
};

#endif // GROWTHOUTPUT_H

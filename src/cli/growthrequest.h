#ifndef GROWTHREQUEST_H
#define GROWTHREQUEST_H

#include "generatedcases.h"
#include "growth.h"
#include "timingrequest.h"

#include <QList>
#include <QString>

#include <iterator>
#include <optional>

// One growth run (--growth), as the command line asks for it.
struct GrowthRequest
{
    GrowthKind growth = GrowthKind::Pattern;
    // The message: a file, --message, or a generated case (--case, --length).
    QString messageFile;
    std::optional<QString> messageText;
    std::optional<GeneratedCase> generated;
    qsizetype caseLength = GeneratedCase::defaultLength;
    // Message growth's pattern: a file, --pattern, or with a case none at
    // all: the case's own (or one drawn from it) of --pattern-length.
    QString patternFile;
    std::optional<QString> patternText;
    qsizetype patternLength = GeneratedCase::defaultPatternLength;

    int patternCount = GrowthSettings::defaultPatternCount; // --patterns
    QList<qsizetype> lengths;                               // --lengths; none: the default series
    quint64 seed = 1;                                        // --seed
    bool countsOnly = false;                                 // --counts-only
    FigureFormat format = FigureFormat::Text;
    // --algorithms, in the order given; unless given, the window's three.
    QList<SearchAlgorithm> algorithms{std::begin(algorithmsInWindowOrder), std::end(algorithmsInWindowOrder)};
    SearchOptions options; // --modulus
};

#endif // GROWTHREQUEST_H

#ifndef TIMINGFIGURES_H
#define TIMINGFIGURES_H

#include "comparisoncounts.h"
#include "typicaltimes.h"

#include <QList>
#include <QString>

#include <optional>

// One algorithm's figures over the runs of a timing run.
struct AlgorithmFigures
{
    QString name;  // for programs (AlgorithmNames::programName)
    QString title; // for people (AlgorithmNames::title)
    qint64 matches = 0;
    std::optional<qint64> firstPosition; // 1-based; none where nothing was found
    std::optional<Spread> firstMatchNs;  // none where nothing was found
    std::optional<Spread> totalNs;       // none where the search stopped at its first match
    qint64 comparisons = 0;                         // of characters
    std::optional<double> comparisonsPerCharacter; // those comparisons per message character; none for an empty message
    std::optional<HashCounts> hashes;              // Rabin-Karp's hash comparisons and spurious hits; none for the others
};

// A whole timing run: what was searched, how, and each algorithm's figures
// in the order asked for.
struct TimingFigures
{
    std::optional<QString> messageFile; // none where the message was given as text
    std::optional<QString> message;     // the message given as text
    std::optional<QString> patternFile; // none where the pattern was given as text
    std::optional<QString> pattern;     // the pattern given as text
    qint64 messageLength = 0;           // UTF-16 code units, as in the window
    qint64 patternLength = 0;
    SearchMode mode = SearchMode::FirstMatch;
    int runs = 0;
    std::optional<qint64> modulus; // Rabin-Karp's, where it was among the algorithms
    QList<AlgorithmFigures> algorithms;
};

#endif // TIMINGFIGURES_H

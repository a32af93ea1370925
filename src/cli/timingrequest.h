#ifndef TIMINGREQUEST_H
#define TIMINGREQUEST_H

#include "searchalgorithm.h"

#include <QList>
#include <QString>

#include <iterator>
#include <optional>

// How the figures of a timing run are printed: an aligned table for people,
// or CSV or JSON for other programs.
enum class FigureFormat { Text, Csv, Json };

// One timing run of the searches (--compare), as the command line asks for it.
struct TimingRequest
{
    QString messageFile;                // where the message is not given as text
    std::optional<QString> messageText; // --message
    QString patternFile;                // where the pattern is not given as text
    std::optional<QString> patternText; // --pattern
    SearchMode mode = SearchMode::FirstMatch; // --all: every match
    int runs = 5;                       // each search this many times
    FigureFormat format = FigureFormat::Text;
    // --algorithms, in the order given; unless given, the window's three.
    QList<SearchAlgorithm> algorithms{std::begin(algorithmsInWindowOrder), std::end(algorithmsInWindowOrder)};
    SearchOptions options; // --modulus
};

#endif // TIMINGREQUEST_H

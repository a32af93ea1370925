#ifndef TIMINGREQUEST_H
#define TIMINGREQUEST_H

#include "searchalgorithm.h"

#include <QString>

#include <optional>

// How the figures of a timing run are printed: an aligned table for people,
// or CSV or JSON for other programs.
enum class FigureFormat { Text, Csv, Json };

// One timing run of the three searches (--compare), as the command line asks for it.
struct TimingRequest
{
    QString messageFile;                // where the message is not given as text
    std::optional<QString> messageText; // --message
    QString patternFile;                // where the pattern is not given as text
    std::optional<QString> patternText; // --pattern
    SearchMode mode = SearchMode::FirstMatch; // --all: every match
    int runs = 5;                       // each search this many times
    FigureFormat format = FigureFormat::Text;
};

#endif // TIMINGREQUEST_H

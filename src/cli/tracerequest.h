#ifndef TRACEREQUEST_H
#define TRACEREQUEST_H

#include "searchalgorithm.h"

#include <QList>
#include <QString>

#include <iterator>
#include <optional>

// How the steps of a trace are printed: a textbook's trace for people, or
// JSON for other programs.
enum class TraceFormat { Text, Json };

// One trace of the searches (--trace), as the command line asks for it.
struct TraceRequest
{
    QString messageFile;                // where the message is not given as text
    std::optional<QString> messageText; // --message
    QString patternFile;                // where the pattern is not given as text
    std::optional<QString> patternText; // --pattern
    SearchMode mode = SearchMode::FirstMatch; // --all: every match
    // --algorithm or --algorithms, in the order given; unless given, the
    // window's three in its order.
    QList<SearchAlgorithm> algorithms{std::begin(algorithmsInWindowOrder), std::end(algorithmsInWindowOrder)};
    TraceFormat format = TraceFormat::Text;
    SearchOptions options; // --modulus
};

#endif // TRACEREQUEST_H

#ifndef TRACEOUTPUT_H
#define TRACEOUTPUT_H

#include "searchtrace.h"
#include "tracerequest.h"

#include <QList>
#include <QString>

class QIODevice;

// What was traced: the texts, where they came from, and each algorithm's
// trace in the order asked for.
struct TracedSearches
{
    QString message;
    QString pattern;
    QString messageSource; // the file, or empty where the message was given as text
    QString patternSource; // likewise
    SearchMode mode = SearchMode::FirstMatch;
    QList<SearchTrace> traces;
};

// Writes the traces to out in format: for people, a textbook's trace of
// each algorithm (its table first, then at each step the message, the
// pattern under it at its alignment, each compared character marked = or ≠
// with its order, and the reason for the move; the totals last); for other
// programs, one JSON object. false where out refused the text.
bool writeTraces(const TracedSearches &searches, TraceFormat format, QIODevice &out);

#endif // TRACEOUTPUT_H

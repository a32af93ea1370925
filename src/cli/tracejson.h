#ifndef TRACEJSON_H
#define TRACEJSON_H

#include "traceoutput.h"

#include <QJsonObject>

// The traces as one JSON object for other programs, written with Qt's JSON
// classes a step at a time: the enclosing object and lists are opened before
// the steps and closed after them, each step one object on a line of its
// own, and the figures known only once a search has ended (its comparisons,
// Rabin-Karp's hash comparisons and spurious hits, whether the steps are
// complete, its matches) follow its steps. Positions count from 1.
class JsonTrace : public TraceWriter
{
public:
    JsonTrace(const TracedTexts &texts, TraceOutput &out);

    void start() override;
    void begin(const SearchTrace &trace) override;
    bool take(const TraceStep &step) override;
    void end(const SearchTrace &trace) override;
    void finish() override;

private:
    qint64 algorithms = 0; // begun so far
};

// One step: its alignment, its comparisons, whether it matched, its move,
// the next alignment (null after the last) and why the pattern moved; for
// Rabin-Karp, the window's hash and the pattern's.
QJsonObject jsonStep(const SearchTrace &trace, const TraceStep &step);

// How the pattern moved on: the kind and how far, then the figures the rule
// of that kind read.
QJsonObject jsonMove(const SearchTrace &trace, const TraceMove &move);

#endif // TRACEJSON_H

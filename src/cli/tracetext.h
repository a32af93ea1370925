#ifndef TRACETEXT_H
#define TRACETEXT_H

#include "traceoutput.h"
#include "tracecells.h"

#include <optional>

// A textbook's trace of each algorithm for people: its table first, then at
// each step the message, the pattern under it at its alignment, each
// compared character marked = or ≠ with its order, and the reason for the
// move; the totals last. Lines stay within 200 columns: where the message
// does not fit, each step shows a window of it around the pattern.
class TextTrace : public TraceWriter
{
public:
    TextTrace(const TracedTexts &texts, TraceOutput &out);

    void start() override;
    void begin(const SearchTrace &trace) override;
    bool take(const TraceStep &step) override;
    void end(const SearchTrace &trace) override;
    void finish() override;

private:
    void writeTable();
    void writeIndexed(const QString &indexLabel, const QString &entryLabel, const QList<qint64> &entries);
    void writeStep(const TraceStep &step);

    const std::optional<TraceCells::View> whole; // the message once under its ruler, where it fits
    qint64 held = 0; // the comparisons the steps of the trace under way hold
};

#endif // TRACETEXT_H

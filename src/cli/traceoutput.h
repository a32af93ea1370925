#ifndef TRACEOUTPUT_H
#define TRACEOUTPUT_H

// What --trace prints, written as the traces are made: the device gets the
// text a piece at a time, so that a long trace (100,000 comparisons drawn for
// people run to tens of megabytes) never sits whole in memory and a reader
// sees the first steps while the later ones are still being traced.

#include "searchtrace.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// What is traced: the texts, and where they came from.
struct TracedTexts
{
    QString message;
    QString pattern;
    QString messageSource; // the file, or empty where the message was given as text
    QString patternSource; // likewise
    SearchMode mode = SearchMode::FirstMatch;
};

// Gathers the text and hands it to the device in pieces of 64 KiB. After a
// write the device refused, nothing more is written and ok() is false.
class TraceOutput
{
public:
    explicit TraceOutput(QIODevice &device) : device(device) {}

    TraceOutput &operator<<(const QString &text);
    TraceOutput &operator<<(const QByteArray &bytes);

    // Writes what is gathered; false where the device refused it, now or before.
    bool flush();
    bool ok() const { return failure.isEmpty(); }
    // Why the device refused the text; empty while it took all.
    QString error() const { return failure; }

private:
    static constexpr qsizetype piece = 1 << 16;
    QIODevice &device;
    QByteArray buffer;
    QString failure;
};

// Writes the traces of texts to out in one format as the searches make them:
// the heading once (start), then for each algorithm its table (the sink's
// begin), each step as it ends (take, false once the output failed, which
// stops the trace) and its totals once traced (end), and what closes the
// whole last (finish).
class TraceWriter : public TraceSink
{
public:
    TraceWriter(const TracedTexts &texts, TraceOutput &out) : texts(texts), out(out) {}

    virtual void start() = 0;
    virtual void end(const SearchTrace &trace) = 0;
    virtual void finish() = 0;

protected:
    const TracedTexts &texts;
    TraceOutput &out;

    // The trace under way: its algorithm, mode, lengths and table (from
    // begin), and the steps written.
    SearchTrace trace;
    qint64 steps = 0;
};

#endif // TRACEOUTPUT_H

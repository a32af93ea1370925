/*
 * Gathers UTF-8 bytes until 64 KiB are held, then writes them; the failure text doubles as the
 * flag that stops later writes.
 */
#include "traceoutput.h"

#include <QIODevice>

TraceOutput &TraceOutput::operator<<(const QString &text)
{
    return *this << text.toUtf8();
}

TraceOutput &TraceOutput::operator<<(const QByteArray &bytes)
{
    if (!ok())
        return *this;
    buffer += bytes;
    if (buffer.size() >= piece)
        flush();
    return *this;
}

bool TraceOutput::flush()
{
    if (ok() && !buffer.isEmpty() && device.write(buffer) != buffer.size()) {
        // Must end up non-empty: ok() tests only this text.
        failure = device.errorString();
        if (failure.isEmpty())
            failure = QStringLiteral("the output took only part of the text");
    }
    buffer.clear();
    return ok();
}

/*
 * Builds a heading's line on one text: the file's name, or the text itself shortened, escaped and
 * quoted.
 */
#include "textheading.h"
#include "tracewords.h"

namespace {

QString onOneLine(QString text)
{
    constexpr qsizetype shown = 120;
    // Counts UTF-16 units before escaping; cuts one sooner rather than split a surrogate pair.
    if (text.size() > shown)
        text = text.left(text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown) + QStringLiteral("…");
    // Backslashes go first, or those added below would be doubled.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

} // namespace

QString textHeading(const QString &label, const QString &file, const QString &text, qint64 length)
{
    const QString shown = file.isEmpty() ? QLatin1Char('"') + onOneLine(text) + QLatin1Char('"') : file;
    return QStringLiteral("%1: %2, %3").arg(label, shown, TraceWords::characters(length));
}

/*
 * Turns a recorded search trace into short English text, one line for each step and one for the
 * algorithm's table. stepLine builds its line from comparisonWords, which in turn names both
 * characters through characterWords; tableWords uses characterWords for its shift entries too.
 * cellGlyph is separate and gives a single visible character instead of words. The functions keep
 * no state, and the message and pattern passed in must be the texts that the trace's indexes refer
 * to.
 */
#include "stepwords.h"

#include <QStringList>

QString characterWords(QChar c)
{
    switch (c.unicode()) {
    case ' ':
        return QStringLiteral("space");
    case '\n':
        return QStringLiteral("line feed");
    case '\r':
        return QStringLiteral("carriage return");
    case '\t':
        return QStringLiteral("tab");
    default:
        break;
    }
    // A no-break space counts as printable, so the isSpace test is what keeps it from showing as
    // an empty-looking pair of quotes.
    if (c.isPrint() && !c.isSpace() && !c.isSurrogate())
        return QLatin1Char('\'') + c + QLatin1Char('\'');
    // Padded to at least four digits: unit 0xA0 gives "a0", then "A0", then "U+00A0".
    return QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString cellGlyph(QChar c)
{
    switch (c.unicode()) {
    case ' ':
        return QStringLiteral("\u2423"); // open box
    case '\n':
        return QStringLiteral("\u21b5"); // downwards arrow with corner leftwards
    case '\r':
        return QStringLiteral("\u240d");
    case '\t':
        return QStringLiteral("\u21e5"); // rightwards arrow to bar
    default:
        break;
    }
    // Must come before the next test: a lone surrogate is not printable either and would end up as
    // the middle dot.
    if (c.isSurrogate())
        return QStringLiteral("\ufffd");
    if (!c.isPrint() || c.isSpace())
        return QStringLiteral("\u00b7");
    return QString(c);
}

// A low byte that differs from its unit only says something new where the
// unit is above 255; on Latin-1 texts the byte is the character.
bool onLowBytes(const TracedComparison &comparison, const QString &message, const QString &pattern)
{
    // Either side is enough: U+0161 against 'a' compares equal on the low byte 0x61, though the
    // characters differ.
    return comparison.onByte
        && (message.at(comparison.messageIndex).unicode() > 0xff || pattern.at(comparison.patternIndex).unicode() > 0xff);
}

QString comparisonWords(const TracedComparison &comparison, const QString &message, const QString &pattern)
{
    // The stored indexes count from 0 and the words from 1, so messageIndex 7 reads as "message
    // 8".
    QString words = QStringLiteral("message ") + QString::number(comparison.messageIndex + 1) + QLatin1Char(' ')
        + characterWords(message.at(comparison.messageIndex))
        + (comparison.equal ? QStringLiteral(" = ") : QStringLiteral(" \u2260 ")) + QStringLiteral("pattern ")
        + QString::number(comparison.patternIndex + 1) + QLatin1Char(' ') + characterWords(pattern.at(comparison.patternIndex));
    if (onLowBytes(comparison, message, pattern))
        words += QStringLiteral(" (low bytes)");
    return words;
}

QString stepLine(const TraceStep &step, const QString &message, const QString &pattern)
{
    QStringList comparisons;
    const qsizetype listed = qMin<qsizetype>(step.compared.size(), comparisonsPerLine);
    for (qsizetype i = 0; i < listed; ++i)
        comparisons << comparisonWords(step.compared.at(i), message, pattern);
    // With 20 comparisons, 16 are listed and the line goes on with "and 4 more".
    if (step.compared.size() > listed)
        comparisons << QStringLiteral("and %1 more").arg(step.compared.size() - listed);
    // Unlike the comparison indexes, the alignment is printed as stored, with no 1 added.
    QString line = QStringLiteral("alignment ") + QString::number(step.alignment) + QStringLiteral(": ")
        + comparisons.join(QStringLiteral(", "));
    if (step.match)
        line += QStringLiteral("; match at ") + QString::number(step.alignment);
    if (!step.why.isEmpty())
        line += QStringLiteral("; ") + step.why;
    return line;
}

QString tableWords(const SearchTrace &trace)
{
    if (trace.failure) {
        QStringList entries;
        for (qsizetype q = 0; q < trace.failure->size() && q < tableEntriesInWords; ++q)
            entries << QString::number(trace.failure->at(q));
        // The range in the caption still covers the whole table: 100 entries give "q = 0 to 99",
        // 64 numbers and the ellipsis.
        if (trace.failure->size() > tableEntriesInWords)
            entries << QStringLiteral("\u2026");
        return QStringLiteral("failure[q] for q = 0 to %1: ").arg(trace.failure->size() - 1)
            + entries.join(QStringLiteral(", "));
    }
    if (trace.shift) {
        QStringList entries;
        for (const auto &[byte, entry] : trace.shift->entries)
            entries << characterWords(QChar(byte)) + QLatin1Char(' ') + QString::number(entry);
        // At most 256 entries: short enough to read out whole.
        QString words = QStringLiteral("shift-table entries: ") + entries.join(QStringLiteral(", "));
        // Without entries the separator is left out, and the default shift follows the colon
        // directly.
        if (!entries.isEmpty())
            words += QStringLiteral("; ");
        return words + QStringLiteral("any other byte ") + QString::number(trace.shift->defaultShift);
    }
    return QString();
}

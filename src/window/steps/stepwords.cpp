/*
 * Works out what a step's drawing needs beyond its comparisons: a visible glyph for a character,
 * the matches carried over from the move before, and the two hashes of a Rabin-Karp step.
 */
#include "stepwords.h"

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
    // Half of a surrogate pair is no character by itself, so each half shows the replacement
    // character.
    if (c.isSurrogate())
        return QStringLiteral("\ufffd");
    if (!c.isPrint() || c.isSpace())
        return QStringLiteral("\u00b7");
    return QString(c);
}

qint64 carriedInto(const SearchTrace &trace, int step)
{
    // A step equal to the number of steps is allowed, since only the one before it is read.
    if (step <= 0 || step > trace.steps.size())
        return 0;
    const TraceMove &before = trace.steps.at(step - 1).move;
    return before.kind == TraceMove::Kind::ByFailure ? before.kept : 0;
}

std::optional<StepsView::Hashes> hashesAt(const SearchTrace &trace, int step)
{
    if (trace.algorithm != SearchAlgorithm::RabinKarp || step < 0 || step >= trace.steps.size())
        return std::nullopt;
    const TraceMove &move = trace.steps.at(step).move;
    return StepsView::Hashes{move.windowHash, move.patternHash};
}

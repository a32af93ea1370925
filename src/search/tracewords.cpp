/*
 * Turns the figures of a search trace into the sentences and short names a learner reads. why() is
 * the centre: it picks the wording by the move's kind and then by the trace's algorithm, and
 * reason() and stepLine() build a full sentence or a one-line summary round it. table() and
 * tableMeaning() put the algorithm's table into words and explain it. Nothing is searched again
 * here; the message and pattern passed in must be the ones traced, since the trace's positions
 * index them. Positions are held 0-based and get 1 added where they are printed as message,
 * pattern or alignment positions.
 */
#include "tracewords.h"

#include <QCoreApplication>
#include <QStringList>

namespace TraceWords {

namespace {

// These are free functions with no QObject::tr() to call, so the context is given by hand.
// Translations are looked up under exactly this name.
QString tr(const char *text)
{
    return QCoreApplication::translate("TraceWords", text);
}

// QString::number() never groups digits, so 65536 stays "65536" in every locale, unlike the counts
// from characters().
QString number(qint64 value)
{
    return QString::number(value);
}

// Padded to two digits, so 10 reads 0x0a.
QString hexByte(int byte)
{
    return QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

// "no character", "all 4 characters", "3 characters": what matched before a move.
QString matchedCharacters(qint64 matched, qint64 m)
{
    if (matched == 0)
        return tr("no character");
    if (matched == m)
        return tr("all %1").arg(characters(m));
    return characters(matched);
}

// Worked example: after a whole match of "abab", matched is 4 and failure[4] is 2, since "ab" both
// starts and ends it. The sentence says that 2 stay matched and the pattern moves on by 4 - 2 = 2.
QString knuthMorrisPratt(const SearchTrace &trace, const TraceStep &step)
{
    const TraceMove &move = step.move;
    const QString ends = tr("the message ends: the search ends");
    const QString how = matchedCharacters(move.matched, trace.patternLength);
    if (move.kind == TraceMove::Kind::ByOne)
        return tr("no character matched: moves on by one");
    // No rule moved the pattern here, so the sentence quotes no failure entry.
    if (move.kind == TraceMove::Kind::End)
        return tr("%1 matched, and %2").arg(how, ends);
    const QString stays = move.kept == 0 ? tr("none stays")
        : move.kept == 1                 ? tr("1 stays")
                                         : tr("%1 stay").arg(move.kept);
    // All strings go into one arg() call, which fills the placeholders in a single pass, so
    // inserted text is not searched for further ones. The last is empty unless this move ends the
    // search.
    return tr("%1 matched; failure[%2] = %3, so %4 matched and the pattern moves on by %5%6")
        .arg(how, number(move.matched), number(move.kept), stays, number(move.by),
             step.next ? QString() : QStringLiteral("; ") + ends);
}

// The end of a last step whose move takes the pattern past the message.
QString pastTheEnd()
{
    return tr(", which takes the pattern past the message's end: the search ends");
}

// The entry is itself the distance moved, so no separate figure for the move is given.
QString horspool(const TraceStep &step)
{
    const TraceMove &move = step.move;
    QString under = quoted(QChar(move.unit));
    // The table is read by low byte, which a learner can't see in a wider unit: '€' is U+20AC and
    // is looked up as 0xac. Up to 0xff the unit and its byte are the same number.
    if (move.unit > 0xff)
        under += tr(" (low byte %1)").arg(hexByte(move.byte));
    QString text = tr("%1 is under the pattern's last position; its shift-table entry is %2")
                       .arg(under, number(move.entry));
    if (!step.next)
        text += pastTheEnd();
    return text;
}

// "message 12 '2' ≠ pattern 1 '3'": the unequal pair of a move.
QString unequalPair(const TraceMove &move)
{
    return tr("message %1 %2 \u2260 pattern %3 %4")
        .arg(number(move.messagePosition + 1), quoted(QChar(move.unit)), number(move.patternPosition + 1),
             quoted(QChar(move.patternUnit)));
}

// The three kinds of mismatch share one sentence: both rules' shifts are printed and move.by shows
// which won. The bad character's may be 0 or less: with m = 4, an entry of 1 and the unequal pair
// at pattern index 1, it is 1 - 4 + 1 + 1 = -1, and the good suffix moves the pattern.
QString boyerMoore(const SearchTrace &trace, const TraceStep &step)
{
    const TraceMove &move = step.move;
    QString text;
    // A match has no unequal pair and no bad-character shift to quote, so it must be told apart
    // before those fields are read.
    if (move.kind == TraceMove::Kind::AfterMatch) {
        text = tr("%1 matched: the good suffix says %2 (the pattern's period): moves on by %3")
                   .arg(matchedCharacters(move.matched, trace.patternLength), number(move.goodSuffixShift),
                        number(move.by));
    } else {
        const QString mismatch = tr("%1 \u2260 %2 at pattern %3")
                                     .arg(quoted(QChar(move.unit)), quoted(QChar(move.patternUnit)),
                                          number(move.patternPosition + 1));
        // Boyer-Moore compares from the pattern's end, so the matched characters lie to the right
        // of the unequal one.
        text = move.matched == 0 ? mismatch
                                 : tr("%1 matched, then %2").arg(matchedCharacters(move.matched, trace.patternLength),
                                                                 mismatch);
        text += tr(": the bad character says %1, the good suffix says %2: moves on by %3")
                    .arg(number(move.badCharacterShift), number(move.goodSuffixShift), number(move.by));
    }
    if (!step.next)
        text += pastTheEnd();
    return text;
}

QString rabinKarp(const SearchTrace &trace, const TraceStep &step)
{
    const TraceMove &move = step.move;
    QString text;
    switch (move.kind) {
    case TraceMove::Kind::SpuriousHit:
        text = tr("hashes equal, but %1: a spurious hit; ").arg(unequalPair(move));
        break;
    case TraceMove::Kind::WindowMatches:
        text = tr("hashes equal, and %1 match: ").arg(matchedCharacters(trace.patternLength, trace.patternLength));
        break;
    // Where the hashes differ no character was compared, and the two hashes are the whole reason.
    default:
        text = hashes(move.windowHash, move.patternHash) + QStringLiteral(": ");
        break;
    }
    // The kind tells how the window compared, even at the last alignment, so the end of the search
    // is read from step.next and not from the kind.
    return text + (step.next ? tr("moves on by one") : tr("the last alignment: the search ends"));
}

} // namespace

// Gives a character a form that can be seen in running text. The four commonest blanks get names,
// because a quoted blank would look like nothing.
QString quoted(QChar c)
{
    switch (c.unicode()) {
    case ' ':
        return tr("space");
    case '\n':
        return tr("line feed");
    case '\r':
        return tr("carriage return");
    case '\t':
        return tr("tab");
    default:
        break;
    }
    // Other blanks, control characters and lone halves of a surrogate pair can't be shown by
    // themselves and fall through to the code: a no-break space gives U+00A0.
    if (c.isPrint() && !c.isSpace() && !c.isSurrogate())
        return QLatin1Char('\'') + c + QLatin1Char('\'');
    // Padded to the usual four digits: 7 gives U+0007.
    return QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// Only exactly 1 takes the singular, so 0 gives "0 characters". The locale groups the digits: 1000
// is "1,000" in US English.
QString characters(qint64 count, const QLocale &locale)
{
    return count == 1 ? tr("1 character") : tr("%1 characters").arg(locale.toString(count));
}

// Returns a clause with no full stop, so that stepLine() can set it after a semicolon and reason()
// can make a sentence of it.
QString why(const SearchTrace &trace, const TraceStep &step)
{
    switch (step.move.kind) {
    // Stopping at the first match reads the same for every algorithm, so it is settled before the
    // algorithm is looked at; the functions below never meet this kind.
    case TraceMove::Kind::FirstMatch:
        return tr("the first match: the search stops");
    case TraceMove::Kind::ByOne:
    case TraceMove::Kind::End:
    case TraceMove::Kind::ByFailure:
    case TraceMove::Kind::ByShift:
    case TraceMove::Kind::BadCharacter:
    case TraceMove::Kind::GoodSuffix:
    case TraceMove::Kind::BothRules:
    case TraceMove::Kind::AfterMatch:
    case TraceMove::Kind::HashesDiffer:
    case TraceMove::Kind::WindowMatches:
    case TraceMove::Kind::SpuriousHit:
        break;
    }
    switch (trace.algorithm) {
    case SearchAlgorithm::Naive:
        return step.move.kind == TraceMove::Kind::End ? tr("the last alignment: the search ends")
                                                      : tr("moves on by one");
    case SearchAlgorithm::KnuthMorrisPratt:
        return knuthMorrisPratt(trace, step);
    // Horspool leaves the switch for the call after it, which gives the function a result on every
    // path.
    case SearchAlgorithm::Horspool:
        break;
    case SearchAlgorithm::BoyerMoore:
        return boyerMoore(trace, step);
    case SearchAlgorithm::RabinKarp:
        return rabinKarp(trace, step);
    }
    return horspool(step);
}

QString hashes(qint64 windowHash, qint64 patternHash)
{
    // The sign is worked out from the two hashes, so the same words serve for equal and unequal
    // ones.
    return tr("window hash %1 %2 pattern hash %3")
        .arg(number(windowHash), windowHash == patternHash ? QStringLiteral("=") : QStringLiteral("\u2260"),
             number(patternHash));
}

QString reason(const SearchTrace &trace, const TraceStep &step)
{
    QString text;
    if (step.match)
        text = tr("Match at position %1. ").arg(step.alignment + 1);
    const QString because = why(trace, step);
    // at(0) needs a text that isn't empty, so no clause from why(), translated or not, may be
    // empty. A first character without an upper case, such as a quotation mark, stays as it is.
    return text + because.at(0).toUpper() + because.mid(1) + QLatin1Char('.');
}

// Without this note a comparison of bytes could look false: U+0141 and 'A' are equal there, as
// both have the low byte 0x41. Where both units fit in a byte, nothing needs saying.
QString lowBytesNote(const TracedComparison &compared, const QString &message, const QString &pattern)
{
    const bool differ = message.at(compared.messageIndex).unicode() > 0xff
        || pattern.at(compared.patternIndex).unicode() > 0xff;
    return compared.onByte && differ ? tr(" (low bytes)") : QString();
}

// Both indexes are used unchecked by at(), so they must lie within the texts passed in.
QString comparison(const TracedComparison &compared, const QString &message, const QString &pattern)
{
    return tr("message %1 %2 %3 pattern %4 %5")
               .arg(number(compared.messageIndex + 1), quoted(message.at(compared.messageIndex)),
                    compared.equal ? QStringLiteral("=") : QStringLiteral("\u2260"),
                    number(compared.patternIndex + 1), quoted(pattern.at(compared.patternIndex)))
        + lowBytesNote(compared, message, pattern);
}

QString stepLine(const SearchTrace &trace, const TraceStep &step, const QString &message, const QString &pattern)
{
    QStringList comparisons;
    // Long steps are cut to comparisonsPerLine, which keeps the line readable; the remainder is
    // given as a number below.
    const qsizetype listed = qMin<qsizetype>(step.compared.size(), comparisonsPerLine);
    for (qsizetype i = 0; i < listed; ++i)
        comparisons << comparison(step.compared.at(i), message, pattern);
    if (step.compared.size() > listed)
        comparisons << tr("and %1 more").arg(step.compared.size() - listed);
    // Rabin-Karp compares no character where the hashes differ.
    QString line = tr("alignment %1: ").arg(step.alignment + 1) + comparisons.join(QStringLiteral(", "));
    if (step.match)
        line += tr("; match at %1").arg(step.alignment + 1);
    // An empty list would otherwise leave a stray semicolon straight after "alignment 1: ".
    return line + (comparisons.isEmpty() ? QString() : QStringLiteral("; ")) + why(trace, step);
}

// Names a table byte by the pattern character it came from: for a pattern "€x", byte 0xac gives
// "0xac ('€')".
QString shiftTableKey(int byte, const QString &pattern)
{
    // The last position is left out because Horspool's table is made from the positions before it.
    // Where several wide units share the byte, the first is named.
    for (qsizetype k = 0; k + 1 < pattern.size(); ++k) {
        const char16_t unit = pattern.at(k).unicode();
        if ((unit & 0xff) == byte && unit > 0xff)
            return QStringLiteral("%1 (%2)").arg(hexByte(byte), quoted(QChar(unit)));
    }
    return quoted(QChar(byte));
}

// Goes by which table the trace holds, not by its algorithm; with none of the four, the result is
// an empty string.
QString table(const SearchTrace &trace, const QString &pattern)
{
    if (trace.failure) {
        QStringList entries;
        // Long tables are cut to tableEntriesInWords and end in an ellipsis, while the range in
        // the sentence still gives the full table's last index. An empty pattern has the single
        // entry -1, for q = 0.
        for (qsizetype q = 0; q < trace.failure->size() && q < tableEntriesInWords; ++q)
            entries << number(trace.failure->at(q));
        if (trace.failure->size() > tableEntriesInWords)
            entries << QStringLiteral("\u2026");
        return tr("failure[q] for q = 0 to %1: ").arg(trace.failure->size() - 1) + entries.join(QStringLiteral(", "));
    }
    if (trace.shift) {
        QStringList entries;
        for (const auto &[byte, entry] : trace.shift->entries)
            entries << shiftTableKey(byte, pattern) + QLatin1Char(' ') + number(entry);
        // At most 256 entries: short enough to read out whole.
        QString words = tr("shift-table entries: ") + entries.join(QStringLiteral(", "));
        // A pattern of one character has no position before its last, so the list may be empty and
        // only the default is then given.
        if (!entries.isEmpty())
            words += QStringLiteral("; ");
        return words + tr("any other byte %1").arg(trace.shift->defaultShift);
    }
    if (trace.boyerMoore) {
        const BoyerMooreTable &tables = *trace.boyerMoore;
        QStringList entries;
        for (qsizetype k = 0; k < tables.badCharacter.size() && k < tableEntriesInWords; ++k)
            entries << quoted(QChar(tables.badCharacter.at(k).first)) + QLatin1Char(' ')
                    + number(tables.badCharacter.at(k).second);
        if (tables.badCharacter.size() > tableEntriesInWords)
            entries << QStringLiteral("\u2026");
        QString words = tr("bad-character entries: ") + entries.join(QStringLiteral(", "));
        if (!entries.isEmpty())
            words += QStringLiteral("; ");
        words += tr("any other character %1").arg(tables.defaultShift);
        // With no entries the range below would read "0 to -1".
        if (tables.goodSuffix.isEmpty())
            return words;
        QStringList shifts;
        for (qsizetype i = 0; i < tables.goodSuffix.size() && i < tableEntriesInWords; ++i)
            shifts << number(tables.goodSuffix.at(i));
        if (tables.goodSuffix.size() > tableEntriesInWords)
            shifts << QStringLiteral("\u2026");
        return words + tr("; good suffixes, bmGs[i] for i = 0 to %1: ").arg(tables.goodSuffix.size() - 1)
            + shifts.join(QStringLiteral(", "));
    }
    if (trace.rabinKarp) {
        const RabinKarpFigures &figures = *trace.rabinKarp;
        return tr("radix d = %1, modulus q = %2; the pattern's hash is %3, and h = d^(m-1) mod q = %4")
            .arg(number(figures.radix), number(figures.modulus), number(figures.patternHash),
                 number(figures.highOrder));
    }
    return QString();
}

QString tableMeaning(const SearchTrace &trace)
{
    // Chosen by algorithm, unlike table(), so the explanation can be given even where the trace
    // holds no table. The default shift is then taken from patternLength, which is the same m.
    switch (trace.algorithm) {
    case SearchAlgorithm::Naive:
        break;
    case SearchAlgorithm::KnuthMorrisPratt:
        return tr("Failure table: failure[q] is the length of the longest proper prefix of the pattern's first q "
                  "characters that is also their suffix (-1 for q = 0). After q matched characters and an unequal "
                  "one, failure[q] of them stay matched.");
    case SearchAlgorithm::Horspool:
        return tr("Shift table: the pattern moves on by the entry of the message character (its low byte) under "
                  "the pattern's last position; %1 for every other byte.")
            .arg(trace.shift ? trace.shift->defaultShift : trace.patternLength);
    case SearchAlgorithm::BoyerMoore:
        return tr("Bad-character entries: how far the pattern's last occurrence of a character, before its last "
                  "position, lies from that position; %1 for every other character. Good suffixes: bmGs[i] is how far "
                  "the pattern moves on when the characters after position i matched and the one at i did not, so "
                  "that the matched ones meet equal ones again. After a mismatch the pattern moves on by the larger "
                  "of the two rules' shifts; after a match by bmGs[0].")
            .arg(trace.boyerMoore ? trace.boyerMoore->defaultShift : trace.patternLength);
    case SearchAlgorithm::RabinKarp:
        return tr("Hashes: a window of the message, and the pattern, read as a number whose digits are its "
                  "characters in radix d, the first the highest, modulo q. Only where the window's hash is the "
                  "pattern's are the characters compared; h is the first character's weight, taken out as the "
                  "window rolls on by one.");
    }
    return tr("No table: the naive search compares at every alignment in turn, from the left, and moves on by one.");
}

QString withoutSteps(const SearchTrace &trace)
{
    // Judged by the pattern's length alone, so it holds only for a trace that ran to its end
    // without a step; one stopped before its first step would be told that its pattern is too
    // long.
    return trace.patternLength == 0 ? tr("The empty pattern matches at every position, without a comparison.")
                                    : tr("The pattern is longer than the message: no alignment to compare at.");
}

// Fixed names that don't go through tr(), so they are the same in every language, unlike the
// sentences above.
QString kindName(TraceMove::Kind kind)
{
    switch (kind) {
    case TraceMove::Kind::ByOne:
        return QStringLiteral("by-one");
    case TraceMove::Kind::ByFailure:
        return QStringLiteral("by-failure");
    case TraceMove::Kind::ByShift:
        return QStringLiteral("by-shift");
    case TraceMove::Kind::BadCharacter:
        return QStringLiteral("bad-character");
    case TraceMove::Kind::GoodSuffix:
        return QStringLiteral("good-suffix");
    case TraceMove::Kind::BothRules:
        return QStringLiteral("both-rules");
    case TraceMove::Kind::AfterMatch:
        return QStringLiteral("after-match");
    case TraceMove::Kind::HashesDiffer:
        return QStringLiteral("hashes-differ");
    case TraceMove::Kind::WindowMatches:
        return QStringLiteral("window-matches");
    case TraceMove::Kind::SpuriousHit:
        return QStringLiteral("spurious-hit");
    case TraceMove::Kind::FirstMatch:
        return QStringLiteral("first-match");
    case TraceMove::Kind::End:
        break;
    }
    return QStringLiteral("end");
}

} // namespace TraceWords

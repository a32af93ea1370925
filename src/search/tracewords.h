#ifndef TRACEWORDS_H
#define TRACEWORDS_H

// Every sentence in which a trace is told, to the eye and to a screen reader,
// on the command line and in the steps window: written here from the steps'
// figures (searchtrace.h), so that each rule is told in one voice and a
// character is quoted one way. Positions are told 1-based.

#include "searchtrace.h"

#include <QChar>
#include <QLocale>
#include <QString>

namespace TraceWords {

// A character as a learner reads it: 'a' in quotes, and by name where a
// quote would show nothing ("space", "line feed", "carriage return", "tab",
// "U+00A0" for other invisible units and for half a surrogate pair).
QString quoted(QChar c);

// "1 character", "12 characters"; "35,147 characters" in a locale that
// groups digits.
QString characters(qint64 count, const QLocale &locale = QLocale::c());

// Why the pattern moved on after step, or why the search ends there:
// "moves on by one"; "3 characters matched; failure[3] = 1, so 1 stays
// matched and the pattern moves on by 2"; "'d' is under the pattern's last
// position; its shift-table entry is 4"; "2 characters matched, then 'C' ≠
// 'G' at pattern 6: the bad character says 4, the good suffix says 4: moves
// on by 4"; "window hash 0 ≠ pattern hash 12: moves on by one"; "hashes
// equal, but message 12 '2' ≠ pattern 1 '3': a spurious hit; moves on by
// one"; "the first match: the search stops".
QString why(const SearchTrace &trace, const TraceStep &step);

// Rabin-Karp's two hashes at an alignment: "window hash 0 ≠ pattern hash
// 12", "window hash 12 = pattern hash 12".
QString hashes(qint64 windowHash, qint64 patternHash);

// The step told as a sentence on its own: "Match at position 5. " where it
// matched, then why, capitalised and ended with a full stop.
QString reason(const SearchTrace &trace, const TraceStep &step);

// One comparison: "message 8 'a' = pattern 4 'a'", with "(low bytes)" where
// Horspool compared the low bytes of units that differ from them.
QString comparison(const TracedComparison &compared, const QString &message, const QString &pattern);

// " (low bytes)" where Horspool compared the low bytes of units that differ
// from them (a unit above 255 on either side); else empty.
QString lowBytesNote(const TracedComparison &compared, const QString &message, const QString &pattern);

// One step in one line: "alignment 5: message 8 'a' = pattern 4 'a',
// message 7 'c' ≠ pattern 3 'b'; moves on by 2". A step with very many
// comparisons lists the first comparisonsPerLine of them and says how many
// more it made, so that a line stays one a screen reader can read out.
QString stepLine(const SearchTrace &trace, const TraceStep &step, const QString &message, const QString &pattern);
inline constexpr int comparisonsPerLine = 16;

// A byte of Horspool's shift table: the character it is, or, where the
// pattern has a unit above 255 with that low byte, the byte and that unit
// ("0x3b ('λ')").
QString shiftTableKey(int byte, const QString &pattern);

// The table of the trace in one line: "failure[q] for q = 0 to 4: -1, 0, 0,
// 0, 1" (the first tableEntriesInWords entries of a long one);
// "shift-table entries: 'a' 3, 'b' 2, 'r' 1; any other byte 4";
// "bad-character entries: 'A' 1, 'C' 6, 'G' 2; any other character 8; good
// suffixes, bmGs[i] for i = 0 to 7: 7, 7, 7, 2, 7, 4, 7, 1"; "radix d =
// 65536, modulus q = 13; the pattern's hash is 12, and h = d^(m-1) mod q =
// 3"; empty for the naive search.
QString table(const SearchTrace &trace, const QString &pattern);
inline constexpr int tableEntriesInWords = 64;

// What the table of the trace means, as a paragraph: "Failure table:
// failure[q] is the length of …"; for the naive search, that it keeps none.
QString tableMeaning(const SearchTrace &trace);

// Why a trace holds no step: "The empty pattern matches at every position,
// without a comparison." or "The pattern is longer than the message: no
// alignment to compare at."
QString withoutSteps(const SearchTrace &trace);

// The kind of a move as programs read it, in --trace's JSON: "by-one",
// "by-failure", "by-shift", "bad-character", "good-suffix", "both-rules",
// "after-match", "hashes-differ", "window-matches", "spurious-hit",
// "first-match", "end".
QString kindName(TraceMove::Kind kind);

} // namespace TraceWords

#endif // TRACEWORDS_H

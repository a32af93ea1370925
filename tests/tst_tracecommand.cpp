// --trace, run as a user runs it: the built program in a child process with
// no display. Its JSON against the program's own traceSearch and the
// textbook comparison counts (each step's move held to its rule), its text
// against textbook traces worked out by hand, the limit of what a trace
// holds, and a trace into a pipe whose reader goes away.

#include "algorithmrows.h"
#include "childprocess.h"
#include "corealgorithms.h"
#include "filebytes.h"
#include "memorylimit.h"
#include "searchtrace.h"
#include "tracetext.h"
#include "tracewords.h"

#include <QtTest>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

// It holds "abra" at 1, 8, 33 and 40 (1-based), so a trace of all matches goes through four of
// them and the text between, while a trace to the first match stops at the very first alignment.
const QString magician = QStringLiteral("abracadabra, said the magician: abracadabra!");

// The keys of a JSON object, sorted.
QStringList keysOf(const QJsonObject &object)
{
    // The result is compared with a whole literal list, so a key too many fails as surely as a
    // missing one. The lists in the tests must be written in the same code unit order: "by" before
    // "byte", and "pattern" before "pattern_position" before "position".
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Whether the JSON text writes every number as a plain decimal integer:
// outside the strings, no exponent and no decimal point.
bool plainIntegers(const QByteArray &json)
{
    // This has to look at the raw bytes: once parsed, 3e5 and 300000 are the same number to
    // QJsonValue, and toInteger() would accept both.
    QString outside = QString::fromUtf8(json);
    // The strings go first, since the sentences in them may well have a digit next to a full stop
    // or an "e". In the expression a backslash is taken together with the character after it, so
    // an escaped quote does not end the string early and leave its tail among the numbers.
    outside.remove(QRegularExpression(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"")));
    return !outside.contains(QRegularExpression(QStringLiteral("[0-9][.eE]|[.eE][0-9]")));
}

// The algorithm of a name in the output, looked up in the table of names.
SearchAlgorithm algorithmOf(const QString &name)
{
    // The name must be the long one, as the output writes it: "knuth-morris-pratt", where the
    // command line also takes "kmp".
    for (const SearchAlgorithm algorithm : allAlgorithms) {
        if (name == QLatin1String(namesOf(algorithm).programName))
            return algorithm;
    }
    // qFatal ends the whole test program, so there is no value to return after it. A name misspelt
    // in a data row stops the run here instead of failing that row alone.
    qFatal("no algorithm named %s", qPrintable(name));
}

// Rabin-Karp's hash of text[from, from + m) as Cormen et al. define it:
// Horner's rule in radix 65,536, modulo q.
qint64 hashOf(const QString &text, qsizetype from, qsizetype m, qint64 q)
{
    // Each window is worked out afresh, with nothing carried over from the window before, so a
    // mistake in rolling a hash on cannot repeat itself here. With q = 3, "ba" gives 98 % 3 = 2,
    // then (2 * 65536 + 97) % 3 = 0. The hash stays below q, so the product fits in 64 bits as
    // long as q is at most 2^47.
    qint64 hash = 0;
    for (qsizetype i = from; i < from + m; ++i)
        hash = (hash * 65536 + text.at(i).unicode()) % q;
    return hash;
}

// 65,536^(m - 1) mod q.
qint64 highOrder(qsizetype m, qint64 q)
{
    // Starting from 1 % q and not from 1 keeps the result below q even for a modulus of 1. For m =
    // 5 and q = 13, 65536 % 13 is 3, and h goes 1, 3, 9, 1, 3. For m = 1 the loop does not run and
    // the weight is 1 % q.
    qint64 h = 1 % q;
    for (qsizetype i = 1; i < m; ++i)
        h = h * 65536 % q;
    return h;
}

// Boyer-Moore's bad-character entry of unit in the JSON's table.
qint64 badCharacterEntry(const QJsonObject &table, int unit)
{
    // The table is a list of [unit, distance] pairs holding just the characters that have an entry
    // of their own; the others take the default. For the pattern GCAGAGAG, 'C' finds 6 and 'T'
    // falls through to 8. A table without its default gives -1, which is no distance.
    for (const QJsonValue &entry : table.value("bad_character").toArray()) {
        if (entry.toArray().at(0).toInt(-1) == unit)
            return entry.toArray().at(1).toInteger(-1);
    }
    return table.value("default").toInteger(-1);
}

// The shift-table entry of byte in the JSON's table.
qint64 shiftEntry(const QJsonObject &table, int byte)
{
    // The key is a low byte and not a whole unit, so two characters may share an entry: '-' and
    // U+4E2D both look up 0x2d. The caller does the masking before it asks.
    for (const QJsonValue &entry : table.value("shift").toArray()) {
        if (entry.toArray().at(0).toInt(-1) == byte)
            return entry.toArray().at(1).toInteger(-1);
    }
    return table.value("default").toInteger(-1);
}

// A step's move in the JSON: the core's, field for field, with the fields
// of its kind and no other, and held to its rule from the JSON's own
// figures (positions 1-based): how far each kind moves the pattern from
// what it read, and where that takes the next step.
void checkMove(const QJsonObject &step, const SearchTrace &trace, const TraceStep &want, const QString &message,
               const QString &pattern, const QJsonValue &table)
{
    // The macros below return from this function alone when they fail, so the caller has to ask
    // whether the test has failed before it goes on to the next step. The fields are read with
    // defaults that cannot pass for a right value, so that a missing field fails its comparison.
    const QJsonObject move = step.value("move").toObject();
    const TraceMove &wanted = want.move;
    // The message of a failure carries the algorithm, the 1-based alignment and the move as it was
    // written, since one data row may check many steps through the same lines of code.
    const QString context = QStringLiteral("%1, alignment %2: %3")
                                .arg(QLatin1String(namesOf(trace.algorithm).programName))
                                .arg(want.alignment + 1)
                                .arg(QString::fromUtf8(QJsonDocument(move).toJson(QJsonDocument::Compact)));
    // The kind is settled first: the switch below goes by the kind that was wanted, and its checks
    // of keys and figures make sense only if the JSON names the same one.
    QVERIFY2(move.value("kind").toString() == TraceWords::kindName(wanted.kind), qPrintable(context));
    QVERIFY2(move.value("by").toInteger(-1) == wanted.by, qPrintable(context));
    const qint64 alignment = step.value("alignment").toInteger(-1);
    const qint64 by = move.value("by").toInteger(-1);
    // A null next means that no step follows, so there is no landing place to hold the distance
    // to. In the book's example the step at 17 moves on by 7, to 24, where 8 characters no longer
    // fit in a message of 24. Kinds that must have a step after them check for null themselves.
    const QJsonValue next = step.value("next");
    // Where a rule moved the pattern on, the next step stands that far on.
    const auto movesTo = [&] { return next.isNull() || next.toInteger(-1) == alignment + by; };
    const qint64 m = trace.patternLength;
    const QJsonArray compared = step.value("compared").toArray();
    // The unequal pair a move names: the message's unit at its position, the
    // pattern's at its own, under the alignment, and the step's last
    // comparison.
    const auto unequalPair = [&] {
        // Both positions are 1-based and tied together by the alignment: under alignment 2,
        // pattern position 6 lies at message position 2 + 6 - 1 = 7.
        const qint64 position = move.value("position").toInteger(-1);
        const qint64 patternPosition = move.value("pattern_position").toInteger(-1);
        const QJsonObject last = compared.last().toObject();
        // The order of these conditions matters. The positions are first held to the trace's and
        // the pattern's to 1..m, and && stops there if they are wrong, so at() is not reached with
        // an index outside the strings. The default of true for "equal" makes a comparison without
        // that field fail.
        return position == wanted.messagePosition + 1 && patternPosition == wanted.patternPosition + 1
            && patternPosition >= 1 && patternPosition <= m && position == alignment + patternPosition - 1
            && move.value("unit").toInt(-1) == message.at(position - 1).unicode()
            && move.value("pattern_unit").toInt(-1) == pattern.at(patternPosition - 1).unicode()
            && !last.value("equal").toBool(true) && last.value("message").toInteger(-1) == position
            && last.value("pattern").toInteger(-1) == patternPosition;
    };
    const QJsonObject hash = step.value("hash").toObject();
    // The two defaults differ so that a step without hashes does not count as one whose hashes are
    // equal. For the algorithms that have no hash this is false, and their cases do not use it.
    const bool hashesEqual = hash.value("window").toInteger(-1) == hash.value("pattern").toInteger(-2);
    switch (wanted.kind) {
    case TraceMove::Kind::ByOne:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        // A step must follow here, unlike in the cases that take movesTo() alone: where the search
        // ends instead, the move is of another kind, with a distance of 0.
        QVERIFY2(by == 1 && !next.isNull() && movesTo(), qPrintable(context));
        break;
    case TraceMove::Kind::ByFailure: {
        QVERIFY2(keysOf(move) == (QStringList{"by", "kept", "kind", "matched"}), qPrintable(context));
        const qint64 matched = move.value("matched").toInteger(-1);
        const qint64 kept = move.value("kept").toInteger(-1);
        QVERIFY2(matched == wanted.matched && kept == wanted.kept, qPrintable(context));
        const QJsonArray failure = table.toObject().value("failure").toArray();
        // The table has one entry more than the pattern has characters, from q = 0 to q = m, so
        // matched may be m after a full match. The range is checked before the entry is read. The
        // default is -2 because -1 is a real entry, that of q = 0.
        QVERIFY2(matched >= 1 && matched < failure.size() && kept == failure.at(matched).toInteger(-2),
                 qPrintable(context));
        // With 3 matched and failure[3] = 1, the pattern moves on by 2, which puts the kept
        // character under the message character it already matched. From alignment 1 the next step
        // stands at 3.
        QVERIFY2(by == matched - kept && movesTo(), qPrintable(context));
        break;
    }
    case TraceMove::Kind::ByShift: {
        QVERIFY2(keysOf(move) == (QStringList{"by", "byte", "entry", "kind", "position", "unit"}), qPrintable(context));
        const qint64 position = move.value("position").toInteger(-1);
        const int unit = move.value("unit").toInt(-1);
        const int byte = move.value("byte").toInt(-1);
        QVERIFY2(position == wanted.lastPosition + 1 && unit == wanted.unit && byte == wanted.byte
                     && move.value("entry").toInteger(-1) == wanted.entry,
                 qPrintable(context));
        // Whatever was compared in the step, and wherever it went wrong, the shift is read from
        // the message character under the pattern's last position. For a pattern of 2 at alignment
        // 2 that is position 3.
        QVERIFY2(position == alignment + trace.patternLength - 1, qPrintable(context));
        // Masking with 0xff takes the low byte, so U+4E2D gives 0x2d. The position has been held
        // to the trace's above, before it is used as an index.
        QVERIFY2(unit == message.at(position - 1).unicode() && byte == (unit & 0xff), qPrintable(context));
        QVERIFY2(move.value("entry").toInteger(-1) == shiftEntry(table.toObject(), byte), qPrintable(context));
        // The entry is the whole move, after a match as well as after a mismatch. The same kind
        // covers a move past the message's end, which movesTo() accepts as a null next.
        QVERIFY2(by == move.value("entry").toInteger(-1) && movesTo(), qPrintable(context));
        break;
    }
    case TraceMove::Kind::BadCharacter:
    case TraceMove::Kind::GoodSuffix:
    case TraceMove::Kind::BothRules: {
        // The three kinds carry the same fields, both rules' shifts among them, and differ only in
        // which of the two was larger. They are therefore checked together, and the kind is worked
        // out again from the figures at the end.
        QVERIFY2(keysOf(move) == (QStringList{"bad_character", "by", "entry", "good_suffix", "kind", "matched",
                                              "pattern_position", "pattern_unit", "position", "unit"}),
                 qPrintable(context));
        QVERIFY2(unequalPair(), qPrintable(context));
        const qint64 patternPosition = move.value("pattern_position").toInteger(-1);
        const qint64 entry = move.value("entry").toInteger(-1);
        // The default is far below zero because a bad-character shift may itself be negative, when
        // the character's last occurrence lies to the right of the mismatch. With m = 8, an entry
        // of 1 and a mismatch at position 1 it is 1 - 8 + 1 = -6, so -1 could be a real value.
        const qint64 badCharacter = move.value("bad_character").toInteger(-1000);
        const qint64 goodSuffix = move.value("good_suffix").toInteger(-1);
        // Boyer-Moore compares from the right, so what matched lies after the unequal position.
        // For m = 8 and a mismatch at 6, two characters matched and three were compared.
        QVERIFY2(move.value("matched").toInteger(-1) == m - patternPosition && compared.size() == m - patternPosition + 1,
                 qPrintable(context));
        QVERIFY2(entry == wanted.entry && entry == badCharacterEntry(table.toObject(), move.value("unit").toInt(-1)),
                 qPrintable(context));
        // bmBc[c] - m + 1 + i, with i the 0-based position.
        QVERIFY2(badCharacter == wanted.badCharacterShift && badCharacter == entry - m + patternPosition,
                 qPrintable(context));
        // The table is indexed from 0 and the JSON's pattern position from 1, hence the minus one.
        // A mismatch at position 7 of GCAGAGAG reads the seventh entry, 7.
        QVERIFY2(goodSuffix == wanted.goodSuffixShift
                     && goodSuffix == table.toObject().value("good_suffix").toArray().at(patternPosition - 1).toInteger(-1),
                 qPrintable(context));
        // At alignment 17 of the book's example 'C' gives 6 - 8 + 7 = 5 and the good suffix 7, so
        // the move is 7. Taking the larger also keeps the pattern going forward where the bad
        // character's shift is zero or negative.
        QVERIFY2(by == qMax(badCharacter, goodSuffix) && movesTo(), qPrintable(context));
        // Equal shifts are a kind of their own, not a win for either rule: in the book's example
        // 'C' against 'G' at pattern 6 gives 4 by both.
        const TraceMove::Kind kind = badCharacter > goodSuffix ? TraceMove::Kind::BadCharacter
            : goodSuffix > badCharacter                      ? TraceMove::Kind::GoodSuffix
                                                             : TraceMove::Kind::BothRules;
        QVERIFY2(kind == wanted.kind, qPrintable(context));
        break;
    }
    case TraceMove::Kind::AfterMatch:
        QVERIFY2(keysOf(move) == (QStringList{"by", "good_suffix", "kind", "matched"}), qPrintable(context));
        QVERIFY2(move.value("matched").toInteger(-1) == m && step.value("match").toBool() && compared.size() == m,
                 qPrintable(context));
        // With no unequal character there is no bad-character shift to weigh, and the move is the
        // table's first entry. For GCAGAGAG that is 7, from the match at 6 to alignment 13.
        QVERIFY2(move.value("good_suffix").toInteger(-1) == table.toObject().value("good_suffix").toArray().at(0).toInteger(-1),
                 qPrintable(context));
        QVERIFY2(by == move.value("good_suffix").toInteger(-1) && movesTo(), qPrintable(context));
        break;
    case TraceMove::Kind::HashesDiffer:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        // Unequal hashes prove the window different from the pattern, so no character may have
        // been compared. The window's hash still has to be the unequal one in the JSON's own
        // figures, not just by the name of the kind.
        QVERIFY2(by == 1 && movesTo() && !hashesEqual && compared.isEmpty() && !step.value("match").toBool(),
                 qPrintable(context));
        break;
    case TraceMove::Kind::WindowMatches:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind", "matched"}), qPrintable(context));
        QVERIFY2(move.value("matched").toInteger(-1) == m && compared.size() == m && step.value("match").toBool(),
                 qPrintable(context));
        // A match moves Rabin-Karp on by one, as the other outcomes do when the search goes on, so
        // matches that overlap are found. Next is null if this was the last window.
        QVERIFY2(by == 1 && movesTo() && hashesEqual, qPrintable(context));
        break;
    case TraceMove::Kind::SpuriousHit:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind", "matched", "pattern_position", "pattern_unit", "position",
                                              "unit"}),
                 qPrintable(context));
        // Rabin-Karp compares from the left, so what matched lies before the unequal position, the
        // other way round from Boyer-Moore. A mismatch at pattern 2 means one character matched
        // and two comparisons.
        QVERIFY2(unequalPair() && move.value("matched").toInteger(-1) == move.value("pattern_position").toInteger(-1) - 1
                     && compared.size() == move.value("pattern_position").toInteger(-1),
                 qPrintable(context));
        QVERIFY2(by == 1 && movesTo() && hashesEqual && !step.value("match").toBool(), qPrintable(context));
        break;
    case TraceMove::Kind::FirstMatch:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        // In the mode that stops at the first match the pattern goes nowhere: a distance of 0 and
        // no next step, even where the message has room for more alignments.
        QVERIFY2(by == 0 && step.value("match").toBool() && next.isNull(), qPrintable(context));
        // Rabin-Karp's hashes were equal to come to it.
        QVERIFY2(trace.algorithm != SearchAlgorithm::RabinKarp || hashesEqual, qPrintable(context));
        break;
    case TraceMove::Kind::End:
        // Knuth-Morris-Pratt can run out of message partway through the pattern, so its last move
        // also says how many characters were matched at that point. For the others the kind and
        // the distance of 0 are all there is.
        if (trace.algorithm == SearchAlgorithm::KnuthMorrisPratt) {
            QVERIFY2(keysOf(move) == (QStringList{"by", "kind", "matched"}), qPrintable(context));
            QVERIFY2(move.value("matched").toInteger(-1) == wanted.matched, qPrintable(context));
        } else {
            QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        }
        QVERIFY2(by == 0 && next.isNull(), qPrintable(context));
        break;
    }
}

} // namespace

// A test starts the program in a child process, reads what it wrote and compares that with figures
// computed here or written down by hand. Qt Test finds the private slots by name: a slot ending in
// _data supplies the rows for the test it is named after, and init() runs before each row, so
// tests share no files. The helpers runProgram and runIntoPipe start the program, the second of
// them with a reader that may stop early.
class tst_TraceCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void traceJson_data();
    void traceJson();
    void traceJsonPastTheLimit();
    void rabinKarpTeachersCase();
    void boyerMooreBookExample_data();
    void boyerMooreBookExample();
    void traceText_data();
    void traceText();
    void traceTextOfLongMessage();
    void closedPipe_data();
    void closedPipe();

private:
    // The directory exists only once init() has run, so a _data function cannot call this: Qt Test
    // collects the rows before init().
    QString path(const char *name) const { return directory->filePath(QString::fromLatin1(name)); }
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_TraceCommand::init()
{
    // Assigning the new directory destroys the one before it, and QTemporaryDir then removes that
    // directory with the files in it. If this fails, Qt Test skips the test's own body for the
    // row.
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

void tst_TraceCommand::traceJson_data()
{
    // The values of a row follow the order and the exact types of these columns. That is why the
    // moduli are written as qint64(2) below: a plain 2 would be an int and would not fit the
    // column.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("choice");  // --algorithm or --algorithms, --modulus; none for the window's three
    QTest::addColumn<QStringList>("traced");  // the algorithms traced, in order, by their names in the output
    QTest::addColumn<qint64>("modulus");      // Rabin-Karp's
    QTest::addColumn<bool>("asFiles");        // the texts in files, not given as text

    // One character to the reader, but two UTF-16 units. The "surrogates" row therefore has a
    // message length of 6, not 4, and matches at 2 and 5.
    const QString grinning = QString::fromUtf8("\U0001F600");
    // The order matters as well as the names: the output must list the algorithms in just this
    // order, the three alone if none is chosen and the other two after them for "all".
    const QStringList three{"naive", "knuth-morris-pratt", "horspool"};
    const QStringList five = three + QStringList{"boyer-moore", "rabin-karp"};
    const QStringList all{"--algorithms", "all"};
    // The modulus expected in Rabin-Karp's table where a row passes no --modulus, and the one
    // handed to the in-process trace for the same row.
    const qint64 prime = SearchOptions::maximumModulus;
    QTest::newRow("magician-all") << magician << "abra" << true << QStringList() << three << prime << false;
    QTest::newRow("magician-first") << magician << "abra" << false << QStringList() << three << prime << false;
    QTest::newRow("magician-files") << magician << "abra" << true << QStringList() << three << prime << true;
    // The short name is for the command line alone; the output still has to say
    // "knuth-morris-pratt", as it does in the next row, which asks for it by that name.
    QTest::newRow("kmp-only") << magician << "abra" << true << QStringList{"--algorithm", "kmp"}
                              << QStringList{"knuth-morris-pratt"} << prime << false;
    QTest::newRow("kmp-long-name") << magician << "abra" << true << QStringList{"--algorithm", "knuth-morris-pratt"}
                                   << QStringList{"knuth-morris-pratt"} << prime << false;
    QTest::newRow("horspool-only") << magician << "abra" << false << QStringList{"--algorithm", "horspool"}
                                   << QStringList{"horspool"} << prime << false;
    QTest::newRow("naive-only") << "aabab" << "ab" << true << QStringList{"--algorithm", "naive"}
                                << QStringList{"naive"} << prime << false;
    QTest::newRow("boyer-moore-only") << magician << "abra" << true << QStringList{"--algorithm", "boyer-moore"}
                                      << QStringList{"boyer-moore"} << prime << false;
    QTest::newRow("rabin-karp-only") << magician << "abra" << true << QStringList{"--algorithm", "rabin-karp"}
                                     << QStringList{"rabin-karp"} << prime << false;
    QTest::newRow("five-all") << magician << "abra" << true << all << five << prime << false;
    QTest::newRow("five-first") << magician << "abra" << false << all << five << prime << false;
    // The order asked for is not the one "all" gives, so the row fails if the output falls back on
    // that one.
    QTest::newRow("list-in-order") << magician << "abra" << true << QStringList{"--algorithms", "rabin-karp,kmp,boyer-moore"}
                                   << QStringList{"rabin-karp", "knuth-morris-pratt", "boyer-moore"} << prime << false;
    // Boyer-Moore's rules on a periodic pattern: every kind of its moves.
    QTest::newRow("book-example-five") << "GCATCGCAGAGAGTATACAGTACG" << "GCAGAGAG" << true << all << five << prime << false;
    // The pattern has a period of 2, so after a match Boyer-Moore may move on by just 2, and
    // Knuth-Morris-Pratt keeps 4 of the 6 characters. The matches are at 1, 8 and 15.
    QTest::newRow("periodic-five") << "abababbabababaababab" << "ababab" << true << all << five << prime << false;
    // A small modulus: spurious hits everywhere, a modulus of 2 even at
    // every other window.
    QTest::newRow("modulus-2") << magician << "abra" << true << QStringList{"--algorithm", "rabin-karp", "--modulus", "2"}
                               << QStringList{"rabin-karp"} << qint64(2) << false;
    // The modulus is given along with all five algorithms, and the other four must trace as they
    // would without it.
    QTest::newRow("modulus-13-five") << "2359023141526739921" << "31415" << true << all + QStringList{"--modulus", "13"}
                                     << five << qint64(13) << false;
    // Modulo 3 the first three windows "ab", "bb" and "ba" hash to 0, 1 and 0, and the pattern to
    // 0. The search therefore meets a spurious hit, then unequal hashes, then the match at 3 where
    // it stops.
    QTest::newRow("modulus-3-first") << "abbaba" << "ba" << false
                                     << QStringList{"--algorithms", "rabin-karp", "--modulus", "3"}
                                     << QStringList{"rabin-karp"} << qint64(3) << false;
    // U+4E2D ends in the byte 0x2d, which is '-'. Horspool's low bytes are thus equal at alignment
    // 2, where the characters are not, and the match is at 4.
    QTest::newRow("wide-same-byte") << QString::fromUtf8("a-c\u4e2dc") << QString::fromUtf8("\u4e2dc") << true
                                    << all << five << prime << false;
    QTest::newRow("surrogates") << QString("a" + grinning + "b" + grinning) << grinning << true << all << five << prime
                                << false;
    // Quoted in the reasons, so escaped in the JSON.
    QTest::newRow("quotes") << "say \"hi\\\" now\"" << "w\"" << true << all << five << prime << false;
    QTest::newRow("line-ends") << "one\ntwo\ttwo\n" << "tw" << true << all << five << prime << false;
    // This row and the three after it are the edges: a pattern longer than the message, so no
    // window at all; an empty pattern, which matches without a comparison; an empty message; and a
    // single window that is the whole message.
    QTest::newRow("longer-pattern") << "abc" << "abcd" << true << all << five << prime << false;
    QTest::newRow("empty-pattern") << "abc" << "" << true << all << five << prime << false;
    QTest::newRow("empty-message") << "" << "a" << true << all << five << prime << false;
    QTest::newRow("one-character") << "a" << "a" << true << all << five << prime << false;
}

// The JSON read back holds the keys listed and nothing else, each trace as
// the program's own traceSearch makes it, with the figures' count.
void tst_TraceCommand::traceJson()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(QStringList, choice);
    QFETCH(QStringList, traced);
    QFETCH(qint64, modulus);
    QFETCH(bool, asFiles);

    QStringList arguments = QStringList{"--trace", "--format", "json"} + choice;
    if (all)
        arguments.append(QStringLiteral("--all"));
    if (asFiles) {
        // The files get the bare UTF-8 bytes with no line end added, so the lengths and positions
        // expected are the same as when the text is given on the command line.
        QVERIFY(writeBytes(path("message.txt"), message.toUtf8()));
        QVERIFY(writeBytes(path("pattern.txt"), pattern.toUtf8()));
        arguments << path("message.txt") << path("pattern.txt");
    } else {
        arguments << QStringLiteral("--message") << message << QStringLiteral("--pattern") << pattern;
    }
    const ProgramRun run = runProgram(arguments);
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    // The check for plain integers is made on the bytes as they came, before the parser turns the
    // numbers into values.
    QVERIFY2(plainIntegers(run.out), run.out.constData());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + QLatin1Char('\n') + run.out));
    const QJsonObject top = document.object();
    QCOMPARE(keysOf(top), (QStringList{"algorithms", "message_length", "mode", "pattern_length"}));
    // Lengths are counted in UTF-16 units, as QString counts them, and so are the positions
    // further down.
    QCOMPARE(top.value("message_length").toInteger(-1), qint64(message.size()));
    QCOMPARE(top.value("pattern_length").toInteger(-1), qint64(pattern.size()));
    QCOMPARE(top.value("mode").toString(), all ? QStringLiteral("all") : QStringLiteral("first"));

    const SearchOptions options{modulus};
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const QJsonArray algorithms = top.value("algorithms").toArray();
    QCOMPARE(algorithms.size(), traced.size());
    const SearchMode mode = all ? SearchMode::AllMatches : SearchMode::FirstMatch;
    // The two lists are walked side by side, so each entry must be the algorithm expected at that
    // place; their sizes were compared just above, which keeps the index in range.
    for (qsizetype a = 0; a < traced.size(); ++a) {
        const SearchAlgorithm algorithm = algorithmOf(traced.at(a));
        const SearchTrace trace = traceSearch(algorithm, message, pattern, mode, nullptr, traceLimit, options);
        const QJsonObject got = algorithms.at(a).toObject();
        const QString &context = traced.at(a);
        const bool rabinKarp = algorithm == SearchAlgorithm::RabinKarp;
        // A second source of truth. The program and traceSearch may share a mistake, and comparing
        // one with the other would not show it; the textbook's count is worked out separately, and
        // the totals must agree with both.
        const Counted textbook = entryOf(algorithm).textbook(message, pattern, all, options);
        QCOMPARE(got.value("name").toString(), context);
        // Rabin-Karp's entry has two totals that the others must not have at all, so the two lists
        // of keys are written out separately.
        if (rabinKarp) {
            QCOMPARE(keysOf(got), (QStringList{"comparisons", "complete", "hash_comparisons", "matches", "name",
                                               "spurious_hits", "steps", "table"}));
            QCOMPARE(got.value("hash_comparisons").toInteger(-1), textbook.hashComparisons);
            QCOMPARE(got.value("hash_comparisons").toInteger(-1), trace.hashComparisons);
            QCOMPARE(got.value("spurious_hits").toInteger(-1), textbook.spuriousHits);
            QCOMPARE(got.value("spurious_hits").toInteger(-1), trace.spuriousHits);
        } else {
            QCOMPARE(keysOf(got), (QStringList{"comparisons", "complete", "matches", "name", "steps", "table"}));
        }
        QCOMPARE(got.value("comparisons").toInteger(-1), textbook.comparisons);
        QCOMPARE(got.value("comparisons").toInteger(-1), trace.comparisons);
        // The default is the wrong answer, so a missing key fails. The rows' searches are small
        // enough to fit in a trace whole; the cut-off case has a test of its own.
        QCOMPARE(got.value("complete").toBool(false), true);
        QList<qint64> matches;
        for (const QJsonValue &position : got.value("matches").toArray())
            matches.append(position.toInteger(-1) - 1); // 1-based
        QCOMPARE(matches, trace.matches);

        const QJsonValue table = got.value("table");
        // Which of the trace's tables is set decides the shape expected in the JSON. An algorithm
        // without one, the naive search, must write null and not an empty object.
        if (trace.failure) {
            QCOMPARE(keysOf(table.toObject()), QStringList{"failure"});
            QList<qint64> failure;
            for (const QJsonValue &entry : table.toObject().value("failure").toArray())
                failure.append(entry.toInteger(-2));
            QCOMPARE(failure, *trace.failure);
        } else if (trace.shift) {
            QCOMPARE(keysOf(table.toObject()), (QStringList{"default", "shift"}));
            QCOMPARE(table.toObject().value("default").toInteger(-1), trace.shift->defaultShift);
            // The pairs go into a list and not a map, so the order in which the table is written
            // is compared too, and an entry written twice would show.
            QList<QPair<int, qint64>> entries;
            for (const QJsonValue &entry : table.toObject().value("shift").toArray())
                entries.append({entry.toArray().at(0).toInt(-1), entry.toArray().at(1).toInteger(-1)});
            QCOMPARE(entries, trace.shift->entries);
        } else if (trace.boyerMoore) {
            QCOMPARE(keysOf(table.toObject()), (QStringList{"bad_character", "default", "good_suffix"}));
            QCOMPARE(table.toObject().value("default").toInteger(-1), trace.boyerMoore->defaultShift);
            // The default is the pattern's length: a character that does not occur before the last
            // position lets the whole pattern pass it.
            QCOMPARE(table.toObject().value("default").toInteger(-1), qint64(m));
            QList<QPair<char16_t, qint64>> entries;
            for (const QJsonValue &entry : table.toObject().value("bad_character").toArray())
                entries.append({char16_t(entry.toArray().at(0).toInt(-1)), entry.toArray().at(1).toInteger(-1)});
            QCOMPARE(entries, trace.boyerMoore->badCharacter);
            QList<qint64> goodSuffix;
            for (const QJsonValue &entry : table.toObject().value("good_suffix").toArray())
                goodSuffix.append(entry.toInteger(-1));
            QCOMPARE(goodSuffix, trace.boyerMoore->goodSuffix);
            QCOMPARE(goodSuffix.size(), m);
        } else if (trace.rabinKarp) {
            const QJsonObject figures = table.toObject();
            QCOMPARE(keysOf(figures), (QStringList{"high_order", "modulus", "pattern_hash", "radix"}));
            QCOMPARE(figures.value("radix").toInteger(-1), trace.rabinKarp->radix);
            QCOMPARE(figures.value("radix").toInteger(-1), qint64(65536));
            QCOMPARE(figures.value("modulus").toInteger(-1), modulus);
            QCOMPARE(figures.value("pattern_hash").toInteger(-1), trace.rabinKarp->patternHash);
            QCOMPARE(figures.value("high_order").toInteger(-1), trace.rabinKarp->highOrder);
            // For an empty pattern there is no window to hash, and its two figures are held to the
            // trace's alone. Otherwise they are worked out again here from the definition.
            if (m > 0) {
                QCOMPARE(figures.value("pattern_hash").toInteger(-1), hashOf(pattern, 0, m, modulus));
                QCOMPARE(figures.value("high_order").toInteger(-1), highOrder(m, modulus));
            }
        } else {
            QVERIFY2(table.isNull(), qPrintable(context));
        }

        const QJsonArray steps = got.value("steps").toArray();
        QCOMPARE(steps.size(), trace.steps.size());
        // Rabin-Karp has a step at every alignment, up to its first match
        // where the mode stops there.
        if (rabinKarp && m > 0 && m <= n) {
            // With every match wanted there is one step a window: a message of 19 and a pattern of
            // 5 give 19 - 5 + 1 = 15. To the first match it is the match's 0-based position plus
            // one, so a match at index 2 takes 3 steps.
            const qint64 alignments = !all && !textbook.positions.isEmpty() ? textbook.positions.first() + 1 : n - m + 1;
            QCOMPARE(steps.size(), alignments);
        }
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QJsonObject step = steps.at(i).toObject();
            const TraceStep &want = trace.steps.at(i);
            if (rabinKarp) {
                QCOMPARE(keysOf(step), (QStringList{"alignment", "compared", "hash", "match", "move", "next", "why"}));
                const QJsonObject hash = step.value("hash").toObject();
                QCOMPARE(keysOf(hash), (QStringList{"pattern", "window"}));
                // Rabin-Karp moves on by one whatever it finds, so the step's index gives its
                // alignment. That lets the window's hash be worked out from i in the next line,
                // without trusting the alignment in the JSON.
                QCOMPARE(step.value("alignment").toInteger(-1), qint64(i + 1));
                QCOMPARE(hash.value("window").toInteger(-1), hashOf(message, i, m, modulus));
                QCOMPARE(hash.value("pattern").toInteger(-1), table.toObject().value("pattern_hash").toInteger(-2));
            } else {
                QCOMPARE(keysOf(step), (QStringList{"alignment", "compared", "match", "move", "next", "why"}));
            }
            QCOMPARE(step.value("alignment").toInteger(-1), want.alignment + 1); // 1-based
            // The default is the opposite of what is wanted, so a step without the field cannot
            // pass by luck. The same goes for "equal" below.
            QCOMPARE(step.value("match").toBool(!want.match), want.match);
            QCOMPARE(step.value("next").isNull(), !want.next);
            if (want.next)
                QCOMPARE(step.value("next").toInteger(-1), *want.next + 1);
            // The sentence is held to the one TraceWords makes from the in-process step, word for
            // word; other tests here spell out some of these sentences in full.
            QCOMPARE(step.value("why").toString(), TraceWords::why(trace, want));
            const QJsonArray compared = step.value("compared").toArray();
            QCOMPARE(compared.size(), want.compared.size());
            for (qsizetype k = 0; k < compared.size(); ++k) {
                const QJsonObject c = compared.at(k).toObject();
                const TracedComparison &w = want.compared.at(k);
                QCOMPARE(keysOf(c), (QStringList{"equal", "message", "on", "pattern"}));
                QCOMPARE(c.value("message").toInteger(-1), w.messageIndex + 1); // 1-based
                QCOMPARE(c.value("pattern").toInteger(-1), w.patternIndex + 1);
                QCOMPARE(c.value("equal").toBool(!w.equal), w.equal);
                // Horspool compares low bytes first and then whole units, so the same pair of
                // positions can appear twice in a step. This field tells the two apart.
                QCOMPARE(c.value("on").toString(), w.onByte ? QStringLiteral("byte") : QStringLiteral("unit"));
            }
            checkMove(step, trace, want, message, pattern, table);
            // A failure inside checkMove returns from checkMove only. Without this the loop would
            // go on and pile up failures from the steps that follow.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// A search of more comparisons than a trace holds: the first 100,000 in
// steps, the whole count, every match, and the limit said.
void tst_TraceCommand::traceJsonPastTheLimit()
{
    // A message of one repeated letter and a pattern of that letter give exactly one comparison,
    // one step and one match at each position, so the three totals can be told apart from the
    // limit at a glance.
    QVERIFY(writeBytes(path("message.txt"), QByteArray(300000, 'a')));
    const ProgramRun run = runProgram({"--trace", "--all", "--algorithm", "naive", "--format", "json",
                                       path("message.txt"), "--pattern", "a"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QVERIFY(plainIntegers(run.out));
    // The count is looked for as text too, with its comma, so that it is seen to be written in
    // full as 300000 and not cut to the 100,000 steps shown.
    QVERIFY(run.out.contains("\"comparisons\": 300000,"));
    const QJsonObject naive = QJsonDocument::fromJson(run.out).object().value("algorithms").toArray().at(0).toObject();
    QCOMPARE(naive.value("comparisons").toInteger(-1), qint64(300000));
    QCOMPARE(naive.value("complete").toBool(true), false);
    const QJsonArray steps = naive.value("steps").toArray();
    QCOMPARE(steps.size(), qsizetype(100000));
    // The last step kept still names the one after it, at 100,001: the search went on from there,
    // and only the record of it stopped.
    QCOMPARE(steps.last().toObject().value("next").toInteger(-1), qint64(100001));
    const QJsonArray matches = naive.value("matches").toArray();
    // Matches do not fall under the limit; all 300,000 are listed, up to the last position.
    QCOMPARE(matches.size(), qsizetype(300000));
    QCOMPARE(matches.last().toInteger(-1), qint64(300000));

    const ProgramRun text = runProgram({"--trace", "--all", "--algorithm", "naive", path("message.txt"), "--pattern", "a"});
    QVERIFY2(text.ended && text.status == 0, qPrintable(describe(text)));
    QVERIFY(text.out.contains("\nComparisons: 300000; the first 100000 are shown above\n"));

    // Rabin-Karp's hash comparisons count toward the limit: 100,000 steps
    // of no character compared, and the whole count.
    QVERIFY(writeBytes(path("bees.txt"), QByteArray(300000, 'b')));
    // The letters differ, and so do their hashes, 98 and 97, at every window. No character is ever
    // compared, and the hash comparisons alone have to bring the trace to its limit.
    const ProgramRun hashes = runProgram({"--trace", "--all", "--algorithm", "rabin-karp", "--format", "json",
                                          path("bees.txt"), "--pattern", "a"});
    QVERIFY2(hashes.ended && hashes.status == 0, qPrintable(describe(hashes)));
    const QJsonObject rabinKarp =
        QJsonDocument::fromJson(hashes.out).object().value("algorithms").toArray().at(0).toObject();
    QCOMPARE(rabinKarp.value("comparisons").toInteger(-1), qint64(0));
    QCOMPARE(rabinKarp.value("hash_comparisons").toInteger(-1), qint64(300000));
    QCOMPARE(rabinKarp.value("complete").toBool(true), false);
    QCOMPARE(rabinKarp.value("steps").toArray().size(), qsizetype(traceLimit));

    // Its text says so, and that every character comparison (none) is shown:
    // the text trace's own writer, on a limit of 50, which is the program's
    // totals without 100 MB of steps to read through.
    TracedTexts texts;
    // 300 windows against a limit of 50: the figures keep the shape of the long case while the
    // text stays small enough to search.
    texts.message = QString(300, QLatin1Char('b'));
    texts.pattern = QStringLiteral("a");
    texts.mode = SearchMode::AllMatches;
    QBuffer written;
    QVERIFY(written.open(QIODevice::WriteOnly));
    TraceOutput out(written);
    TextTrace writer(texts, out);
    writer.start();
    // The steps go to the writer as the search makes them, between start() and end(), while the
    // trace returned carries the totals. The search counts on past the limit, so the totals say
    // 300 where 50 steps were drawn.
    const SearchTrace cut = traceSearch(SearchAlgorithm::RabinKarp, texts.message, texts.pattern, texts.mode, writer,
                                        nullptr, 50);
    writer.end(cut);
    writer.finish();
    // The output is flushed before the buffer is read, so that what the checks below see is the
    // whole text.
    QVERIFY(out.flush());
    const QByteArray drawn = written.data();
    // The cut must fall exactly at the limit: step 50 is there and step 51 is not.
    QVERIFY(drawn.contains("\nStep 50, alignment 50\n") && !drawn.contains("\nStep 51,"));
    QVERIFY2(drawn.contains("\nComparisons: 0, every one shown above\n"
                            "Hash comparisons: 300; the first 50 are shown above; spurious hits: 0\n"),
             drawn.right(300).constData());
}

// The teacher's case of Cormen et al. with q = 13: the pattern's hash 12,
// d^(m-1) mod q = 3, one step at each of the 15 alignments, the match at 7
// and the spurious hits at 12 and 15 (1-based), every other window's hash
// unequal and no character compared there.
void tst_TraceCommand::rabinKarpTeachersCase()
{
    const ProgramRun run = runProgram({"--trace", "--algorithm", "rabin-karp", "--modulus", "13", "--all", "--format",
                                       "json", "--message", "2359023141526739921", "--pattern", "31415"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    const QJsonArray algorithms = QJsonDocument::fromJson(run.out).object().value("algorithms").toArray();
    QCOMPARE(algorithms.size(), 1);
    const QJsonObject rabinKarp = algorithms.at(0).toObject();
    QCOMPARE(rabinKarp.value("name").toString(), QStringLiteral("rabin-karp"));
    const QJsonObject table = rabinKarp.value("table").toObject();
    QCOMPARE(table.value("radix").toInteger(-1), qint64(65536));
    QCOMPARE(table.value("modulus").toInteger(-1), qint64(13));
    // By Horner's rule with 65536 % 13 = 3, the units of "31415" are 12, 10, 0, 10 and 1 modulo
    // 13, and the hash goes 12, 7, 8, 8, 12.
    QCOMPARE(table.value("pattern_hash").toInteger(-1), qint64(12));
    QCOMPARE(table.value("high_order").toInteger(-1), qint64(3));
    QCOMPARE(rabinKarp.value("hash_comparisons").toInteger(-1), qint64(15));
    QCOMPARE(rabinKarp.value("spurious_hits").toInteger(-1), qint64(2));
    QCOMPARE(rabinKarp.value("comparisons").toInteger(-1), qint64(8)); // 5 at the match, 1 and 2 at the hits
    QCOMPARE(rabinKarp.value("matches").toArray(), QJsonArray{7});

    const QJsonArray steps = rabinKarp.value("steps").toArray();
    QCOMPARE(steps.size(), qsizetype(15));
    QStringList kinds;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QJsonObject step = steps.at(i).toObject();
        QCOMPARE(step.value("alignment").toInteger(-1), qint64(i + 1));
        const QString kind = step.value("move").toObject().value("kind").toString();
        kinds.append(kind);
        const QJsonObject hash = step.value("hash").toObject();
        QCOMPARE(hash.value("pattern").toInteger(-1), qint64(12));
        // This and the next line hold in both directions: a window whose hash is 12 must have been
        // compared, and one with another hash must not. Comparing the two truth values for
        // equality says both at once.
        QCOMPARE(hash.value("window").toInteger(-1) == 12, kind != QLatin1String("hashes-differ"));
        QCOMPARE(step.value("compared").toArray().isEmpty(), kind == QLatin1String("hashes-differ"));
    }
    // The indexes are 0-based, so 6, 11 and 14 stand for the alignments 7, 12 and 15. At 12 the
    // window starts with '2' against '3', one comparison; at 15 it is '3' and '9' against '3' and
    // '1', two.
    QStringList expected(15, QStringLiteral("hashes-differ"));
    expected[6] = QStringLiteral("window-matches");
    expected[11] = QStringLiteral("spurious-hit");
    expected[14] = QStringLiteral("spurious-hit");
    QCOMPARE(kinds, expected);
    QCOMPARE(steps.at(0).toObject().value("why").toString(),
             QStringLiteral("window hash 0 \u2260 pattern hash 12: moves on by one"));
    QCOMPARE(steps.at(11).toObject().value("why").toString(),
             QStringLiteral("hashes equal, but message 12 '2' \u2260 pattern 1 '3': a spurious hit; moves on by one"));
    const QJsonObject hit = steps.at(11).toObject().value("move").toObject();
    QCOMPARE(hit.value("position").toInteger(-1), qint64(12));
    QCOMPARE(hit.value("pattern_position").toInteger(-1), qint64(1));
    QCOMPARE(hit.value("unit").toInt(-1), int('2'));
    QCOMPARE(hit.value("pattern_unit").toInt(-1), int('3'));
    // The spurious hit at 15 is on the last window, so its move says one but no step follows it.
    QVERIFY(steps.at(14).toObject().value("next").isNull());
}

void tst_TraceCommand::boyerMooreBookExample_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<qint64>("comparisons");
    QTest::addColumn<QList<qint64>>("alignments");

    // The comparisons at the five alignments are 1, 3, 8, 3 and 2, which makes 17. A search that
    // stops at the match at 6 has made the first three lots, 12.
    QTest::addRow("all") << true << qint64(17) << QList<qint64>{1, 2, 6, 13, 17};
    QTest::addRow("first") << false << qint64(12) << QList<qint64>{1, 2, 6};
}

// Charras and Lecroq's example: bmBc A 1, C 6, G 2 and 8 for every other
// character, bmGs 7 7 7 2 7 4 7 1, and 17 comparisons for every match, 12
// to the first.
void tst_TraceCommand::boyerMooreBookExample()
{
    QFETCH(bool, all);
    QFETCH(qint64, comparisons);
    QFETCH(QList<qint64>, alignments);

    QStringList arguments{"--trace", "--algorithm", "boyer-moore", "--format", "json", "--message",
                          "GCATCGCAGAGAGTATACAGTACG", "--pattern", "GCAGAGAG"};
    if (all)
        arguments.append(QStringLiteral("--all"));
    const ProgramRun run = runProgram(arguments);
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    const QJsonObject boyerMoore = QJsonDocument::fromJson(run.out).object().value("algorithms").toArray().at(0).toObject();
    QCOMPARE(boyerMoore.value("name").toString(), QStringLiteral("boyer-moore"));
    const QJsonObject table = boyerMoore.value("table").toObject();
    // The characters are written as their numbers, so 'A' here stands for 65. The distances are
    // measured from the last position, index 7, and leave that position out: 'A' at 6 gives 1, 'G'
    // at 5 gives 2 and 'C' at 1 gives 6.
    QCOMPARE(table.value("bad_character").toArray(),
             (QJsonArray{QJsonArray{'A', 1}, QJsonArray{'C', 6}, QJsonArray{'G', 2}}));
    QCOMPARE(table.value("default").toInteger(-1), qint64(8));
    // The 4 at index 5 shows the rule: "AG" matched and 'G' did not, so the pattern moves until
    // another "AG" not preceded by 'G' comes under it. The one at index 4 is preceded by 'G' and
    // is passed over; the one at index 2 is preceded by 'C', 4 places back.
    QCOMPARE(table.value("good_suffix").toArray(), (QJsonArray{7, 7, 7, 2, 7, 4, 7, 1}));
    QCOMPARE(boyerMoore.value("comparisons").toInteger(-1), comparisons);
    QCOMPARE(boyerMoore.value("matches").toArray(), QJsonArray{6});
    QList<qint64> got;
    for (const QJsonValue &step : boyerMoore.value("steps").toArray())
        got.append(step.toObject().value("alignment").toInteger(-1));
    // The alignments follow from the shifts: 1 + 1 = 2, + 4 = 6, + 7 = 13, + 4 = 17. To the first
    // match the list ends at 6.
    QCOMPARE(got, alignments);
    const QJsonObject second = boyerMoore.value("steps").toArray().at(1).toObject();
    QCOMPARE(second.value("why").toString(),
             QStringLiteral("2 characters matched, then 'C' \u2260 'G' at pattern 6: the bad character says 4, the good "
                            "suffix says 4: moves on by 4"));
    QCOMPARE(second.value("move").toObject().value("kind").toString(), QStringLiteral("both-rules"));
}

void tst_TraceCommand::traceText_data()
{
    // The arguments are those after --trace, and the trace is the whole of the standard output,
    // compared to the letter. The spaces, the empty lines and the line end at the close of the raw
    // strings are part of what is expected, so the strings must not be re-indented to suit the
    // code.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("trace");

    // Worked out by hand from each algorithm's steps.
    QTest::newRow("naive") << QStringList{"--all", "--algorithm", "naive", "--message", "aabab", "--pattern", "ab"}
                           << QString::fromUtf8(R"(Message: "aabab", 5 characters
Pattern: "ab", 2 characters
Traced to every match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Naive
=====

No table: the naive search compares at every alignment in turn, from the left, and moves on by one.

  12345
  aabab

Step 1, alignment 1
  aabab
  ab
  =≠
  12
  → moves on by one

Step 2, alignment 2: a match
  aabab
   ab
   ==
   12
  → moves on by one

Step 3, alignment 3
  aabab
    ab
    ≠
    1
  → moves on by one

Step 4, alignment 4: a match
  aabab
     ab
     ==
     12
  → the last alignment: the search ends

Comparisons: 7, every one shown above
Matches: 2, at 2 and 4

)");
    // "aba" matched, then 'c' against 'a': failure[3] = 1 keeps the last
    // 'a' matched; 'b' against 'a' falls back to none, and the search
    // goes on from the same 'a'.
    QTest::newRow("knuth-morris-pratt") << QStringList{"--algorithm", "kmp", "--message", "abaabac", "--pattern", "abac"}
                                        << QString::fromUtf8(R"(Message: "abaabac", 7 characters
Pattern: "abac", 4 characters
Traced to the first match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Knuth-Morris-Pratt
==================

Failure table: failure[q] is the length of the longest proper prefix of the pattern's first q characters that is also
their suffix (-1 for q = 0). After q matched characters and an unequal one, failure[q] of them stay matched.
  q           0  1  2  3  4
  failure[q] -1  0  0  1  0

  1234567
  abaabac

Step 1, alignment 1
  abaabac
  abac
  ===≠
  1234
  → 3 characters matched; failure[3] = 1, so 1 stays matched and the pattern moves on by 2

Step 2, alignment 3
  abaabac
    abac
     ≠
     1
  → 1 character matched; failure[1] = 0, so none stays matched and the pattern moves on by 1

Step 3, alignment 4: a match
  abaabac
     abac
     ====
     1234
  → the first match: the search stops

Comparisons: 9, every one shown above
Matches: 1, at 4

)");
    // U+4E2D's low byte is '-' (0x2d): equal bytes at alignment 2 are
    // unequal units, and only the units confirm the match at 4. U+4E2D takes
    // two columns, and so does every cell it is drawn in.
    QTest::newRow("horspool") << QStringList{"--all", "--algorithm", "horspool", "--message",
                                             QString::fromUtf8("a-c\u4e2dc"), "--pattern", QString::fromUtf8("\u4e2dc")}
                              << QString::fromUtf8(R"(Message: "a-c中c", 5 characters
Pattern: "中c", 2 characters
Traced to every match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Boyer-Moore-Horspool
====================

Shift table: the pattern moves on by the entry of the message character (its low byte) under the pattern's last
position; 2 for every other byte.
  0x2d ('中') 1

  1234 5
  a-c中c

Step 1, alignment 1
  a -c中c
  中c
    ≠
    1
  → '-' is under the pattern's last position; its shift-table entry is 1

Step 2, alignment 2
  a- c中c
   中c
   = =   (low bytes)
   2 1
   ≠   (units)
   3
  → 'c' is under the pattern's last position; its shift-table entry is 2

Step 3, alignment 4: a match
  a-c中c
     中c
     = =   (low bytes)
     2 1
     = =   (units)
     3 4
  → 'c' is under the pattern's last position; its shift-table entry is 2, which takes the pattern past the message's end: the search ends

Comparisons: 8, every one shown above
Matches: 1, at 4

)");
    // Charras and Lecroq's example: bmBc over the pattern but its last
    // character, bmGs whole; each mismatch moves by the larger rule, the
    // match by bmGs[0] = 7, 17 comparisons in all.
    QTest::newRow("boyer-moore") << QStringList{"--all", "--algorithm", "boyer-moore", "--message",
                                                "GCATCGCAGAGAGTATACAGTACG", "--pattern", "GCAGAGAG"}
                                 << QString::fromUtf8(R"(Message: "GCATCGCAGAGAGTATACAGTACG", 24 characters
Pattern: "GCAGAGAG", 8 characters
Traced to every match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Boyer-Moore
===========

Bad-character entries: how far the pattern's last occurrence of a character, before its last position, lies from that
position; 8 for every other character. Good suffixes: bmGs[i] is how far the pattern moves on when the characters after
position i matched and the one at i did not, so that the matched ones meet equal ones again. After a mismatch the
pattern moves on by the larger of the two rules' shifts; after a match by bmGs[0].
  'A' 1   'C' 6   'G' 2
  i        0  1  2  3  4  5  6  7
  bmGs[i]  7  7  7  2  7  4  7  1

          10        20
  123456789012345678901234
  GCATCGCAGAGAGTATACAGTACG

Step 1, alignment 1
  GCATCGCAGAGAGTATACAGTACG
  GCAGAGAG
         ≠
         1
  → 'A' ≠ 'G' at pattern 8: the bad character says 1, the good suffix says 1: moves on by 1

Step 2, alignment 2
  GCATCGCAGAGAGTATACAGTACG
   GCAGAGAG
        ≠==
        321
  → 2 characters matched, then 'C' ≠ 'G' at pattern 6: the bad character says 4, the good suffix says 4: moves on by 4

Step 3, alignment 6: a match
  GCATCGCAGAGAGTATACAGTACG
       GCAGAGAG
       ========
       87654321
  → all 8 characters matched: the good suffix says 7 (the pattern's period): moves on by 7

Step 4, alignment 13
  GCATCGCAGAGAGTATACAGTACG
              GCAGAGAG
                   ≠==
                   321
  → 2 characters matched, then 'C' ≠ 'G' at pattern 6: the bad character says 4, the good suffix says 4: moves on by 4

Step 5, alignment 17
  GCATCGCAGAGAGTATACAGTACG
                  GCAGAGAG
                        ≠=
                        21
  → 1 character matched, then 'C' ≠ 'A' at pattern 7: the bad character says 5, the good suffix says 7: moves on by 7, which takes the pattern past the message's end: the search ends

Comparisons: 17, every one shown above
Matches: 1, at 6

)");
    // Modulo 3, 65,536 is 1, so a window's hash is the sum of its units mod
    // 3: "ab" has the hash of "ba" (0) and is a spurious hit, "bb" (1) is
    // not compared, "ba" matches.
    QTest::newRow("rabin-karp") << QStringList{"--all", "--algorithm", "rabin-karp", "--modulus", "3", "--message",
                                               "abba", "--pattern", "ba"}
                                << QString::fromUtf8(R"(Message: "abba", 4 characters
Pattern: "ba", 2 characters
Traced to every match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Rabin-Karp
==========

Hashes: a window of the message, and the pattern, read as a number whose digits are its characters in radix d, the first
the highest, modulo q. Only where the window's hash is the pattern's are the characters compared; h is the first
character's weight, taken out as the window rolls on by one.
  radix d = 65536, modulus q = 3; the pattern's hash is 0, and h = d^(m-1) mod q = 1

  1234
  abba

Step 1, alignment 1
  abba
  ba
  ≠
  1
  hashes: window 0, pattern 0
  → hashes equal, but message 1 'a' ≠ pattern 1 'b': a spurious hit; moves on by one

Step 2, alignment 2
  abba
   ba
  hashes: window 1, pattern 0
  → window hash 1 ≠ pattern hash 0: moves on by one

Step 3, alignment 3: a match
  abba
    ba
    ==
    12
  hashes: window 0, pattern 0
  → hashes equal, and all 2 characters match: the last alignment: the search ends

Comparisons: 3, every one shown above
Hash comparisons: 3, one an alignment; spurious hits: 1
Matches: 1, at 3

)");
    // The heading once, then each algorithm in turn: its table, then the
    // same lines around no step at all, and its totals.
    const QString noStep = QString::fromUtf8(R"(
  123
  abc

The empty pattern matches at every position, without a comparison.

Comparisons: 0, every one shown above
Matches: 1, at 1

)");
    // No algorithm is chosen, so the three default ones are traced, and without --all only the
    // match at 1 is given. noStep begins with an empty line and ends with one, which is why each
    // heading can follow it directly. Horspool's default entry is 0 here, the length of the
    // pattern.
    QTest::newRow("empty-pattern-three") << QStringList{"--message", "abc", "--pattern", ""}
                                         << QString::fromUtf8(R"(Message: "abc", 3 characters
Pattern: "", 0 characters
Traced to the first match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Naive
=====

No table: the naive search compares at every alignment in turn, from the left, and moves on by one.
)") + noStep + QString::fromUtf8(R"(Knuth-Morris-Pratt
==================

Failure table: failure[q] is the length of the longest proper prefix of the pattern's first q characters that is also
their suffix (-1 for q = 0). After q matched characters and an unequal one, failure[q] of them stay matched.
  q           0
  failure[q] -1
)") + noStep + QString::fromUtf8(R"(Boyer-Moore-Horspool
====================

Shift table: the pattern moves on by the entry of the message character (its low byte) under the pattern's last
position; 0 for every other byte.
)") + noStep;
}

// A textbook's trace, to the letter.
void tst_TraceCommand::traceText()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, trace);

    const ProgramRun run = runProgram(QStringList{"--trace"} + arguments);
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(QString::fromUtf8(run.out), trace);
}

// No line wider than 200 columns: each step shows a window of a long
// message around the pattern, with the positions over it.
void tst_TraceCommand::traceTextOfLongMessage()
{
    // The match starts at 701 and the message has 1,311 characters, so it cannot be drawn whole
    // within 200 columns, and there is text to cut on both sides of the match.
    QVERIFY(writeBytes(path("message.txt"), QByteArray(700, 'x') + "abracadabra" + QByteArray(600, 'y')));
    const ProgramRun run = runProgram({"--trace", "--algorithms", "all", path("message.txt"), "--pattern", "abracadabra"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    // The length in units is the width in columns here, because the text is ASCII apart from marks
    // that take one unit and one column each. The Chinese text further down needs a count of its
    // own.
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 200, qPrintable(line));
    int seen = 0;
    // The bound leaves room for the four lines read below a heading: the tens, the units, the
    // message and the pattern.
    for (qsizetype i = 0; i + 4 < lines.size(); ++i) {
        // The number of the step depends on the algorithm, since those that skip ahead reach
        // alignment 701 in fewer steps. The alignment is what identifies the match.
        if (lines.at(i) != QLatin1String("Step 701, alignment 701: a match")
            && !(lines.at(i).endsWith(QLatin1String(", alignment 701: a match"))))
            continue;
        ++seen;
        const QString &units = lines.at(i + 2);
        const QString &message = lines.at(i + 3);
        const QString &pattern = lines.at(i + 4);
        const qsizetype column = pattern.indexOf(QLatin1String("abracadabra"));
        QVERIFY2(column > 0 && message.indexOf(QLatin1String("abracadabra")) == column, qPrintable(message + '\n' + pattern));
        // Position 701 ends in 1, so the units row must show a 1 over the pattern's first
        // character. The label 700 ends over the position before it, so its three digits take the
        // three columns just left of the match.
        QVERIFY2(units.at(column) == QLatin1Char('1') && lines.at(i + 1).mid(column - 3, 3) == QLatin1String("700"),
                 qPrintable(lines.at(i + 1) + '\n' + units));
        // The message is cut on both sides of the window, and an ellipsis at each end has to say
        // so.
        QVERIFY2(message.startsWith(QStringLiteral("  …")) && message.endsWith(QChar(0x2026)), qPrintable(message));
    }
    QCOMPARE(seen, 5); // one a search
    // Rabin-Karp's steps where the hashes differ compare nothing: their
    // window holds the pattern.
    const qsizetype rabinKarp = lines.indexOf(QStringLiteral("Rabin-Karp"));
    QVERIFY(rabinKarp > 0);
    // The search for the line starts at Rabin-Karp's heading, because the naive trace, earlier in
    // the output, has a step of the same name.
    const qsizetype step = lines.indexOf(QStringLiteral("Step 700, alignment 700"), rabinKarp);
    QVERIFY2(step > rabinKarp, "no step at alignment 700");
    QVERIFY2(lines.at(step + 4).contains(QLatin1String("abracadabra")), qPrintable(lines.at(step + 4)));
    // A step that compared nothing has no rows of marks, so the hashes come straight after the
    // pattern and the reason straight after them. In a step with comparisons these lines would
    // stand lower.
    QVERIFY2(lines.at(step + 5).startsWith(QLatin1String("  hashes: window ")), qPrintable(lines.at(step + 5)));
    QVERIFY2(lines.at(step + 6).startsWith(QStringLiteral("  → window hash ")), qPrintable(lines.at(step + 6)));

    // Chinese characters take two columns each: the windows hold half as many.
    const QString chinese = QString(300, QChar(0x4E2D)) + QStringLiteral("abc") + QString(50, QChar(0x6587));
    QVERIFY(writeBytes(path("chinese.txt"), chinese.toUtf8()));
    const ProgramRun wide = runProgram({"--trace", path("chinese.txt"), "--pattern", QString(QChar(0x4E2D)) + "abc"});
    QVERIFY2(wide.ended && wide.status == 0, qPrintable(describe(wide)));
    for (const QString &line : QString::fromUtf8(wide.out).split(QLatin1Char('\n'))) {
        qsizetype columns = 0;
        // The two characters used lie in the range 4E00 to 9FFF, whose characters are taken as two
        // columns wide; what else the lines hold counts as one.
        for (const QChar c : line)
            columns += c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF ? 2 : 1;
        QVERIFY2(columns <= 200, qPrintable(line));
    }
    QVERIFY(wide.out.contains("Step 300, alignment 300: a match\n"));
}

void tst_TraceCommand::closedPipe_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@message" stands for a file of 300,000 'b'
    QTest::addColumn<int>("lines");             // read before the pipe closes; 0: closed from the start; -1: all
    QTest::addColumn<bool>("streams");          // a trace of tens of megabytes, written as it is made

    // 100,000 steps of one comparison for each algorithm: 290 MB of text.
    QTest::addRow("text") << QStringList{"--trace", "--all", "@message", "--pattern", "a"} << 3 << true;
    QTest::addRow("json") << QStringList{"--trace", "--all", "--format", "json", "@message", "--pattern", "a"}
                                << 3 << true;
    // A pattern of three letters that fails at its first character: still one comparison a step,
    // and 299,998 alignments, well past the limit.
    QTest::addRow("one-algorithm")
        << QStringList{"--trace", "--all", "--algorithm", "naive", "@message", "--pattern", "the"} << 3 << true;
    // Read to its end, 23 MB: no step is held once written.
    QTest::addRow("json-whole")
        << QStringList{"--trace", "--all", "--algorithm", "naive", "--format", "json", "@message", "--pattern", "a"}
        << -1 << true;
    // Rabin-Karp's 100,000 steps of one hash comparison each, streamed alike.
    QTest::addRow("rabin-karp-json-whole")
        << QStringList{"--trace", "--all", "--algorithm", "rabin-karp", "--format", "json", "@message", "--pattern", "a"}
        << -1 << true;
    // A trace this short would fit into a pipe and end normally even if nobody read it. It is
    // ended by the signal only because the reader is gone before the first write, and it says
    // nothing about memory, hence false.
    QTest::addRow("closed-first") << QStringList{"--trace", "--message", "abc", "--pattern", "b"} << 0 << false;
}

// A reader that goes away ends the trace at once and silently, by SIGPIPE,
// as it ends other tools: no "cannot write", no exit status of its own. A
// long trace reaches the reader as it is made, never whole in memory: the
// program's largest resident size stays near that of a trace of 2,000
// steps, where 100,000 steps held whole take some 20 MB more for each
// algorithm, and their text 97 MB.
void tst_TraceCommand::closedPipe()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, lines);
    QFETCH(bool, streams);

    QVERIFY(writeBytes(path("message.txt"), QByteArray(300000, 'b')));
    // The rows carry a placeholder because they are built before init() has made the directory the
    // file lives in.
    arguments.replaceInStrings(QStringLiteral("@message"), path("message.txt"));
    const PipedRun run = runIntoPipe(arguments, lines, path("errors.txt"));
    // With the output read to its end the program must finish as usual, and the number of steps
    // shows that the whole trace arrived, up to the limit.
    if (lines < 0) {
        QVERIFY2(run.ended && run.signal == 0 && run.status == 0, qPrintable(describe(run)));
        QCOMPARE(QJsonDocument::fromJson(run.read).object().value("algorithms").toArray().at(0).toObject()
                     .value("steps").toArray().size(),
                 qsizetype(traceLimit));
    } else {
        QVERIFY2(run.ended && run.signal == SIGPIPE, qPrintable(describe(run)));
        // At least, not exactly: a read from a pipe may bring in more lines than were asked for
        // before it is closed.
        QVERIFY2(run.read.count('\n') >= lines, qPrintable(describe(run)));
    }
    QCOMPARE(run.err, QByteArray());
    // If the pipe was closed from the start, nothing was read and there is no beginning to look
    // at. Otherwise it is the text's heading or the opening of the JSON object.
    if (lines != 0)
        QVERIFY2(run.read.startsWith("Message: ") || run.read.startsWith("{\n"), run.read.left(200).constData());
    if (!streams)
        return;
#if defined(UNDER_ADDRESS_SANITIZER) || defined(UNDER_THREAD_SANITIZER)
    // Their shadow memory and quarantine say nothing of what the program holds.
    return;
#endif
    // The same program on a trace of 2,000 steps, held where its pipe is full.
    const PipedRun small = runIntoPipe({"--trace", "--all", "--message", QString(2000, QLatin1Char('b')), "--pattern", "a"},
                                       3, path("errors.txt"));
    // The small run must be ended by the signal as well, which shows that it too was stopped while
    // writing, like the run it is compared with. A peak of zero would be no measurement and would
    // make the bound below meaningless.
    QVERIFY2(small.ended && small.signal == SIGPIPE && small.peakKiB > 0, qPrintable(describe(small)));
    // One copy of the message is 300,000 units of two bytes, some 600 KB, so several fit in 8 MiB,
    // while 20 MB of steps held in memory do not.
    constexpr qint64 allowanceKiB = 8 * 1024; // the long message and its copies, the heap's slack
    // The bound is relative to the small run because what the program and its libraries take by
    // themselves is in both figures and differs from one machine to another.
    QVERIFY2(run.peakKiB > 0 && run.peakKiB <= small.peakKiB + allowanceKiB,
             qPrintable(QStringLiteral("at most %1 KiB resident: %2 KiB, where a trace of 2,000 steps takes %3 KiB")
                            .arg(small.peakKiB + allowanceKiB)
                            .arg(run.peakKiB)
                            .arg(small.peakKiB)));
}

// This supplies main(), which runs the slots of the class. The class is declared in this source
// file and not in a header, so the code moc makes for it has to be included after it.
QTEST_MAIN(tst_TraceCommand)
#include "tst_tracecommand.moc"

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
#include "tracewords.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString magician = QStringLiteral("abracadabra, said the magician: abracadabra!");

// The keys of a JSON object, sorted.
QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Whether the JSON text writes every number as a plain decimal integer:
// outside the strings, no exponent and no decimal point.
bool plainIntegers(const QByteArray &json)
{
    QString outside = QString::fromUtf8(json);
    outside.remove(QRegularExpression(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"")));
    return !outside.contains(QRegularExpression(QStringLiteral("[0-9][.eE]|[.eE][0-9]")));
}

// The shift-table entry of byte in the JSON's table.
qint64 shiftEntry(const QJsonObject &table, int byte)
{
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
               const QJsonValue &table)
{
    const QJsonObject move = step.value("move").toObject();
    const TraceMove &wanted = want.move;
    const QString context = QStringLiteral("%1, alignment %2: %3")
                                .arg(QLatin1String(namesOf(trace.algorithm).programName))
                                .arg(want.alignment + 1)
                                .arg(QString::fromUtf8(QJsonDocument(move).toJson(QJsonDocument::Compact)));
    QVERIFY2(move.value("kind").toString() == TraceWords::kindName(wanted.kind), qPrintable(context));
    QVERIFY2(move.value("by").toInteger(-1) == wanted.by, qPrintable(context));
    const qint64 alignment = step.value("alignment").toInteger(-1);
    const qint64 by = move.value("by").toInteger(-1);
    const QJsonValue next = step.value("next");
    // Where a rule moved the pattern on, the next step stands that far on.
    const auto movesTo = [&] { return next.isNull() || next.toInteger(-1) == alignment + by; };
    switch (wanted.kind) {
    case TraceMove::Kind::ByOne:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        QVERIFY2(by == 1 && !next.isNull() && movesTo(), qPrintable(context));
        break;
    case TraceMove::Kind::ByFailure: {
        QVERIFY2(keysOf(move) == (QStringList{"by", "kept", "kind", "matched"}), qPrintable(context));
        const qint64 matched = move.value("matched").toInteger(-1);
        const qint64 kept = move.value("kept").toInteger(-1);
        QVERIFY2(matched == wanted.matched && kept == wanted.kept, qPrintable(context));
        const QJsonArray failure = table.toObject().value("failure").toArray();
        QVERIFY2(matched >= 1 && matched < failure.size() && kept == failure.at(matched).toInteger(-2),
                 qPrintable(context));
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
        QVERIFY2(position == alignment + trace.patternLength - 1, qPrintable(context));
        QVERIFY2(unit == message.at(position - 1).unicode() && byte == (unit & 0xff), qPrintable(context));
        QVERIFY2(move.value("entry").toInteger(-1) == shiftEntry(table.toObject(), byte), qPrintable(context));
        QVERIFY2(by == move.value("entry").toInteger(-1) && movesTo(), qPrintable(context));
        break;
    }
    case TraceMove::Kind::FirstMatch:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        QVERIFY2(by == 0 && step.value("match").toBool() && next.isNull(), qPrintable(context));
        break;
    case TraceMove::Kind::End:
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

class tst_TraceCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void traceJson_data();
    void traceJson();
    void traceJsonPastTheLimit();
    void traceText_data();
    void traceText();
    void traceTextOfLongMessage();
    void closedPipe_data();
    void closedPipe();

private:
    QString path(const char *name) const { return directory->filePath(QString::fromLatin1(name)); }
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_TraceCommand::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

void tst_TraceCommand::traceJson_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("algorithm"); // as --algorithm takes it; empty for all three
    QTest::addColumn<bool>("asFiles");      // the texts in files, not given as text

    const QString grinning = QString::fromUtf8("\U0001F600");
    QTest::newRow("magician-all") << magician << "abra" << true << QString() << false;
    QTest::newRow("magician-first") << magician << "abra" << false << QString() << false;
    QTest::newRow("magician-files") << magician << "abra" << true << QString() << true;
    QTest::newRow("kmp-only") << magician << "abra" << true << "kmp" << false;
    QTest::newRow("horspool-only") << magician << "abra" << false << "horspool" << false;
    QTest::newRow("naive-only") << "aabab" << "ab" << true << "naive" << false;
    QTest::newRow("wide-same-byte") << QString::fromUtf8("a-c\u4e2dc") << QString::fromUtf8("\u4e2dc") << true
                                    << QString() << false;
    QTest::newRow("surrogates") << QString("a" + grinning + "b" + grinning) << grinning << true << QString() << false;
    // Quoted in the reasons, so escaped in the JSON.
    QTest::newRow("quotes") << "say \"hi\\\" now\"" << "w\"" << true << QString() << false;
    QTest::newRow("line-ends") << "one\ntwo\ttwo\n" << "tw" << true << QString() << false;
    QTest::newRow("longer-pattern") << "abc" << "abcd" << true << QString() << false;
    QTest::newRow("empty-pattern") << "abc" << "" << true << QString() << false;
    QTest::newRow("empty-message") << "" << "a" << true << QString() << false;
}

// The JSON read back holds the keys listed and nothing else, each trace as
// the program's own traceSearch makes it, with the figures' count.
void tst_TraceCommand::traceJson()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(QString, algorithm);
    QFETCH(bool, asFiles);

    QStringList arguments{"--trace", "--format", "json"};
    if (all)
        arguments.append(QStringLiteral("--all"));
    if (!algorithm.isEmpty())
        arguments << QStringLiteral("--algorithm") << algorithm;
    if (asFiles) {
        QVERIFY(writeBytes(path("message.txt"), message.toUtf8()));
        QVERIFY(writeBytes(path("pattern.txt"), pattern.toUtf8()));
        arguments << path("message.txt") << path("pattern.txt");
    } else {
        arguments << QStringLiteral("--message") << message << QStringLiteral("--pattern") << pattern;
    }
    const ProgramRun run = runProgram(arguments);
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(plainIntegers(run.out), run.out.constData());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + QLatin1Char('\n') + run.out));
    const QJsonObject top = document.object();
    QCOMPARE(keysOf(top), (QStringList{"algorithms", "message_length", "mode", "pattern_length"}));
    QCOMPARE(top.value("message_length").toInteger(-1), qint64(message.size()));
    QCOMPARE(top.value("pattern_length").toInteger(-1), qint64(pattern.size()));
    QCOMPARE(top.value("mode").toString(), all ? QStringLiteral("all") : QStringLiteral("first"));

    QList<SearchAlgorithm> wanted;
    for (const SearchAlgorithm a : algorithmsInWindowOrder) {
        if (algorithm.isEmpty() || algorithm == QLatin1String(namesOf(a).shortName))
            wanted.append(a);
    }
    const QJsonArray algorithms = top.value("algorithms").toArray();
    QCOMPARE(algorithms.size(), wanted.size());
    const SearchMode mode = all ? SearchMode::AllMatches : SearchMode::FirstMatch;
    for (qsizetype a = 0; a < wanted.size(); ++a) {
        const SearchTrace trace = traceSearch(wanted.at(a), message, pattern, mode);
        const QJsonObject got = algorithms.at(a).toObject();
        const QString context = QString::fromLatin1(namesOf(wanted.at(a)).programName);
        QCOMPARE(keysOf(got), (QStringList{"comparisons", "complete", "matches", "name", "steps", "table"}));
        QCOMPARE(got.value("name").toString(), context);
        QCOMPARE(got.value("comparisons").toInteger(-1),
                 entryOf(wanted.at(a)).textbook(message, pattern, all).comparisons);
        QCOMPARE(got.value("comparisons").toInteger(-1), trace.comparisons);
        QCOMPARE(got.value("complete").toBool(false), true);
        QList<qint64> matches;
        for (const QJsonValue &position : got.value("matches").toArray())
            matches.append(position.toInteger(-1) - 1); // 1-based
        QCOMPARE(matches, trace.matches);

        const QJsonValue table = got.value("table");
        if (trace.failure) {
            QCOMPARE(keysOf(table.toObject()), QStringList{"failure"});
            QList<qint64> failure;
            for (const QJsonValue &entry : table.toObject().value("failure").toArray())
                failure.append(entry.toInteger(-2));
            QCOMPARE(failure, *trace.failure);
        } else if (trace.shift) {
            QCOMPARE(keysOf(table.toObject()), (QStringList{"default", "shift"}));
            QCOMPARE(table.toObject().value("default").toInteger(-1), trace.shift->defaultShift);
            QList<QPair<int, qint64>> entries;
            for (const QJsonValue &entry : table.toObject().value("shift").toArray())
                entries.append({entry.toArray().at(0).toInt(-1), entry.toArray().at(1).toInteger(-1)});
            QCOMPARE(entries, trace.shift->entries);
        } else {
            QVERIFY2(table.isNull(), qPrintable(context));
        }

        const QJsonArray steps = got.value("steps").toArray();
        QCOMPARE(steps.size(), trace.steps.size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QJsonObject step = steps.at(i).toObject();
            const TraceStep &want = trace.steps.at(i);
            QCOMPARE(keysOf(step), (QStringList{"alignment", "compared", "match", "move", "next", "why"}));
            QCOMPARE(step.value("alignment").toInteger(-1), want.alignment + 1); // 1-based
            QCOMPARE(step.value("match").toBool(!want.match), want.match);
            QCOMPARE(step.value("next").isNull(), !want.next);
            if (want.next)
                QCOMPARE(step.value("next").toInteger(-1), *want.next + 1);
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
                QCOMPARE(c.value("on").toString(), w.onByte ? QStringLiteral("byte") : QStringLiteral("unit"));
            }
            checkMove(step, trace, want, message, table);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// A search of more comparisons than a trace holds: the first 100,000 in
// steps, the whole count, every match, and the limit said.
void tst_TraceCommand::traceJsonPastTheLimit()
{
    QVERIFY(writeBytes(path("message.txt"), QByteArray(300000, 'a')));
    const ProgramRun run = runProgram({"--trace", "--all", "--algorithm", "naive", "--format", "json",
                                       path("message.txt"), "--pattern", "a"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QVERIFY(plainIntegers(run.out));
    QVERIFY(run.out.contains("\"comparisons\": 300000,"));
    const QJsonObject naive = QJsonDocument::fromJson(run.out).object().value("algorithms").toArray().at(0).toObject();
    QCOMPARE(naive.value("comparisons").toInteger(-1), qint64(300000));
    QCOMPARE(naive.value("complete").toBool(true), false);
    const QJsonArray steps = naive.value("steps").toArray();
    QCOMPARE(steps.size(), qsizetype(100000));
    QCOMPARE(steps.last().toObject().value("next").toInteger(-1), qint64(100001));
    const QJsonArray matches = naive.value("matches").toArray();
    QCOMPARE(matches.size(), qsizetype(300000));
    QCOMPARE(matches.last().toInteger(-1), qint64(300000));

    const ProgramRun text = runProgram({"--trace", "--all", "--algorithm", "naive", path("message.txt"), "--pattern", "a"});
    QVERIFY2(text.ended && text.status == 0, qPrintable(describe(text)));
    QVERIFY(text.out.contains("\nComparisons: 300000; the first 100000 are shown above\n"));
}

void tst_TraceCommand::traceText_data()
{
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
    // The heading once, then each algorithm in turn, its table and totals
    // around no step at all.
    QTest::newRow("empty-pattern-three") << QStringList{"--message", "abc", "--pattern", ""}
                                         << QString::fromUtf8(R"(Message: "abc", 3 characters
Pattern: "", 0 characters
Traced to the first match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Naive
=====

No table: the naive search compares at every alignment in turn, from the left, and moves on by one.

  123
  abc

The empty pattern matches at every position, without a comparison.

Comparisons: 0, every one shown above
Matches: 1, at 1

Knuth-Morris-Pratt
==================

Failure table: failure[q] is the length of the longest proper prefix of the pattern's first q characters that is also
their suffix (-1 for q = 0). After q matched characters and an unequal one, failure[q] of them stay matched.
  q           0
  failure[q] -1

  123
  abc

The empty pattern matches at every position, without a comparison.

Comparisons: 0, every one shown above
Matches: 1, at 1

Boyer-Moore-Horspool
====================

Shift table: the pattern moves on by the entry of the message character (its low byte) under the pattern's last
position; 0 for every other byte.

  123
  abc

The empty pattern matches at every position, without a comparison.

Comparisons: 0, every one shown above
Matches: 1, at 1

)");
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
    QVERIFY(writeBytes(path("message.txt"), QByteArray(700, 'x') + "abracadabra" + QByteArray(600, 'y')));
    const ProgramRun run = runProgram({"--trace", path("message.txt"), "--pattern", "abracadabra"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 200, qPrintable(line));
    int seen = 0;
    for (qsizetype i = 0; i + 4 < lines.size(); ++i) {
        if (lines.at(i) != QLatin1String("Step 701, alignment 701: a match")
            && !(lines.at(i).endsWith(QLatin1String(", alignment 701: a match"))))
            continue;
        ++seen;
        const QString &units = lines.at(i + 2);
        const QString &message = lines.at(i + 3);
        const QString &pattern = lines.at(i + 4);
        const qsizetype column = pattern.indexOf(QLatin1String("abracadabra"));
        QVERIFY2(column > 0 && message.indexOf(QLatin1String("abracadabra")) == column, qPrintable(message + '\n' + pattern));
        QVERIFY2(units.at(column) == QLatin1Char('1') && lines.at(i + 1).mid(column - 3, 3) == QLatin1String("700"),
                 qPrintable(lines.at(i + 1) + '\n' + units));
        QVERIFY2(message.startsWith(QStringLiteral("  …")) && message.endsWith(QChar(0x2026)), qPrintable(message));
    }
    QCOMPARE(seen, 3); // one a search

    // Chinese characters take two columns each: the windows hold half as many.
    const QString chinese = QString(300, QChar(0x4E2D)) + QStringLiteral("abc") + QString(50, QChar(0x6587));
    QVERIFY(writeBytes(path("chinese.txt"), chinese.toUtf8()));
    const ProgramRun wide = runProgram({"--trace", path("chinese.txt"), "--pattern", QString(QChar(0x4E2D)) + "abc"});
    QVERIFY2(wide.ended && wide.status == 0, qPrintable(describe(wide)));
    for (const QString &line : QString::fromUtf8(wide.out).split(QLatin1Char('\n'))) {
        qsizetype columns = 0;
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
    QTest::addRow("one-algorithm")
        << QStringList{"--trace", "--all", "--algorithm", "naive", "@message", "--pattern", "the"} << 3 << true;
    // Read to its end, 23 MB: no step is held once written.
    QTest::addRow("json-whole")
        << QStringList{"--trace", "--all", "--algorithm", "naive", "--format", "json", "@message", "--pattern", "a"}
        << -1 << true;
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
    arguments.replaceInStrings(QStringLiteral("@message"), path("message.txt"));
    const PipedRun run = runIntoPipe(arguments, lines, path("errors.txt"));
    if (lines < 0) {
        QVERIFY2(run.ended && run.signal == 0 && run.status == 0, qPrintable(describe(run)));
        QCOMPARE(QJsonDocument::fromJson(run.read).object().value("algorithms").toArray().at(0).toObject()
                     .value("steps").toArray().size(),
                 qsizetype(traceLimit));
    } else {
        QVERIFY2(run.ended && run.signal == SIGPIPE, qPrintable(describe(run)));
        QVERIFY2(run.read.count('\n') >= lines, qPrintable(describe(run)));
    }
    QCOMPARE(run.err, QByteArray());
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
    QVERIFY2(small.ended && small.signal == SIGPIPE && small.peakKiB > 0, qPrintable(describe(small)));
    constexpr qint64 allowanceKiB = 8 * 1024; // the long message and its copies, the heap's slack
    QVERIFY2(run.peakKiB > 0 && run.peakKiB <= small.peakKiB + allowanceKiB,
             qPrintable(QStringLiteral("at most %1 KiB resident: %2 KiB, where a trace of 2,000 steps takes %3 KiB")
                            .arg(small.peakKiB + allowanceKiB)
                            .arg(run.peakKiB)
                            .arg(small.peakKiB)));
}

QTEST_MAIN(tst_TraceCommand)
#include "tst_tracecommand.moc"

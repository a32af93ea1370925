// The three timed searches against each other and against std::search: their
// positions in both modes, their "not found" answers, the Horspool shift table
// and what they write to the console.

#include "algorithmrows.h"
#include "algorithmtable.h"
#include "consolecapture.h"
#include "randomtexts.h"
#include "searchkernels.h"
#include "searchreference.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <algorithm>

namespace {

MatchList run(StringMatcher &window, const AlgorithmEntry &algorithm, bool all, const QString &message,
              const QString &pattern)
{
    StringMatcherProbe(window).searchAll() = all;
    return algorithm.run(window, message, pattern);
}

QString describe(const MatchList &list)
{
    QStringList parts;
    for (qint32 position : list)
        parts.append(QString::number(position));
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Printable form of a text with units outside ASCII as \uXXXX.
QString escaped(const QString &text)
{
    QString result;
    for (QChar unit : text) {
        if (unit.unicode() >= 32 && unit.unicode() < 127)
            result += unit;
        else
            result += QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    }
    return result;
}

const QString grinning = QString::fromUtf8("\U0001F600"); // U+D83D U+DE00
const QString grinningBig = QString::fromUtf8("\U0001F601"); // U+D83D U+DE01, same high half
const QString eAcute = QString(QChar(0xE9));
const QString yDiaeresis = QString(QChar(0xFF));
const QString zhong = QString(QChar(0x4E2D));
const QString wen = QString(QChar(0x6587));
const QString questionLowByte = QString(QChar(0x013F)); // low byte 0x3F, '?'

// Shift-table entries other than the default, by byte value.
using ShiftEntries = QMap<int, int>;

// What badSuffix must leave alone keeps this value.
const int untouched = -7;

} // namespace

class tst_Searches : public QObject
{
    Q_OBJECT

private slots:
    // First, since a wrong shift table can keep Horspool from ever ending.
    void shiftTable_data();
    void shiftTable();
    void failureTable_data();
    void failureTable();
    void positions_data();
    void positions();
    void sizeLine_data();
    void sizeLine();
    void horspoolNoticeHasNoLineEnd();
    void randomAgainstStdSearch_data();
    void randomAgainstStdSearch();
};

void tst_Searches::shiftTable_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("defaultCount");
    QTest::addColumn<ShiftEntries>("entries");
    QTest::addColumn<int>("defaultValue");

    const ShiftEntries abcab{{'a', 1}, {'b', 3}, {'c', 2}};
    QTest::newRow("abcab") << QByteArray("abcab") << 256 << abcab << 5;
    // Entries from the count on keep what they held; the pattern's own are set.
    QTest::newRow("abcab-count-97") << QByteArray("abcab") << int('a') << abcab << 5;
    QTest::newRow("abcab-count-300") << QByteArray("abcab") << 300 << abcab << 5;
    QTest::newRow("last-byte-repeated") << QByteArray("aab") << 256 << ShiftEntries{{'a', 1}} << 3;
    QTest::newRow("last-byte-earlier") << QByteArray("abab") << 256
                                       << ShiftEntries{{'a', 1}, {'b', 2}} << 4;
    QTest::newRow("one-byte") << QByteArray("x") << 256 << ShiftEntries{} << 1;
    QTest::newRow("empty") << QByteArray() << 256 << ShiftEntries{} << 0;
    QTest::newRow("high-bytes") << QByteArray("\xe9\xff\xe9\x80") << 256
                                << ShiftEntries{{0xE9, 1}, {0xFF, 2}} << 4;
}

void tst_Searches::shiftTable()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, defaultCount);
    QFETCH(ShiftEntries, entries);
    QFETCH(int, defaultValue);

    const int size = std::max(defaultCount, 256) + 8;
    std::vector<int> table(size_t(size), untouched);
    StringMatcher window;
    window.badSuffix(nullptr, 0, pattern.data(), int(pattern.size()), table.data(), defaultCount);

    for (int b = 0; b < size; ++b) {
        const int want = entries.value(b, b < defaultCount ? defaultValue : untouched);
        QVERIFY2(table[size_t(b)] == want,
                 qPrintable(QStringLiteral("entry %1 is %2, want %3").arg(b).arg(table[size_t(b)]).arg(want)));
    }
}

// Each row holds every match (all-instances mode); first-match mode must give
// the leftmost of them alone.
void tst_Searches::positions_data()
{
    AlgorithmRows::addColumns<AlgorithmEntry>();
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<MatchList>("expected");
    const auto add = [](const char *name, const QString &message, const QString &pattern, const MatchList &expected) {
        AlgorithmRows::add(Algorithms::all, name, [&](QTestData &row, const AlgorithmEntry &, bool) {
            row << message << pattern << expected;
        });
    };

    add("overlap-aaaa", "aaaa", "aa", MatchList{0, 1, 2});
    add("overlap-abababa", "abababa", "aba", MatchList{0, 2, 4});
    add("case-lower", "abcABCabc", "abc", MatchList{0, 6});
    add("case-upper", "abcABCabc", "ABC", MatchList{3});
    add("case-mixed-none", "abcABCabc", "aBc", MatchList{});
    add("whole-message", "abc", "abc", MatchList{0});
    add("at-end", "xxabc", "abc", MatchList{2});
    add("one-unit-none", "xyz", "q", MatchList{});
    add("last-unit-only", "abcd", "cx", MatchList{});
    add("longer-pattern", "ab", "abc", MatchList{});
    add("longer-same-start", "aaaa", "aaaaa", MatchList{});

    // Patterns whose borders decide where the scan resumes after a partial
    // or complete match.
    add("border-abab", "abababab", "abab", MatchList{0, 2, 4});
    add("border-abab-fallback", "abaababab", "abab", MatchList{3, 5});
    add("border-aaa", "aaaaa", "aaa", MatchList{0, 1, 2});
    add("border-aaa-broken", "aabaaabaa", "aaa", MatchList{3});
    add("border-abcab", "abcabcabcab", "abcab", MatchList{0, 3, 6});
    add("border-abcab-fallback", "ababcabcab", "abcab", MatchList{2, 5});
    add("border-abcab-restart", "abcaabcab", "abcab", MatchList{4});

    // Long enough for the scans' many-at-once blocks and their tails, and a
    // pattern whose first byte shifts it further than those blocks reach.
    MatchList everyOther;
    for (qint32 s = 0; s < 40; s += 2)
        everyOther.append(s);
    add("blocks-every-other", QString("ab").repeated(20), "ab", everyOther);
    add("blocks-last-unit", QString(QString("x").repeated(39) + "y"), "y", MatchList{39});
    const QString farShift = "a" + QString("b").repeated(19) + "c";
    add("long-shift", QString(QString("b").repeated(30) + farShift + "bbb" + farShift + "b"), farShift,
        MatchList{30, 54});
    // Forty-eight distinct units make Horspool's shifts long (up to 47), so
    // its walk reads the next alignment's byte far ahead of the one it tests;
    // near misses that agree with the pattern's last four units and differ
    // further back; and a three-unit pattern that matches at every third unit.
    const QString distinct = QString("0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_");
    add("long-shifts-distinct",
        QString(QString("~").repeated(20) + distinct + "x" + distinct.mid(1) + "~~~~~" + distinct), distinct,
        MatchList{20, 121});
    add("last-four-then-differs",
        QString(QString("z").repeated(20) + "xbcdefgh" + "abczefgh" + "zzzzefgh" + "abcdefgh" + "zzz"), "abcdefgh",
        MatchList{44});
    MatchList everyThird;
    for (qint32 s = 2; s + 3 <= 36; s += 3)
        everyThird.append(s);
    add("blocks-three-units", QString("abc").repeated(12), "cab", everyThird);

    // An empty pattern occurs before every unit and at the end.
    add("empty-pattern", "abc", "", MatchList{0, 1, 2, 3});
    add("empty-pattern-one", "x", "", MatchList{0, 1});
    add("empty-both", "", "", MatchList{0});
    add("empty-message", "", "a", MatchList{});

    // Positions count UTF-16 code units: a character outside the Basic
    // Multilingual Plane is two.
    add("astral-after", QString("x" + grinning + "y"), "y", MatchList{3});
    add("astral-pattern", QString("a" + grinning + "b" + grinning), grinning, MatchList{1, 4});
    add("astral-high-half", QString(grinning + grinningBig), QString(grinning.at(0)), MatchList{0, 2});
    add("astral-low-half-differs", QString(grinningBig + grinning), grinning, MatchList{2});

    // Latin-1 bytes 128 to 255 shift and compare like any other.
    add("latin1-single", QString("caf" + eAcute + " " + eAcute), eAcute, MatchList{3, 5});
    add("latin1-first", QString("z" + eAcute + "z" + eAcute + "z"), QString(eAcute + "z"), MatchList{1, 3});
    add("latin1-high-pair", QString(eAcute + yDiaeresis + eAcute + yDiaeresis + yDiaeresis),
        QString(yDiaeresis + eAcute), MatchList{1});
    add("latin1-vs-ascii", "e", eAcute, MatchList{});

    // Horspool reads each unit as its low byte, so a unit above 255 reads as
    // some byte below it (U+4E2D as '-', U+013F as '?'): where bytes agree and
    // units differ, the units decide, and only real matches count.
    add("question-between", QString(zhong + "?" + wen), "?", MatchList{1});
    add("question-none", QString(zhong + wen), "?", MatchList{});
    add("question-pair", QString(zhong + "a?a" + wen + "a"), "?a", MatchList{2});
    add("wide-other-wide", QString(wen + zhong), zhong, MatchList{1});
    add("wide-after-ascii", QString("a" + wen + "a" + zhong), QString("a" + zhong), MatchList{2});
    add("wide-in-pattern-only", "a?b", QString("a" + zhong + "b"), MatchList{});
    add("astral-other-astral", QString(grinningBig + grinning), QString(grinning), MatchList{2});
    add("low-byte-question", QString(questionLowByte + "?" + questionLowByte), "?", MatchList{1});
    add("low-byte-wide-pattern", QString("??" + questionLowByte + "?"), questionLowByte, MatchList{2});
    add("low-byte-hyphen", QString("a" + zhong + "a-a" + zhong), "a-", MatchList{2});
}

void tst_Searches::positions()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(MatchList, expected);
    QCOMPARE(referenceMatches(message, pattern, true), expected); // guards the table itself

    StringMatcher window;
    ConsoleCapture console;
    const MatchList want = algorithm->answerFor(all ? expected : expected.mid(0, 1));
    const MatchList got = run(window, *algorithm, all, message, pattern);
    QVERIFY2(got == want, qPrintable(QStringLiteral("got %1, want %2").arg(describe(got), describe(want))));
}

void tst_Searches::failureTable_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("abab") << "abab" << QList<int>{-1, 0, 0, 1, 2};
    QTest::newRow("aaa") << "aaa" << QList<int>{-1, 0, 1, 2};
    QTest::newRow("abcab") << "abcab" << QList<int>{-1, 0, 0, 0, 1, 2};
    QTest::newRow("aabaaab") << "aabaaab" << QList<int>{-1, 0, 1, 0, 1, 2, 2, 3};
    QTest::newRow("case") << "aAa" << QList<int>{-1, 0, 0, 1};
    QTest::newRow("one") << "x" << QList<int>{-1, 0};
    QTest::newRow("empty") << "" << QList<int>{-1};
}

void tst_Searches::failureTable()
{
    QFETCH(QString, pattern);
    QFETCH(QList<int>, expected);

    // One spare entry past m + 1, which must stay as it was.
    QList<int> table(pattern.size() + 2, untouched);
    SearchKernels::buildFailureTable(SearchKernels::unitsOf(pattern), pattern.size(), table.data());
    QCOMPARE(table, expected + QList<int>{untouched});
}

void tst_Searches::sizeLine_data()
{
    AlgorithmRows::addColumns<AlgorithmEntry>();
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("line");
    const auto add = [](const char *name, const QString &message, const QString &pattern, const QString &line) {
        AlgorithmRows::add(Algorithms::all, name, [&](QTestData &row, const AlgorithmEntry &, bool) {
            row << message << pattern << line;
        });
    };

    add("found", "abcdefghij", "abc", "Pattern size is 3 and message size is 10\n");
    add("not-found", "xyz", "q", "Pattern size is 1 and message size is 3\n");
    add("empty-both", "", "", "Pattern size is 0 and message size is 0\n");
    add("longer-pattern", "ab", "abcd", "Pattern size is 4 and message size is 2\n");
    add("astral", QString("a" + grinning + "b" + grinning), grinning, "Pattern size is 2 and message size is 6\n");
    add("latin1", QString(eAcute + eAcute), eAcute, "Pattern size is 1 and message size is 2\n");
}

// Each search writes its size line and nothing more to standard error; only
// Horspool, when the pattern is longer than the message, writes to standard
// output.
void tst_Searches::sizeLine()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(QString, line);

    StringMatcher window;
    ConsoleCapture console;
    const std::string horspoolOut = pattern.size() > message.size() ? "Pattern not found!" : "";
    run(window, *algorithm, all, message, pattern);
    const std::string err = console.takeErr();
    const std::string out = console.takeOut();
    QVERIFY2(err == line.toStdString(), qPrintable(QStringLiteral("wrote \"%1\" to standard error")
                                                       .arg(escaped(QString::fromStdString(err)))));
    QCOMPARE(out, algorithm == &Algorithms::horspool ? horspoolOut : std::string());
}

void tst_Searches::horspoolNoticeHasNoLineEnd()
{
    StringMatcher window;
    ConsoleCapture console;
    QCOMPARE(run(window, Algorithms::horspool, false, QString(), QStringLiteral("a")), MatchList{-1});
    QCOMPARE(run(window, Algorithms::horspool, true, QString(), QStringLiteral("a")), MatchList{-1});
    QCOMPARE(console.takeOut(), std::string("Pattern not found!Pattern not found!"));
}

void tst_Searches::randomAgainstStdSearch_data()
{
    AlgorithmRows::addTable(Algorithms::all);
}

// Random texts over a few small alphabets, each holding some of: ASCII, '?', a
// Latin-1 letter above 127, a unit above 255 and a surrogate pair. Short texts
// make matches, overlaps, empty texts and too-long patterns common; patterns
// cut from the message may split a surrogate pair.
void tst_Searches::randomAgainstStdSearch()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(bool, all);

    const QStringList pieces = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("?"),
                                eAcute, zhong, grinning, grinningBig};
    // One case in six is long, over a wider alphabet, for the scans'
    // many-at-once blocks and long shifts.
    CaseShape shortCase;
    shortCase.letters = 3;
    shortCase.messageBelow = 24;
    shortCase.shortestPattern = 0;
    shortCase.cutBelow = 6;
    shortCase.madeUpBelow = 7;
    CaseShape longCase;
    longCase.letters = int(pieces.size());
    longCase.messageBelow = 300;
    longCase.shortestPattern = 0;
    longCase.cutBelow = 48;
    longCase.madeUpBelow = 12;

    RandomTexts random(20240611u);

    StringMatcher window;
    ConsoleCapture console;
    int withMatches = 0;
    const int cases = 4000;
    for (int c = 0; c < cases; ++c) {
        const auto [message, pattern] = random.searchCase(pieces, random.below(6) == 0 ? longCase : shortCase);
        const MatchList expected = referenceMatches(message, pattern, true);
        if (!expected.isEmpty())
            ++withMatches;
        const MatchList want = algorithm->answerFor(all ? expected : expected.mid(0, 1));
        const MatchList got = run(window, *algorithm, all, message, pattern);
        QVERIFY2(got == want, qPrintable(QStringLiteral("case %1, message \"%2\", pattern \"%3\": got %4, want %5")
                                             .arg(c)
                                             .arg(escaped(message), escaped(pattern), describe(got), describe(want))));
        console.takeErr();
        console.takeOut();
    }
    // The generator must exercise both outcomes, or the comparison says little.
    QVERIFY2(withMatches > cases / 5 && withMatches < cases * 4 / 5,
             qPrintable(QStringLiteral("%1 of %2 cases matched").arg(withMatches).arg(cases)));
}

QTEST_MAIN(tst_Searches)
#include "tst_searches.moc"

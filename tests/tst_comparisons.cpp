// Each scan must make exactly the character comparisons of its algorithm: the
// same pairs as a textbook version of it, no fewer and no others, so that the
// times the window shows are the algorithms' own costs. Counts and positions
// are checked together, in both modes.

#include "algorithmtable.h"
#include "randomtexts.h"
#include "searchreference.h"
#include "tellingcases.h"

#include <QtTest>


namespace {

using TellingCases::as;
using TellingCases::grinning;
using TellingCases::sameLowByteAsZhong;
using TellingCases::wen;
using TellingCases::zhong;

// Comparisons of one algorithm in all-instances and first-match mode.
struct Expected
{
    qint64 all;
    qint64 first;
};

} // namespace

Q_DECLARE_METATYPE(Expected)

class tst_Comparisons : public QObject
{
    Q_OBJECT

private slots:
    void textbookCounts_data();
    void textbookCounts();
    void programMatchesTextbook_data();
    void programMatchesTextbook();
    void randomTexts();
    void stretches();
};

// The references themselves, against counts worked out by hand from the
// algorithms' steps.
void tst_Comparisons::textbookCounts_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Expected>("naive");
    QTest::addColumn<Expected>("knuth");
    QTest::addColumn<Expected>("horspool");

    QTest::newRow("abababa-aba") << "abababa" << "aba" << Expected{11, 3} << Expected{7, 3}
                                 << Expected{9, 3};
    QTest::newRow("aaaa-aa") << "aaaa" << "aa" << Expected{6, 2} << Expected{4, 2} << Expected{6, 2};
    QTest::newRow("xyz-q") << "xyz" << "q" << Expected{3, 3} << Expected{3, 3} << Expected{3, 3};
    QTest::newRow("case-abc") << "abcABCabc" << "abc" << Expected{11, 3} << Expected{9, 3}
                              << Expected{7, 3};
    // Knuth-Morris-Pratt reads the whole message even so; the others compare nothing.
    QTest::newRow("longer-pattern") << "ab" << "abc" << Expected{0, 0} << Expected{2, 2}
                                    << Expected{0, 0};
    // Naive's worst case: m comparisons at each of the n - m + 1 alignments.
    QTest::newRow("allA-ab") << as(64) << QString(as(7) + "b") << Expected{57 * 8, 57 * 8}
                             << Expected{7 + 2 * 57, 7 + 2 * 57} << Expected{57, 57};
    QTest::newRow("allA-aa") << as(64) << as(8) << Expected{57 * 8, 8} << Expected{64, 8}
                             << Expected{57 * 8, 8};
    // Horspool's worst case: the whole pattern compared at every alignment.
    QTest::newRow("allA-baa") << as(64) << QString("b" + as(7)) << Expected{57, 57} << Expected{64, 64}
                              << Expected{57 * 8, 57 * 8};
    // Equal bytes of unequal units: one more comparison, on the units.
    QTest::newRow("wide-same-byte") << QString(QString("a") + zhong) << QString(sameLowByteAsZhong)
                                    << Expected{2, 2} << Expected{2, 2} << Expected{3, 3};
}

void tst_Comparisons::textbookCounts()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(Expected, naive);
    QFETCH(Expected, knuth);
    QFETCH(Expected, horspool);

    const Expected wanted[] = {naive, knuth, horspool}; // in the order of Algorithms::all
    for (int i = 0; i < 3; ++i) {
        const AlgorithmEntry &algorithm = *Algorithms::all[i];
        for (const bool all : {true, false}) {
            const Counted got = algorithm.counted(Implementation::Textbook, message, pattern, all);
            QCOMPARE(got.positions, referenceMatches(message, pattern, all));
            QVERIFY2(got.comparisons == (all ? wanted[i].all : wanted[i].first),
                     qPrintable(QStringLiteral("textbook %1 (%2) made %3 comparisons, want %4")
                                    .arg(algorithm.name, all ? "all" : "first")
                                    .arg(got.comparisons)
                                    .arg(all ? wanted[i].all : wanted[i].first)));
        }
    }
}

// Each algorithm's telling cases (testsupport/tellingcases.h).
void tst_Comparisons::programMatchesTextbook_data()
{
    TellingCases::addRows();
}

void tst_Comparisons::programMatchesTextbook()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    for (const AlgorithmEntry *algorithm : Algorithms::all) {
        for (const bool all : {true, false}) {
            const Counted program = algorithm->counted(Implementation::Program, message, pattern, all);
            const Counted textbook = algorithm->counted(Implementation::Textbook, message, pattern, all);
            const QString context = QStringLiteral("%1 (%2)").arg(algorithm->name, all ? "all" : "first");
            QVERIFY2(program.positions == referenceMatches(message, pattern, all), qPrintable(context));
            QVERIFY2(textbook.positions == program.positions, qPrintable(context));
            QVERIFY2(program.comparisons == textbook.comparisons,
                     qPrintable(context + QStringLiteral(": %1 comparisons, the textbook makes %2")
                                              .arg(program.comparisons)
                                              .arg(textbook.comparisons)));
        }
    }
}

// Random texts over small alphabets of ASCII, '?', units above 255 with
// clashing low bytes and surrogates; long enough for the blocks and their tails.
void tst_Comparisons::randomTexts()
{
    const QStringList pieces = {"a", "b", "?", QString(zhong), QString(sameLowByteAsZhong), grinning};
    RandomTexts random(20261222u);
    for (int c = 0; c < 3000; ++c) {
        const QStringList alphabet = pieces.mid(0, 2 + random.below(int(pieces.size()) - 1));
        const QString message = random.text(alphabet, random.below(120));
        const QString pattern = random.below(3) == 0 && !message.isEmpty()
            ? message.mid(random.below(int(message.size())), 1 + random.below(12))
            : random.text(alphabet, 1 + random.below(6));
        for (const AlgorithmEntry *algorithm : Algorithms::all) {
            for (const bool all : {true, false}) {
                const Counted program = algorithm->counted(Implementation::Program, message, pattern, all);
                const Counted textbook = algorithm->counted(Implementation::Textbook, message, pattern, all);
                QVERIFY2(program.positions == textbook.positions && program.comparisons == textbook.comparisons,
                         qPrintable(QStringLiteral("case %1, %2 (%3): %4 comparisons, the textbook makes %5")
                                        .arg(c)
                                        .arg(algorithm->name, all ? "all" : "first")
                                        .arg(program.comparisons)
                                        .arg(textbook.comparisons)));
            }
        }
    }
}

namespace {

// A count that hears of a long run of unequal first units a piece at a time,
// as the window's stoppable count does (its pieces are 4 Mi units long).
template <qsizetype Stretch>
struct StretchedCount : SearchKernels::ComparisonCount
{
    static constexpr qsizetype stretch = Stretch;
    qint64 reports = 0;
    void compared(qsizetype count)
    {
        pairs += count;
        ++reports;
    }
};

// Positions and comparisons of naive and Knuth-Morris-Pratt with a count of
// the given stretch; reports, the times the scan told the count.
template <typename Count>
std::pair<Counted, qint64> stretchedRun(bool knuth, const QString &message, const QString &pattern, bool all)
{
    Counted result;
    const auto onMatch = [&result, all](qsizetype s) {
        result.positions.append(qint32(s));
        return all;
    };
    Count count;
    const char16_t *text = SearchKernels::unitsOf(message);
    const char16_t *units = SearchKernels::unitsOf(pattern);
    if (knuth) {
        std::vector<int> failure(size_t(pattern.size()) + 1);
        SearchKernels::buildFailureTable(units, pattern.size(), failure.data());
        SearchKernels::knuthMorrisPrattScan(text, message.size(), units, pattern.size(), failure.data(), onMatch, count);
    } else {
        SearchKernels::naiveScan(text, message.size(), units, pattern.size(), onMatch, count);
    }
    result.comparisons = count.pairs;
    return {result, count.reports};
}

} // namespace

// A count that is told of long runs without the pattern's first unit piece
// by piece gets the same comparisons and positions as one told of each run
// at once, for pieces shorter and longer than the finder's 64-unit blocks;
// and it is told often along such a run.
void tst_Comparisons::stretches()
{
    RandomTexts random(20261223u);
    // Long runs without 'a' and 'b'.
    const QStringList letters = {"a", "b", "x", "x", "x", "x", "x", "x", "x", "x"};
    for (int c = 0; c < 600; ++c) {
        const QString message = random.text(letters, random.below(400));
        const QString pattern = QStringLiteral("ab").left(1 + random.below(2));
        for (const bool knuth : {false, true}) {
            for (const bool all : {true, false}) {
                const Counted whole = knuth ? countedKnuthMorrisPratt(Implementation::Program, message, pattern, all)
                                            : countedNaive(Implementation::Program, message, pattern, all);
                const auto five = stretchedRun<StretchedCount<5>>(knuth, message, pattern, all).first;
                const auto seventy = stretchedRun<StretchedCount<70>>(knuth, message, pattern, all).first;
                const QString context = QStringLiteral("case %1, %2 (%3)").arg(c).arg(knuth ? "kmp" : "naive", all ? "all" : "first");
                QVERIFY2(five.positions == whole.positions && five.comparisons == whole.comparisons, qPrintable(context));
                QVERIFY2(seventy.positions == whole.positions && seventy.comparisons == whole.comparisons,
                         qPrintable(context));
            }
        }
    }
    const QString run(1000, QLatin1Char('x'));
    for (const bool knuth : {false, true}) {
        const auto [counted, reports] = stretchedRun<StretchedCount<5>>(knuth, run, QStringLiteral("ab"), true);
        QCOMPARE(counted.comparisons, knuth ? qint64(1000) : qint64(999));
        QVERIFY2(reports >= 999 / 5, qPrintable(QString::number(reports)));
    }
}

QTEST_MAIN(tst_Comparisons)
#include "tst_comparisons.moc"

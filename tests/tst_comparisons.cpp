// Each scan must make exactly the character comparisons of its algorithm: the
// same pairs as a textbook version of it, no fewer and no others, so that the
// times the window shows are the algorithms' own costs. Counts and positions
// are checked together, in both modes.

#include "algorithmrows.h"
#include "corealgorithms.h"
#include "randomtexts.h"
#include "searchreference.h"
#include "tellingcases.h"

#include <QtTest>


namespace {

using TellingCases::as;
using TellingCases::grinning;
using TellingCases::sameLowByteAsZhong;
using TellingCases::zhong;

// Comparisons of one algorithm in all-instances and first-match mode.
struct Expected
{
    qint64 all;
    qint64 first;
};

} // namespace

class tst_Comparisons : public QObject
{
    Q_OBJECT

private slots:
    void textbookCounts_data();
    void textbookCounts();
    void programMatchesTextbook_data();
    void programMatchesTextbook();
    void randomTexts_data();
    void randomTexts();
    void stretches_data();
    void stretches();
};

// The references themselves, against counts worked out by hand from the
// algorithms' steps.
void tst_Comparisons::textbookCounts_data()
{
    AlgorithmRows::addColumns<CoreAlgorithm>();
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<qint64>("comparisons");
    QTest::addColumn<qint64>("hashComparisons");

    const struct
    {
        const char *name;
        QString message;
        QString pattern;
        Expected naive;
        Expected knuth;
        Expected horspool;
        Expected boyerMoore;
        Expected rabinKarp;
        Expected hashComparisons; // Rabin-Karp's: one an alignment, up to the first match in first-match mode
    } cases[] = {
        // Boyer-Moore moves on by bmGs[0] = 2 after each match; Rabin-Karp
        // compares the three matching windows whole, and nothing at "bab".
        {"abababa-aba", "abababa", "aba", {11, 3}, {7, 3}, {9, 3}, {9, 3}, {9, 3}, {5, 1}},
        {"aaaa-aa", "aaaa", "aa", {6, 2}, {4, 2}, {6, 2}, {6, 2}, {6, 2}, {3, 1}},
        // No hash is the pattern's: Rabin-Karp compares no character.
        {"xyz-q", "xyz", "q", {3, 3}, {3, 3}, {3, 3}, {3, 3}, {0, 0}, {3, 3}},
        // Boyer-Moore: a match, then 'C' against 'c' (bmBc['C'] = 3), a match.
        {"case-abc", "abcABCabc", "abc", {11, 3}, {9, 3}, {7, 3}, {7, 3}, {6, 3}, {7, 1}},
        // Knuth-Morris-Pratt reads the whole message even so; the others compare nothing.
        {"longer-pattern", "ab", "abc", {0, 0}, {2, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        // Naive's worst case: m comparisons at each of the n - m + 1 alignments;
        // Boyer-Moore's 'b' against 'a' moves on by one, n - m + 1 comparisons.
        {"allA-ab", as(64), QString(as(7) + "b"), {57 * 8, 57 * 8}, {7 + 2 * 57, 7 + 2 * 57}, {57, 57}, {57, 57},
         {0, 0}, {57, 57}},
        // Every alignment a match: (n - m + 1) m for Boyer-Moore and Rabin-Karp too.
        {"allA-aa", as(64), as(8), {57 * 8, 8}, {64, 8}, {57 * 8, 8}, {57 * 8, 8}, {57 * 8, 8}, {57, 1}},
        // Horspool's worst case: the whole pattern compared at every alignment.
        // Boyer-Moore's good suffix moves on by m after each: m * floor(n / m).
        {"allA-baa", as(64), QString("b" + as(7)), {57, 57}, {64, 64}, {57 * 8, 57 * 8}, {64, 64}, {0, 0}, {57, 57}},
        // Equal bytes of unequal units: one more comparison, on the units.
        {"wide-same-byte", QString(QString("a") + zhong), QString(sameLowByteAsZhong), {2, 2}, {2, 2}, {3, 3},
         {2, 2}, {0, 0}, {2, 2}},
    };
    for (const auto &c : cases) {
        const std::pair<const CoreAlgorithm *, Expected> wanted[] = {{&CoreAlgorithms::naive, c.naive},
                                                                     {&CoreAlgorithms::knuth, c.knuth},
                                                                     {&CoreAlgorithms::horspool, c.horspool},
                                                                     {&CoreAlgorithms::boyerMoore, c.boyerMoore},
                                                                     {&CoreAlgorithms::rabinKarp, c.rabinKarp}};
        for (const auto &[algorithm, counts] : wanted) {
            const Expected hashes = algorithm == &CoreAlgorithms::rabinKarp ? c.hashComparisons : Expected{0, 0};
            for (const bool all : AlgorithmRows::modes) {
                AlgorithmRows::addRow(*algorithm, all, c.name)
                    << c.message << c.pattern << (all ? counts.all : counts.first)
                    << (all ? hashes.all : hashes.first);
            }
        }
    }
}

void tst_Comparisons::textbookCounts()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(qint64, comparisons);
    QFETCH(qint64, hashComparisons);

    const Counted got = algorithm->textbook(message, pattern, all);
    QCOMPARE(got.positions, referenceMatches(message, pattern, all));
    QCOMPARE(got.comparisons, comparisons);
    QCOMPARE(got.hashComparisons, hashComparisons);
    QCOMPARE(got.spuriousHits, qint64(0));
}

// Each algorithm's telling cases (testsupport/tellingcases.h).
void tst_Comparisons::programMatchesTextbook_data()
{
    AlgorithmRows::addTellingCases(CoreAlgorithms::all);
}

void tst_Comparisons::programMatchesTextbook()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    const Counted program = algorithm->program(message, pattern, all);
    const Counted textbook = algorithm->textbook(message, pattern, all);
    QCOMPARE(program.positions, referenceMatches(message, pattern, all));
    QCOMPARE(textbook.positions, program.positions);
    QVERIFY2(program.comparisons == textbook.comparisons,
             qPrintable(QStringLiteral("%1 comparisons, the textbook makes %2")
                            .arg(program.comparisons)
                            .arg(textbook.comparisons)));
    QCOMPARE(program.hashComparisons, textbook.hashComparisons);
    QCOMPARE(program.spuriousHits, textbook.spuriousHits);
}

void tst_Comparisons::randomTexts_data()
{
    AlgorithmRows::addTable(CoreAlgorithms::all);
}

// Random texts over small alphabets of ASCII, '?', units above 255 with
// clashing low bytes and surrogates; long enough for the blocks and their tails.
void tst_Comparisons::randomTexts()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);

    const QStringList pieces = {"a", "b", "?", QString(zhong), QString(sameLowByteAsZhong), grinning};
    CaseShape shape;
    shape.letters = int(pieces.size());
    shape.messageBelow = 120;
    shape.cutBelow = 13;
    shape.madeUpBelow = 7;
    RandomTexts random(20261222u);
    for (int c = 0; c < 3000; ++c) {
        const auto [message, pattern] = random.searchCase(pieces, shape);
        const Counted program = algorithm->program(message, pattern, all);
        const Counted textbook = algorithm->textbook(message, pattern, all);
        QVERIFY2(program.positions == textbook.positions && program.comparisons == textbook.comparisons
                     && program.hashComparisons == textbook.hashComparisons
                     && program.spuriousHits == textbook.spuriousHits,
                 qPrintable(QStringLiteral("case %1: %2 comparisons, the textbook makes %3")
                                .arg(c)
                                .arg(program.comparisons)
                                .arg(textbook.comparisons)));
        QVERIFY2(program.positions == referenceMatches(message, pattern, all),
                 qPrintable(QStringLiteral("case %1: not std::search's positions").arg(c)));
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

// The two scans that tell a count of long runs without the pattern's first
// unit piece by piece.
void tst_Comparisons::stretches_data()
{
    const CoreAlgorithm *const stretched[] = {&CoreAlgorithms::naive, &CoreAlgorithms::knuth};
    AlgorithmRows::addTable(stretched);
}

// A count that is told of long runs without the pattern's first unit piece
// by piece gets the same comparisons and positions as one told of each run
// at once, for pieces shorter and longer than the finder's 64-unit blocks;
// and it is told often along such a run.
void tst_Comparisons::stretches()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    const bool knuth = algorithm == &CoreAlgorithms::knuth;

    RandomTexts random(20261223u);
    // Long runs without 'a' and 'b'.
    const QStringList letters = {"a", "b", "x", "x", "x", "x", "x", "x", "x", "x"};
    for (int c = 0; c < 600; ++c) {
        const QString message = random.text(letters, random.below(400));
        const QString pattern = QStringLiteral("ab").left(1 + random.below(2));
        const Counted whole = algorithm->program(message, pattern, all);
        const auto five = stretchedRun<StretchedCount<5>>(knuth, message, pattern, all).first;
        const auto seventy = stretchedRun<StretchedCount<70>>(knuth, message, pattern, all).first;
        const QString context = QStringLiteral("case %1").arg(c);
        QVERIFY2(five.positions == whole.positions && five.comparisons == whole.comparisons, qPrintable(context));
        QVERIFY2(seventy.positions == whole.positions && seventy.comparisons == whole.comparisons,
                 qPrintable(context));
    }
    const QString run(1000, QLatin1Char('x'));
    const auto [counted, reports] = stretchedRun<StretchedCount<5>>(knuth, run, QStringLiteral("ab"), all);
    QCOMPARE(counted.comparisons, knuth ? qint64(1000) : qint64(999));
    QVERIFY2(reports >= 999 / 5, qPrintable(QString::number(reports)));
}

QTEST_MAIN(tst_Comparisons)
#include "tst_comparisons.moc"

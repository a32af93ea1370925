// Boyer-Moore and Rabin-Karp against their books: the worked examples with
// the counts, tables and hashes the books give, counted, timed and traced;
// every table against its definition; and Rabin-Karp with moduli small and
// composite, where spurious hits are common, against its textbook version
// (testsupport/textbooksearches.h) and std::search. The comparison, count
// and trace tests hold both, with the default modulus, to their textbooks
// on the telling cases and random texts beside the other algorithms.

#include "algorithmrows.h"
#include "bookdefinitions.h"
#include "boyermoorescan.h"
#include "comparisoncounts.h"
#include "countedsearches.h"
#include "rabinkarpscan.h"
#include "randomtexts.h"
#include "searchreference.h"
#include "searchtrace.h"
#include "tellingcases.h"
#include "timedsearches.h"
#include "tracewords.h"

#include <QElapsedTimer>
#include <QtTest>

#include <vector>

namespace {

using TellingCases::grinning;
using TellingCases::sameLowByteAsZhong;
using TellingCases::zhong;

const char16_t *unitsOf(const QString &text)
{
    return SearchKernels::unitsOf(text);
}

// What Rabin-Karp's scan tells an observer that traces: the window's hash
// at every alignment, the alignments with equal hashes and the spurious hits.
struct HashTrace
{
    static constexpr qsizetype stretch = 0;
    static constexpr bool traces = true;

    QList<qint64> windowHashes; // by alignment
    QList<qint64> patternHashes;
    QList<qint64> spuriousHits; // alignments, 0-based
    qint64 comparisons = 0;

    void compared(qsizetype, qsizetype, bool, SearchKernels::ComparedOn) { ++comparisons; }
    void comparedWithFirstUnit(qsizetype, qsizetype, bool) {}
    void moved(qsizetype) {}
    void comparedHashes(qsizetype alignment, qint64 windowHash, qint64 patternHash)
    {
        QCOMPARE(alignment, windowHashes.size());
        windowHashes.append(windowHash);
        patternHashes.append(patternHash);
    }
    void spuriousHit(qsizetype alignment) { spuriousHits.append(alignment); }
};

QString tablesContext(const QString &pattern)
{
    QString units;
    for (const QChar unit : pattern)
        units += QString::number(unit.unicode(), 16) + QLatin1Char(' ');
    return QStringLiteral("pattern units %1").arg(units);
}

// The moduli Rabin-Karp is held to besides the default: small primes that
// make spurious hits common, composite ones, and 65,536 and 2^17, which the
// radix divides, so that a window's hash is that of its last unit or its
// last two alone.
const qint64 moduli[] = {2, 13, 97, 1000, 65536, 131072, 65537, 2147483646};

SearchOptions modulo(qint64 q)
{
    SearchOptions options;
    options.modulus = q;
    return options;
}

} // namespace

class tst_BookExamples : public QObject
{
    Q_OBJECT

private slots:
    void boyerMooreExample();
    void rabinKarpExample();
    void boyerMooreTables();
    void rabinKarpHashes();
    void moduliMatchTextbook_data();
    void moduliMatchTextbook();
    void moduliRandomTexts();
    void boyerMooreTrace();
    void rabinKarpTrace();
};

// Charras and Lecroq's example: "GCAGAGAG" in "GCATCGCAGAGAGTATACAGTACG",
// found at 5 (1-based 6) after 12 comparisons, the whole text read after 17.
void tst_BookExamples::boyerMooreExample()
{
    const QString message = QStringLiteral("GCATCGCAGAGAGTATACAGTACG");
    const QString pattern = QStringLiteral("GCAGAGAG");
    const qsizetype m = pattern.size();

    std::vector<int> bmBc(static_cast<size_t>(SearchKernels::codeUnits));
    SearchKernels::fillBadCharacterTable(bmBc.data(), unitsOf(pattern), m);
    QCOMPARE(bmBc[u'A'], 1);
    QCOMPARE(bmBc[u'C'], 6);
    QCOMPARE(bmBc[u'G'], 2);
    QCOMPARE(bmBc[u'T'], 8);
    QCOMPARE(std::count(bmBc.begin(), bmBc.end(), 8), SearchKernels::codeUnits - 3);

    std::vector<int> suff(static_cast<size_t>(m));
    std::vector<int> bmGs(static_cast<size_t>(m));
    SearchKernels::buildSuffixes(unitsOf(pattern), m, suff.data());
    SearchKernels::buildGoodSuffixTable(suff.data(), m, bmGs.data());
    QCOMPARE(suff, (std::vector<int>{1, 0, 0, 2, 0, 4, 0, 8}));
    QCOMPARE(bmGs, (std::vector<int>{7, 7, 7, 2, 7, 4, 7, 1}));

    // The program's tables in both entry sizes give the same shifts.
    const SearchKernels::BoyerMooreTables tables(unitsOf(pattern), m);
    for (const char16_t c : {u'A', u'C', u'G', u'T', u'x', char16_t(0x4E2D)})
        QCOMPARE(tables.badCharacter(c), qsizetype(bmBc[c]));

    for (const bool all : {true, false}) {
        const qint64 wanted = all ? 17 : 12;
        for (const Implementation implementation : {Implementation::Textbook, Implementation::Program}) {
            const Counted got = countedBoyerMoore(implementation, message, pattern, all);
            QCOMPARE(got.positions, MatchList{5});
            QCOMPARE(got.comparisons, wanted);
        }
        const ComparisonTally tally = countComparisons(SearchAlgorithm::BoyerMoore, message, pattern, modeOf(all));
        QCOMPARE(tally.comparisons, wanted);
        QVERIFY(!tally.hashes);
    }
}

// Q = 13 on digits: the pattern "31415" hashes to 12 and d^(m-1) mod 13 is 3
// (65,536 is 3 modulo 13); the windows at 12 and 15 (1-based) hash to 12 too
// and are spurious hits, the one at 7 the match. From the left, the match
// takes 5 comparisons, the hit at 12 one ('2' against '3'), the hit at 15
// two ('3' = '3', '9' against '1').
void tst_BookExamples::rabinKarpExample()
{
    const QString message = QStringLiteral("2359023141526739921");
    const QString pattern = QStringLiteral("31415");
    const qint64 q = 13;

    const SearchKernels::RabinKarpHashes hashes = SearchKernels::rabinKarpHashes(unitsOf(pattern), 5, q);
    QCOMPARE(hashes.d, qint64(65536));
    QCOMPARE(hashes.q, q);
    QCOMPARE(hashes.p, qint64(12));
    QCOMPARE(hashes.h, qint64(3));

    HashTrace trace;
    const auto keepAll = [](qsizetype) { return true; };
    SearchKernels::rabinKarpScan(unitsOf(message), message.size(), unitsOf(pattern), 5, hashes, keepAll, trace);
    QCOMPARE(trace.windowHashes, (QList<qint64>{0, 3, 4, 0, 7, 2, 12, 4, 2, 9, 1, 12, 7, 1, 12}));
    QCOMPARE(trace.patternHashes, QList<qint64>(15, 12));
    QCOMPARE(trace.spuriousHits, (QList<qint64>{11, 14}));
    QCOMPARE(trace.comparisons, qint64(8));

    struct Wanted
    {
        bool all;
        qint64 comparisons;
        qint64 hashComparisons;
        qint64 spuriousHits;
    };
    for (const Wanted &wanted : {Wanted{true, 8, 15, 2}, Wanted{false, 5, 7, 0}}) {
        for (const Implementation implementation : {Implementation::Textbook, Implementation::Program}) {
            const Counted got = countedRabinKarpModulo(implementation, message, pattern, wanted.all, q);
            QCOMPARE(got.positions, MatchList{6});
            QCOMPARE(got.comparisons, wanted.comparisons);
            QCOMPARE(got.hashComparisons, wanted.hashComparisons);
            QCOMPARE(got.spuriousHits, wanted.spuriousHits);
        }
        const ComparisonTally tally =
            countComparisons(SearchAlgorithm::RabinKarp, message, pattern, modeOf(wanted.all), nullptr, modulo(q));
        QCOMPARE(tally.comparisons, wanted.comparisons);
        QVERIFY(tally.hashes);
        QCOMPARE(tally.hashes->comparisons, wanted.hashComparisons);
        QCOMPARE(tally.hashes->spuriousHits, wanted.spuriousHits);
        QElapsedTimer first;
        QElapsedTimer total;
        QCOMPARE(TimedSearches::run(SearchAlgorithm::RabinKarp, message, pattern, modeOf(wanted.all), first, total,
                                    modulo(q))
                     .matches,
                 MatchList{6});
    }
    // With the default modulus, the windows at 12 and 15 hash apart.
    const Counted prime = countedRabinKarp(Implementation::Program, message, pattern, true);
    QCOMPARE(prime.spuriousHits, qint64(0));
    QCOMPARE(prime.comparisons, qint64(5));
}

// Every table against its definition, on random patterns over small
// alphabets (so that borders and repeats are common), units above 255 among
// them, long enough for bmBc's entries of one byte and of an int.
void tst_BookExamples::boyerMooreTables()
{
    const QStringList pieces = {"a", "b", "c", QString(zhong), QString(sameLowByteAsZhong)};
    RandomTexts random(20270103u);
    for (int c = 0; c < 2000; ++c) {
        const QStringList alphabet = pieces.mid(0, 1 + random.below(int(pieces.size())));
        const QString pattern = random.text(alphabet, 1 + (c % 50 == 0 ? 250 + random.below(20) : random.below(12)));
        const qsizetype m = pattern.size();
        const QString context = tablesContext(pattern);

        std::vector<int> suff(static_cast<size_t>(m));
        std::vector<int> bmGs(static_cast<size_t>(m));
        SearchKernels::buildSuffixes(unitsOf(pattern), m, suff.data());
        SearchKernels::buildGoodSuffixTable(suff.data(), m, bmGs.data());
        QVERIFY2(suff == BookDefinitions::suffixes(pattern), qPrintable(context));
        QVERIFY2(bmGs == BookDefinitions::goodSuffix(pattern), qPrintable(context));

        const SearchKernels::BoyerMooreTables tables(unitsOf(pattern), m);
        QVERIFY2(std::equal(bmGs.begin(), bmGs.end(), tables.bmGs.get()), qPrintable(context));
        for (const char16_t unit : {u'a', u'b', u'c', u'z', char16_t(0x4E2D), char16_t(0x012D), char16_t(0x2D)})
            QVERIFY2(tables.badCharacter(unit) == BookDefinitions::badCharacter(pattern, unit), qPrintable(context));
    }
}

// The pattern's hash and h against their definitions for every modulus.
void tst_BookExamples::rabinKarpHashes()
{
    const QStringList pieces = {"a", "b", QString(zhong), QString(QChar(0xFFFF)), QString(QChar(0))};
    RandomTexts random(20270104u);
    for (int c = 0; c < 500; ++c) {
        const QString pattern = random.text(pieces, 1 + random.below(40));
        for (const qint64 q : {SearchOptions().modulus, moduli[0], moduli[1], moduli[3], moduli[4], moduli[7]}) {
            const SearchKernels::RabinKarpHashes hashes =
                SearchKernels::rabinKarpHashes(unitsOf(pattern), pattern.size(), q);
            const QString context = tablesContext(pattern) + QStringLiteral("q %1").arg(q);
            QVERIFY2(hashes.p == BookDefinitions::hash(pattern, q), qPrintable(context));
            QVERIFY2(hashes.h == BookDefinitions::highOrder(pattern.size(), q), qPrintable(context));
        }
    }
}

// The telling cases (testsupport/tellingcases.h) modulo each q: the same
// positions as std::search, the same comparisons, hash comparisons and
// spurious hits as the textbook, counted by countComparisons as by the
// scan, and the timed search's positions.
void tst_BookExamples::moduliMatchTextbook_data()
{
    TellingCases::addRows();
}

void tst_BookExamples::moduliMatchTextbook()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    for (const qint64 q : moduli) {
        for (const bool all : {true, false}) {
            const QString context = QStringLiteral("q %1 (%2)").arg(q).arg(all ? "all" : "first");
            const Counted program = countedRabinKarpModulo(Implementation::Program, message, pattern, all, q);
            const Counted textbook = countedRabinKarpModulo(Implementation::Textbook, message, pattern, all, q);
            const MatchList wanted = referenceMatches(message, pattern, all);
            QVERIFY2(program.positions == wanted && textbook.positions == wanted, qPrintable(context));
            QVERIFY2(program.comparisons == textbook.comparisons,
                     qPrintable(context + QStringLiteral(": %1 comparisons, the textbook makes %2")
                                              .arg(program.comparisons)
                                              .arg(textbook.comparisons)));
            QVERIFY2(program.hashComparisons == textbook.hashComparisons, qPrintable(context));
            QVERIFY2(program.spuriousHits == textbook.spuriousHits, qPrintable(context));

            const ComparisonTally tally =
                countComparisons(SearchAlgorithm::RabinKarp, message, pattern, modeOf(all), nullptr, modulo(q));
            QVERIFY2(tally.comparisons == textbook.comparisons && tally.hashes
                         && tally.hashes->comparisons == textbook.hashComparisons
                         && tally.hashes->spuriousHits == textbook.spuriousHits,
                     qPrintable(context));
            QElapsedTimer first;
            QElapsedTimer total;
            QVERIFY2(TimedSearches::run(SearchAlgorithm::RabinKarp, message, pattern, modeOf(all), first, total,
                                        modulo(q))
                             .matches
                         == wanted,
                     qPrintable(context));
        }
    }
}

// Random texts over small alphabets of ASCII, '?', units above 255 with
// clashing low bytes and surrogates, each modulo a q drawn from the list.
void tst_BookExamples::moduliRandomTexts()
{
    const QStringList pieces = {"a", "b", "?", QString(zhong), QString(sameLowByteAsZhong), grinning};
    CaseShape shape;
    shape.letters = int(pieces.size());
    shape.messageBelow = 120;
    shape.cutBelow = 13;
    RandomTexts random(20270105u);
    for (int c = 0; c < 3000; ++c) {
        const auto [message, pattern] = random.searchCase(pieces, shape);
        const qint64 q = moduli[random.below(int(std::size(moduli)))];
        for (const bool all : {true, false}) {
            const Counted program = countedRabinKarpModulo(Implementation::Program, message, pattern, all, q);
            const Counted textbook = countedRabinKarpModulo(Implementation::Textbook, message, pattern, all, q);
            QVERIFY2(program.positions == referenceMatches(message, pattern, all)
                         && program.positions == textbook.positions && program.comparisons == textbook.comparisons
                         && program.hashComparisons == textbook.hashComparisons
                         && program.spuriousHits == textbook.spuriousHits,
                     qPrintable(QStringLiteral("case %1, q %2 (%3): %4 comparisons, the textbook makes %5")
                                    .arg(c)
                                    .arg(q)
                                    .arg(all ? "all" : "first")
                                    .arg(program.comparisons)
                                    .arg(textbook.comparisons)));
        }
    }
}

// Charras and Lecroq's example traced: the tables as the trace shows and
// words them, and the moves' kinds, from the first alignment to the last.
void tst_BookExamples::boyerMooreTrace()
{
    const SearchTrace trace = traceSearch(SearchAlgorithm::BoyerMoore, QStringLiteral("GCATCGCAGAGAGTATACAGTACG"),
                                          QStringLiteral("GCAGAGAG"), SearchMode::AllMatches);
    QCOMPARE(trace.comparisons, qint64(17));
    QVERIFY(trace.boyerMoore);
    QCOMPARE(trace.boyerMoore->badCharacter,
             (QList<QPair<char16_t, qint64>>{{u'A', 1}, {u'C', 6}, {u'G', 2}}));
    QCOMPARE(trace.boyerMoore->defaultShift, qint64(8));
    QCOMPARE(trace.boyerMoore->goodSuffix, (QList<qint64>{7, 7, 7, 2, 7, 4, 7, 1}));
    QCOMPARE(TraceWords::table(trace, QStringLiteral("GCAGAGAG")),
             QStringLiteral("bad-character entries: 'A' 1, 'C' 6, 'G' 2; any other character 8; good suffixes, "
                            "bmGs[i] for i = 0 to 7: 7, 7, 7, 2, 7, 4, 7, 1"));
    QList<qint64> alignments;
    QList<TraceMove::Kind> kinds;
    for (const TraceStep &step : trace.steps) {
        alignments << step.alignment;
        kinds << step.move.kind;
    }
    QCOMPARE(alignments, (QList<qint64>{0, 1, 5, 12, 16}));
    QCOMPARE(kinds, (QList<TraceMove::Kind>{TraceMove::Kind::BothRules, TraceMove::Kind::BothRules,
                                            TraceMove::Kind::AfterMatch, TraceMove::Kind::BothRules,
                                            TraceMove::Kind::GoodSuffix}));
    QCOMPARE(TraceWords::kindName(TraceMove::Kind::GoodSuffix), QStringLiteral("good-suffix"));
}

// The Q = 13 example traced: a step at every alignment, with the window's
// hash and the pattern's, the spurious hits at 12 and 15 (1-based) told as
// such, and the figures of the table.
void tst_BookExamples::rabinKarpTrace()
{
    const QString message = QStringLiteral("2359023141526739921");
    const QString pattern = QStringLiteral("31415");
    const SearchTrace trace = traceSearch(SearchAlgorithm::RabinKarp, message, pattern, SearchMode::AllMatches, nullptr,
                                          traceLimit, modulo(13));
    QCOMPARE(trace.comparisons, qint64(8));
    QCOMPARE(trace.hashComparisons, qint64(15));
    QCOMPARE(trace.spuriousHits, qint64(2));
    QCOMPARE(trace.matches, QList<qint64>{6});
    QVERIFY(trace.rabinKarp);
    QCOMPARE(trace.rabinKarp->radix, qint64(65536));
    QCOMPARE(trace.rabinKarp->modulus, qint64(13));
    QCOMPARE(trace.rabinKarp->patternHash, qint64(12));
    QCOMPARE(trace.rabinKarp->highOrder, qint64(3));
    QCOMPARE(TraceWords::table(trace, pattern),
             QStringLiteral("radix d = 65536, modulus q = 13; the pattern's hash is 12, and h = d^(m-1) mod q = 3"));

    QCOMPARE(trace.steps.size(), qsizetype(15));
    for (qsizetype s = 0; s < trace.steps.size(); ++s) {
        const TraceStep &step = trace.steps.at(s);
        QCOMPARE(step.alignment, qint64(s));
        QCOMPARE(step.move.windowHash, BookDefinitions::hash(QStringView(message).mid(s, 5), 13));
        QCOMPARE(step.move.patternHash, qint64(12));
        const TraceMove::Kind wanted = s == 6 ? TraceMove::Kind::WindowMatches
            : s == 11 || s == 14         ? TraceMove::Kind::SpuriousHit
                                         : TraceMove::Kind::HashesDiffer;
        QCOMPARE(step.move.kind, wanted);
        QCOMPARE(step.compared.isEmpty(), wanted == TraceMove::Kind::HashesDiffer);
    }
    QCOMPARE(TraceWords::why(trace, trace.steps.at(0)), QStringLiteral("window hash 0 \u2260 pattern hash 12: moves on by one"));
    QCOMPARE(TraceWords::why(trace, trace.steps.at(11)),
             QStringLiteral("hashes equal, but message 12 '2' \u2260 pattern 1 '3': a spurious hit; moves on by one"));
    QCOMPARE(TraceWords::why(trace, trace.steps.at(14)),
             QStringLiteral("hashes equal, but message 16 '9' \u2260 pattern 2 '1': a spurious hit; the last "
                            "alignment: the search ends"));
    QCOMPARE(TraceWords::stepLine(trace, trace.steps.at(0), message, pattern),
             QStringLiteral("alignment 1: window hash 0 \u2260 pattern hash 12: moves on by one"));
}

QTEST_MAIN(tst_BookExamples)
#include "tst_bookexamples.moc"

// The window-free searches that the window and the command line share: the
// comparison counts and their matches equal the textbook's for the same texts
// and mode, a raised stop flag ends a count, and each timed search reads its
// stopwatches where the window's rules say (first match; end of the scan).

#include "algorithmrows.h"
#include "comparisoncounts.h"
#include "corealgorithms.h"
#include "memorylimit.h"
#include "randomtexts.h"
#include "timedsearches.h"

#include <QElapsedTimer>
#include <QtTest>

#include <QFile>

#include <atomic>
#include <thread>

class tst_Counts : public QObject
{
    Q_OBJECT

private slots:
    void equalTextbook_data();
    void equalTextbook();
    void randomTexts_data();
    void randomTexts();
    void stopRaisedBefore_data();
    void stopRaisedBefore();
    void stopRaisedDuring_data();
    void stopRaisedDuring();
    void stopwatchReadings_data();
    void stopwatchReadings();
    void outOfMemory();
};

// The cases that tell the algorithms' comparisons apart
// (testsupport/tellingcases.h), counted as the window and the command line
// count them.
void tst_Counts::equalTextbook_data()
{
    AlgorithmRows::addTellingCases(CoreAlgorithms::all);
}

void tst_Counts::equalTextbook()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    const ComparisonTally tally = countComparisons(algorithm->algorithm, message, pattern, modeOf(all));
    const Counted textbook = algorithm->textbook(message, pattern, all);
    QCOMPARE(tally.outcome, JobOutcome::Finished);
    QVERIFY2(tally.comparisons == textbook.comparisons,
             qPrintable(QStringLiteral("%1 comparisons, the textbook makes %2")
                            .arg(tally.comparisons)
                            .arg(textbook.comparisons)));
    QVERIFY2(tally.matches == textbook.positions.size(),
             qPrintable(QStringLiteral("%1 matches, the textbook finds %2")
                            .arg(tally.matches)
                            .arg(textbook.positions.size())));
    // Rabin-Karp's hash figures, and no other algorithm's.
    QCOMPARE(tally.hashes.has_value(), algorithm->algorithm == SearchAlgorithm::RabinKarp);
    if (tally.hashes) {
        QCOMPARE(tally.hashes->comparisons, textbook.hashComparisons);
        QCOMPARE(tally.hashes->spuriousHits, textbook.spuriousHits);
    }
}

void tst_Counts::randomTexts_data()
{
    AlgorithmRows::addTable(CoreAlgorithms::all);
}

void tst_Counts::randomTexts()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);

    const QStringList pieces = {"a", "b", "?", QString(QChar(0x4E2D)), QString(QChar(0x012D))};
    CaseShape shape;
    shape.letters = int(pieces.size());
    shape.messageBelow = 150;
    shape.madeUpBelow = 6;
    RandomTexts random(20261223u);
    for (int c = 0; c < 500; ++c) {
        const auto [message, pattern] = random.searchCase(pieces, shape);
        const ComparisonTally got = countComparisons(algorithm->algorithm, message, pattern, modeOf(all));
        const Counted want = algorithm->textbook(message, pattern, all);
        QVERIFY2(got.comparisons == want.comparisons && got.matches == want.positions.size(),
                 qPrintable(QStringLiteral("case %1: %2 comparisons and %3 matches, the textbook makes %4 and "
                                           "finds %5")
                                .arg(c)
                                .arg(got.comparisons)
                                .arg(got.matches)
                                .arg(want.comparisons)
                                .arg(want.positions.size())));
    }
}

void tst_Counts::stopRaisedBefore_data()
{
    AlgorithmRows::addTable(CoreAlgorithms::all);
}

void tst_Counts::stopRaisedBefore()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);

    const std::atomic<bool> stop{true};
    QCOMPARE(countComparisons(algorithm->algorithm, "abcabc", "abc", modeOf(all), &stop).outcome,
             JobOutcome::Stopped);
}

// Each algorithm's worst case: every alignment compares the whole pattern;
// and Rabin-Karp where no hash is the pattern's, so that it compares no
// character at all and is heard at its hash comparisons, on a message long
// enough that one count takes far longer than the flag's 20 ms.
void tst_Counts::stopRaisedDuring_data()
{
    QTest::addColumn<const CoreAlgorithm *>("algorithm");
    QTest::addColumn<qsizetype>("messageLength");
    QTest::addColumn<QString>("pattern");

    const qsizetype length = qsizetype(1) << 22;
    QTest::newRow("naive") << &CoreAlgorithms::naive << length << QString(4000, QLatin1Char('a')) + QLatin1Char('b');
    QTest::newRow("horspool") << &CoreAlgorithms::horspool << length
                              << QLatin1Char('b') + QString(4000, QLatin1Char('a'));
    QTest::newRow("kmp") << &CoreAlgorithms::knuth << length << QString(4000, QLatin1Char('a'));
    QTest::newRow("boyer-moore") << &CoreAlgorithms::boyerMoore << length << QString(4000, QLatin1Char('a'));
    QTest::newRow("rabin-karp") << &CoreAlgorithms::rabinKarp << (qsizetype(1) << 25) << QStringLiteral("ab");
}

// Counts that would take many seconds each end once the flag goes up from
// another thread.
void tst_Counts::stopRaisedDuring()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(qsizetype, messageLength);
    QFETCH(QString, pattern);

    const QString message(messageLength, QLatin1Char('a'));
    std::atomic<bool> stop{false};
    std::thread raiser([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    // Knuth-Morris-Pratt is linear: repeat it until the flag is seen.
    ComparisonTally tally;
    for (int round = 0; round < 100000 && tally.outcome == JobOutcome::Finished; ++round)
        tally = countComparisons(algorithm->algorithm, message, pattern, SearchMode::AllMatches, &stop);
    raiser.join();
    QCOMPARE(tally.outcome, JobOutcome::Stopped);
}

// Which stopwatches a timed search reads, by its outcome.
void tst_Counts::stopwatchReadings_data()
{
    AlgorithmRows::addColumns<CoreAlgorithm>();
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("firstRead");
    QTest::addColumn<bool>("totalRead");

    const struct
    {
        const char *name;
        bool all;
        QString pattern;
        bool firstRead;
        bool totalRead;
    } cases[] = {
        {"found", false, "na", true, false},
        {"found", true, "na", true, true},
        {"absent", false, "xyz", false, true},
        {"absent", true, "xyz", false, true},
        {"empty-pattern", false, "", true, false},
        {"longer-pattern", false, "bananabananabanana", false, true},
    };
    for (const CoreAlgorithm *algorithm : CoreAlgorithms::all) {
        for (const auto &c : cases)
            AlgorithmRows::addRow(*algorithm, c.all, c.name) << c.pattern << c.firstRead << c.totalRead;
    }
}

void tst_Counts::stopwatchReadings()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, pattern);
    QFETCH(bool, firstRead);
    QFETCH(bool, totalRead);

    const QString message = QStringLiteral("banana");
    QElapsedTimer first;
    QElapsedTimer total;
    const TimedSearch search = TimedSearches::run(algorithm->algorithm, message, pattern, modeOf(all), first, total);
    QVERIFY2(first.isValid() && total.isValid(), "stopwatches not started");
    QCOMPARE(search.firstMatchNs >= 0, firstRead);
    QCOMPARE(search.totalNs >= 0, totalRead);
    QCOMPARE(search.firstMatchMs(), firstRead ? int(search.firstMatchNs / 1000000) : 0);
    QCOMPARE(search.totalMs(), totalRead ? int(search.totalNs / 1000000) : 0);
    QCOMPARE(search.matches, algorithm->answerFor(algorithm->textbook(message, pattern, all).positions));
}

// A count whose own table or bytes do not fit says so, and the process goes
// on: under a limit on the address space, Knuth-Morris-Pratt's failure table
// of a long pattern, Horspool's bytes of a long message, and Boyer-Moore's
// tables of a long pattern.
void tst_Counts::outOfMemory()
{
#if defined(UNDER_ADDRESS_SANITIZER) || defined(UNDER_THREAD_SANITIZER)
    QSKIP("the sanitizers reserve address space beyond any limit");
#else
    // Each allocation is over 64 MiB, so that malloc must map it afresh: it
    // cannot come from memory that earlier tests gave back, nor from the
    // space a thread's arena has reserved already.
    const QString longText(qsizetype(72) << 20, QLatin1Char('a')); // Horspool's bytes: 72 MiB
    const QString longPattern(qsizetype(17) << 20, QLatin1Char('a')); // the failure table: 68 MiB
    const struct {
        SearchAlgorithm algorithm;
        QString message;
        QString pattern;
    } cases[] = {{SearchAlgorithm::KnuthMorrisPratt, QStringLiteral("aaa"), longPattern},
                 {SearchAlgorithm::Horspool, longText, QStringLiteral("ab")},
                 // bmGs and delta2 of the long pattern: 68 and 136 MiB.
                 {SearchAlgorithm::BoyerMoore, longText, longPattern}};
    for (const auto &c : cases) {
        ComparisonTally tally;
        {
            const MemoryLimit limit(qint64(16) << 20);
            QVERIFY(limit.ok);
            tally = countComparisons(c.algorithm, c.message, c.pattern, SearchMode::AllMatches);
        }
        QVERIFY2(tally.outcome == JobOutcome::OutOfMemory, qPrintable(QStringLiteral("%1: counted %2").arg(int(c.algorithm)).arg(tally.comparisons)));
    }
    // With room again, the same counts are made.
    QCOMPARE(countComparisons(SearchAlgorithm::Horspool, longText, QStringLiteral("ab"), SearchMode::FirstMatch).outcome,
             JobOutcome::Finished);
#endif
}

QTEST_MAIN(tst_Counts)
#include "tst_counts.moc"

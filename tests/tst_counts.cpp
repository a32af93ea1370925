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
    void randomTexts();
    void stopRaisedBefore();
    void stopRaisedDuring();
    void stopwatchReadings_data();
    void stopwatchReadings();
    void outOfMemory();
};

void tst_Counts::equalTextbook_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("overlap-abababa") << "abababa" << "aba";
    QTest::newRow("none-xyz-q") << "xyz" << "q";
    QTest::newRow("sentence-fox") << "The quick brown fox jumps over the lazy dog." << "fox";
    QTest::newRow("sentence-absent") << "The quick brown fox jumps over the lazy dog." << "cat";
    QTest::newRow("allA-baa") << QString(200, QLatin1Char('a')) << QString("b" + QString(8, QLatin1Char('a')));
    QTest::newRow("wide-same-byte") << QString(QString("ab") + QChar(0x4E2D) + "c" + QChar(0x012D) + "c")
                                    << QString(QString(QChar(0x012D)) + "c");
    QTest::newRow("longer-pattern") << "ab" << "abc";
    QTest::newRow("empty-pattern") << "abc" << "";
    QTest::newRow("empty-message") << "" << "a";
}

void tst_Counts::equalTextbook()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
        for (const bool all : {true, false}) {
            const ComparisonTally tally = countComparisons(algorithm, message, pattern, modeOf(all));
            const Counted textbook = entryOf(algorithm).counted(Implementation::Textbook, message, pattern, all);
            const QString context = QStringLiteral("%1 (%2)").arg(entryOf(algorithm).name, all ? "all" : "first");
            QVERIFY2(tally.outcome == JobOutcome::Finished, qPrintable(context));
            QVERIFY2(tally.comparisons == textbook.comparisons,
                     qPrintable(context + QStringLiteral(": %1 comparisons, the textbook makes %2")
                                              .arg(tally.comparisons)
                                              .arg(textbook.comparisons)));
            QVERIFY2(tally.matches == textbook.positions.size(),
                     qPrintable(context + QStringLiteral(": %1 matches, the textbook finds %2")
                                              .arg(tally.matches)
                                              .arg(textbook.positions.size())));
        }
    }
}

void tst_Counts::randomTexts()
{
    const QStringList pieces = {"a", "b", "?", QString(QChar(0x4E2D)), QString(QChar(0x012D))};
    CaseShape shape;
    shape.letters = int(pieces.size());
    shape.messageBelow = 150;
    shape.madeUpBelow = 6;
    RandomTexts random(20261223u);
    for (int c = 0; c < 500; ++c) {
        const auto [message, pattern] = random.searchCase(pieces, shape);
        for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
            for (const bool all : {true, false}) {
                const ComparisonTally got = countComparisons(algorithm, message, pattern, modeOf(all));
                const Counted want = entryOf(algorithm).counted(Implementation::Textbook, message, pattern, all);
                QVERIFY2(got.comparisons == want.comparisons && got.matches == want.positions.size(),
                         qPrintable(QStringLiteral("case %1, %2: %3 comparisons and %4 matches, the textbook "
                                                   "makes %5 and finds %6")
                                        .arg(c)
                                        .arg(entryOf(algorithm).name)
                                        .arg(got.comparisons)
                                        .arg(got.matches)
                                        .arg(want.comparisons)
                                        .arg(want.positions.size())));
            }
        }
    }
}

void tst_Counts::stopRaisedBefore()
{
    const std::atomic<bool> stop{true};
    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder)
        QCOMPARE(countComparisons(algorithm, "abcabc", "abc", SearchMode::AllMatches, &stop).outcome,
                 JobOutcome::Stopped);
}

// Counts that would take many seconds each (every alignment compares the
// whole pattern) end once the flag goes up from another thread.
void tst_Counts::stopRaisedDuring()
{
    const QString message(qsizetype(1) << 22, QLatin1Char('a'));
    const QString worstForNaive = QString(4000, QLatin1Char('a')) + QLatin1Char('b');
    const QString worstForHorspool = QLatin1Char('b') + QString(4000, QLatin1Char('a'));
    const QString worstForKnuth = QString(4000, QLatin1Char('a'));
    const struct {
        SearchAlgorithm algorithm;
        QString pattern;
    } cases[] = {{SearchAlgorithm::Naive, worstForNaive},
                 {SearchAlgorithm::Horspool, worstForHorspool},
                 {SearchAlgorithm::KnuthMorrisPratt, worstForKnuth}};
    for (const auto &c : cases) {
        std::atomic<bool> stop{false};
        std::thread raiser([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop = true;
        });
        // Knuth-Morris-Pratt is linear: repeat it until the flag is seen.
        ComparisonTally tally;
        for (int round = 0; round < 100000 && tally.outcome == JobOutcome::Finished; ++round)
            tally = countComparisons(c.algorithm, message, c.pattern, SearchMode::AllMatches, &stop);
        raiser.join();
        QCOMPARE(tally.outcome, JobOutcome::Stopped);
    }
}

void tst_Counts::stopwatchReadings_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("firstRead");
    QTest::addColumn<bool>("totalRead");

    QTest::newRow("first-found") << false << "na" << true << false;
    QTest::newRow("all-found") << true << "na" << true << true;
    QTest::newRow("first-absent") << false << "xyz" << false << true;
    QTest::newRow("all-absent") << true << "xyz" << false << true;
    QTest::newRow("first-empty-pattern") << false << "" << true << false;
    QTest::newRow("first-longer-pattern") << false << "bananabananabanana" << false << true;
}

void tst_Counts::stopwatchReadings()
{
    QFETCH(bool, all);
    QFETCH(QString, pattern);
    QFETCH(bool, firstRead);
    QFETCH(bool, totalRead);

    const QString message = QStringLiteral("banana");
    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
        QElapsedTimer first;
        QElapsedTimer total;
        const TimedSearch search = TimedSearches::run(algorithm, message, pattern, modeOf(all), first, total);
        const QString context = QString::fromLatin1(entryOf(algorithm).name);
        QVERIFY2(first.isValid() && total.isValid(), qPrintable(context + ": stopwatches not started"));
        QVERIFY2((search.firstMatchNs >= 0) == firstRead, qPrintable(context));
        QVERIFY2((search.totalNs >= 0) == totalRead, qPrintable(context));
        QCOMPARE(search.firstMatchMs(), firstRead ? int(search.firstMatchNs / 1000000) : 0);
        QCOMPARE(search.totalMs(), totalRead ? int(search.totalNs / 1000000) : 0);
        const Counted reference = entryOf(algorithm).counted(Implementation::Textbook, message, pattern, all);
        QCOMPARE(search.matches, entryOf(algorithm).answerFor(reference.positions));
    }
}

// A count whose own table or bytes do not fit says so, and the process goes
// on: under a limit on the address space, Knuth-Morris-Pratt's failure table
// of a long pattern, and Horspool's bytes of a long message.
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
                 {SearchAlgorithm::Horspool, longText, QStringLiteral("ab")}};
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

// The counts and the traces make what their scans take beforehand in pieces,
// so that a stop is heard during that work too (prepareScan, in
// src/search/scan/stoppablescan.cpp): Knuth-Morris-Pratt's failure table,
// Horspool's byte copies, Boyer-Moore's tables and Rabin-Karp's pattern
// hash. Made in pieces of 1, 5 and 64 units, over texts
// whose lengths fall on either side of the pieces' edges, they equal the ones
// made in one pass, and the scans over them make the same comparisons, moves
// and matches as over the program's own.

#include "algorithmrows.h"
#include "boyermoorescan.h"
#include "comparisoncounts.h"
#include "corealgorithms.h"
#include "searchkernels.h"
#include "stoppablescan.h"

#include <QtTest>

#include <atomic>

namespace {

const QChar zhong(0x4E2D);
const QChar sameLowByteAsZhong(0x012D); // Horspool reads both as byte 0x2D

// The first units of the Fibonacci word, "abaababaabaab...": borders at
// every length, so that the failure table falls back often and far.
QString fibonacci(qsizetype length)
{
    QString previous = QStringLiteral("a");
    QString word = QStringLiteral("ab");
    while (word.size() < length) {
        const QString next = word + previous;
        previous = word;
        word = next;
    }
    return word.left(length);
}

// A run of 'a' that a 'b' ends: the last entry falls back through every
// entry before it.
QString runThenOther(qsizetype length)
{
    return length == 0 ? QString() : QString(length - 1, QLatin1Char('a')) + QLatin1Char('b');
}

// Units below 256, some above 127, the one above 255 (where wanted) at the
// given position.
QString units(qsizetype length, qsizetype wideAt = -1)
{
    const char16_t cycle[] = {u'a', 0xE9, 0xFF, u'?', 0x80};
    QString text;
    for (qsizetype i = 0; i < length; ++i)
        text += i == wideAt ? zhong : QChar(cycle[i % 5]);
    return text;
}

QList<int> listOf(const int *table, qsizetype count)
{
    return QList<int>(table, table + count);
}

// Every event a tracing observer hears, written out, in order.
struct Recorder
{
    static constexpr qsizetype stretch = 0;
    static constexpr bool traces = true;
    QList<QByteArray> events;

    void compared(qsizetype messageIndex, qsizetype patternIndex, bool equal, SearchKernels::ComparedOn on)
    {
        events.append(QByteArray("compared ") + QByteArray::number(messageIndex) + ' '
                      + QByteArray::number(patternIndex) + (equal ? " equal" : " unequal")
                      + (on == SearchKernels::ComparedOn::Byte ? " on the byte" : " on the unit"));
    }
    void comparedWithFirstUnit(qsizetype from, qsizetype to, bool thenEqual)
    {
        events.append(QByteArray("first unit ") + QByteArray::number(from) + ".." + QByteArray::number(to)
                      + (thenEqual ? " then equal" : ""));
    }
    void moved(qsizetype alignment) { events.append("moved to " + QByteArray::number(alignment)); }
    void comparedHashes(qsizetype alignment, qint64 windowHash, qint64 patternHash)
    {
        events.append("hashes at " + QByteArray::number(alignment) + ' ' + QByteArray::number(windowHash) + ' '
                      + QByteArray::number(patternHash));
    }
    void spuriousHit(qsizetype alignment) { events.append("spurious hit at " + QByteArray::number(alignment)); }
};

// A scan over the inputs with the observer: the matches it finds.
template <typename Observer>
QList<qsizetype> scanWith(const CoreAlgorithm &algorithm, const QString &message, const QString &pattern,
                          bool all, const ScanInputs &inputs, Observer &observer)
{
    QList<qsizetype> matches;
    runScan(algorithm.algorithm, message, pattern, inputs,
            [&matches, all](qsizetype s) {
                matches.append(s);
                return all;
            },
            observer);
    return matches;
}

// Rows for each piece size and each length about its edges, the case's name
// "pieces-<size>/<length>".
template <typename Fill>
void addPieceRows(Fill fill)
{
    for (const qsizetype piece : {qsizetype(1), qsizetype(5), qsizetype(64)}) {
        const struct
        {
            const char *name;
            qsizetype length;
        } lengths[] = {{"empty", 0},
                       {"one", 1},
                       {"piece-less-one", piece - 1},
                       {"piece", piece},
                       {"piece-plus-one", piece + 1},
                       {"three-pieces", 3 * piece},
                       {"three-pieces-and-two", 3 * piece + 2}};
        for (const auto &length : lengths)
            fill(QByteArray("pieces-") + QByteArray::number(piece) + '/' + length.name, piece, length.length);
    }
}

} // namespace

class tst_Pieces : public QObject
{
    Q_OBJECT

private slots:
    void failureTable_data();
    void failureTable();
    void byteCopies_data();
    void byteCopies();
    void boyerMooreTables_data();
    void boyerMooreTables();
    void rabinKarpHashes_data();
    void rabinKarpHashes();
    void sameScans_data();
    void sameScans();
    void stopBeforeThePieces();
};

void tst_Pieces::failureTable_data()
{
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<qsizetype>("length");
    addPieceRows([](const QByteArray &name, qsizetype piece, qsizetype length) {
        if (length > 0) // no scan is prepared for an empty pattern
            QTest::newRow(name.constData()) << piece << length;
    });
}

// prepareScan's table, made in pieces, against buildFailureTable's in one
// pass.
void tst_Pieces::failureTable()
{
    QFETCH(qsizetype, piece);
    QFETCH(qsizetype, length);

    for (const QString &pattern : {fibonacci(length), runThenOther(length), units(length, length - 1)}) {
        const ScanInputs inputs =
            prepareScan(SearchAlgorithm::KnuthMorrisPratt, pattern, pattern, StopFlag(nullptr), piece);
        QVERIFY(inputs.failure);
        std::vector<int> wanted(size_t(length) + 1);
        SearchKernels::buildFailureTable(SearchKernels::unitsOf(pattern), length, wanted.data());
        QCOMPARE(listOf(inputs.failure.get(), length + 1), listOf(wanted.data(), length + 1));
    }
}

void tst_Pieces::byteCopies_data()
{
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<qsizetype>("length");
    addPieceRows([](const QByteArray &name, qsizetype piece, qsizetype length) {
        QTest::newRow(name.constData()) << piece << length;
    });
}

// The copies made in pieces, by the kernel and by prepareScan for the
// message and for the pattern, against byteCopy's in one pass; with a unit
// above 255 nowhere, in the first piece, and in the last.
void tst_Pieces::byteCopies()
{
    QFETCH(qsizetype, piece);
    QFETCH(qsizetype, length);

    for (const qsizetype wideAt : {qsizetype(-1), qsizetype(0), length - 1}) {
        const QString text = units(length, wideAt);
        const QString context = QStringLiteral("unit above 255 at %1").arg(wideAt);
        const SearchKernels::ByteCopy wanted = SearchKernels::byteCopy(text);
        QCOMPARE(wanted.wide, wideAt >= 0 && length > 0);

        qsizetype pieces = 0;
        const SearchKernels::ByteCopy inPieces = SearchKernels::byteCopy(text, piece, [&pieces] { ++pieces; });
        QVERIFY2(inPieces.bytes == wanted.bytes && inPieces.wide == wanted.wide, qPrintable(context));
        QCOMPARE(pieces, (length + piece - 1) / piece); // the stop flag is asked before each

        if (length == 0)
            continue; // no scan is prepared for an empty pattern, nor for a message shorter than it
        const auto sameAsOnePass = [&](const QString &message, const QString &pattern) {
            const ScanInputs prepared = prepareScan(SearchAlgorithm::Horspool, message, pattern, StopFlag(nullptr), piece);
            const SearchKernels::HorspoolInput onePass(message, pattern);
            QVERIFY2(prepared.horspool, qPrintable(context));
            QVERIFY2(prepared.horspool->messageBytes == onePass.messageBytes, qPrintable(context));
            QVERIFY2(prepared.horspool->patternBytes == onePass.patternBytes, qPrintable(context));
            QCOMPARE(prepared.horspool->bytesAreUnits, onePass.bytesAreUnits);
        };
        // The text as the message, then as the pattern.
        const QString longer = text + QStringLiteral("zz");
        for (const auto &[message, pattern] : {std::pair{text, text.left(2)}, std::pair{longer, text}}) {
            sameAsOnePass(message, pattern);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void tst_Pieces::boyerMooreTables_data()
{
    failureTable_data();
}

// Boyer-Moore's tables made in pieces, directly and by prepareScan, against
// the ones made in one pass; the stop flag asked after every piece of the
// work, at least once a piece of the pattern's units.
void tst_Pieces::boyerMooreTables()
{
    QFETCH(qsizetype, piece);
    QFETCH(qsizetype, length);

    for (const QString &pattern : {fibonacci(length), runThenOther(length), units(length, length - 1)}) {
        const char16_t *units = SearchKernels::unitsOf(pattern);
        const SearchKernels::BoyerMooreTables wanted(units, length);
        qsizetype pieces = 0;
        const SearchKernels::BoyerMooreTables inPieces(units, length, piece, [&pieces] { ++pieces; });
        QVERIFY2(pieces >= (length - 1) / piece, qPrintable(QString::number(pieces)));
        const ScanInputs inputs = prepareScan(SearchAlgorithm::BoyerMoore, pattern, pattern, StopFlag(nullptr), piece);
        QVERIFY(inputs.boyerMoore);
        for (const SearchKernels::BoyerMooreTables *got : {&inPieces, &*inputs.boyerMoore}) {
            QCOMPARE(listOf(got->bmGs.get(), length), listOf(wanted.bmGs.get(), length));
            for (qsizetype i = 0; i < length; ++i)
                QCOMPARE(got->delta2[i], wanted.delta2[i]);
            for (qsizetype c = 0; c < SearchKernels::codeUnits; ++c) {
                if (got->badCharacter(char16_t(c)) != wanted.badCharacter(char16_t(c)))
                    QFAIL(qPrintable(QStringLiteral("bmBc entry %1").arg(c)));
            }
        }
    }
}

void tst_Pieces::rabinKarpHashes_data()
{
    failureTable_data();
}

// Rabin-Karp's pattern hash made in pieces against the one made in one pass,
// for a prime and a composite modulus.
void tst_Pieces::rabinKarpHashes()
{
    QFETCH(qsizetype, piece);
    QFETCH(qsizetype, length);

    for (const QString &pattern : {fibonacci(length), units(length, length - 1)}) {
        for (const qint64 q : {qint64(2147483647), qint64(1000)}) {
            const char16_t *units = SearchKernels::unitsOf(pattern);
            const SearchKernels::RabinKarpHashes wanted = SearchKernels::rabinKarpHashes(units, length, q);
            qsizetype pieces = 0;
            const SearchKernels::RabinKarpHashes inPieces =
                SearchKernels::rabinKarpHashes(units, length, q, piece, [&pieces] { ++pieces; });
            QCOMPARE(pieces, length / piece);
            SearchOptions options;
            options.modulus = q;
            const ScanInputs inputs =
                prepareScan(SearchAlgorithm::RabinKarp, pattern, pattern, StopFlag(nullptr), piece, options);
            QVERIFY(inputs.rabinKarp);
            for (const SearchKernels::RabinKarpHashes &got : {inPieces, *inputs.rabinKarp}) {
                QCOMPARE(got.q, q);
                QCOMPARE(got.p, wanted.p);
                QCOMPARE(got.h, wanted.h);
            }
        }
    }
}

void tst_Pieces::sameScans_data()
{
    AlgorithmRows::addColumns<CoreAlgorithm>();
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<qsizetype>("length");
    addPieceRows([](const QByteArray &name, qsizetype piece, qsizetype length) {
        if (length == 0)
            return; // no scan is prepared for an empty pattern
        AlgorithmRows::add(CoreAlgorithms::all, name.constData(),
                           [=](QTestData &row, const CoreAlgorithm &, bool) { row << piece << length; });
    });
}

// A count and the events a trace is made of, over inputs made in small
// pieces, against the same over the program's own inputs, and the count
// against countComparisons. The pattern is length units long; the message
// holds it and more, once with a unit above 255 at the end of each whose low
// byte is the same, so that Horspool's bytes agree where the units do not.
void tst_Pieces::sameScans()
{
    QFETCH(const CoreAlgorithm *, algorithm);
    QFETCH(bool, all);
    QFETCH(qsizetype, piece);
    QFETCH(qsizetype, length);

    const struct
    {
        QString message;
        QString pattern;
    } cases[] = {
        {fibonacci(3 * length + 7), fibonacci(length)},
        {fibonacci(3 * length + 7) + zhong, fibonacci(length - 1) + sameLowByteAsZhong},
    };
    for (const auto &[message, pattern] : cases) {
        const ScanInputs program = prepareScan(algorithm->algorithm, message, pattern, StopFlag(nullptr));
        const ScanInputs inPieces = prepareScan(algorithm->algorithm, message, pattern, StopFlag(nullptr), piece);

        SearchKernels::ComparisonCount count;
        const QList<qsizetype> counted = scanWith(*algorithm, message, pattern, all, inPieces, count);
        QCOMPARE(count.pairs, countComparisons(algorithm->algorithm, message, pattern, modeOf(all)).comparisons);
        QCOMPARE(count.pairs, algorithm->textbook(message, pattern, all).comparisons);

        Recorder wanted;
        Recorder got;
        const QList<qsizetype> wantedMatches = scanWith(*algorithm, message, pattern, all, program, wanted);
        QCOMPARE(scanWith(*algorithm, message, pattern, all, inPieces, got), wantedMatches);
        QCOMPARE(counted, wantedMatches);
        QCOMPARE(got.events, wanted.events);
    }
}

// A raised flag is heard before the first piece, however small the pieces.
void tst_Pieces::stopBeforeThePieces()
{
    const std::atomic<bool> stop{true};
    const QString message = fibonacci(20);
    for (const SearchAlgorithm algorithm : {SearchAlgorithm::KnuthMorrisPratt, SearchAlgorithm::Horspool,
                                            SearchAlgorithm::BoyerMoore, SearchAlgorithm::RabinKarp}) {
        bool stopped = false;
        try {
            prepareScan(algorithm, message, message.left(7), StopFlag(&stop), 1);
        } catch (const ScanStopped &) {
            stopped = true;
        }
        QVERIFY2(stopped, namesOf(algorithm).programName);
    }
}

QTEST_MAIN(tst_Pieces)
#include "tst_pieces.moc"

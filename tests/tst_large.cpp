// A 256 MiB message loaded through the real loading code: every search, in
// both modes, finds exactly the occurrences planted in it, and an empty
// pattern matches at all n + 1 positions.

#include "algorithmrows.h"
#include "algorithmtable.h"
#include "consolecapture.h"
#include "filebytes.h"
#include "stringmatcherprobe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr qsizetype fileSize = qsizetype(256) << 20;
const QString pattern = QStringLiteral("zazaz");

// One algorithm over the window's stored message, its console lines (the
// echo of the whole message among them) discarded.
MatchList searchStored(StringMatcher &window, const AlgorithmEntry &algorithm, const QString &searched)
{
    const QString &message = StringMatcherProbe(window).messageText();
    ConsoleSilence quiet;
    return algorithm.run(window, message, searched);
}

} // namespace

class tst_Large : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void algorithms_data();
    void algorithms();
    void commandsLogToFile();
    void emptyPatternEverywhere_data();
    void emptyPatternEverywhere();

private:
    void load(StringMatcher &window);

    QTemporaryDir dir;
    QString messagePath;
    MatchList planted; // every start of the pattern in the message, in order
};

// Writes the message: letters, blanks and line feeds without a 'z', so that
// the pattern occurs only where it is planted, as "zazaz" (once) or "zazazaz"
// (twice, overlapping). The first occurrence lies beyond 150 MiB and the last
// one ends with the file.
void tst_Large::initTestCase()
{
    QVERIFY(dir.isValid());
    QByteArray bytes(fileSize, Qt::Uninitialized);
    static const char filler[] = "abcdefghijklmnopqrstuvwxy \n";
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    char *data = bytes.data();
    for (qsizetype i = 0; i < fileSize; ++i)
        data[i] = filler[next() % (sizeof filler - 1)];

    const auto plant = [&](qsizetype at, bool twice) {
        const QByteArray text = twice ? QByteArrayLiteral("zazazaz") : QByteArrayLiteral("zazaz");
        std::memcpy(data + at, text.constData(), size_t(text.size()));
        planted.append(qint32(at));
        if (twice)
            planted.append(qint32(at + 2));
        return at + text.size();
    };
    qsizetype at = (qsizetype(150) << 20) + 12345;
    while (at < fileSize - 200000)
        at = plant(at, next() % 3 == 0) + 1 + next() % 150000;
    plant(fileSize - pattern.size(), false);

    messagePath = dir.filePath(QStringLiteral("message.txt"));
    QVERIFY(writeBytes(messagePath, bytes));
}

void tst_Large::load(StringMatcher &window)
{
    window.readFile(messagePath, QStringLiteral("message"));
    StringMatcherProbe probe(window);
    QCOMPARE(probe.messageText().size(), fileSize);
    probe.patternText() = pattern;
}

void tst_Large::algorithms_data()
{
    AlgorithmRows::addTable(Algorithms::all);
}

void tst_Large::algorithms()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(bool, all);
    StringMatcher window;
    StringMatcherProbe probe(window);
    load(window);
    if (QTest::currentTestFailed())
        return;
    probe.searchAll() = all;

    const MatchList found = searchStored(window, *algorithm, pattern);
    QCOMPARE(found, all ? planted : planted.first(1));
}

// The commands over the stored texts, their whole log sent to a file.
void tst_Large::commandsLogToFile()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    load(window);
    if (QTest::currentTestFailed())
        return;
    probe.searchAllBox()->setChecked(true);

    const QString logPath = dir.filePath(QStringLiteral("stderr.log"));
    {
        std::filebuf log;
        QVERIFY(log.open(logPath.toStdString(), std::ios::out | std::ios::binary));
        ConsoleRedirect toFile(&log);
        for (const AlgorithmEntry *algorithm : Algorithms::all)
            QCOMPARE(algorithm->runCommand(window), 0);
    }
    for (const AlgorithmEntry *algorithm : Algorithms::all) {
        QCOMPARE(probe.matchesFound()[algorithm->column], int(planted.size()));
        QCOMPARE(probe.matchPosition()[algorithm->column], planted.first() + 1);
    }

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY2(log.size() > fileSize, "the Knuth-Morris-Pratt echo of the message is missing");
    const QByteArray text = log.readAll();
    const QByteArray sizeLine = "Pattern size is 5 and message size is " + QByteArray::number(fileSize) + '\n';
    QCOMPARE(text.count(sizeLine), 3);
    const QByteArray times = ' ' + QByteArray::number(planted.size()) + " times!\n";
    for (const AlgorithmEntry *algorithm : Algorithms::all) {
        const QByteArray found = QByteArray("\n") + algorithm->logPrefix + ": " + algorithm->logFound + times;
        QVERIFY2(text.contains(found), found.constData());
    }
}

void tst_Large::emptyPatternEverywhere_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    for (const AlgorithmEntry *algorithm : Algorithms::all)
        QTest::newRow(algorithm->tag) << algorithm;
}

void tst_Large::emptyPatternEverywhere()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    StringMatcher window;
    StringMatcherProbe probe(window);
    load(window);
    if (QTest::currentTestFailed())
        return;
    probe.searchAll() = true;

    const MatchList found = searchStored(window, *algorithm, QString());
    QCOMPARE(found.size(), fileSize + 1);
    const qint32 *positions = found.constData();
    qsizetype wrong = 0;
    while (wrong < found.size() && positions[wrong] == wrong)
        ++wrong;
    QVERIFY2(wrong == found.size(),
             qPrintable(QStringLiteral("entry %1 holds %2").arg(wrong).arg(found.value(wrong))));
}

QTEST_MAIN(tst_Large)
#include "tst_large.moc"

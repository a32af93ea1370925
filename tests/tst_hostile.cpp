// Hostile files: whatever bytes a file holds, loading it keeps one character
// per decoded unit, and every search over it still agrees with std::search.

#include "algorithmtable.h"
#include "consolecapture.h"
#include "filebytes.h"
#include "modalanswers.h"
#include "searchreference.h"
#include "stringmatcherprobe.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every byte as the character of the same number.
QString latin1Reading(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes)
        text.append(QChar(uchar(byte)));
    return text;
}

QByteArray utf16Bytes(const QString &units, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar unit : units) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

QByteArray utf32Bytes(const QList<char32_t> &values, bool bigEndian)
{
    QByteArray bytes;
    for (const char32_t value : values) {
        for (int k = 0; k < 4; ++k)
            bytes.append(char(value >> 8 * (bigEndian ? 3 - k : k)));
    }
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("input"));
    return writeBytes(path, bytes) ? path : QString();
}

// The three algorithms over the given texts, in both modes.
void checkAlgorithms(StringMatcher &window, const QString &message, const QString &pattern)
{
    StringMatcherProbe probe(window);
    ConsoleSilence silence;
    for (const bool all : {false, true}) {
        probe.searchAll() = all;
        const MatchList expected = referenceMatches(message, pattern, all);
        for (const AlgorithmEntry *algorithm : Algorithms::all)
            QCOMPARE(algorithm->run(window, message, pattern), algorithm->answerFor(expected));
    }
}

// The three search commands over the stored texts, in both modes, and the
// figures they keep.
void checkCommands(StringMatcher &window)
{
    StringMatcherProbe probe(window);
    ConsoleSilence silence;
    for (const bool all : {false, true}) {
        probe.searchAllBox()->setChecked(all);
        const MatchList expected = referenceMatches(probe.messageText(), probe.patternText(), all);
        for (const AlgorithmEntry *algorithm : Algorithms::all)
            probe.matchesFound()[algorithm->column] = probe.matchPosition()[algorithm->column] = 0;
        QCOMPARE(window.startKnuthSearch(), expected.isEmpty() ? -1 : 0);
        QCOMPARE(window.startBoyerSearch(), 0);
        QCOMPARE(window.startNaiveSearch(), 0);
        for (const AlgorithmEntry *algorithm : Algorithms::all) {
            QCOMPARE(probe.matchesFound()[algorithm->column], int(expected.size()));
            QCOMPARE(probe.matchPosition()[algorithm->column], expected.isEmpty() ? 0 : expected.first() + 1);
        }
    }
}

} // namespace

class tst_Hostile : public QObject
{
    Q_OBJECT

private slots:
    void loadAsMessage_data() { files(); }
    void loadAsMessage();
    void loadAsPattern_data() { files(); }
    void loadAsPattern();

private:
    void files();
};

// Each file's bytes and the text that loading must store: the Latin-1
// reading of every byte where they are not valid in the encoding chosen
// (UTF-8, or the one a byte-order mark names), else the text after the mark.
void tst_Hostile::files()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QByteArray random(4096, '\0');
    QRandomGenerator generator(20240611);
    for (char &byte : random)
        byte = char(generator.bounded(256));
    QTest::newRow("random-bytes") << random << latin1Reading(random);

    QTest::newRow("nul-bytes") << QByteArray(1000, '\0') << QString(1000, QChar(0));
    QTest::newRow("only-lf") << QByteArray(64, '\n') << QString(64, QChar('\n'));
    QTest::newRow("only-crlf") << QByteArray("\r\n").repeated(32) << QStringLiteral("\r\n").repeated(32);
    QTest::newRow("only-cr") << QByteArray(64, '\r') << QString(64, QChar('\r'));
    QTest::newRow("one-character") << QByteArray("x") << QStringLiteral("x");
    QTest::newRow("empty") << QByteArray() << QString();

    const QByteArray overlong("a/b\xC0\xAF" "c/");
    QTest::newRow("overlong-c0af") << overlong << latin1Reading(overlong);
    const QByteArray truncated("5 \xE2\x82\xAC 5 \xE2\x82");
    QTest::newRow("truncated-e282") << truncated << latin1Reading(truncated);
    const QByteArray surrogate("a\xED\xA0\x80" "b\xED\xA0\x80");
    QTest::newRow("lone-surrogate-eda080") << surrogate << latin1Reading(surrogate);
    const QByteArray markThenInvalid("\xEF\xBB\xBF" "ab\xFF");
    QTest::newRow("utf8-bom-invalid") << markThenInvalid << latin1Reading(markThenInvalid);

    const QString wide = QStringLiteral("h\u00e9\u20ac\U0001F600\u0100?") + QChar(0) + QStringLiteral("\r\n\u20ac");
    QTest::newRow("utf8-multibyte") << wide.toUtf8() << wide;
    QTest::newRow("utf16le-bom") << QByteArray("\xFF\xFE") + utf16Bytes(wide, false) << wide;
    QTest::newRow("utf16be-bom") << QByteArray("\xFE\xFF") + utf16Bytes(wide, true) << wide;
    const QByteArray noMark = utf16Bytes(wide, false);
    QTest::newRow("utf16le-no-bom") << noMark << latin1Reading(noMark);
    const QString loneSurrogates = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    const QByteArray loneSurrogateBytes = QByteArray("\xFF\xFE") + utf16Bytes(loneSurrogates, false);
    QTest::newRow("utf16le-bom-lone-surrogates") << loneSurrogateBytes << latin1Reading(loneSurrogateBytes);
    const QByteArray oddLength = QByteArray("\xFF\xFE") + utf16Bytes(wide, false) + 'x';
    QTest::newRow("utf16le-bom-odd-length") << oddLength << latin1Reading(oddLength);

    // UTF-32 values that are not characters: above U+10FFFF, one whose low
    // bits alone make U+10000, and a surrogate.
    const QList<char32_t> wideValues = {U'h', 0xE9, 0x20AC, 0x1F600, 0, U'\r', U'\n', 0x10FFFF};
    QString wideText;
    for (const char32_t value : wideValues)
        wideText += QString::fromUcs4(&value, 1);
    QTest::newRow("utf32le-bom") << QByteArray("\xFF\xFE\0\0", 4) + utf32Bytes(wideValues, false) << wideText;
    QTest::newRow("utf32be-bom") << QByteArray("\0\0\xFE\xFF", 4) + utf32Bytes(wideValues, true) << wideText;
    for (const char32_t bad : {char32_t(0x110000), char32_t(0x04010000), char32_t(0xD800)}) {
        for (const bool bigEndian : {false, true}) {
            const QByteArray bytes = (bigEndian ? QByteArray("\0\0\xFE\xFF", 4) : QByteArray("\xFF\xFE\0\0", 4))
                                     + utf32Bytes({U'a', bad, U'b'}, bigEndian);
            QTest::addRow("utf32%s-bom-%x", bigEndian ? "be" : "le", uint(bad)) << bytes << latin1Reading(bytes);
        }
    }
}

void tst_Hostile::loadAsMessage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    QVERIFY(!path.isEmpty());

    StringMatcher window;
    StringMatcherProbe probe(window);
    ModalAnswers answers; // none expected
    window.readFile(path, QStringLiteral("message"));
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QCOMPARE(probe.messageText(), expected);
    QVERIFY(probe.messageEdited());
    QCOMPARE(probe.patternText(), QStringLiteral(" "));

    const qsizetype middle = expected.size() / 2;
    for (const QString &pattern : {expected.mid(middle, 3), expected, expected.left(1), QString(),
                                   expected + QLatin1Char('!')}) {
        checkAlgorithms(window, expected, pattern);
        if (QTest::currentTestFailed()) {
            qInfo("with a pattern of %lld units", static_cast<long long>(pattern.size()));
            return;
        }
    }
    probe.patternText() = expected.mid(middle, 2);
    checkCommands(window);
}

void tst_Hostile::loadAsPattern()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    QVERIFY(!path.isEmpty());

    StringMatcher window;
    StringMatcherProbe probe(window);
    ModalAnswers answers; // none expected
    window.readFile(path, QStringLiteral("pattern"));
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QCOMPARE(probe.patternText(), expected);
    QVERIFY(probe.patternEdited());
    QCOMPARE(probe.messageText(), QStringLiteral(" "));

    for (const QString &message : {QStringLiteral("<") + expected + QStringLiteral(">") + expected + expected,
                                   expected, expected.left(expected.size() - 1), QString()}) {
        checkAlgorithms(window, message, expected);
        if (QTest::currentTestFailed()) {
            qInfo("with a message of %lld units", static_cast<long long>(message.size()));
            return;
        }
    }
    probe.messageText() = expected + expected;
    checkCommands(window);
}

QTEST_MAIN(tst_Hostile)
#include "tst_hostile.moc"

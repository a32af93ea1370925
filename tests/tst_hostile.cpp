// Hostile files: whatever bytes a file holds, loading it keeps one character
// per decoded unit, and every search over it still agrees with std::search.

#include "algorithmrows.h"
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

// The algorithm over the given texts, in the mode.
void checkAlgorithm(StringMatcher &window, const AlgorithmEntry &algorithm, bool all, const QString &message,
                    const QString &pattern)
{
    StringMatcherProbe probe(window);
    ConsoleSilence silence;
    probe.searchAll() = all;
    QCOMPARE(algorithm.run(window, message, pattern), algorithm.answerFor(referenceMatches(message, pattern, all)));
}

// The algorithm's search command over the stored texts, in the mode, and the
// figures it keeps.
void checkCommand(StringMatcher &window, const AlgorithmEntry &algorithm, bool all)
{
    StringMatcherProbe probe(window);
    ConsoleSilence silence;
    probe.searchAllBox()->setChecked(all);
    const MatchList expected = referenceMatches(probe.messageText(), probe.patternText(), all);
    probe.matchesFound()[algorithm.column] = probe.matchPosition()[algorithm.column] = 0;
    // Knuth-Morris-Pratt's command alone returns -1 where it finds nothing.
    QCOMPARE(algorithm.runCommand(window), &algorithm == &Algorithms::knuth && expected.isEmpty() ? -1 : 0);
    QCOMPARE(probe.matchesFound()[algorithm.column], int(expected.size()));
    QCOMPARE(probe.matchPosition()[algorithm.column], expected.isEmpty() ? 0 : expected.first() + 1);
}

} // namespace

class tst_Hostile : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();

private:
    void files(const char *box);
};

// Every file, loaded into each box.
void tst_Hostile::load_data()
{
    AlgorithmRows::addColumns<AlgorithmEntry>();
    QTest::addColumn<QString>("box"); // "message" or "pattern"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    files("message");
    files("pattern");
}

// Each file's bytes and the text that loading must store: the Latin-1
// reading of every byte where they are not valid in the encoding chosen
// (UTF-8, or the one a byte-order mark names), else the text after the mark.
// Each file for each algorithm in each mode; the case's name begins with the
// box.
void tst_Hostile::files(const char *box)
{
    const auto row = [box](const QByteArray &name, const QByteArray &bytes, const QString &expected) {
        const QByteArray caseName = box + ('-' + name);
        AlgorithmRows::add(Algorithms::all, caseName.constData(), [&](QTestData &row, const AlgorithmEntry &, bool) {
            row << QString::fromLatin1(box) << bytes << expected;
        });
    };

    QByteArray random(4096, '\0');
    QRandomGenerator generator(20240611);
    for (char &byte : random)
        byte = char(generator.bounded(256));
    row("random-bytes", random, latin1Reading(random));

    row("nul-bytes", QByteArray(1000, '\0'), QString(1000, QChar(0)));
    row("only-lf", QByteArray(64, '\n'), QString(64, QChar('\n')));
    row("only-crlf", QByteArray("\r\n").repeated(32), QStringLiteral("\r\n").repeated(32));
    row("only-cr", QByteArray(64, '\r'), QString(64, QChar('\r')));
    row("one-character", QByteArray("x"), QStringLiteral("x"));
    row("empty", QByteArray(), QString());

    const QByteArray overlong("a/b\xC0\xAF" "c/");
    row("overlong-c0af", overlong, latin1Reading(overlong));
    const QByteArray truncated("5 \xE2\x82\xAC 5 \xE2\x82");
    row("truncated-e282", truncated, latin1Reading(truncated));
    const QByteArray surrogate("a\xED\xA0\x80" "b\xED\xA0\x80");
    row("lone-surrogate-eda080", surrogate, latin1Reading(surrogate));
    const QByteArray markThenInvalid("\xEF\xBB\xBF" "ab\xFF");
    row("utf8-bom-invalid", markThenInvalid, latin1Reading(markThenInvalid));

    const QString wide = QStringLiteral("h\u00e9\u20ac\U0001F600\u0100?") + QChar(0) + QStringLiteral("\r\n\u20ac");
    row("utf8-multibyte", wide.toUtf8(), wide);
    row("utf16le-bom", QByteArray("\xFF\xFE") + utf16Bytes(wide, false), wide);
    row("utf16be-bom", QByteArray("\xFE\xFF") + utf16Bytes(wide, true), wide);
    const QByteArray noMark = utf16Bytes(wide, false);
    row("utf16le-no-bom", noMark, latin1Reading(noMark));
    const QString loneSurrogates = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    const QByteArray loneSurrogateBytes = QByteArray("\xFF\xFE") + utf16Bytes(loneSurrogates, false);
    row("utf16le-bom-lone-surrogates", loneSurrogateBytes, latin1Reading(loneSurrogateBytes));
    const QByteArray oddLength = QByteArray("\xFF\xFE") + utf16Bytes(wide, false) + 'x';
    row("utf16le-bom-odd-length", oddLength, latin1Reading(oddLength));

    // UTF-32 values that are not characters: above U+10FFFF, one whose low
    // bits alone make U+10000, and a surrogate.
    const QList<char32_t> wideValues = {U'h', 0xE9, 0x20AC, 0x1F600, 0, U'\r', U'\n', 0x10FFFF};
    QString wideText;
    for (const char32_t value : wideValues)
        wideText += QString::fromUcs4(&value, 1);
    row("utf32le-bom", QByteArray("\xFF\xFE\0\0", 4) + utf32Bytes(wideValues, false), wideText);
    row("utf32be-bom", QByteArray("\0\0\xFE\xFF", 4) + utf32Bytes(wideValues, true), wideText);
    for (const char32_t bad : {char32_t(0x110000), char32_t(0x04010000), char32_t(0xD800)}) {
        for (const bool bigEndian : {false, true}) {
            const QByteArray bytes = (bigEndian ? QByteArray("\0\0\xFE\xFF", 4) : QByteArray("\xFF\xFE\0\0", 4))
                                     + utf32Bytes({U'a', bad, U'b'}, bigEndian);
            row(QStringLiteral("utf32%1-bom-%2").arg(bigEndian ? "be" : "le").arg(uint(bad), 0, 16).toLatin1(), bytes,
                latin1Reading(bytes));
        }
    }
}

// Loads the file into the row's box, then runs the searches with its text in
// that box's place, against texts made from it: as the message, patterns cut
// from it, all of it, its first unit, none and one longer than it; as the
// pattern, messages holding it three times, once, not quite, and none.
void tst_Hostile::load()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, box);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    QVERIFY(!path.isEmpty());

    StringMatcher window;
    StringMatcherProbe probe(window);
    ModalAnswers answers; // none expected
    window.readFile(path, box);
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    const bool asMessage = box == QLatin1String("message");
    QCOMPARE(asMessage ? probe.messageText() : probe.patternText(), expected);
    QVERIFY(asMessage ? probe.messageEdited() : probe.patternEdited());
    QString &otherText = asMessage ? probe.patternText() : probe.messageText();
    QCOMPARE(otherText, QStringLiteral(" "));

    const qsizetype middle = expected.size() / 2;
    const QStringList others = asMessage
        ? QStringList{expected.mid(middle, 3), expected, expected.left(1), QString(), expected + QLatin1Char('!')}
        : QStringList{QStringLiteral("<") + expected + QStringLiteral(">") + expected + expected, expected,
                      expected.left(expected.size() - 1), QString()};
    for (const QString &other : others) {
        if (asMessage)
            checkAlgorithm(window, *algorithm, all, expected, other);
        else
            checkAlgorithm(window, *algorithm, all, other, expected);
        if (QTest::currentTestFailed()) {
            qInfo("with a %s of %lld units", asMessage ? "pattern" : "message", static_cast<long long>(other.size()));
            return;
        }
    }
    otherText = asMessage ? expected.mid(middle, 2) : expected + expected;
    checkCommand(window, *algorithm, all);
}

QTEST_MAIN(tst_Hostile)
#include "tst_hostile.moc"

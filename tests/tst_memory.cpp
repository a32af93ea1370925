// Loading and searching at the edges of memory: a file of more bytes than a
// text may hold units that decodes to fewer, and loads and searches that run
// out of memory under a limit on the address space, in a child process: the
// child must live on, say why, and keep its texts and figures.

#include "algorithmtable.h"
#include "boxevents.h"
#include "childprocess.h"
#include "consolecapture.h"
#include "filebytes.h"
#include "memorylimit.h"
#include "modalanswers.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <streambuf>
#include <string>


namespace {

// Set in the child that runs a case under the memory limit.
const char *const limitedChild = "STRINGSEARCH_TEST_MEMORY_LIMIT";

constexpr qint64 maxTextUnits = std::numeric_limits<qint32>::max();
constexpr qint64 mebibyte = qint64(1) << 20;

// The child's environment: under AddressSanitizer, which allows no
// MemoryLimit, an allocation of more than 64 MiB fails, as malloc fails on a
// machine out of memory. The cases are sized so that they run out under
// either.
QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#ifdef UNDER_ADDRESS_SANITIZER
    QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!options.isEmpty())
        options += QLatin1Char(':');
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       options + QStringLiteral("allocator_may_return_null=1:max_allocation_size_mb=64"));
#endif
    return environment;
}

// Keeps the first and the last bytes written to a stream and counts them
// all, so that echoing a message of many mebibytes costs no memory.
class EndsBuffer : public std::streambuf
{
public:
    EndsBuffer()
    {
        head.reserve(headSize);
        tail.reserve(2 * tailSize);
    }
    std::string head, tail;
    qint64 total = 0;

protected:
    int overflow(int c) override
    {
        if (c != traits_type::eof()) {
            const char byte = char(c);
            xsputn(&byte, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char *data, std::streamsize count) override
    {
        total += count;
        const std::streamsize toHead = std::min<std::streamsize>(count, headSize - std::streamsize(head.size()));
        if (toHead > 0)
            head.append(data, size_t(toHead));
        const std::streamsize toTail = std::min<std::streamsize>(count, tailSize);
        if (tail.size() + size_t(toTail) > 2 * tailSize)
            tail.erase(0, tail.size() + size_t(toTail) - tailSize);
        tail.append(data + count - toTail, size_t(toTail));
        return count;
    }

private:
    static constexpr std::streamsize headSize = 256;
    static constexpr std::streamsize tailSize = 4096;
};

// A file of `size` bytes that takes no disk: `start`, then holes.
bool makeSparse(const QString &path, const QByteArray &start, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && file.resize(size);
}

} // namespace

class tst_Memory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void denseFilePastTwoGibibytes();
    void loadUnderLimit_data();
    void loadUnderLimit();
    void wideFileUnderLimit_data();
    void wideFileUnderLimit();
    void searchUnderLimit_data();
    void searchUnderLimit();
    void copyUnderLimit_data();
    void copyUnderLimit();

private:
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_Memory::initTestCase()
{
    dropOffscreenDialogNoise();
}

void tst_Memory::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

// More bytes than a text may hold units, but two bytes to each character:
// it loads whole, decoded in pieces like a shorter file, so that the memory
// it takes stays near the text's own 2 GiB (in a child, under a limit of
// 2.5 GiB; a unit per byte would take 4 GiB). 2 GiB of disk.
void tst_Memory::denseFilePastTwoGibibytes()
{
    if (!inChildProcess(limitedChild)) {
        VERIFY_IN_CHILD(limitedChild);
        return;
    }
    const QString path = directory->filePath(QStringLiteral("greek.txt"));
    const qint64 characters = (maxTextUnits + 1) / 2 + 1; // 2^30 + 1, in 2^31 + 2 bytes
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray alphas;
        for (int i = 0; i < (1 << 19); ++i)
            alphas += "\xce\xb1"; // U+03B1, 1 MiB in all
        qint64 left = characters - 1;
        while (left > 0) {
            const qint64 now = qMin(left, qint64(alphas.size() / 2));
            if (file.write(alphas.constData(), 2 * now) != 2 * now)
                QSKIP("no room on the disk for a file of 2 GiB");
            left -= now;
        }
        QVERIFY(file.write("\xcf\x89") == 2); // U+03C9 last
    }
    QCOMPARE(QFileInfo(path).size(), 2 * characters);
    QVERIFY(QFileInfo(path).size() > maxTextUnits);

    StringMatcher window;
    StringMatcherProbe probe(window);
    ModalAnswers answers; // none expected
    {
        MemoryLimit limit(5 * qint64(512) * mebibyte);
        QVERIFY(limit.ok);
        window.readFile(path, QStringLiteral("message"));
    }
    QFile::remove(path);

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QCOMPARE(probe.messageText().size(), characters);
    QCOMPARE(probe.messageText().front(), QChar(0x03b1));
    QCOMPARE(probe.messageText()[characters / 2], QChar(0x03b1));
    QCOMPARE(probe.messageText().back(), QChar(0x03c9));
    QVERIFY(probe.messageEdited());
}

void tst_Memory::loadUnderLimit_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("headroom");
    QTest::addColumn<QString>("reason");

    const QString noMemory = QStringLiteral("not enough memory to hold the text");
    const QString tooLong = QStringLiteral("it holds more than 2147483647 characters");
    const qint64 little = 256 * mebibyte;
    QTest::newRow("gibibyte") << "message" << "sparse" << (qint64(1) << 30) << little << noMemory;
    // Might decode to few enough units, so it is read, not refused unread:
    // counted in pieces and found too long before any room is taken.
    QTest::newRow("past-two-gibibytes") << "pattern" << "sparse" << maxTextUnits + 3 << little << tooLong;
    // Too long even at three bytes to a unit: refused before reading, so the
    // limit never matters.
    QTest::newRow("past-six-gibibytes") << "message" << "sparse" << 3 * maxTextUnits + 6 << little << tooLong;
    // A UTF-16 mark (big-endian: the little-endian one before zeros marks UTF-32).
    QTest::newRow("utf16-past-four-gibibytes") << "pattern" << "utf16" << 2 * maxTextUnits + 4 << little << tooLong;
    // UTF-32 with its last unit cut: read whole (2 GiB), then too long as
    // Latin-1, found so before room is taken for any text (a unit per byte
    // would be 4 GiB more).
    QTest::newRow("utf32-cut-past-two-gibibytes")
            << "message" << "utf32" << maxTextUnits + 6 << 9 * little << tooLong;
    // No size and no end.
    QTest::newRow("endless-device") << "message" << "/dev/zero" << qint64(0) << little << noMemory;
}

// A load that cannot get the memory it needs warns and changes nothing; the
// window then loads a small file as ever, still under the limit.
void tst_Memory::loadUnderLimit()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(qint64, headroom);
    QFETCH(QString, reason);
#ifdef UNDER_ADDRESS_SANITIZER
    if (headroom > 256 * mebibyte)
        QSKIP("needs more memory than AddressSanitizer's cap on an allocation lets the child take");
#endif
    if (!inChildProcess(limitedChild)) {
        VERIFY_IN_CHILD(limitedChild, childEnvironment());
        return;
    }

    QString path = kind;
    if (kind != QLatin1String("/dev/zero")) {
        path = directory->filePath(QStringLiteral("huge.txt"));
        const QByteArray start = kind == QLatin1String("utf16") ? QByteArray("\xfe\xff")
                : kind == QLatin1String("utf32")                ? QByteArray("\xff\xfe\0\0", 4)
                                                                : QByteArray();
        if (!makeSparse(path, start, size))
            QSKIP("this file system cannot hold so large a sparse file");
    }
    const QString small = directory->filePath(QStringLiteral("small.txt"));
    QVERIFY(writeBytes(small, "small file"));

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    probe.messageText() = QStringLiteral("earlier message");
    probe.patternText() = QStringLiteral("earlier pattern");
    QString &loaded = target == QLatin1String("message") ? probe.messageText() : probe.patternText();
    bool &edited = target == QLatin1String("message") ? probe.messageEdited() : probe.patternEdited();

    ModalAnswers answers;
    answers.closeWarning();
    {
        MemoryLimit limit(headroom);
        QVERIFY(limit.ok);
        window.readFile(path, target);
        QCOMPARE(answers.warnings.size(), 1);
        QCOMPARE(probe.messageText(), QStringLiteral("earlier message"));
        QCOMPARE(probe.patternText(), QStringLiteral("earlier pattern"));
        QVERIFY(!probe.messageEdited());
        QVERIFY(!probe.patternEdited());

        window.readFile(small, target);
        QCOMPARE(loaded, QStringLiteral("small file"));
        QVERIFY(edited);
    }
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.warnings[0].title, QStringLiteral("Unable to read"));
    QCOMPARE(answers.warnings[0].text, QStringLiteral("Cannot read file %1: %2").arg(path, reason));
}

void tst_Memory::wideFileUnderLimit_data()
{
    // The mark and an 'A' (after FF FE, zeros would mark UTF-32), then holes.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("unitBytes");

    QTest::newRow("utf16be") << QByteArray("\xfe\xff\0A", 4) << 128 * mebibyte << 2;
    QTest::newRow("utf16le") << QByteArray("\xff\xfe" "A\0", 4) << 128 * mebibyte << 2;
    QTest::newRow("utf32le") << QByteArray("\xff\xfe\0\0" "A\0\0\0", 8) << 64 * mebibyte << 4;
    QTest::newRow("utf32be") << QByteArray("\0\0\xfe\xff\0\0\0A", 8) << 64 * mebibyte << 4;
}

// A UTF-16 or UTF-32 file of 256 MiB, read whole, takes room for the units
// it holds and no more: it loads under a limit of 640 MiB, which the bytes
// (256 MiB) and the text (256 or 128 MiB) fit in, and a text of a unit per
// byte (512 MiB more) would not.
void tst_Memory::wideFileUnderLimit()
{
    QFETCH(QByteArray, start);
    QFETCH(qint64, units);
    QFETCH(int, unitBytes);
#ifdef UNDER_ADDRESS_SANITIZER
    QSKIP("needs more memory than AddressSanitizer's cap on an allocation lets the child take");
#endif
    if (!inChildProcess(limitedChild)) {
        VERIFY_IN_CHILD(limitedChild, childEnvironment());
        return;
    }
    const QString path = directory->filePath(QStringLiteral("wide.txt"));
    if (!makeSparse(path, start, unitBytes + units * unitBytes))
        QSKIP("this file system cannot hold so large a sparse file");

    StringMatcher window;
    StringMatcherProbe probe(window);
    ModalAnswers answers; // none expected
    {
        MemoryLimit limit(640 * mebibyte);
        QVERIFY(limit.ok);
        window.readFile(path, QStringLiteral("pattern"));
    }
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(probe.patternText().size(), units);
    QCOMPARE(probe.patternText().front(), QLatin1Char('A'));
    QCOMPARE(probe.patternText().count(QChar(0)), units - 1);
    QVERIFY(probe.patternEdited());
}

void tst_Memory::searchUnderLimit_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<QString>("pattern");

    for (const AlgorithmEntry *algorithm : Algorithms::all) {
        // 24 Mi matches want 96 MiB of list.
        QTest::addRow("%s-every-position", algorithm->tag) << algorithm << QStringLiteral("a");
        QTest::addRow("%s-empty-pattern", algorithm->tag) << algorithm << QString();
    }
}

// A search whose matches do not fit in memory ends its command cleanly: one
// line on standard error after its banner, nothing on standard output, no
// figure or label changed, the working values back at 0, the buttons enabled
// and the boxes unlocked; the algorithm counts as run, as after a search that
// finds nothing. The next search works as ever.
void tst_Memory::searchUnderLimit()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(QString, pattern);
    if (!inChildProcess(limitedChild)) {
        VERIFY_IN_CHILD(limitedChild, childEnvironment());
        return;
    }

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qsizetype n = qsizetype(24) << 20;
    probe.messageText() = QString(n, QLatin1Char('a'));
    probe.patternText() = pattern;
    probe.searchAllBox()->setChecked(true);
    for (int column = 0; column < 3; ++column) {
        probe.timeTillMatch()[column] = 1 + column;
        probe.matchPosition()[column] = 4 + column;
        probe.matchesFound()[column] = 7 + column;
        probe.totalTimeTaken()[column] = 10 + column;
    }
    for (const AlgorithmEntry *each : Algorithms::all)
        each->resultIn(probe)->setText(QStringLiteral("earlier"));
    QSignalSpy started(&window, SIGNAL(searchingStarted()));
    QSignalSpy ended(&window, SIGNAL(searchingEnded()));

    EndsBuffer err, out;
    {
        ConsoleRedirect redirect(&err, &out);
        MemoryLimit limit(64 * mebibyte);
        QVERIFY(limit.ok);
        QTest::mouseClick(algorithm->buttonIn(probe), Qt::LeftButton);
    }

    const std::string sizeLine = "Pattern size is " + std::to_string(pattern.size()) + " and message size is "
        + std::to_string(n) + "\n";
    const std::string echo = algorithm->echoesTexts ? "\n\nuhhhh" + pattern.toStdString() + "\n" : std::string();
    const std::string stopped =
        algorithm->bannerIn(probe) + "\n\n" + algorithm->logPrefix + ": Search stopped: not enough memory.\n";
    QCOMPARE(err.head.substr(0, sizeLine.size()), sizeLine);
    QCOMPARE(err.tail.substr(err.tail.size() - std::min(err.tail.size(), echo.size() + stopped.size())),
             echo + stopped);
    const qint64 echoed = algorithm->echoesTexts ? n : 0;
    QCOMPARE(err.total, qint64(sizeLine.size()) + echoed + qint64(echo.size() + stopped.size()));
    QCOMPARE(out.total, qint64(0));

    for (int column = 0; column < 3; ++column) {
        QCOMPARE(probe.timeTillMatch()[column], 1 + column);
        QCOMPARE(probe.matchPosition()[column], 4 + column);
        QCOMPARE(probe.matchesFound()[column], 7 + column);
        QCOMPARE(probe.totalTimeTaken()[column], 10 + column);
    }
    for (const AlgorithmEntry *each : Algorithms::all) {
        QCOMPARE(each->resultIn(probe)->text(), QStringLiteral("earlier"));
        QCOMPARE(each->firstMsIn(probe), 0);
        QCOMPARE(each->totalMsIn(probe), 0);
        QVERIFY(each->buttonIn(probe)->isEnabled());
        QCOMPARE(each->doneIn(probe), each == algorithm);
    }
    QCOMPARE(started.count(), 1);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!probe.searchRunning());
    QVERIFY(!probe.saveButton()->isEnabled());

    // Unlocked: a key press reaches the pattern box and the stored pattern.
    QTest::keyClicks(probe.patternBox(), QStringLiteral("b"));
    QVERIFY(probe.patternText().contains(QLatin1Char('b')));
    QCOMPARE(probe.patternText(), probe.patternBox()->toPlainText());

    probe.messageText() = QStringLiteral("xxab");
    probe.patternText() = QStringLiteral("ab");
    ConsoleSilence silence;
    QTest::mouseClick(algorithm->buttonIn(probe), Qt::LeftButton);
    QCOMPARE(probe.matchPosition()[algorithm->column], 3);
    QCOMPARE(probe.matchesFound()[algorithm->column], 1);
    QVERIFY(algorithm->resultIn(probe)->text().endsWith(QLatin1String("Position: 3")));
}

void tst_Memory::copyUnderLimit_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("typedBefore");

    QTest::newRow("message-typed-before") << "message" << true;
    QTest::newRow("pattern-untouched-before") << "pattern" << false;
}

// A box holds more text than a copy of it can get memory for (a large
// paste): an edit there warns as a load that does not fit does, and the
// stored text and its flag stay as they were. With room again, the next
// edit is taken whole.
void tst_Memory::copyUnderLimit()
{
    QFETCH(QString, target);
    QFETCH(bool, typedBefore);
#ifdef UNDER_ADDRESS_SANITIZER
    QSKIP("the box's own text is larger than the cap on each allocation that stands in for a limit here");
#endif
    if (!inChildProcess(limitedChild)) {
        VERIFY_IN_CHILD(limitedChild, childEnvironment());
        return;
    }

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool isMessage = target == QLatin1String("message");
    myTextEdit *box = isMessage ? probe.messageBox() : probe.patternBox();
    QString &stored = isMessage ? probe.messageText() : probe.patternText();
    bool &edited = isMessage ? probe.messageEdited() : probe.patternEdited();
    sendEnter(box);
    if (typedBefore)
        QTest::keyClicks(box, QStringLiteral("earlier"));
    const QString before = stored;

    // 64 MiB of text in lines, which the box lays out quickly.
    const QString line = QString(1023, QLatin1Char('a')) + QLatin1Char('\n');
    QString large;
    large.reserve(qsizetype(32) << 20);
    for (int i = 0; i < 32 * 1024; ++i)
        large += line;
    box->setText(large); // shown by the program, so not taken yet
    large = QString();
    box->moveCursor(QTextCursor::Start);

    ModalAnswers answers;
    answers.closeWarning();
    {
        MemoryLimit limit(32 * mebibyte);
        QVERIFY(limit.ok);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(answers.warnings.size(), 1);
        QCOMPARE(stored, before);
        QCOMPARE(edited, typedBefore);
    }
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(answers.warnings[0].title, QStringLiteral("Unable to copy"));
    QCOMPARE(answers.warnings[0].text,
             QStringLiteral("Cannot copy the %1 from its box: not enough memory to hold the text").arg(target));
    QCOMPARE(answers.warnings[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(answers.warnings[0].defaultButton, QMessageBox::Ok);

    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(stored.size(), qsizetype(32 << 20) - 2);
    QVERIFY(stored == box->toPlainText());
    QVERIFY(edited);
}

QTEST_MAIN(tst_Memory)
#include "tst_memory.moc"

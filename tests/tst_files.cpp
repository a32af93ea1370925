// Loading the message or the pattern from a file through the real open
// dialog: what is stored, which flags are set, what the boxes keep showing,
// and that every refused load says why and changes nothing.

#include "boxevents.h"
#include "filebytes.h"
#include "modalanswers.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <QProgressDialog>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a load may change, taken before it to compare with after it.
struct LoadState
{
    explicit LoadState(StringMatcherProbe &probe)
        : messageText(probe.messageText()), patternText(probe.patternText()),
          messageEdited(probe.messageEdited()), patternEdited(probe.patternEdited()),
          messageShown(probe.messageBox()->toPlainText()), patternShown(probe.patternBox()->toPlainText())
    {
    }
    // Fails the test where the load changed any of it.
    void verifyUnchanged(StringMatcherProbe &probe) const
    {
        QCOMPARE(probe.messageText(), messageText);
        QCOMPARE(probe.patternText(), patternText);
        QCOMPARE(probe.messageEdited(), messageEdited);
        QCOMPARE(probe.patternEdited(), patternEdited);
        QCOMPARE(probe.messageBox()->toPlainText(), messageShown);
        QCOMPARE(probe.patternBox()->toPlainText(), patternShown);
    }
    // Fails the test unless the target's box still acts as a placeholder:
    // entry clears it, leaving puts it back (the pattern's without its
    // second line, the hint shown only at start).
    void verifyStillPlaceholder(StringMatcherProbe &probe, bool isMessage) const
    {
        myTextEdit *box = isMessage ? probe.messageBox() : probe.patternBox();
        const QString shown = isMessage ? messageShown : patternShown;
        sendEnter(box);
        QCOMPARE(box->toPlainText(), QString());
        sendLeave(box);
        QCOMPARE(box->toPlainText(), shown.section(QLatin1Char('\n'), 0, 0));
    }
    QString messageText, patternText;
    bool messageEdited, patternEdited;
    QString messageShown, patternShown;
};

// What the pipe tests send: 3 MiB of numbered lines with a two-byte
// character in each, more than one read of a pipe takes.
QByteArray pipeText()
{
    QByteArray text;
    for (int i = 0; text.size() < (3 << 20); ++i)
        text += "line " + QByteArray::number(i) + " \xce\xb1\n";
    return text;
}

QString everyByteAsLatin1()
{
    QString text;
    for (int byte = 0; byte < 256; ++byte)
        text.append(QChar(byte));
    return text;
}

// Looks, while a load runs, for its progress dialog, and does `act` to it
// once, on first sight.
class ProgressWatch
{
public:
    explicit ProgressWatch(std::function<void(QProgressDialog *)> act = {}) : act(std::move(act))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || seen.exchange(true))
                return;
            label = dialog->labelText();
            if (this->act)
                this->act(dialog);
        });
        timer.start();
    }
    std::atomic<bool> seen{false};
    QString label; // the dialog's text when first seen

private:
    std::function<void(QProgressDialog *)> act;
    QTimer timer;
};

// Opens the pipe for writing, in a thread of its own, once `ready` holds or
// at the latest after ten seconds, and sends `bytes`. With nothing to send
// it serves as a watchdog: a load that offers no way out is ended (the
// writer goes at once), so that the test fails instead of hanging.
class PipeWriter
{
public:
    PipeWriter(const QByteArray &name, QByteArray bytes, std::function<bool()> ready)
        : thread([this, name, bytes = std::move(bytes), ready = std::move(ready)] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              while (!stopped && !ready() && std::chrono::steady_clock::now() < deadline)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (stopped)
                  return;
              // Without waiting: where no load has the pipe open, there is no one to write to.
              const int handle = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
              if (handle < 0)
                  return;
              ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
              for (qsizetype written = 0; written < bytes.size();) {
                  const ssize_t step = ::write(handle, bytes.constData() + written, size_t(bytes.size() - written));
                  if (step <= 0)
                      break;
                  written += step;
              }
              ::close(handle);
          })
    {
    }
    ~PipeWriter()
    {
        stopped = true;
        thread.join();
    }

private:
    std::atomic<bool> stopped{false};
    std::thread thread;
};

} // namespace

class tst_Files : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void load_data();
    void load();
    void laterInputWins();
    void cancelledDialog_data();
    void cancelledDialog();
    void refused_data();
    void refused();
    void fromPipe();
    void pipeWithoutWriter_data();
    void pipeWithoutWriter();
    void lateWriter();
    void moreThanItsSize();

private:
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_Files::initTestCase()
{
    dropOffscreenDialogNoise();
}

void tst_Files::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

void tst_Files::load_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    for (const char *target : {"message", "pattern"}) {
        const auto row = [target](const char *name) -> QTestData & {
            return QTest::addRow("%s-%s", target, name) << QString::fromLatin1(target);
        };
        row("plain") << QByteArray("needle in a haystack") << QStringLiteral("needle in a haystack");
        row("empty") << QByteArray() << QString();
        row("final-line-end") << QByteArray("two\nlines\n") << QStringLiteral("two\nlines\n");
        row("crlf") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
    }
    QTest::newRow("nul-bytes") << "message" << QByteArray("a\0b\0\0c", 6) << QString::fromUtf16(u"a\0b\0\0c", 6);
    QTest::newRow("utf8-astral") << "message" << QByteArray("caf\xc3\xa9 \xf0\x9f\x98\x80")
                                 << QString::fromUtf16(u"caf\u00e9 \U0001F600");
    QTest::newRow("utf8-bom") << "pattern" << QByteArray("\xef\xbb\xbf\xc3\xa9t\xc3\xa9") << QStringLiteral(u"\u00e9t\u00e9");
    QTest::newRow("latin1") << "message" << QByteArray("caf\xe9 cr\xe8me") << QStringLiteral(u"caf\u00e9 cr\u00e8me");
    QTest::newRow("utf8-cut-off") << "pattern" << QByteArray("ab\xc3") << QStringLiteral(u"ab\u00c3");
    QTest::newRow("utf8-overlong") << "pattern" << QByteArray("\xc0\xaf") << QStringLiteral(u"\u00c0\u00af");
    QTest::newRow("utf8-surrogate") << "pattern" << QByteArray("\xed\xa0\x80") << QStringLiteral(u"\u00ed\u00a0\u0080");
    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.append(char(byte));
    QTest::newRow("every-byte") << "message" << everyByte << everyByteAsLatin1();
    QTest::newRow("utf16le-bom") << "message" << QByteArray("\xff\xfeh\0i\0\x3d\xd8\x00\xde\n\0", 12)
                                 << QString::fromUtf16(u"hi\U0001F600\n");
    // A byte left over at the end makes the UTF-16 invalid.
    QTest::newRow("utf16le-bom-odd") << "pattern" << QByteArray("\xff\xfeh\0i", 5)
                                     << QString::fromUtf16(u"\u00ff\u00feh\0i", 5);
    QTest::newRow("utf32le-bom") << "message" << QByteArray("\xff\xfe\0\0h\0\0\0\0\xf6\x01\0", 12)
                                 << QString::fromUtf16(u"h\U0001F600");
    QTest::newRow("utf32le-bom-partial") << "message" << QByteArray("\xff\xfe\0\0h\0\0\0i\0", 10)
                                         << QString::fromUtf16(u"\u00ff\u00fe\0\0h\0\0\0i\0", 10);
    QTest::newRow("utf16be-bom") << "pattern" << QByteArray("\xfe\xff\0h\0i", 6) << QStringLiteral("hi");
    // Files larger than the pieces they are read in, with sequences of every
    // length cut by the pieces' ends, and the Latin-1 reading decided only
    // by their last bytes, so that the whole file is read again.
    const QByteArray large = QByteArray("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80").repeated(70000);
    const QString largeText = QString::fromUtf8(large);
    const QByteArray mark("\xef\xbb\xbf");
    QTest::newRow("large-utf8") << "message" << large << largeText;
    QTest::newRow("large-utf8-bom") << "message" << mark + large << largeText;
    QTest::newRow("large-cut-off") << "message" << large + "\xe2\x82" << QString::fromLatin1(large + "\xe2\x82");
    QTest::newRow("large-bom-latin1") << "pattern" << mark + large + "\xff"
                                      << QString::fromLatin1(mark + large + "\xff");
}

// A successful load through the browse button and the real dialog.
void tst_Files::load()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const bool isMessage = target == QLatin1String("message");

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString path = directory->filePath(QStringLiteral("input.txt"));
    QVERIFY(writeBytes(path, bytes));
    const LoadState before(probe);

    ModalAnswers answers;
    answers.chooseFile(path);
    QTest::mouseClick(isMessage ? probe.messageBrowse() : probe.patternBrowse(), Qt::LeftButton);

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.fileDialogs.size(), 1);
    QCOMPARE(answers.fileDialogs[0].title, QStringLiteral("Open File"));
    QCOMPARE(answers.fileDialogs[0].directory, QDir::currentPath());
    QCOMPARE(answers.fileDialogs[0].mode, QFileDialog::AcceptOpen);
    QCOMPARE(probe.openFileName(), path);

    QString &loaded = isMessage ? probe.messageText() : probe.patternText();
    QString &other = isMessage ? probe.patternText() : probe.messageText();
    QCOMPARE(loaded.size(), expected.size());
    QCOMPARE(loaded, expected);
    QCOMPARE(other, isMessage ? before.patternText : before.messageText);
    QCOMPARE(probe.messageEdited(), isMessage || before.messageEdited);
    QCOMPARE(probe.patternEdited(), !isMessage || before.patternEdited);
    QCOMPARE(probe.messageBox()->toPlainText(), before.messageShown);
    QCOMPARE(probe.patternBox()->toPlainText(), before.patternShown);

    // The loaded box keeps its placeholder when the mouse comes and goes;
    // the other box still clears it on entry.
    myTextEdit *loadedBox = isMessage ? probe.messageBox() : probe.patternBox();
    myTextEdit *otherBox = isMessage ? probe.patternBox() : probe.messageBox();
    const QString shown = loadedBox->toPlainText();
    sendEnter(loadedBox);
    QCOMPARE(loadedBox->toPlainText(), shown);
    sendLeave(loadedBox);
    QCOMPARE(loadedBox->toPlainText(), shown);
    sendEnter(otherBox);
    QCOMPARE(otherBox->toPlainText(), QString());
    QCOMPARE(loaded, expected);
}

// The stored text is whichever came last: a load, a key press, a later load.
void tst_Files::laterInputWins()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString first = directory->filePath(QStringLiteral("first.txt"));
    const QString second = directory->filePath(QStringLiteral("second.txt"));
    QVERIFY(writeBytes(first, "first file"));
    QVERIFY(writeBytes(second, "second file\n"));

    ModalAnswers answers;
    answers.chooseFile(first);
    QTest::mouseClick(probe.messageBrowse(), Qt::LeftButton);
    QCOMPARE(probe.messageText(), QStringLiteral("first file"));

    // Clicking into the loaded box no longer clears its placeholder, so the
    // typed character joins the placeholder's text.
    const QString placeholder = probe.messageBox()->toPlainText();
    QTest::mouseClick(probe.messageBox()->viewport(), Qt::LeftButton);
    QTest::keyClicks(probe.messageBox(), QStringLiteral("x"));
    QCOMPARE(probe.messageText(), probe.messageBox()->toPlainText());
    QCOMPARE(probe.messageText().size(), placeholder.size() + 1);

    answers.chooseFile(second);
    QTest::mouseClick(probe.messageBrowse(), Qt::LeftButton);
    QCOMPARE(probe.messageText(), QStringLiteral("second file\n"));
    QCOMPARE(probe.openFileName(), second);

    answers.chooseFile(first);
    QTest::mouseClick(probe.messageBrowse(), Qt::LeftButton);
    QCOMPARE(probe.messageText(), QStringLiteral("first file"));
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
}

void tst_Files::cancelledDialog_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("message") << "message";
    QTest::newRow("pattern") << "pattern";
}

// A cancelled dialog gives an empty path, which is refused with a warning
// naming no file, and without Qt's console warning about an empty name.
void tst_Files::cancelledDialog()
{
    QFETCH(QString, target);
    const bool isMessage = target == QLatin1String("message");
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    probe.openFileName() = QStringLiteral("/an/earlier/choice.txt");
    const LoadState before(probe);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("file name"), QRegularExpression::CaseInsensitiveOption));

    ModalAnswers answers;
    answers.cancelFile();
    answers.escapeWarning(); // as Ok does
    QTest::mouseClick(isMessage ? probe.messageBrowse() : probe.patternBrowse(), Qt::LeftButton);

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(probe.openFileName(), QString());
    QCOMPARE(answers.warnings.size(), 1);
    QCOMPARE(answers.warnings[0].title, QStringLiteral("Unable to read"));
    QCOMPARE(answers.warnings[0].text, QStringLiteral("Cannot read file : No file name specified"));
    QCOMPARE(answers.warnings[0].icon, QMessageBox::Warning);
    QCOMPARE(answers.warnings[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Both answer the keyboard: Escape closed them, and Return has a button to press.
    QCOMPARE(answers.warnings[0].defaultButton, QMessageBox::Ok);
    QCOMPARE(answers.fileDialogs.size(), 1);
    QVERIFY(answers.fileDialogs[0].hasDefaultButton);

    before.verifyUnchanged(probe);
}

void tst_Files::refused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing-file") << "message" << "missing" << "No such file or directory";
    QTest::newRow("directory") << "pattern" << "directory" << "file to open is a directory";
    // The kernel refuses to read this file at offset 0, after a good open.
    QTest::newRow("read-error") << "message" << "/proc/self/mem" << "Input/output error";
    // Read whole (2 GiB of memory), then refused by its decoded length.
    QTest::newRow("too-long") << "message" << "sparse" << "it holds more than 2147483647 characters";
    QTest::newRow("too-long-pattern") << "pattern" << "sparse" << "it holds more than 2147483647 characters";
    // Too long even at three bytes to a unit: refused unread.
    QTest::newRow("too-long-unread") << "pattern" << "sparse-huge" << "it holds more than 2147483647 characters";
    // No size and no end: read until what is read must be too long (2 GiB).
    QTest::newRow("endless-device") << "message" << "/dev/zero" << "it holds more than 2147483647 characters";
}

// Paths no open dialog would return, read directly: each load is refused
// with its reason, and nothing changes, not even the placeholder behaviour.
void tst_Files::refused()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const bool isMessage = target == QLatin1String("message");

    QString path = kind;
    if (kind == QLatin1String("missing")) {
        path = directory->filePath(QStringLiteral("missing.txt"));
    } else if (kind == QLatin1String("directory")) {
        path = directory->path();
    } else if (kind.startsWith(QLatin1String("sparse"))) {
        // 2^31 bytes of holes, NUL characters one byte each: one unit more
        // than a position can reach, and no disk used. Or 3 * (2^31 - 1) + 3.
        path = directory->filePath(QStringLiteral("huge.txt"));
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        if (!huge.resize(kind == QLatin1String("sparse") ? qint64(1) << 31 : 3 * ((qint64(1) << 31) - 1) + 3))
            QSKIP("this file system cannot hold so large a sparse file");
    }

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const LoadState before(probe);

    ModalAnswers answers;
    answers.closeWarning();
    window.readFile(path, target);

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.warnings.size(), 1);
    QCOMPARE(answers.warnings[0].title, QStringLiteral("Unable to read"));
    QCOMPARE(answers.warnings[0].text, QStringLiteral("Cannot read file %1: %2").arg(path, reason));
    QCOMPARE(answers.warnings[0].icon, QMessageBox::Warning);
    QCOMPARE(answers.warnings[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    before.verifyUnchanged(probe);
    if (QTest::currentTestFailed())
        return;

    before.verifyStillPlaceholder(probe, isMessage);
}

// A pipe has no size: what its writer sends, more than one read takes, is
// read to its end and loaded whole.
void tst_Files::fromPipe()
{
    const QString path = directory->filePath(QStringLiteral("pipe"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY2(::mkfifo(name.constData(), 0600) == 0, strerror(errno));
    const QByteArray sent = pipeText();
    std::thread writer([&name, &sent] {
        const int handle = ::open(name.constData(), O_WRONLY);
        for (qsizetype written = 0; handle >= 0 && written < sent.size();) {
            const ssize_t step = ::write(handle, sent.constData() + written, size_t(sent.size() - written));
            if (step <= 0)
                break;
            written += step;
        }
        if (handle >= 0)
            ::close(handle);
    });
    StringMatcher window;
    StringMatcherProbe probe(window);
    ModalAnswers answers; // none expected
    window.readFile(path, QStringLiteral("message"));
    // Should the load not have opened the pipe, the writer still waits for a reader.
    const int release = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (release >= 0)
        ::close(release);

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QCOMPARE(probe.messageText().size(), QString::fromUtf8(sent).size());
    QCOMPARE(probe.messageText(), QString::fromUtf8(sent));
    QVERIFY(probe.messageEdited());
}

void tst_Files::pipeWithoutWriter_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("stop");
    QTest::newRow("cancel") << "message" << "cancel";
    QTest::newRow("escape") << "pattern" << "escape";
    QTest::newRow("escape-on-cancel") << "message" << "escape-on-cancel";
    QTest::newRow("close-dialog") << "pattern" << "close-dialog";
    QTest::newRow("close-window") << "message" << "close-window";
}

// A pipe that no program writes to: the load waits, but with a way out.
// Soon a progress dialog shows; Cancel, closing it, or closing the window
// ends the load, with no warning, and leaves everything as it was.
void tst_Files::pipeWithoutWriter()
{
    QFETCH(QString, target);
    QFETCH(QString, stop);
    const bool isMessage = target == QLatin1String("message");
    const QString path = directory->filePath(QStringLiteral("pipe"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY2(::mkfifo(name.constData(), 0600) == 0, strerror(errno));

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const LoadState before(probe);

    ModalAnswers answers; // none expected
    ProgressWatch watch([&stop, &window](QProgressDialog *dialog) {
        if (stop == QLatin1String("cancel")) {
            auto *cancel = dialog->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else if (stop.startsWith(QLatin1String("escape"))) {
            // Active, as a dialog on a desktop is: only then do its
            // shortcuts take the key before its focus widget does.
            dialog->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            QWidget *target = dialog;
            if (stop == QLatin1String("escape-on-cancel")) {
                target = dialog->findChild<QPushButton *>();
                QVERIFY(target);
                target->setFocus();
            }
            QTest::keyClick(target, Qt::Key_Escape);
        } else if (stop == QLatin1String("close-dialog")) {
            dialog->close();
        } else {
            window.close();
        }
    });
    {
        PipeWriter watchdog(name, QByteArray(), [] { return false; });
        window.readFile(path, target);
    }

    QVERIFY2(watch.seen, "no progress dialog came");
    QVERIFY2(watch.label.contains(path), qPrintable(watch.label));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(answers.warnings.size(), 0);
    before.verifyUnchanged(probe);
    if (QTest::currentTestFailed())
        return;

    before.verifyStillPlaceholder(probe, isMessage);
}

// A writer that comes only after the progress dialog has shown, a second or
// more into the load, and sends in several writes: read to its end and
// loaded whole, and the dialog goes.
void tst_Files::lateWriter()
{
    const QString path = directory->filePath(QStringLiteral("pipe"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY2(::mkfifo(name.constData(), 0600) == 0, strerror(errno));
    const QByteArray sent = pipeText();

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalAnswers answers; // none expected
    ProgressWatch watch;
    {
        QElapsedTimer since;
        since.start();
        PipeWriter writer(name, sent, [&watch, since] { return watch.seen && since.elapsed() >= 1000; });
        window.readFile(path, QStringLiteral("message"));
    }

    QVERIFY2(watch.seen, "no progress dialog came");
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(answers.warnings.size(), 0);
    QCOMPARE(probe.messageText().size(), QString::fromUtf8(sent).size());
    QCOMPARE(probe.messageText(), QString::fromUtf8(sent));
    QVERIFY(probe.messageEdited());
}

// A regular file that holds more than its size says, as those under /proc
// do (their size is 0, whatever they hold): read to its end all the same.
void tst_Files::moreThanItsSize()
{
    const QString path = QStringLiteral("/proc/self/cmdline");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential() || file.size() != 0)
        QSKIP("needs /proc/self/cmdline as a regular file of size 0");
    const QByteArray held = file.readAll();
    QVERIFY(!held.isEmpty());

    StringMatcher window;
    StringMatcherProbe probe(window);
    ModalAnswers answers; // none expected
    window.readFile(path, QStringLiteral("message"));

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QCOMPARE(probe.messageText(), QString::fromUtf8(held));
    QVERIFY(probe.messageEdited());
}

QTEST_MAIN(tst_Files)
#include "tst_files.moc"

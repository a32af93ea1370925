// The saved report: its text byte for byte, the real save dialog, replacing
// an existing file, and saves that fail without destroying anything.

#include "childprocess.h"
#include "consolecapture.h"
#include "filebytes.h"
#include "modalanswers.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QFileInfo>
#include <QTime>

#include <memory>
#include <optional>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString exampleReport = QStringLiteral(
    "SaveFile Produced At 3:07:09 pm\n"
    "\n"
    "The message searched was     750 characters.\n"
    "The pattern searched for was 5 characters.\n"
    "\n"
    "We tested the following Algorithms: \n"
    "\n"
    "\t\t\tKnuth-Morris-Pratt\tBoyer-Moore-Horspool\tNaive/Brute Force\n"
    "\n"
    "Time Till Match (ms)\t\t\t3\t\t1\t\t6\n"
    "Position (from left):\t\t\t118\t\t118\t\t118\n"
    "Total Matches Found: \t\t\t4\t\t4\t\t4\n"
    "Total Time Taken (ms): \t\t\t12\t\t4\t\t21");

// The figures of the worked example: columns Knuth-Morris-Pratt,
// Boyer-Moore-Horspool, Naive.
void setExample(StringMatcherProbe &probe)
{
    probe.messageText() = QString(750, QLatin1Char('m'));
    probe.patternText() = QStringLiteral("abcde");
    const int rows[4][3] = {{3, 1, 6}, {118, 118, 118}, {4, 4, 4}, {12, 4, 21}};
    for (int column = 0; column < 3; ++column) {
        probe.timeTillMatch()[column] = rows[0][column];
        probe.matchPosition()[column] = rows[1][column];
        probe.matchesFound()[column] = rows[2][column];
        probe.totalTimeTaken()[column] = rows[3][column];
    }
}

// A report of the worked example saved through the dialog: the time of the
// save in its first line, then the example's lines to the letter.
void verifyExampleSavedNow(const QByteArray &saved)
{
    const qsizetype firstLineEnd = saved.indexOf('\n');
    QVERIFY(firstLineEnd > 0);
    const QString timeLine = QString::fromLatin1(saved.left(firstLineEnd));
    QVERIFY2(QRegularExpression(QStringLiteral("^SaveFile Produced At (1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d [ap]m$"))
                 .match(timeLine).hasMatch(),
             qPrintable(timeLine));
    QCOMPARE(saved.mid(firstLineEnd), exampleReport.mid(exampleReport.indexOf(QLatin1Char('\n'))).toLatin1());
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Files may grow to `bytes` bytes at most while it lives; a write past that
// fails with "File too large" instead of killing the process. Root is held
// to this limit too, unlike to file permissions.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool ok = false;

private:
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
};

// What one save showed: the warnings it raised and what it wrote to
// standard error.
struct SaveSeen
{
    QList<ModalAnswers::BoxSeen> warnings;
    std::string standardError;
};

// Saves the worked example's report to path through writeFile, answering a
// warning box where one is expected; sizeLimit: no file may grow past 100
// bytes meanwhile. The caller checks QTest::currentTestFailed() after it.
void saveExample(const QString &path, bool sizeLimit, bool warningExpected, SaveSeen &seen)
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    setExample(probe);
    ModalAnswers answers;
    if (warningExpected)
        answers.closeWarning();
    StreamCapture standardError(std::cerr);
    {
        std::optional<FileSizeLimit> limit;
        if (sizeLimit) {
            limit.emplace(100);
            QVERIFY(limit->ok);
        }
        window.writeFile(path, window.reportText(QTime(15, 7, 9)));
    }
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    seen.warnings = answers.warnings;
    seen.standardError = standardError.str();
}

// Set in the child that runs a case as an ordinary user.
const char *const ordinaryUserChild = "STRINGSEARCH_TEST_ORDINARY_USER";
// The folder that the parent made for the child, where it needs one.
const char *const childFolder = "STRINGSEARCH_TEST_FOLDER";
constexpr uid_t nobody = 65534;

// In a child running as root: gives root up for uid and gid 65534. Empty
// where that worked, else why not.
QString becomeOrdinaryUser()
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        return QStringLiteral("cannot drop from root to uid 65534 here: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    ::prctl(PR_SET_DUMPABLE, 1); // the leak checker must still read this process's memory
    return QString();
}

// What kind of file a path names itself, links not followed.
mode_t typeOf(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Everything in a folder, pipes, devices, sockets and dangling links included.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// What a symbolic link holds, as written when it was made.
QString linkText(const QString &path)
{
    char text[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return size < 0 ? QStringLiteral("<no link>") : QFile::decodeName(QByteArray(text, size));
}

// Makes a node of the given type at the path: a named pipe, a Unix socket (kept
// open in `socketHandle`), or a character device of the given number.
bool makeNode(const QString &kind, const QString &path, int &socketHandle)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), 0666) == 0;
    if (kind == QLatin1String("socket")) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof(address.sun_path))
            return false;
        qstrcpy(address.sun_path, name.constData());
        socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return socketHandle >= 0 && ::bind(socketHandle, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    const dev_t device = kind == QLatin1String("null-device") ? makedev(1, 3) : makedev(1, 7); // else /dev/full's
    return ::mknod(name.constData(), S_IFCHR | 0666, device) == 0;
}

} // namespace

class tst_Report : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void workedExample();
    void savedThroughDialog();
    void lengths_data();
    void lengths();
    void cells();
    void clock_data();
    void clock();
    void saveTwice();
    void replaceExisting();
    void cancelledDialog();
    void unwritable_data();
    void unwritable();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void notRegularFile_data();
    void notRegularFile();
    void symbolicLink_data();
    void symbolicLink();
    void unwritableFolder_data();
    void unwritableFolder();
    void stickyFolder_data();
    void stickyFolder();

private:
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_Report::initTestCase()
{
    dropOffscreenDialogNoise();
}

void tst_Report::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

void tst_Report::workedExample()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    setExample(probe);
    const QString report = window.reportText(QTime(15, 7, 9));
    QCOMPARE(report, exampleReport);
    QCOMPARE(report.size(), 358);
    QCOMPARE(report.count(QLatin1Char('\n')), 12);
}

// The save button with the real dialog writes the same bytes, but for the
// time, and traces "got here" once.
void tst_Report::savedThroughDialog()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    setExample(probe);
    probe.saveButton()->setEnabled(true); // as after running all three searches
    const QString path = directory->filePath(QStringLiteral("report.txt"));

    ModalAnswers answers;
    answers.chooseFile(path);
    StreamCapture standardError(std::cerr);
    QTest::mouseClick(probe.saveButton(), Qt::LeftButton);

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.fileDialogs.size(), 1);
    QCOMPARE(answers.fileDialogs[0].title, QStringLiteral("Save File"));
    QCOMPARE(answers.fileDialogs[0].directory, QDir::currentPath());
    QCOMPARE(answers.fileDialogs[0].mode, QFileDialog::AcceptSave);
    QCOMPARE(probe.saveFileName(), path);
    QCOMPARE(standardError.str(), std::string("got here"));

    verifyExampleSavedNow(contents(path));
}

void tst_Report::lengths_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("lines"); // lines 3 and 4 of the report

    QTest::newRow("empty") << QString() << QString()
                           << "The message searched was     0 characters.\n"
                              "The pattern searched for was 0 characters.";
    QTest::newRow("one") << "x" << "\n"
                         << "The message searched was     1 characters.\n"
                            "The pattern searched for was 1 characters.";
    QTest::newRow("astral") << QString::fromUtf16(u"\U0001F600a\U00010348") << QString::fromUtf16(u"\u00e9\U0001F600")
                            << "The message searched was     5 characters.\n"
                               "The pattern searched for was 3 characters.";
    QTest::newRow("long") << QString(123456, QLatin1Char('a')) << QString(10, QLatin1Char('\r'))
                          << "The message searched was     123456 characters.\n"
                             "The pattern searched for was 10 characters.";
}

void tst_Report::lengths()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(QString, lines);
    StringMatcher window;
    StringMatcherProbe probe(window);
    probe.messageText() = message;
    probe.patternText() = pattern;
    QCOMPARE(window.reportText(QTime(9, 0)).section(QLatin1Char('\n'), 2, 3), lines);
}

// Plain decimal in every cell, whatever the value, in the right column.
void tst_Report::cells()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    const int rows[4][3] = {{0, -1, 2147483647}, {-2147483647 - 1, 1000000, 10}, {7, 0, -42}, {99999, 1, 0}};
    for (int column = 0; column < 3; ++column) {
        probe.timeTillMatch()[column] = rows[0][column];
        probe.matchPosition()[column] = rows[1][column];
        probe.matchesFound()[column] = rows[2][column];
        probe.totalTimeTaken()[column] = rows[3][column];
    }
    QCOMPARE(window.reportText(QTime(9, 0)).section(QLatin1Char('\n'), 9),
             QStringLiteral("Time Till Match (ms)\t\t\t0\t\t-1\t\t2147483647\n"
                            "Position (from left):\t\t\t-2147483648\t\t1000000\t\t10\n"
                            "Total Matches Found: \t\t\t7\t\t0\t\t-42\n"
                            "Total Time Taken (ms): \t\t\t99999\t\t1\t\t0"));
}

void tst_Report::clock_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("half-past-midnight") << QTime(0, 30) << "12:30:00 am";
    QTest::newRow("half-past-noon") << QTime(12, 30) << "12:30:00 pm";
    QTest::newRow("morning") << QTime(9, 5, 3) << "9:05:03 am";
    QTest::newRow("last-second") << QTime(23, 59, 59) << "11:59:59 pm";
}

void tst_Report::clock()
{
    QFETCH(QTime, time);
    QFETCH(QString, shown);
    StringMatcher window;
    QCOMPARE(window.reportText(time).section(QLatin1Char('\n'), 0, 0), QStringLiteral("SaveFile Produced At ") + shown);
}

// The second save to a path leaves only the second report; each traces
// "got here" with no line end.
void tst_Report::saveTwice()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    const QString path = directory->filePath(QStringLiteral("twice.txt"));
    StreamCapture standardError(std::cerr);
    ModalAnswers answers; // none expected

    setExample(probe);
    window.writeFile(path, window.reportText(QTime(15, 7, 9)));
    QCOMPARE(contents(path), exampleReport.toLatin1());

    probe.messageText() = QStringLiteral("hi");
    probe.totalTimeTaken()[2] = 5;
    const QString later = window.reportText(QTime(15, 7, 10));
    window.writeFile(path, later);
    QCOMPARE(contents(path), later.toLatin1());
    QVERIFY(later.startsWith(QLatin1String("SaveFile Produced At 3:07:10 pm\n\nThe message searched was     2 ")));
    QVERIFY(later.endsWith(QLatin1String("\t\t12\t\t4\t\t5")));

    QCOMPARE(standardError.str(), std::string("got heregot here"));
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QCOMPARE(QDir(directory->path()).entryList(QDir::Files), QStringList{QStringLiteral("twice.txt")});
}

// The dialog asks before replacing a file; once confirmed, the old content
// is gone entirely, also where it was longer.
void tst_Report::replaceExisting()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    setExample(probe);
    const QString path = directory->filePath(QStringLiteral("old.txt"));
    QVERIFY(writeBytes(path, QByteArray(1000, 'o')));

    ModalAnswers answers;
    answers.chooseFile(path);
    answers.replaceFile();
    StreamCapture standardError(std::cerr);
    window.saveInformation();

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(standardError.str(), std::string("got here"));
    // Its length depends on the hour, which has one digit or two.
    verifyExampleSavedNow(contents(path));
}

// Cancelling gives an empty path: the warning names no file, nothing reaches
// standard error, and no file appears in the dialog's directory.
void tst_Report::cancelledDialog()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    probe.saveFileName() = QStringLiteral("/an/earlier/report.txt");
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(directory->path()));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("file name"), QRegularExpression::CaseInsensitiveOption));

    ModalAnswers answers;
    answers.cancelFile();
    answers.closeWarning();
    StreamCapture standardError(std::cerr);
    window.saveInformation();
    QDir::setCurrent(oldCurrent);

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(probe.saveFileName(), QString());
    QCOMPARE(answers.fileDialogs.size(), 1);
    QCOMPARE(answers.fileDialogs[0].directory, QDir(directory->path()).absolutePath());
    QCOMPARE(answers.warnings.size(), 1);
    QCOMPARE(answers.warnings[0].title, QStringLiteral("Unable to save"));
    QCOMPARE(answers.warnings[0].text, QStringLiteral("Cannot write file : No file name specified"));
    QCOMPARE(answers.warnings[0].icon, QMessageBox::Warning);
    QCOMPARE(answers.warnings[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(standardError.str(), std::string());
    QCOMPARE(QDir(directory->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void tst_Report::unwritable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory") << "directory" << "Filename refers to a directory";
    QTest::newRow("missing-directory") << "missing-directory" << "No such file or directory";
}

// Paths that cannot be opened for writing: the warning says why, nothing
// reaches standard error, and nothing is created.
void tst_Report::unwritable()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = kind == QLatin1String("directory")
        ? directory->path()
        : directory->filePath(QStringLiteral("missing/report.txt"));

    StringMatcher window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalAnswers answers;
    answers.closeWarning();
    StreamCapture standardError(std::cerr);
    window.writeFile(path, window.reportText(QTime(9, 0)));

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.warnings.size(), 1);
    QCOMPARE(answers.warnings[0].title, QStringLiteral("Unable to save"));
    QCOMPARE(answers.warnings[0].text, QStringLiteral("Cannot write file %1: %2").arg(path, reason));
    QCOMPARE(standardError.str(), std::string());
    QCOMPARE(QDir(directory->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void tst_Report::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("file") << false;
    QTest::newRow("link-to-file") << true;
}

// A write that fails after the open (here the process may not grow a file
// past 100 bytes) is reported, and the old report stays whole.
void tst_Report::failedWriteKeepsOldFile()
{
    QFETCH(bool, throughLink);
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    setExample(probe);
    const QString kept = directory->filePath(QStringLiteral("kept.txt"));
    const QString link = directory->filePath(QStringLiteral("link.txt"));
    const QString path = throughLink ? link : kept;
    const QByteArray old("the earlier report\n");
    QVERIFY(writeBytes(kept, old));
    QStringList names{QStringLiteral("kept.txt")};
    if (throughLink) {
        QVERIFY(QFile::link(QStringLiteral("kept.txt"), link));
        names.append(QStringLiteral("link.txt"));
    }

    ModalAnswers answers;
    answers.closeWarning();
    StreamCapture standardError(std::cerr);
    {
        FileSizeLimit limit(100);
        QVERIFY(limit.ok);
        window.writeFile(path, window.reportText(QTime(9, 0)));
    }

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.warnings.size(), 1);
    QCOMPARE(answers.warnings[0].title, QStringLiteral("Unable to save"));
    QCOMPARE(answers.warnings[0].text, QStringLiteral("Cannot write file %1: File too large").arg(path));
    QCOMPARE(standardError.str(), std::string("got here"));
    QCOMPARE(contents(kept), old);
    QCOMPARE(QDir(directory->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), names);
    if (throughLink)
        QCOMPARE(typeOf(link), mode_t(S_IFLNK));
}

void tst_Report::notRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty where the save succeeds

    QTest::newRow("pipe") << "pipe" << QString();
    QTest::newRow("null-device") << "null-device" << QString();
    QTest::newRow("full-device") << "full-device" << "No space left on device";
    QTest::newRow("socket") << "socket" << "No such device or address";
}

// A target that exists and is no regular file is written into as it is,
// never replaced by a file: a pipe's reader gets the report, a device takes
// it or fails with its own reason, and a socket refuses the open. Each stays
// what it was, and nothing else appears beside it.
void tst_Report::notRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = directory->filePath(QStringLiteral("target"));
    int socketHandle = -1;
    const bool made = makeNode(kind, path, socketHandle);
    const auto closeSocket = qScopeGuard([&socketHandle] {
        if (socketHandle >= 0)
            ::close(socketHandle);
    });
    if (!made && kind.endsWith(QLatin1String("-device")))
        QSKIP("cannot make a device node here (that needs root)");
    QVERIFY2(made, strerror(errno));
    const mode_t type = typeOf(path);
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    // A reader waits on the pipe before the save; the report fits in the
    // pipe's buffer, so it is read once the save is over.
    int reader = -1;
    if (kind == QLatin1String("pipe")) {
        reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    }
    const auto closeReader = qScopeGuard([reader] {
        if (reader >= 0)
            ::close(reader);
    });

    SaveSeen seen;
    saveExample(path, false, !reason.isEmpty(), seen);
    if (QTest::currentTestFailed())
        return;
    if (reason.isEmpty()) {
        QCOMPARE(seen.warnings.size(), 0);
    } else {
        QCOMPARE(seen.warnings.size(), 1);
        QCOMPARE(seen.warnings[0].title, QStringLiteral("Unable to save"));
        QCOMPARE(seen.warnings[0].text, QStringLiteral("Cannot write file %1: %2").arg(path, reason));
    }
    // A socket cannot be opened at all; the rest are opened, then written.
    QCOMPARE(seen.standardError, kind == QLatin1String("socket") ? std::string() : std::string("got here"));
    if (reader >= 0) {
        QByteArray received(1024, '\0');
        const ssize_t got = ::read(reader, received.data(), size_t(received.size()));
        QVERIFY2(got >= 0, strerror(errno));
        received.truncate(got);
        QCOMPARE(received, exampleReport.toLatin1());
        QCOMPARE(received.count('\n'), 12);
    }
    QCOMPARE(typeOf(path), type);
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(entriesOf(directory->path()),
             QStringList{QStringLiteral("target")});
}

void tst_Report::symbolicLink_data()
{
    QTest::addColumn<QStringList>("links"); // each "name>target"; the save goes to the first
    QTest::addColumn<QString>("reached");   // the file that gets the report
    QTest::addColumn<bool>("existed");

    QTest::newRow("to-file") << QStringList{QStringLiteral("link>report.txt")} << "report.txt" << true;
    QTest::newRow("to-missing-file") << QStringList{QStringLiteral("link>report.txt")} << "report.txt" << false;
    QTest::newRow("chain") << QStringList{QStringLiteral("link>middle"), QStringLiteral("middle>report.txt")}
                           << "report.txt" << true;
    QTest::newRow("into-subfolder") << QStringList{QStringLiteral("link>sub/report.txt")} << "sub/report.txt"
                                    << true;
}

// A link is followed as a plain write follows it: the file it points to
// gets the report, also where it did not exist yet, and every link stays a
// link with the same target.
void tst_Report::symbolicLink()
{
    QFETCH(QStringList, links);
    QFETCH(QString, reached);
    QFETCH(bool, existed);
    QDir folder(directory->path());
    QVERIFY(folder.mkdir(QStringLiteral("sub")));
    if (existed)
        QVERIFY(writeBytes(folder.filePath(reached), QByteArray(1000, 'o')));
    for (const QString &link : std::as_const(links))
        QVERIFY(QFile::link(link.section(QLatin1Char('>'), 1), folder.filePath(link.section(QLatin1Char('>'), 0, 0))));
    const QStringList entriesBefore = entriesOf(folder.path());

    StringMatcher window;
    StringMatcherProbe probe(window);
    setExample(probe);
    ModalAnswers answers; // none expected
    StreamCapture standardError(std::cerr);
    window.writeFile(folder.filePath(links.first().section(QLatin1Char('>'), 0, 0)),
                     window.reportText(QTime(15, 7, 9)));

    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QCOMPARE(standardError.str(), std::string("got here"));
    QCOMPARE(contents(folder.filePath(reached)), exampleReport.toLatin1());
    QCOMPARE(typeOf(folder.filePath(reached)), mode_t(S_IFREG));
    for (const QString &link : std::as_const(links)) {
        const QString name = folder.filePath(link.section(QLatin1Char('>'), 0, 0));
        QCOMPARE(typeOf(name), mode_t(S_IFLNK));
        QCOMPARE(linkText(name), link.section(QLatin1Char('>'), 1));
    }
    QStringList entriesAfter = entriesBefore;
    if (!existed && !reached.contains(QLatin1Char('/')))
        entriesAfter.append(reached);
    entriesAfter.sort();
    QCOMPARE(entriesOf(folder.path()), entriesAfter);
    QCOMPARE(entriesOf(folder.filePath(QStringLiteral("sub"))),
             existed && reached.startsWith(QLatin1String("sub/")) ? QStringList{QStringLiteral("report.txt")}
                                                                   : QStringList());
}

void tst_Report::unwritableFolder_data()
{
    QTest::addColumn<QString>("file");   // "writable", "read-only" or "missing"
    QTest::addColumn<bool>("sizeLimit"); // files may not grow past 100 bytes
    QTest::addColumn<QString>("reason"); // empty where the save succeeds

    QTest::newRow("writable-file") << "writable" << false << QString();
    QTest::newRow("write-fails") << "writable" << true << "File too large";
    QTest::newRow("read-only-file") << "read-only" << false << "Permission denied";
    QTest::newRow("missing-file") << "missing" << false << "Permission denied";
}

// In a folder where the user may not create files, a file that the user may
// write is rewritten in place; where a write fails, its earlier content is
// put back. Root passes every permission check, so the case runs as an
// ordinary user: here, or in a child that drops to uid 65534.
void tst_Report::unwritableFolder()
{
    QFETCH(QString, file);
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);
    if (::geteuid() == 0) {
        if (!inChildProcess(ordinaryUserChild)) {
            VERIFY_IN_CHILD(ordinaryUserChild);
            return;
        }
        directory.reset(); // root's; an ordinary user could not remove it
        const QString failed = becomeOrdinaryUser();
        if (!failed.isEmpty())
            QSKIP(qPrintable(failed));
    }
    QTemporaryDir own;
    QVERIFY2(own.isValid(), qPrintable(own.errorString()));
    const QString folder = own.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/report.txt");
    const QByteArray old("the earlier report\n");
    if (file != QLatin1String("missing")) {
        QVERIFY(writeBytes(path, old));
        QVERIFY(QFile::setPermissions(path, file == QLatin1String("writable")
                                                ? QFile::ReadOwner | QFile::WriteOwner
                                                : QFile::ReadOwner));
    }
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto writable = qScopeGuard([&folder] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const QFileInfo before(path);

    SaveSeen seen;
    saveExample(path, sizeLimit, !reason.isEmpty(), seen);
    if (QTest::currentTestFailed())
        return;
    if (reason.isEmpty()) {
        QCOMPARE(seen.warnings.size(), 0);
        QCOMPARE(contents(path), exampleReport.toLatin1());
    } else {
        QCOMPARE(seen.warnings.size(), 1);
        QCOMPARE(seen.warnings[0].title, QStringLiteral("Unable to save"));
        QCOMPARE(seen.warnings[0].text, QStringLiteral("Cannot write file %1: %2").arg(path, reason));
        if (file != QLatin1String("missing"))
            QCOMPARE(contents(path), old);
    }
    // "got here" only once the file itself is open.
    QCOMPARE(seen.standardError, file == QLatin1String("writable") ? std::string("got here") : std::string());
    QCOMPARE(QFileInfo(path).exists(), file != QLatin1String("missing"));
    if (file != QLatin1String("missing"))
        QCOMPARE(QFileInfo(path).permissions(), before.permissions());
    QCOMPARE(entriesOf(folder),
             file == QLatin1String("missing") ? QStringList() : QStringList{QStringLiteral("report.txt")});
}

void tst_Report::stickyFolder_data()
{
    QTest::addColumn<bool>("sizeLimit"); // files may not grow past 100 bytes
    QTest::addColumn<QString>("reason");
    QTest::newRow("writable-file") << false << QString();
    QTest::newRow("write-fails") << true << "File too large";
}

// In a sticky folder that anyone may write, such as /tmp, a user may make
// files but not replace another user's: a file of root's that anyone may
// write is rewritten in place, and kept whole where a write fails. The
// parent, as root, makes the folder and the file; a child saves as uid 65534.
void tst_Report::stickyFolder()
{
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);
    const QByteArray old("root's earlier report\n");
    if (!inChildProcess(ordinaryUserChild)) {
        if (::geteuid() != 0)
            QSKIP("only root can make the file of another user that this case needs");
        QVERIFY(QFile::setPermissions(directory->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                             | QFile::ExeGroup | QFile::ExeOther));
        const QString folder = directory->filePath(QStringLiteral("sticky"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
        const QString path = folder + QStringLiteral("/report.txt");
        QVERIFY(writeBytes(path, old));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childFolder), folder);
        VERIFY_IN_CHILD(ordinaryUserChild, environment);

        struct stat after;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, uid_t(0));
        QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("report.txt")});
        return;
    }

    const QString folder = qEnvironmentVariable(childFolder);
    const QString path = folder + QStringLiteral("/report.txt");
    directory.reset();
    const QString failed = becomeOrdinaryUser();
    if (!failed.isEmpty())
        QSKIP(qPrintable(failed));

    SaveSeen seen;
    saveExample(path, sizeLimit, !reason.isEmpty(), seen);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(seen.standardError, std::string("got here"));
    if (reason.isEmpty()) {
        QCOMPARE(seen.warnings.size(), 0);
        QCOMPARE(contents(path), exampleReport.toLatin1());
    } else {
        QCOMPARE(seen.warnings.size(), 1);
        QCOMPARE(seen.warnings[0].text, QStringLiteral("Cannot write file %1: %2").arg(path, reason));
        QCOMPARE(contents(path), old);
    }
}

QTEST_MAIN(tst_Report)
#include "tst_report.moc"

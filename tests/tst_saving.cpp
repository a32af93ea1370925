// Saving the report on a real file system: whole or not at all; into pipes,
// devices and links as a plain write would; over an existing file keeping
// that file (inode, owner, group, mode, hard links); and refusals that give
// the system's own reason and leave everything as it was.

#include "childprocess.h"
#include "consolecapture.h"
#include "filebytes.h"
#include "modalanswers.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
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

// What every save here writes: the report of a window that has run no
// search, 13 lines and well over 100 bytes.
QByteArray reportBytes()
{
    StringMatcher window;
    return window.reportText(QTime(15, 7, 9)).toUtf8();
}

// What one save showed: the warnings it raised and what it wrote to
// standard error.
struct SaveSeen
{
    QList<ModalAnswers::BoxSeen> warnings;
    std::string standardError;
};

// Saves the report to path through writeFile, answering a warning box where
// one is expected; sizeLimit: no file may grow past 100 bytes meanwhile. The
// caller checks QTest::currentTestFailed() after it.
void saveReport(const QString &path, bool sizeLimit, bool warningExpected, SaveSeen &seen)
{
    StringMatcher window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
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

// No warning where reason is empty, else the one warning with that reason.
void verifyWarning(const SaveSeen &seen, const QString &path, const QString &reason)
{
    if (reason.isEmpty()) {
        QCOMPARE(seen.warnings.size(), 0);
        return;
    }
    QCOMPARE(seen.warnings.size(), 1);
    QCOMPARE(seen.warnings[0].title, QStringLiteral("Unable to save"));
    QCOMPARE(seen.warnings[0].text, QStringLiteral("Cannot write file %1: %2").arg(path, reason));
}

// Set in the child that runs a case as an ordinary user.
const char *const ordinaryUserChild = "STRINGSEARCH_TEST_ORDINARY_USER";
// The folder that the parent made for the child, where it needs one.
const char *const childFolder = "STRINGSEARCH_TEST_FOLDER";
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

// In a child running as root: gives root up for uid and gid 65534. Empty
// where that worked, else why not.
QString becomeOrdinaryUser()
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        return QStringLiteral("cannot drop from root to uid 65534 here: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    ::prctl(PR_SET_DUMPABLE, 1); // the leak checker must still read this process's memory
    return QString();
}

// The status of the file a path reaches, links followed; all zero where none.
struct stat statusOf(const QString &path)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        status = {};
    return status;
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

// Each entry of a folder as a line: its name, and what lstat and readlink
// tell of it. Equal before and after a save where the save changed nothing.
QStringList snapshotOf(const QString &folder)
{
    QStringList lines;
    for (const QString &name : entriesOf(folder)) {
        const QString path = QDir(folder).filePath(name);
        struct stat status{};
        ::lstat(QFile::encodeName(path).constData(), &status);
        lines.append(QStringLiteral("%1 inode %2 uid %3 gid %4 mode %5 links %6 size %7 -> %8")
                         .arg(name)
                         .arg(status.st_ino)
                         .arg(status.st_uid)
                         .arg(status.st_gid)
                         .arg(status.st_mode, 0, 8)
                         .arg(status.st_nlink)
                         .arg(status.st_size)
                         .arg(S_ISLNK(status.st_mode) ? linkText(path) : QString::fromLatin1(contents(path).toHex())));
    }
    return lines;
}

// Makes a node of the given type at the path: a named pipe, a Unix socket (kept
// open in `socketHandle`), or a character device of the given number.
bool makeNode(const QString &kind, const QString &path, int &socketHandle)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind.startsWith(QLatin1String("pipe")))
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

class tst_Saving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refused_data();
    void refused();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void keepsTheFile_data();
    void keepsTheFile();
    void notRegularFile_data();
    void notRegularFile();
    void symbolicLink_data();
    void symbolicLink();
    void unwritableFolder_data();
    void unwritableFolder();
    void otherUsersFile_data();
    void otherUsersFile();

private:
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_Saving::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    dropOffscreenDialogNoise();
}

void tst_Saving::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

void tst_Saving::refused_data()
{
    QTest::addColumn<QStringList>("links"); // each "name>target", made in this order
    QTest::addColumn<QString>("name");      // the path saved to, in the test's folder
    QTest::addColumn<QString>("reason");

    QTest::newRow("directory") << QStringList() << "folder" << "Is a directory";
    QTest::newRow("link-to-directory") << QStringList{QStringLiteral("link>folder")} << "link" << "Is a directory";
    QTest::newRow("missing-directory") << QStringList() << "missing/report.txt" << "No such file or directory";
    QTest::newRow("file-as-directory") << QStringList() << "kept.txt/report.txt" << "Not a directory";
    QTest::newRow("link-loop") << QStringList{QStringLiteral("a>b"), QStringLiteral("b>a")} << "a"
                               << "Too many levels of symbolic links";
    QTest::newRow("link-to-itself") << QStringList{QStringLiteral("a>a")} << "a"
                                    << "Too many levels of symbolic links";
    QStringList chain; // 41 links to a file: one more than Linux follows
    for (int link = 0; link < 41; ++link)
        chain.append(QStringLiteral("link%1>%2").arg(link).arg(link == 40 ? QStringLiteral("kept.txt")
                                                                          : QStringLiteral("link%1").arg(link + 1)));
    QTest::newRow("chain-too-long") << chain << "link0" << "Too many levels of symbolic links";
}

// Paths that cannot be opened for writing: the warning gives the system's
// reason, as a plain open gives it, nothing reaches standard error, and
// every entry of the folder (the file, the folder, each link) stays exactly
// as it was.
void tst_Saving::refused()
{
    QFETCH(QStringList, links);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QDir folder(directory->path());
    QVERIFY(folder.mkdir(QStringLiteral("folder")));
    QVERIFY(writeBytes(folder.filePath(QStringLiteral("kept.txt")), "the earlier report\n"));
    for (const QString &link : std::as_const(links))
        QVERIFY(QFile::link(link.section(QLatin1Char('>'), 1), folder.filePath(link.section(QLatin1Char('>'), 0, 0))));
    const QStringList before = snapshotOf(folder.path());
    const QString path = folder.filePath(name);

    SaveSeen seen;
    saveReport(path, false, true, seen);
    if (QTest::currentTestFailed())
        return;
    verifyWarning(seen, path, reason);
    QCOMPARE(seen.standardError, std::string());
    QCOMPARE(snapshotOf(folder.path()), before);
    QCOMPARE(entriesOf(folder.filePath(QStringLiteral("folder"))), QStringList());
}

void tst_Saving::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("file") << false;
    QTest::newRow("link-to-file") << true;
}

// A write that fails after the open (here the process may not grow a file
// past 100 bytes) is reported, and the old report stays whole.
void tst_Saving::failedWriteKeepsOldFile()
{
    QFETCH(bool, throughLink);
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

    SaveSeen seen;
    saveReport(path, true, true, seen);
    if (QTest::currentTestFailed())
        return;
    verifyWarning(seen, path, QStringLiteral("File too large"));
    QCOMPARE(seen.standardError, std::string("got here"));
    QCOMPARE(contents(kept), old);
    QCOMPARE(QDir(directory->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), names);
    if (throughLink)
        QCOMPARE(typeOf(link), mode_t(S_IFLNK));
}

void tst_Saving::keepsTheFile_data()
{
    QTest::addColumn<int>("owner");       // -1: the saver's own
    QTest::addColumn<int>("group");       // -1: the saver's own
    QTest::addColumn<bool>("secondLink"); // another hard link to the file
    QTest::addColumn<bool>("sizeLimit");  // files may not grow past 100 bytes
    QTest::addColumn<QString>("reason");  // empty where the save succeeds
    QTest::addColumn<bool>("newInode");   // replaced by a new file, as nobody can tell

    QTest::newRow("own-file") << -1 << -1 << false << false << QString() << true;
    QTest::newRow("hard-link") << -1 << -1 << true << false << QString() << false;
    QTest::newRow("hard-link-write-fails") << -1 << -1 << true << true << "File too large" << false;
    QTest::newRow("other-owner") << int(nobody) << int(nogroup) << false << false << QString() << false;
    QTest::newRow("other-owner-hard-link") << int(nobody) << int(nogroup) << true << false << QString() << false;
    QTest::newRow("other-owner-write-fails") << int(nobody) << int(nogroup) << false << true << "File too large"
                                             << false;
    QTest::newRow("other-group") << -1 << int(nogroup) << false << false << QString() << false;
}

// Saving over an existing file keeps that file: its inode, owner, group,
// mode and hard links, every name showing the new report; where a write
// fails, every name still shows the old one. Only a file with one link that
// a new file would match in owner, group and mode is replaced by a new one.
// Making another user's file needs root.
void tst_Saving::keepsTheFile()
{
    QFETCH(int, owner);
    QFETCH(int, group);
    QFETCH(bool, secondLink);
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);
    QFETCH(bool, newInode);
    if ((owner >= 0 || group >= 0) && ::geteuid() != 0)
        QSKIP("only root can give a file to another user or group");
    const QString path = directory->filePath(QStringLiteral("owned.txt"));
    const QString other = directory->filePath(QStringLiteral("other-name.txt"));
    // Longer than the report, so that a rewrite must also cut it short;
    // shorter than the size limit, so that it can be put back.
    const QByteArray old = sizeLimit ? QByteArray("the earlier report\n") : QByteArray(1000, 'o');
    QVERIFY(writeBytes(path, old));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    if (owner >= 0 || group >= 0)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), uid_t(owner), gid_t(group)), 0);
    if (secondLink)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const struct stat before = statusOf(path);

    SaveSeen seen;
    saveReport(path, sizeLimit, !reason.isEmpty(), seen);
    if (QTest::currentTestFailed())
        return;
    verifyWarning(seen, path, reason);
    QCOMPARE(seen.standardError, std::string("got here"));
    const QByteArray expected = reason.isEmpty() ? reportBytes() : old;
    QCOMPARE(contents(path), expected);
    if (secondLink)
        QCOMPARE(contents(other), expected);
    const struct stat after = statusOf(path);
    QCOMPARE(after.st_ino != before.st_ino, newInode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QStringList names{QStringLiteral("owned.txt")};
    if (secondLink)
        names.prepend(QStringLiteral("other-name.txt"));
    QCOMPARE(entriesOf(directory->path()), names);
}

void tst_Saving::notRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty where the save succeeds

    QTest::newRow("pipe") << "pipe" << QString();
    // Nobody reads it: refused at once, where a plain open would wait for good.
    QTest::newRow("pipe-without-reader") << "pipe-without-reader" << "No such device or address";
    QTest::newRow("null-device") << "null-device" << QString();
    QTest::newRow("full-device") << "full-device" << "No space left on device";
    QTest::newRow("socket") << "socket" << "No such device or address";
}

// A target that exists and is no regular file is written into as it is,
// never replaced by a file: a pipe's reader gets the report, a device takes
// it or fails with its own reason, and a socket or a pipe that nobody reads
// refuses the open. Each stays
// what it was, and nothing else appears beside it.
void tst_Saving::notRegularFile()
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
    const struct stat before = statusOf(path);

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
    saveReport(path, false, !reason.isEmpty(), seen);
    if (QTest::currentTestFailed())
        return;
    verifyWarning(seen, path, reason);
    // A socket, or a pipe nobody reads, cannot be opened at all; the rest are
    // opened, then written.
    const bool unopened = kind == QLatin1String("socket") || kind == QLatin1String("pipe-without-reader");
    QCOMPARE(seen.standardError, unopened ? std::string() : std::string("got here"));
    if (reader >= 0) {
        QByteArray received(1024, '\0');
        const ssize_t got = ::read(reader, received.data(), size_t(received.size()));
        QVERIFY2(got >= 0, strerror(errno));
        received.truncate(got);
        QCOMPARE(received, reportBytes());
        QCOMPARE(received.count('\n'), 12);
    }
    QCOMPARE(typeOf(path), type);
    const struct stat after = statusOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(entriesOf(directory->path()), QStringList{QStringLiteral("target")});
}

void tst_Saving::symbolicLink_data()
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
void tst_Saving::symbolicLink()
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

    SaveSeen seen;
    saveReport(folder.filePath(links.first().section(QLatin1Char('>'), 0, 0)), false, false, seen);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(seen.warnings.size(), 0);
    QCOMPARE(seen.standardError, std::string("got here"));
    QCOMPARE(contents(folder.filePath(reached)), reportBytes());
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

void tst_Saving::unwritableFolder_data()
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
void tst_Saving::unwritableFolder()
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
    saveReport(path, sizeLimit, !reason.isEmpty(), seen);
    if (QTest::currentTestFailed())
        return;
    verifyWarning(seen, path, reason);
    if (reason.isEmpty())
        QCOMPARE(contents(path), reportBytes());
    else if (file != QLatin1String("missing"))
        QCOMPARE(contents(path), old);
    // "got here" only once the file itself is open.
    QCOMPARE(seen.standardError, file == QLatin1String("writable") ? std::string("got here") : std::string());
    QCOMPARE(QFileInfo(path).exists(), file != QLatin1String("missing"));
    if (file != QLatin1String("missing"))
        QCOMPARE(QFileInfo(path).permissions(), before.permissions());
    QCOMPARE(entriesOf(folder),
             file == QLatin1String("missing") ? QStringList() : QStringList{QStringLiteral("report.txt")});
}

void tst_Saving::otherUsersFile_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("sizeLimit"); // files may not grow past 100 bytes
    QTest::addColumn<QString>("reason"); // empty where the save succeeds

    QTest::newRow("sticky-writable") << 01777 << 0666 << false << QString();
    QTest::newRow("sticky-write-fails") << 01777 << 0666 << true << "File too large";
    QTest::newRow("shared-writable") << 0777 << 0666 << false << QString();
    QTest::newRow("shared-write-fails") << 0777 << 0666 << true << "File too large";
    QTest::newRow("sticky-write-only") << 01777 << 0622 << false << QString();
    QTest::newRow("sticky-write-only-fails") << 01777 << 0622 << true << "File too large";
    QTest::newRow("unwritable-folder-write-only") << 0755 << 0622 << false << QString();
    QTest::newRow("unwritable-folder-write-only-fails") << 0755 << 0622 << true << "File too large";
}

// A file of root's that anyone may write, saved over by another user (uid
// 65534, in a child), stays root's file, whatever the folder: in a sticky
// folder such as /tmp, a folder anyone may write, or one the user may not.
// It is rewritten in place and kept whole where a write fails, or, where the
// user may not read it (mode 0622), truncated and written, and left empty
// where a write fails. The parent, as root, makes the folder and the file.
void tst_Saving::otherUsersFile()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);
    if (!inChildProcess(ordinaryUserChild)) {
        if (::geteuid() != 0)
            QSKIP("only root can make the file of another user that this case needs");
        QVERIFY(QFile::setPermissions(directory->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                             | QFile::ExeGroup | QFile::ExeOther));
        const QString folder = directory->filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
        const QString path = folder + QStringLiteral("/report.txt");
        // Longer than the report where the save succeeds, so that it must be
        // cut short; shorter than the size limit, so that it can be put back.
        const QByteArray old = sizeLimit ? QByteArray("root's earlier report\n") : QByteArray(1000, 'o');
        QVERIFY(writeBytes(path, old));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)) == 0);
        const struct stat before = statusOf(path);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childFolder), folder);
        VERIFY_IN_CHILD(ordinaryUserChild, environment);

        const struct stat after = statusOf(path);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, uid_t(0));
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_nlink, nlink_t(1));
        const bool readable = fileMode & S_IROTH;
        QCOMPARE(contents(path), reason.isEmpty() ? reportBytes() : readable ? old : QByteArray());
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
    saveReport(path, sizeLimit, !reason.isEmpty(), seen);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(seen.standardError, std::string("got here"));
    verifyWarning(seen, path, reason);
    if (fileMode & S_IROTH)
        QCOMPARE(contents(path), reason.isEmpty() ? reportBytes() : QByteArray("root's earlier report\n"));
}

QTEST_MAIN(tst_Saving)
#include "tst_saving.moc"

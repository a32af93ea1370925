#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Two kinds of child: the test binary itself, and the built program.
//
// Runs the current test function and data row again, alone, in a child
// process of the same test binary with an environment variable set, for the
// cases a test cannot bring about in its own process without risk to the rest
// of the run: another user, a limit on memory. The child sees the variable
// and acts the case out; the parent only passes the child's verdict on.

inline bool inChildProcess(const char *variable)
{
    return qEnvironmentVariableIsSet(variable);
}

struct ChildRun
{
    bool ended = false;  // ended by itself, not killed by a signal or the timeout
    int exitCode = -1;
    QString output;      // QtTest's log of the child, standard error included
    QString skipped;     // the child's reason for skipping, if it skipped
};

// The child gets the parent's environment, or the one given, with the
// variable set. Under a watchdog of QtTest's (QTEST_FUNCTION_TIMEOUT, as
// CTest runs the tests) the child's own fires at half of the parent's, and
// the parent waits for the child until two thirds of it: a child that hangs
// is named in its own log, and that log reaches the parent's.
inline ChildRun runInChild(const char *variable,
                           QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLatin1(tag);
    QProcess child;
    int timeoutMs = 300000; // QtTest's own default for a test function
    const QString watchdog = QStringLiteral("QTEST_FUNCTION_TIMEOUT");
    bool set = false;
    const int parentMs = environment.value(watchdog).toInt(&set);
    if (set && parentMs > 0) {
        environment.insert(watchdog, QString::number(parentMs / 2));
        timeoutMs = parentMs / 3 * 2;
    }
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {function});

    ChildRun run;
    if (!child.waitForFinished(timeoutMs))
        child.kill();
    child.waitForFinished();
    run.output = QString::fromLocal8Bit(child.readAll());
    run.ended = child.exitStatus() == QProcess::NormalExit;
    run.exitCode = child.exitCode();
    const QRegularExpressionMatch skip =
        QRegularExpression(QStringLiteral("^SKIP\\s*:\\s*\\S+\\s+(.*)$"), QRegularExpression::MultilineOption)
            .match(run.output);
    if (skip.hasMatch())
        run.skipped = skip.captured(1).trimmed();
    return run;
}

// In the parent: runs the case in the child (with the environment, if one is
// given), then fails with the child's log where it failed, died or hung, and
// skips where it skipped.
#define VERIFY_IN_CHILD(...)                                                                                  \
    do {                                                                                                     \
        const ChildRun childRun = runInChild(__VA_ARGS__);                                                   \
        if (!childRun.skipped.isEmpty())                                                                     \
            QSKIP(qPrintable(childRun.skipped));                                                             \
        QVERIFY2(childRun.ended && childRun.exitCode == 0,                                                   \
                 qPrintable(QStringLiteral("the child %1:\n%2")                                              \
                                .arg(childRun.ended ? QStringLiteral("failed (exit code %1)").arg(childRun.exitCode) \
                                                    : QStringLiteral("died, or hung and was killed"),        \
                                     childRun.output)));                                                     \
    } while (false)

// The built program, run as a user runs it, by the tests that are given its
// path as STRINGSEARCH_PROGRAM (tests/CMakeLists.txt).
struct ProgramRun
{
    bool ended = false; // by itself, with an exit status
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The environment of a machine with no display at all.
inline QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), QString());
    return environment;
}

#ifdef STRINGSEARCH_PROGRAM
// Killed after a minute, so that a program that hangs fails its test.
inline ProgramRun runProgram(const QStringList &arguments, const QString &directory = QString(),
                             const QProcessEnvironment &environment = withoutDisplay())
{
    QProcess program;
    program.setProcessEnvironment(environment);
    if (!directory.isEmpty())
        program.setWorkingDirectory(directory);
    program.start(QStringLiteral(STRINGSEARCH_PROGRAM), arguments);
    ProgramRun run;
    if (!program.waitForFinished(60000))
        program.kill();
    program.waitForFinished();
    run.ended = program.exitStatus() == QProcess::NormalExit;
    run.status = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}
#endif

// The run, for a failure message.
inline QString describe(const ProgramRun &run)
{
    return QStringLiteral("exit %1%2\nstdout:\n%3\nstderr:\n%4")
        .arg(run.status)
        .arg(run.ended ? QString() : QStringLiteral(" (killed)"), QString::fromUtf8(run.out),
             QString::fromUtf8(run.err));
}

// A run of the built program refused for a mistake in its arguments: exit
// status 2, nothing on standard output, and on standard error the mistake
// after the program's name, then the usage line, which ends with a line end.
#define VERIFY_MISTAKE_SAID(run, mistake)                                                                \
    do {                                                                                                 \
        QVERIFY2((run).ended && (run).status == 2, qPrintable(describe(run)));                           \
        QCOMPARE((run).out, QByteArray());                                                               \
        const QStringList errLines = QString::fromUtf8((run).err).split(QLatin1Char('\n'));              \
        QCOMPARE(errLines.size(), 3);                                                                    \
        QCOMPARE(errLines.at(0), QStringLiteral("stringsearch: ") + (mistake));                          \
        QVERIFY2(errLines.at(1).startsWith(QStringLiteral("Usage: ")), qPrintable(errLines.at(1)));      \
        QCOMPARE(errLines.at(2), QString());                                                             \
    } while (false)

#ifdef STRINGSEARCH_PROGRAM
// A run of the built program into a pipe that the test reads and closes, as
// `stringsearch ... | head -3` does.
struct PipedRun
{
    bool ended = false; // by itself or by a signal, before the deadline
    int signal = 0;     // the signal that ended it; 0 where it exited
    int status = -1;    // its exit status, where it exited
    QByteArray read;    // what the reader got before it closed the pipe
    QByteArray err;
    qint64 peakKiB = -1; // its largest resident size while the reader read; -1 where never seen
};

// The largest resident size of the running process pid since it started
// the program. (A child's ru_maxrss will not do: it counts the test's own
// pages, which the child shares between fork and exec.)
inline qint64 peakResidentKiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1; // ended, and not yet reaped
}

inline QString describe(const PipedRun &run)
{
    return QStringLiteral("%1, signal %2, exit %3, %4 bytes read\nstderr:\n%5")
        .arg(run.ended ? QStringLiteral("ended") : QStringLiteral("killed at the deadline"))
        .arg(run.signal)
        .arg(run.status)
        .arg(run.read.size())
        .arg(QString::fromUtf8(run.err));
}

// The reader takes lines lines, then closes the pipe; with none, the pipe is
// closed before the program starts, and with -1 read to its end. QProcess
// reads everything and cannot show a death by signal, hence fork and exec.
inline PipedRun runIntoPipe(const QStringList &arguments, int lines, const QString &errFile)
{
    PipedRun run;
    // All the child needs, made before the fork: between fork and exec the
    // child of a process with threads may only make system calls.
    QList<QByteArray> argumentBytes{QByteArrayLiteral(STRINGSEARCH_PROGRAM)};
    for (const QString &argument : arguments)
        argumentBytes.append(argument.toLocal8Bit());
    QList<QByteArray> environmentBytes;
    for (const QString &variable : withoutDisplay().toStringList())
        environmentBytes.append(variable.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (QByteArray &variable : environmentBytes)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return run;
    // A pipe of one page, whatever the system's default: what the program
    // writes before it meets the closed end is then a few pages at most.
    fcntl(ends[1], F_SETPIPE_SZ, 4096);
    const int err = ::open(QFile::encodeName(errFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (lines == 0) {
        ::close(ends[0]);
        ends[0] = -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // The default action, as a shell gives it, whatever the test was
        // started with: an ignored signal would be inherited through exec.
        std::signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(ends[1]);
    ::close(err);
    if (pid < 0) {
        if (ends[0] >= 0)
            ::close(ends[0]);
        return run;
    }

    const QDeadlineTimer deadline(30000);
    if (ends[0] >= 0) {
        char chunk[4096];
        while (lines < 0 || run.read.count('\n') < lines) {
            pollfd readable{ends[0], POLLIN, 0};
            if (poll(&readable, 1, int(qMax<qint64>(0, deadline.remainingTime()))) <= 0)
                break; // the deadline
            const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break; // the end
            run.read.append(chunk, got);
            run.peakKiB = qMax(run.peakKiB, peakResidentKiB(pid));
        }
        ::close(ends[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (deadline.hasExpired()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            QFile errors(errFile);
            run.err = errors.open(QIODevice::ReadOnly) ? errors.readAll() : QByteArray();
            return run;
        }
        QThread::msleep(5);
    }
    run.ended = true;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile errors(errFile);
    if (errors.open(QIODevice::ReadOnly))
        run.err = errors.readAll();
    return run;
}
#endif

#endif // CHILDPROCESS_H

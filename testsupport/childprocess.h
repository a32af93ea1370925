#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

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

#endif // CHILDPROCESS_H

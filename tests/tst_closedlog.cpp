// A log whose reader has gone: standard error or output is a pipe whose read
// end is closed. Each write there fails; the program must go on as if the
// log had been written: searches, labels, figures and the report.

#include "closedlog.h"
#include "modalanswers.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <iostream>
#include <utility>

#include <unistd.h>

namespace {

// Set in the child, to the path of the report it saves.
const char *const reportVariable = "STRINGSEARCH_TEST_CLOSED_LOG_REPORT";

struct ChildResult
{
    bool ended = false; // by itself, not by a signal or the timeout
    int exitCode = -1;
    QString log;        // QtTest's log of the child, kept in a file: its console goes
    QString console;    // what it wrote on its console before that went
};

// Runs the current test function and row again in a child process of the
// same test binary, which logs to a file of its own.
ChildResult runInChild(const QString &reportPath, const QString &logPath, const QString &consolePath)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(reportVariable), reportPath);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setStandardOutputFile(consolePath);
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    function += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
    child.start(QCoreApplication::applicationFilePath(), {function, QStringLiteral("-o"), logPath + ",txt"});

    ChildResult result;
    if (!child.waitForFinished(120000))
        child.kill();
    child.waitForFinished();
    result.ended = child.exitStatus() == QProcess::NormalExit;
    result.exitCode = child.exitCode();
    for (auto [path, text] : {std::pair{logPath, &result.log}, std::pair{consolePath, &result.console}}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            *text = QString::fromUtf8(file.readAll());
    }
    return result;
}

// In the child: makes standard error, standard output or both the write end
// of a pipe that nobody reads any more, with SIGPIPE's default action, as a
// program started from a shell has it.
bool closeLogReader(bool closeErr, bool closeOut)
{
    std::signal(SIGPIPE, SIG_DFL);
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    ::close(ends[0]);
    const bool moved = (!closeErr || dup2(ends[1], STDERR_FILENO) >= 0)
        && (!closeOut || dup2(ends[1], STDOUT_FILENO) >= 0);
    ::close(ends[1]);
    return moved;
}

} // namespace

class tst_ClosedLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void searchesAndReport_data();
    void searchesAndReport();
};

void tst_ClosedLog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    dropOffscreenDialogNoise();
}

void tst_ClosedLog::searchesAndReport_data()
{
    QTest::addColumn<bool>("closeErr");
    QTest::addColumn<bool>("closeOut");

    QTest::newRow("standard-error") << true << false;
    QTest::newRow("standard-output") << false << true;
    QTest::newRow("both") << true << true;
}

// In the child: a Horspool search with a pattern longer than the message
// (its notice goes to standard output), then the three searches for all
// instances, then the report saved through its dialog; each write to the
// closed log failed, and every figure is as if it had not. In the parent:
// the child ended by itself with 0, and the report holds the figures.
void tst_ClosedLog::searchesAndReport()
{
    QFETCH(bool, closeErr);
    QFETCH(bool, closeOut);

    if (!qEnvironmentVariableIsSet(reportVariable)) {
        QTemporaryDir directory;
        QVERIFY2(directory.isValid(), qPrintable(directory.errorString()));
        const QString reportPath = directory.filePath(QStringLiteral("report.txt"));
        const ChildResult child = runInChild(reportPath, directory.filePath(QStringLiteral("child.log")),
                                             directory.filePath(QStringLiteral("console.txt")));
        QVERIFY2(child.ended && child.exitCode == 0,
                 qPrintable(QStringLiteral("the child %1:\n%2\nIts console:\n%3")
                                .arg(child.ended ? QStringLiteral("failed (exit code %1)").arg(child.exitCode)
                                                 : QStringLiteral("died, or hung and was killed"),
                                     child.log, child.console)));
        QFile report(reportPath);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        const QRegularExpression expected(QStringLiteral(
            "\\ASaveFile Produced At (1[0-2]|[1-9]):[0-5][0-9]:[0-5][0-9] (am|pm)\n"
            "\nThe message searched was     6 characters."
            "\nThe pattern searched for was 3 characters."
            "\n\nWe tested the following Algorithms: "
            "\n\n\t\t\tKnuth-Morris-Pratt\tBoyer-Moore-Horspool\tNaive/Brute Force\n"
            "\nTime Till Match \\(ms\\)\t(\t\t[0-9]+){3}"
            "\nPosition \\(from left\\):\t\t\t1\t\t1\t\t1"
            "\nTotal Matches Found: \t\t\t2\t\t2\t\t2"
            "\nTotal Time Taken \\(ms\\): \t(\t\t[0-9]+){3}\\z"));
        QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
        return;
    }

    QVERIFY(closeLogReader(closeErr, closeOut));
    keepRunningWhenLogCloses(); // as main does first
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    probe.messageText() = QStringLiteral("abcabc");
    probe.patternText() = QStringLiteral("abcabcabc");
    window.startBoyerSearch();
    std::cout.flush(); // its notice has no line end
    QVERIFY(probe.boyerResult()->text().isEmpty());

    probe.patternText() = QStringLiteral("abc");
    probe.searchAllBox()->setChecked(true);
    QTest::mouseClick(probe.naiveButton(), Qt::LeftButton);
    QTest::mouseClick(probe.knuthButton(), Qt::LeftButton);
    QTest::mouseClick(probe.boyerButton(), Qt::LeftButton);
    for (QLabel *label : {probe.naiveResult(), probe.knuthResult(), probe.boyerResult()})
        QVERIFY2(label->text().endsWith(QLatin1String("Position: 1")), qPrintable(label->text()));
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(probe.matchPosition()[column], 1);
        QCOMPARE(probe.matchesFound()[column], 2);
    }
    QVERIFY(probe.saveButton()->isEnabled());

    ModalAnswers answers;
    answers.chooseFile(qEnvironmentVariable(reportVariable));
    QTest::mouseClick(probe.saveButton(), Qt::LeftButton);
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(QLatin1Char('\n'))));
    QVERIFY(answers.allAnswered());

    // The writes did reach the closed pipes, and failed there.
    QCOMPARE(std::cerr.bad(), closeErr);
    QCOMPARE(std::cout.bad(), closeOut);
}

QTEST_MAIN(tst_ClosedLog)
#include "tst_closedlog.moc"

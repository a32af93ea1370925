// The saved report: its text byte for byte, the real save dialog, saving
// twice and over an existing file, and the cancelled dialog's warning. How
// the file itself is written is tst_saving's.

#include "algorithmtable.h"
#include "consolecapture.h"
#include "filebytes.h"
#include "modalanswers.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>

#include <memory>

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

private:
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_Report::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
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
    probe.totalTimeTaken()[Algorithms::naive.column] = 5;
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
    answers.escapeWarning(); // as Ok does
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
    // Both answer the keyboard: Escape closed them, and Return has a button to press.
    QCOMPARE(answers.warnings[0].defaultButton, QMessageBox::Ok);
    QVERIFY(answers.fileDialogs[0].hasDefaultButton);
    QCOMPARE(standardError.str(), std::string());
    QCOMPARE(QDir(directory->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_MAIN(tst_Report)
#include "tst_report.moc"

// What each timed search leaves in the window's working values: which of its
// two times it writes in each case, and that it touches no other algorithm's.
// Only whether a value was written is checked, never what time it holds.

#include "algorithmtable.h"
#include "consolecapture.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <algorithm>
#include <iterator>

namespace {

// Each working value is pre-set to a sentinel of its own, so that a write to
// the wrong one shows.
int sentinel(const AlgorithmEntry &algorithm, bool total)
{
    const auto at = std::find(std::begin(Algorithms::all), std::end(Algorithms::all), &algorithm);
    return -7 - 2 * int(at - std::begin(Algorithms::all)) - int(total);
}

} // namespace

class tst_Record : public QObject
{
    Q_OBJECT

private slots:
    void workingValues_data();
    void workingValues();
};

void tst_Record::workingValues_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("firstWritten");
    QTest::addColumn<bool>("totalWritten");

    struct Case
    {
        const char *name;
        bool all;
        const char *message;
        const char *pattern;
        bool firstWritten;
        bool totalWritten;
    };
    // A first match writes the first-match value, whatever it held; only a
    // scan that runs to its end writes the total.
    const Case cases[] = {
        {"match-first", false, "xabcabc", "abc", true, false},
        {"match-all", true, "xabcabc", "abc", true, true},
        {"match-last-all", true, "xxxxabc", "abc", true, true},
        {"none-first", false, "xyz", "q", false, true},
        {"none-all", true, "xyz", "q", false, true},
        {"longer-first", false, "ab", "abc", false, true},
        {"longer-all", true, "ab", "abc", false, true},
        {"empty-message", false, "", "a", false, true},
        {"empty-pattern-first", false, "abc", "", true, false},
        {"empty-pattern-all", true, "abc", "", true, true},
        {"empty-both-first", false, "", "", true, false},
        {"empty-both-all", true, "", "", true, true},
    };
    for (const AlgorithmEntry *algorithm : Algorithms::all) {
        for (const Case &c : cases) {
            QTest::addRow("%s-%s", algorithm->tag, c.name)
                << algorithm << c.all << QString::fromUtf8(c.message)
                << QString::fromUtf8(c.pattern) << c.firstWritten << c.totalWritten;
        }
    }
}

void tst_Record::workingValues()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, firstWritten);
    QFETCH(bool, totalWritten);

    StringMatcher window;
    StringMatcherProbe probe(window);
    for (const AlgorithmEntry *each : Algorithms::all) {
        each->firstMsIn(probe) = sentinel(*each, false);
        each->totalMsIn(probe) = sentinel(*each, true);
    }
    probe.searchAll() = all;

    {
        ConsoleSilence quiet;
        algorithm->run(window, message, pattern);
    }

    QCOMPARE(probe.searchAll(), all);
    for (const AlgorithmEntry *each : Algorithms::all) {
        for (const bool total : {false, true}) {
            const int value = total ? each->totalMsIn(probe) : each->firstMsIn(probe);
            const bool written = each == algorithm && (total ? totalWritten : firstWritten);
            const QString name = QStringLiteral("%1's %2").arg(each->name, total ? "total time" : "first-match time");
            if (written)
                QVERIFY2(value >= 0, qPrintable(QStringLiteral("%1 holds %2, want a time (>= 0)").arg(name).arg(value)));
            else
                QVERIFY2(value == sentinel(*each, total),
                         qPrintable(QStringLiteral("%1 holds %2, want it untouched (%3)")
                                        .arg(name)
                                        .arg(value)
                                        .arg(sentinel(*each, total))));
        }
    }
}

QTEST_MAIN(tst_Record)
#include "tst_record.moc"

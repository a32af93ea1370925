// What each timed search leaves in the window's working values: which of its
// two times it writes in each case, and that it touches no other algorithm's.
// Only whether a value was written is checked, never what time it holds.

#include "consolecapture.h"
#include "stringmatcherprobe.h"

#include <QtTest>

namespace {

// The six working values in declaration order, each pre-set to its own
// sentinel so that a write to the wrong one shows.
constexpr int valueCount = 6;
const char *const valueNames[valueCount] = {"knuthFirstMs", "knuthTotalMs", "boyerFirstMs",
                                             "boyerTotalMs", "naiveFirstMs", "naiveTotalMs"};
constexpr int sentinel(int index) { return -7 - index; }

int *valueAt(StringMatcherProbe &probe, int index)
{
    switch (index) {
    case 0: return &probe.knuthFirstMs();
    case 1: return &probe.knuthTotalMs();
    case 2: return &probe.boyerFirstMs();
    case 3: return &probe.boyerTotalMs();
    case 4: return &probe.naiveFirstMs();
    case 5: return &probe.naiveTotalMs();
    }
    return nullptr;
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
    QTest::addColumn<int>("firstIndex"); // the algorithm's first-match value; its total follows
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
    const struct
    {
        const char *name;
        int firstIndex;
    } algorithms[] = {{"naive", 4}, {"knuth", 0}, {"horspool", 2}};

    for (const auto &algorithm : algorithms) {
        for (const Case &c : cases) {
            QTest::addRow("%s-%s", algorithm.name, c.name)
                << algorithm.firstIndex << c.all << QString::fromUtf8(c.message)
                << QString::fromUtf8(c.pattern) << c.firstWritten << c.totalWritten;
        }
    }
}

void tst_Record::workingValues()
{
    QFETCH(int, firstIndex);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, firstWritten);
    QFETCH(bool, totalWritten);

    StringMatcher window;
    StringMatcherProbe probe(window);
    for (int i = 0; i < valueCount; ++i)
        *valueAt(probe, i) = sentinel(i);
    probe.searchAll() = all;

    {
        ConsoleSilence quiet;
        switch (firstIndex) {
        case 0: window.KNUTHMORRIS(message, pattern); break;
        case 2: window.HORSPOOL(message, pattern); break;
        case 4: window.NAIVE(message, pattern); break;
        }
    }

    QCOMPARE(probe.searchAll(), all);
    for (int i = 0; i < valueCount; ++i) {
        const int value = *valueAt(probe, i);
        const bool written = (i == firstIndex && firstWritten) || (i == firstIndex + 1 && totalWritten);
        if (written)
            QVERIFY2(value >= 0, qPrintable(QStringLiteral("%1 holds %2, want a time (>= 0)")
                                                .arg(QLatin1String(valueNames[i])).arg(value)));
        else
            QVERIFY2(value == sentinel(i), qPrintable(QStringLiteral("%1 holds %2, want it untouched (%3)")
                                                          .arg(QLatin1String(valueNames[i]))
                                                          .arg(value)
                                                          .arg(sentinel(i))));
    }
}

QTEST_MAIN(tst_Record)
#include "tst_record.moc"

// The figures behind the result labels: each label's tool tip (and its
// accessible description) after searches made through the window's own
// slots, its comparisons against the textbook's count for the same texts and
// mode, its exact times against the label's whole milliseconds; the results
// label's table of the three; its typical times from the repeats after the
// count, and the repeats stopped by a newer search, a new text or closing;
// and counts that must never show for another search than their own.

#include "algorithmrows.h"
#include "algorithmtable.h"
#include "boxevents.h"
#include "consolecapture.h"
#include "figuretables.h"

#include <QAccessible>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The i-th algorithm as the window's buttons stand.
const AlgorithmEntry &algorithm(int i)
{
    return *Algorithms::all[i];
}

QLabel *resultOf(StringMatcherProbe &probe, int i)
{
    return algorithm(i).resultIn(probe);
}

int startSearch(StringMatcher &window, int i)
{
    ConsoleSilence quiet;
    return algorithm(i).runCommand(window);
}

// The text after "heading: " on the tool tip's line that starts with it.
QString field(const QString &toolTip, const QString &heading)
{
    for (const QString &line : toolTip.split(QLatin1Char('\n'))) {
        if (line.startsWith(heading + QLatin1String(": ")))
            return line.mid(heading.size() + 2);
    }
    return QString();
}

// "1,234, 0.50 per message character" -> 1234; -1 where not a count.
qint64 comparisonsIn(const QString &toolTip)
{
    const QString text = field(toolTip, QStringLiteral("Comparisons"));
    bool ok = false;
    const qint64 count = QLocale().toLongLong(text.section(QStringLiteral(", "), 0, 0), &ok);
    return ok ? count : -1;
}

// A time as the tool tip writes it ("812 µs", "3.45 ms") in whole
// milliseconds, cut as the label's are; -1 where it is no time.
int wholeMsOf(const QString &time)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^([0-9.,]+) (ns|\u00b5s|ms)")).match(time);
    if (!match.hasMatch())
        return -1;
    if (match.captured(2) != QLatin1String("ms"))
        return 0;
    bool ok = false;
    const double ms = QLocale().toDouble(match.captured(1), &ok);
    return ok ? int(ms) : -1;
}

// A time as the tool tip writes it ("812 µs", "3.45 ms") in nanoseconds, as
// far as its three digits go; -1 where it is no time.
double nsOf(const QString &time)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^([0-9.,]+) (ns|\u00b5s|ms)$")).match(time);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const double value = QLocale().toDouble(match.captured(1), &ok);
    const double unit = match.captured(2) == QLatin1String("ns") ? 1 : match.captured(2) == QLatin1String("ms") ? 1e6 : 1e3;
    return ok ? value * unit : -1;
}

// "1.34 µs, median over 1,001 runs, 1.20 µs–9.82 µs", read back; runs -1
// where the text is not of that form.
struct Typical
{
    double median = -1;
    int runs = -1;
    double min = -1;
    double max = -1;
};

Typical typicalIn(const QString &text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(.+), median over ([0-9,]+) runs, (.+)\u2013(.+)$")).match(text);
    Typical typical;
    if (!match.hasMatch())
        return typical;
    typical.median = nsOf(match.captured(1));
    typical.runs = QLocale().toInt(match.captured(2));
    typical.min = nsOf(match.captured(3));
    typical.max = nsOf(match.captured(4));
    return typical;
}

bool counting(StringMatcherProbe &probe)
{
    for (int i = 0; i < 3; ++i) {
        if (resultOf(probe, i)->toolTip().contains(QStringLiteral("counting")))
            return true;
    }
    return false;
}

// A count or repeats under way for any of the three.
bool busy(StringMatcherProbe &probe)
{
    for (int i = 0; i < 3; ++i) {
        const QString tip = resultOf(probe, i)->toolTip();
        if (tip.contains(QStringLiteral("counting")) || tip.contains(QStringLiteral("repeating")))
            return true;
    }
    return false;
}

// Repeats that go on until they are stopped.
void repeatWithoutEnd(StringMatcherProbe &probe)
{
    probe.repeatRule() = RepeatRule::exactly(std::numeric_limits<int>::max());
}

// Every tool tip a label is given, in order.
class ToolTipLog : public QObject
{
public:
    explicit ToolTipLog(QWidget *widget) { widget->installEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            seen << static_cast<QWidget *>(watched)->toolTip();
        return false;
    }
};

} // namespace

class tst_Figures : public QObject
{
    Q_OBJECT

private slots:
    void notRunYet();
    void typedText_data();
    void typedText();
    void notFoundKeepsLabel_data();
    void notFoundKeepsLabel();
    void tableMarksFewest();
    void tableSaysNotComparable();
    void supersededCountNeverShows_data();
    void supersededCountNeverShows();
    void newTextDropsCount();
    void closeWhileCounting();
    void stopDuringRepeats_data();
    void stopDuringRepeats();
    void longRunsNotRepeated();
    void textsSearchedFromFiles();
};

void tst_Figures::notRunYet()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    QCOMPARE(probe.naiveResult()->toolTip(), QStringLiteral("Naive/Brute Force has not run yet."));
    QCOMPARE(probe.knuthResult()->toolTip(), QStringLiteral("Knuth Morris Pratt has not run yet."));
    QCOMPARE(probe.boyerResult()->toolTip(), QStringLiteral("Boyer/Horspool has not run yet."));
    QCOMPARE(probe.boyerResult()->accessibleDescription(), probe.boyerResult()->toolTip());
    QVERIFY(probe.resultsLabel()->toolTip().contains(QStringLiteral("not run yet")));
}

void tst_Figures::typedText_data()
{
    AlgorithmRows::addColumns<AlgorithmEntry>();
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");

    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog; the dog sleeps on.");
    const struct
    {
        const char *name;
        QString message;
        QString pattern;
    } cases[] = {{"the", sentence, "the"}, {"dog", sentence, "dog"}, {"absent", sentence, "cat"},
                 {"overlap", "abababab", "aba"}};
    for (const auto &c : cases) {
        AlgorithmRows::add(Algorithms::all, c.name,
                           [&c](QTestData &row, const AlgorithmEntry &, bool) { row << c.message << c.pattern; });
    }
}

// Typed into the boxes, searched with each button's slot: the tool tip's
// comparisons are the textbook's, its times of this search agree with the
// label's and the statistics' whole milliseconds, and its typical times are
// there, over 5 to 1,001 runs, each median between its minimum and maximum.
void tst_Figures::typedText()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(bool, all);
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    StringMatcher window;
    StringMatcherProbe probe(window);
    typeTexts(probe, message, pattern);
    QCOMPARE(probe.messageText(), message);
    probe.searchAllBox()->setChecked(all);

    const Counted reference = Algorithms::naive.counted(Implementation::Textbook, message, pattern, all);
    const bool found = !reference.positions.isEmpty();
    {
        ConsoleSilence quiet;
        algorithm->runCommand(window);
    }
    QLabel *result = algorithm->resultIn(probe);
    QTRY_VERIFY(!busy(probe));
    const QString tip = result->toolTip();
    const QString context = QStringLiteral("%1: %2").arg(algorithm->name, tip);
    QCOMPARE(result->accessibleDescription(), tip);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(result);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Description), tip);

    const Counted textbook = algorithm->textbook(message, pattern, all);
    QVERIFY2(comparisonsIn(tip) == textbook.comparisons,
             qPrintable(context + QStringLiteral("\nwant %1 comparisons").arg(textbook.comparisons)));
    QVERIFY2(tip.contains(all ? QStringLiteral("all instances") : QStringLiteral("first match")), qPrintable(context));
    QVERIFY2(tip.contains(found ? QStringLiteral(", found") : QStringLiteral("not found")), qPrintable(context));
    QCOMPARE(field(tip, QStringLiteral("Matches")), QString::number(reference.positions.size()));

    QVERIFY2(field(tip, QStringLiteral("Searched message"))
                 == QStringLiteral("typed (%1 characters)").arg(message.size()), qPrintable(context));
    QVERIFY2(field(tip, QStringLiteral("Searched pattern"))
                 == QStringLiteral("typed (%1 characters)").arg(pattern.size()), qPrintable(context));

    // Typical times where this search took the same reading, none elsewhere.
    const bool wholeTimed = all || !found;
    for (const auto &[heading, wanted] : {std::pair{QStringLiteral("First match, typical"), found},
                                          std::pair{QStringLiteral("Whole search, typical"), wholeTimed}}) {
        const QString text = field(tip, heading);
        QVERIFY2(text.isEmpty() != wanted, qPrintable(context));
        if (!wanted)
            continue;
        const Typical typical = typicalIn(text);
        QVERIFY2(typical.runs >= 5 && typical.runs <= 1001, qPrintable(context));
        QVERIFY2(0 <= typical.min && typical.min <= typical.median && typical.median <= typical.max,
                 qPrintable(context));
    }
    QVERIFY2(field(tip, QStringLiteral("Time per comparison")).endsWith(QStringLiteral(" (typical median / comparisons)")),
             qPrintable(context));

    const QString wholeSearch = field(tip, QStringLiteral("Whole search, this search"));
    if (found) {
        const QString first = field(tip, QStringLiteral("First match, this search"));
        QVERIFY2(first.endsWith(QStringLiteral(", at position %1").arg(reference.positions.first() + 1)),
                 qPrintable(context));
        const int column = algorithm->column;
        QVERIFY2(wholeMsOf(first) == probe.timeTillMatch()[column], qPrintable(context));
        QVERIFY2(result->text().startsWith(QString::number(wholeMsOf(first)) + " ms\n"),
                 qPrintable(context));
        if (all)
            QVERIFY2(wholeMsOf(wholeSearch) == probe.totalTimeTaken()[column], qPrintable(context));
        else
            QVERIFY2(wholeSearch.startsWith(QStringLiteral("not timed")), qPrintable(context));
    } else {
        QVERIFY2(field(tip, QStringLiteral("First match, this search")).isEmpty(), qPrintable(context));
        QVERIFY2(wholeMsOf(wholeSearch) >= 0, qPrintable(context));
    }
}

void tst_Figures::notFoundKeepsLabel_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    for (const AlgorithmEntry *algorithm : Algorithms::all)
        QTest::newRow(algorithm->tag) << algorithm;
}

void tst_Figures::notFoundKeepsLabel()
{
    QFETCH(const AlgorithmEntry *, algorithm);

    StringMatcher window;
    StringMatcherProbe probe(window);
    typeTexts(probe, QStringLiteral("a needle in a haystack"), QStringLiteral("needle"));
    QLabel *result = algorithm->resultIn(probe);
    const auto search = [&window, algorithm] {
        ConsoleSilence quiet;
        algorithm->runCommand(window);
    };
    search();
    QTRY_VERIFY(!busy(probe));
    const QString label = result->text();
    const QString foundTip = result->toolTip();
    QVERIFY2(label.endsWith(QStringLiteral("Position: 3")), qPrintable(label));

    probe.patternText() = QStringLiteral("pin");
    search();
    QTRY_VERIFY(!busy(probe));
    QCOMPARE(result->text(), label);
    const QString tip = result->toolTip();
    QVERIFY2(tip != foundTip && tip.contains(QStringLiteral("not found")), qPrintable(tip));
    QCOMPARE(field(tip, QStringLiteral("Matches")), QStringLiteral("0"));
    QVERIFY2(comparisonsIn(tip) > 0, qPrintable(tip));
}

// Horspool skips along a message of letters the pattern lacks; naive and
// Knuth-Morris-Pratt compare at every position.
void tst_Figures::tableMarksFewest()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    typeTexts(probe, QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxzyxwvut"), QStringLiteral("zyxwvut"));
    qint64 counts[3];
    for (int i = 0; i < 3; ++i) {
        startSearch(window, i);
        QTRY_VERIFY(!busy(probe));
        counts[i] = comparisonsIn(resultOf(probe, i)->toolTip());
    }
    QVERIFY2(counts[2] < counts[0] && counts[2] < counts[1],
             qPrintable(QStringLiteral("%1 %2 %3").arg(counts[0]).arg(counts[1]).arg(counts[2])));
    const QString table = probe.resultsLabel()->toolTip();
    QVERIFY(Qt::mightBeRichText(table));
    QCOMPARE(markedColumns(table, QStringLiteral("Comparisons"), QStringLiteral("fewest")), QList<int>{2});
    // Shortest beyond noise, or within noise of each other: one or the other.
    const bool noise = table.contains(QStringLiteral("The first-match times are within noise of each other"));
    QVERIFY2(markedColumns(table, QStringLiteral("First match, typical"), QStringLiteral("shortest")).size() == (noise ? 0 : 1),
             qPrintable(table));
    // In the window's order, as the headings stand.
    const int naive = table.indexOf(QStringLiteral("<th>Naive/Brute Force</th>"));
    const int knuth = table.indexOf(QStringLiteral("<th>Knuth Morris Pratt</th>"));
    const int boyer = table.indexOf(QStringLiteral("<th>Boyer/Horspool</th>"));
    QVERIFY(naive >= 0 && naive < knuth && knuth < boyer);
    QVERIFY(!table.contains(QStringLiteral("do not compare")));
}

void tst_Figures::tableSaysNotComparable()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    typeTexts(probe, QStringLiteral("abcabcabc"), QStringLiteral("bc"));
    startSearch(window, 0);
    startSearch(window, 1);
    QTRY_VERIFY(!busy(probe));
    QVERIFY(!probe.resultsLabel()->toolTip().contains(QStringLiteral("do not compare")));

    probe.searchAllBox()->setChecked(true);
    startSearch(window, 2);
    QTRY_VERIFY(!busy(probe));
    QString table = probe.resultsLabel()->toolTip();
    QVERIFY2(table.contains(QStringLiteral("in different modes")), qPrintable(table));
    QVERIFY(!table.contains(QStringLiteral("on different texts")));
    QVERIFY2(markedColumns(table, QStringLiteral("Comparisons"), QStringLiteral("fewest")).isEmpty(), qPrintable(table));

    typeInto(probe.patternBox(), QStringLiteral("a"));
    startSearch(window, 1);
    QTRY_VERIFY(!busy(probe));
    table = probe.resultsLabel()->toolTip();
    QVERIFY2(table.contains(QStringLiteral("on different texts")), qPrintable(table));
}

void tst_Figures::supersededCountNeverShows_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("secondAll");

    QTest::newRow("same-algorithm-other-mode") << 0 << false;
    QTest::newRow("other-algorithm") << 1 << true;
}

// A search on a large message, then at once a second one: the first count is
// stopped and dropped, and the first search's label never shows it.
void tst_Figures::supersededCountNeverShows()
{
    QFETCH(int, second);
    QFETCH(bool, secondAll);

    StringMatcher window;
    StringMatcherProbe probe(window);
    probe.messageText() = QString(qsizetype(1) << 20, QLatin1Char('a')) + QLatin1Char('b');
    probe.patternText() = QString(64, QLatin1Char('a'));
    const qint64 firstCount = countComparisons(SearchAlgorithm::Naive, probe.messageText(), probe.patternText(),
                                               SearchMode::AllMatches).comparisons;
    ToolTipLog naiveLog(probe.naiveResult());

    probe.searchAllBox()->setChecked(true);
    startSearch(window, 0);
    probe.searchAllBox()->setChecked(secondAll);
    startSearch(window, second);
    QTRY_VERIFY_WITH_TIMEOUT(!busy(probe), 30000);
    // The stopped count was joined; whatever wake-up it sent comes in now.
    QCoreApplication::processEvents();

    for (const QString &tip : std::as_const(naiveLog.seen))
        QVERIFY2(comparisonsIn(tip) != firstCount, qPrintable(tip));
    if (second != 0)
        QVERIFY2(resultOf(probe, 0)->toolTip().contains(QStringLiteral("not counted, a newer search came first")),
                 qPrintable(resultOf(probe, 0)->toolTip()));
    const Counted wanted = algorithm(second).counted(Implementation::Textbook, probe.messageText(),
                                                       probe.patternText(), secondAll);
    QCOMPARE(comparisonsIn(resultOf(probe, second)->toolTip()), wanted.comparisons);
}

void tst_Figures::newTextDropsCount()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    probe.messageText() = QString(qsizetype(1) << 20, QLatin1Char('a'));
    probe.patternText() = QString(64, QLatin1Char('a'));
    probe.searchAllBox()->setChecked(true);
    startSearch(window, 2);
    QVERIFY(counting(probe));
    typeInto(probe.patternBox(), QStringLiteral("b"));
    QVERIFY2(probe.boyerResult()->toolTip().contains(QStringLiteral("not counted, the text changed")),
             qPrintable(probe.boyerResult()->toolTip()));
    // The stopped count was joined; whatever wake-up it sent comes in now.
    QCoreApplication::processEvents();
    QVERIFY(probe.boyerResult()->toolTip().contains(QStringLiteral("not counted, the text changed")));
}

// Closing neither waits for the count nor leaves it behind: the window goes
// at once, and the worker, told to stop, ends (the sanitizer build checks
// that nothing leaks).
void tst_Figures::closeWhileCounting()
{
    auto *window = new StringMatcher;
    StringMatcherProbe probe(*window);
    window->show();
    probe.messageText() = QString(qsizetype(1) << 22, QLatin1Char('a'));
    probe.patternText() = QString(256, QLatin1Char('a')) + QLatin1Char('b');
    probe.searchAllBox()->setChecked(true);
    startSearch(*window, 0);
    QVERIFY(counting(probe));
    QVERIFY(window->close());
    QVERIFY2(probe.naiveResult()->toolTip().contains(QStringLiteral("not counted, the window was closed")),
             qPrintable(probe.naiveResult()->toolTip()));
    delete window;
    QCoreApplication::processEvents(); // a wake-up sent before the stop finds no window
}

void tst_Figures::stopDuringRepeats_data()
{
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("reason");

    QTest::newRow("newer-search") << "search" << "a newer search came first";
    QTest::newRow("new-text") << "type" << "the text changed";
    QTest::newRow("closed") << "close" << "the window was closed";
}

// Repeats that would go on without end, stopped once the count is in: the
// tool tip says why it has no typical times, and keeps this search's.
void tst_Figures::stopDuringRepeats()
{
    QFETCH(QString, stop);
    QFETCH(QString, reason);

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    repeatWithoutEnd(probe);
    typeTexts(probe, QStringLiteral("It was the best of times, it was the worst of times"), QStringLiteral("times"));
    startSearch(window, 1);
    QTRY_VERIFY(!counting(probe));
    const QString label = probe.knuthResult()->text();
    QString tip = probe.knuthResult()->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("Typical: repeating the search\u2026")), qPrintable(tip));
    QVERIFY2(comparisonsIn(tip) > 0, qPrintable(tip));

    if (stop == QLatin1String("search"))
        startSearch(window, 2);
    else if (stop == QLatin1String("type"))
        typeInto(probe.patternBox(), QStringLiteral("s"));
    else
        QVERIFY(window.close());
    tip = probe.knuthResult()->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("Typical: not timed, ") + reason), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("First match, this search: ")) && !tip.contains(QStringLiteral("typical:")),
             qPrintable(tip));
    QCOMPARE(probe.knuthResult()->text(), label);
    // The stopped repeats were joined; whatever wake-up they sent comes in now.
    QCoreApplication::processEvents();
    QVERIFY(probe.knuthResult()->toolTip().contains(QStringLiteral("Typical: not timed, ") + reason));
    if (stop == QLatin1String("search")) {
        QVERIFY2(probe.boyerResult()->toolTip().contains(QStringLiteral("Typical: repeating")),
                 qPrintable(probe.boyerResult()->toolTip()));
        QVERIFY(window.close());
        QVERIFY(probe.boyerResult()->toolTip().contains(QStringLiteral("Typical: not timed, the window was closed")));
    }
}

// A search whose one run reads longer than the window repeats is not
// repeated, so that a stop never waits for such a run: its tool tip says so
// at once and keeps this search's figures.
void tst_Figures::longRunsNotRepeated()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    probe.longestRepeatedRunNs() = -1; // every reading is longer
    typeTexts(probe, QStringLiteral("It was the best of times, it was the worst of times"), QStringLiteral("times"));
    startSearch(window, 0);
    QTRY_VERIFY(!counting(probe));
    const QString tip = probe.naiveResult()->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("Typical: not timed, one run takes ")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("First match, this search: ")) && !tip.contains(QStringLiteral("typical:")),
             qPrintable(tip));
    QVERIFY2(comparisonsIn(tip) > 0, qPrintable(tip));
}

// The boxes still show the typed text after a load: the tool tip names the
// file the search ran on, and the typed text once it is typed over.
void tst_Figures::textsSearchedFromFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
    };
    const QString messagePath = write(QStringLiteral("tongue twister.txt"),
                                      "She sells sea shells on the sea shore;\nthe shells she sells are sea shells.\n");
    const QString patternPath = write(QStringLiteral("pattern"), "sea shore;\n");
    QVERIFY(!messagePath.isEmpty() && !patternPath.isEmpty());

    StringMatcher window;
    StringMatcherProbe probe(window);
    typeTexts(probe, QStringLiteral("sea"), QStringLiteral("sea"));
    window.readFile(messagePath, QStringLiteral("message"));
    window.readFile(patternPath, QStringLiteral("pattern"));
    startSearch(window, 2);
    QTRY_VERIFY(!busy(probe));
    QString tip = probe.boyerResult()->toolTip();
    QCOMPARE(field(tip, QStringLiteral("Searched message")),
             QStringLiteral("tongue twister.txt (76 characters, from a file)"));
    QCOMPARE(field(tip, QStringLiteral("Searched pattern")),
             QStringLiteral("pattern (11 characters, from a file, ends in a line break)"));
    QVERIFY2(probe.boyerResult()->text().endsWith(QStringLiteral("Position: 29")), qPrintable(tip));

    typeInto(probe.patternBox(), QStringLiteral("s"));
    startSearch(window, 2);
    QTRY_VERIFY(!busy(probe));
    tip = probe.boyerResult()->toolTip();
    QCOMPARE(field(tip, QStringLiteral("Searched message")),
             QStringLiteral("tongue twister.txt (76 characters, from a file)"));
    QCOMPARE(field(tip, QStringLiteral("Searched pattern")), QStringLiteral("typed (4 characters)"));
}

QTEST_MAIN(tst_Figures)
#include "tst_figures.moc"

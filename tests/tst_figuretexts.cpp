// The figures' texts, driven with figures made up for the purpose: the
// result label's tool tip (this search, its typical times, the texts
// searched, the time per comparison) and the comparison table's marks,
// which must call a time shortest only where its median lies below every
// other one's minimum, and say why where the fewest comparisons are not the
// fastest. No search runs here, so nothing depends on the machine's speed.

#include "searchfigures.h"
#include "figuretables.h"

#include <QtTest>

namespace {

// The index ties everything together: names[i] labels figures[i] in each table built below, and
// the expected column numbers count the same way, so 0 is naive, 1 Knuth Morris Pratt and 2
// Horspool. Reordering the names means reordering the expected marks too.
const QString names[3] = {QStringLiteral("Naive/Brute Force"), QStringLiteral("Knuth Morris Pratt"),
                          QStringLiteral("Boyer/Horspool")};

// A search that found its matches and ran to its end, repeated with the
// given whole-search median and range.
SearchFigures allMatchesTimed(qint64 comparisons, Spread total)
{
    SearchFigures figures;
    figures.ran = true;
    figures.mode = SearchMode::AllMatches;
    figures.found = true;
    // The single run's times are fixed, whatever spread is passed in, so the tests can tell this
    // search's figures (1.50 µs and 9.82 µs) from the typical ones.
    figures.firstMatchNs = 1500;
    figures.totalNs = 9820;
    figures.position = 60;
    figures.matches = 2;
    figures.messageLength = 109;
    figures.patternLength = 7;
    figures.textsVersion = 4;
    figures.count = SearchFigures::Count::Counted;
    figures.comparisons = comparisons;
    figures.repeats = SearchFigures::Repeats::Timed;
    figures.typicalRuns = 1001;
    // Half the whole-search spread, in integer division, so that the two typical lines of a tool
    // tip differ. A total of 1340, 1200 and 9820 ns gives 670, 600 and 4910 ns.
    figures.typicalFirstMatchNs = Spread{total.median / 2, total.min / 2, total.max / 2};
    figures.typicalTotalNs = total;
    return figures;
}

// Whether the table says the whole-search times are within noise of each other.
bool wholeSearchWithinNoise(const QString &table)
{
    // The table has two wordings for the same finding, the second one continuing a sentence.
    // Either counts; a changed wording in the table must be changed here as well.
    return table.contains(QStringLiteral("The whole-search times are within noise of each other"))
        || table.contains(QStringLiteral("and so are the whole-search times"));
}
// Compared as a whole, so it must match the table's explanation character for character, dashes
// included.
const QString why = QStringLiteral("Fewest comparisons, yet not the shortest time: naive and Knuth\u2013Morris\u2013Pratt "
                                   "compare many characters at once where none is matched yet, each Horspool move "
                                   "waits for its shift, and Horspool's time includes filling its 256-entry shift "
                                   "table while Knuth\u2013Morris\u2013Pratt's failure table is built before its "
                                   "stopwatches start.");

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies the
// rows for the slot of the same name, which then runs once per row.
class tst_FigureTexts : public QObject
{
    Q_OBJECT

private slots:
    void shortestOnlyBeyondNoise_data();
    void shortestOnlyBeyondNoise();
    void whyFewestIsNotFastest_data();
    void whyFewestIsNotFastest();
    void toolTipTypicalTimes();
    void toolTipWhileRepeating_data();
    void toolTipWhileRepeating();
    void textsSearched_data();
    void textsSearched();
    void timePerComparison_data();
    void timePerComparison();
};

void tst_FigureTexts::shortestOnlyBeyondNoise_data()
{
    QTest::addColumn<QList<qint64>>("spreads"); // median, min, max of each; median -1: not repeated yet
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<bool>("noise");

    // Naive's median of 100 lies below both other minimums, 190 and 280, so column 0 is marked.
    QTest::newRow("apart") << QList<qint64>{100, 90, 110, 200, 190, 250, 300, 280, 400} << QList<int>{0} << false;
    // The same rule must find a winner in the last column: 150 lies below 800 and 190.
    QTest::newRow("last-apart") << QList<qint64>{900, 800, 990, 200, 190, 250, 150, 100, 180} << QList<int>{2}
                                << false;
    // The medians 100 and 200 are far apart, but the second search once took 95, so 100 is not
    // below its minimum.
    QTest::newRow("overlap") << QList<qint64>{100, 90, 210, 200, 95, 250, 300, 280, 400} << QList<int>{} << true;
    // The comparison is strict: a median of 190 against a minimum of 190 is not shortest.
    QTest::newRow("median-on-min") << QList<qint64>{190, 90, 210, 200, 190, 250, 300, 280, 400} << QList<int>{}
                                   << true;
    // Beating one rival is not enough: 100 is below 150 but not below 95.
    QTest::newRow("below-one-not-other") << QList<qint64>{100, 90, 110, 200, 150, 250, 300, 95, 400}
                                         << QList<int>{} << true;
    QTest::newRow("equal") << QList<qint64>{100, 100, 100, 100, 100, 100, 100, 100, 100} << QList<int>{} << true;
    // Naive would win against the second search, yet with the third still repeating the table
    // gives no verdict at all, neither a mark nor the noise sentence.
    QTest::newRow("one-still-repeating") << QList<qint64>{100, 90, 110, 200, 190, 250, -1, 0, 0} << QList<int>{}
                                         << false;
}

// Fixed readings, as a learner's three searches might leave them: a median
// inside another one's range tells nothing apart.
void tst_FigureTexts::shortestOnlyBeyondNoise()
{
    QFETCH(QList<qint64>, spreads);
    QFETCH(QList<int>, marked);
    QFETCH(bool, noise);

    SearchFigures figures[3];
    for (int i = 0; i < 3; ++i) {
        // The flat list holds three numbers per search, so search i starts at 3 * i. The
        // comparisons come to 100, 101 and 102, which leaves column 0 with the fewest in every
        // row.
        figures[i] = allMatchesTimed(100 + i, Spread{spreads[3 * i], spreads[3 * i + 1], spreads[3 * i + 2]});
        // The helper has just stored the -1 as if it were a time. Both spreads are cleared again,
        // leaving the figures of a search whose repeats are not in yet.
        if (spreads[3 * i] < 0) {
            figures[i].repeats = SearchFigures::Repeats::Repeating;
            figures[i].typicalTotalNs.reset();
            figures[i].typicalFirstMatchNs.reset();
        }
    }
    const QString table = sideBySideTable(names, figures, QLocale::c());
    QCOMPARE(markedColumns(table, QStringLiteral("Whole search, typical"), QStringLiteral("shortest")), marked);
    QVERIFY2(wholeSearchWithinNoise(table) == noise, qPrintable(table));
    // The fewest mark rests on the counts alone, so it stays on column 0 even where the times are
    // noise or incomplete.
    QCOMPARE(markedColumns(table, QStringLiteral("Comparisons"), QStringLiteral("fewest")), QList<int>{0});
}

void tst_FigureTexts::whyFewestIsNotFastest_data()
{
    QTest::addColumn<QList<qint64>>("comparisons");
    QTest::addColumn<QList<qint64>>("medians"); // each range: median -10% to +10%
    QTest::addColumn<bool>("explained");

    // The 52 MB text and its short pattern: Horspool 8-16 times fewer
    // comparisons, yet naive's vector compares are quicker.
    QTest::newRow("horspool-fewest-naive-faster") << QList<qint64>{52000000, 52000000, 4000000}
                                                  << QList<qint64>{11100000, 13000000, 18600000} << true;
    // Horspool has both the fewest comparisons and the shortest time: its 1000 is below 2700 and
    // 2520, the others' minimums. There is nothing to explain.
    QTest::newRow("fewest-also-fastest") << QList<qint64>{131, 119, 40} << QList<qint64>{3000, 2800, 1000} << false;
    // The ranges are 900 to 1100, 945 to 1155 and 972 to 1188, so no median is below every other
    // minimum. Without a shortest time, the fewest comparisons need no excuse.
    QTest::newRow("fewest-within-noise") << QList<qint64>{131, 119, 40} << QList<qint64>{1000, 1050, 1080}
                                         << false;
}

void tst_FigureTexts::whyFewestIsNotFastest()
{
    QFETCH(QList<qint64>, comparisons);
    QFETCH(QList<qint64>, medians);
    QFETCH(bool, explained);

    SearchFigures figures[3];
    // Multiplying before dividing keeps the integers exact enough: 11100000 gives 9990000 to
    // 12210000. In the first row naive's median is thus below the other minimums, 11700000 and
    // 16740000, and counts as shortest.
    for (int i = 0; i < 3; ++i)
        figures[i] = allMatchesTimed(comparisons[i], Spread{medians[i], medians[i] * 9 / 10, medians[i] * 11 / 10});
    const QString table = sideBySideTable(names, figures, QLocale::c());
    // The table is HTML, so the sentence is escaped the same way before it is looked for.
    QVERIFY2(table.contains(why.toHtmlEscaped()) == explained, qPrintable(table));
}

// The single run's figures stay as the label shows them; the typical ones
// come beside them.
void tst_FigureTexts::toolTipTypicalTimes()
{
    const SearchFigures figures = allMatchesTimed(131, Spread{1340, 1200, 9820});
    // The English locale groups digits, which the expected "1,001 runs" relies on.
    const QString tip = figuresToolTip(names[0], figures, QLocale(QLocale::English));
    // Looking in the list of lines demands a whole line, where a search in the tip itself would
    // accept a part of one.
    const QStringList lines = tip.split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("First match, this search: 1.50 \u00b5s, at position 60")), qPrintable(tip));
    QVERIFY2(lines.contains(QStringLiteral("Whole search, this search: 9.82 \u00b5s")), qPrintable(tip));
    // The unit is chosen for each value by itself, so one range can run from 600 ns to 4.91 µs.
    QVERIFY2(lines.contains(QStringLiteral("First match, typical: 670 ns, median over 1,001 runs, 600 ns\u20134.91 \u00b5s")),
             qPrintable(tip));
    QVERIFY2(lines.contains(QStringLiteral("Whole search, typical: 1.34 \u00b5s, median over 1,001 runs, 1.20 \u00b5s\u20139.82 \u00b5s")),
             qPrintable(tip));
    // 1340 ns over 131 comparisons is 10.229 ns, shown with three significant digits.
    QVERIFY2(lines.contains(QStringLiteral("Time per comparison: 10.2 ns (typical median / comparisons)")),
             qPrintable(tip));
}

void tst_FigureTexts::toolTipWhileRepeating_data()
{
    // The enum travels through the table as an int and is cast back in the test.
    QTest::addColumn<int>("repeats");
    QTest::addColumn<QString>("line");

    QTest::newRow("repeating") << int(SearchFigures::Repeats::Repeating)
                               << QStringLiteral("Typical: repeating the search\u2026");
    QTest::newRow("not-timed") << int(SearchFigures::Repeats::NotTimed)
                               << QStringLiteral("Typical: not timed, a newer search came first");
}

// Until the repeats are in, the tool tip says so and calls no time typical,
// and the table marks no time shortest.
void tst_FigureTexts::toolTipWhileRepeating()
{
    QFETCH(int, repeats);
    QFETCH(QString, line);

    SearchFigures figures = allMatchesTimed(131, Spread{1340, 1200, 9820});
    figures.repeats = SearchFigures::Repeats(repeats);
    // Set for both rows on purpose: the exact line expected while repeating shows that the reason
    // is left out there.
    figures.notTimed = QStringLiteral("a newer search came first");
    figures.typicalFirstMatchNs.reset();
    figures.typicalTotalNs.reset();
    const QString tip = figuresToolTip(names[2], figures, QLocale::c());
    QVERIFY2(tip.split(QLatin1Char('\n')).contains(line), qPrintable(tip));
    // The match is case-sensitive. It catches "First match, typical:" and "Whole search, typical:"
    // but not the status line, which starts with a capital "Typical:".
    QVERIFY2(!tip.contains(QStringLiteral("typical:")) && !tip.contains(QStringLiteral("Time per comparison")),
             qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("Whole search, this search: 9.82 \u00b5s")), qPrintable(tip));

    SearchFigures three[3] = {allMatchesTimed(50, Spread{100, 90, 110}), allMatchesTimed(60, Spread{500, 450, 550}),
                              figures};
    const QString table = sideBySideTable(names, three, QLocale::c());
    // A search still repeating may yet turn out fastest, so nothing is marked. One that will not
    // be timed is left out instead, and naive wins among the rest, its 100 being below 450.
    QCOMPARE(markedColumns(table, QStringLiteral("Whole search, typical"), QStringLiteral("shortest")),
             repeats == int(SearchFigures::Repeats::Repeating) ? QList<int>{} : QList<int>{0});
}

void tst_FigureTexts::textsSearched_data()
{
    QTest::addColumn<QString>("messageFile");
    // Qt Test checks a value's type against its column, hence the qsizetype casts in the rows; a
    // bare 109 would be an int.
    QTest::addColumn<qsizetype>("messageLength");
    QTest::addColumn<QString>("patternFile");
    QTest::addColumn<qsizetype>("patternLength");
    QTest::addColumn<bool>("lineBreak");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");

    // An empty file name stands for typed text.
    QTest::newRow("typed") << QString() << qsizetype(109) << QString() << qsizetype(7) << false
                           << "message: typed (109 characters)" << "pattern: typed (7 characters)";
    QTest::newRow("files") << "GPL-3" << qsizetype(35147) << "pattern.txt" << qsizetype(8) << true
                           << "message: GPL-3 (35,147 characters, from a file)"
                           << "pattern: pattern.txt (8 characters, from a file, ends in a line break)";
    // A length of 1 takes the singular "character". The line break flag concerns the pattern only,
    // so the message line does not mention one.
    QTest::newRow("one-typed-break") << "a b.txt" << qsizetype(1) << QString() << qsizetype(1) << true
                                     << "message: a b.txt (1 character, from a file)"
                                     << "pattern: typed (1 character, ends in a line break)";
}

// The boxes may still show typed text after a file is loaded: the tool tips
// name the text each search ran on.
void tst_FigureTexts::textsSearched()
{
    QFETCH(QString, messageFile);
    QFETCH(qsizetype, messageLength);
    QFETCH(QString, patternFile);
    QFETCH(qsizetype, patternLength);
    QFETCH(bool, lineBreak);
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    SearchFigures figures[3];
    for (SearchFigures &f : figures) {
        f = allMatchesTimed(10, Spread{100, 90, 110});
        f.messageFile = messageFile;
        f.messageLength = messageLength;
        f.patternFile = patternFile;
        f.patternLength = patternLength;
        f.patternEndsInLineBreak = lineBreak;
    }
    const QString tip = figuresToolTip(names[1], figures[1], QLocale(QLocale::English));
    // Only the tool tip puts "Searched " before the text; the table is checked below without it.
    QVERIFY2(tip.split(QLatin1Char('\n')).contains(QStringLiteral("Searched ") + message), qPrintable(tip));
    QVERIFY2(tip.split(QLatin1Char('\n')).contains(QStringLiteral("Searched ") + pattern), qPrintable(tip));
    const QString table = sideBySideTable(names, figures, QLocale(QLocale::English));
    QVERIFY2(table.contains(message.toHtmlEscaped()) && table.contains(pattern.toHtmlEscaped()), qPrintable(table));
}

void tst_FigureTexts::timePerComparison_data()
{
    QTest::addColumn<qint64>("median");
    QTest::addColumn<qint64>("comparisons");
    QTest::addColumn<QString>("shown"); // empty: no line

    // 11100000 / 52000000 is 0.2134..., so three significant digits are kept below one nanosecond
    // too.
    QTest::newRow("under-a-ns") << qint64(11100000) << qint64(52000000) << QStringLiteral("0.213 ns");
    QTest::newRow("single-digits") << qint64(2500) << qint64(1000) << QStringLiteral("2.50 ns");
    QTest::newRow("hundreds") << qint64(123456) << qint64(1000) << QStringLiteral("123 ns");
    // 5000 ns per comparison moves up to the next unit.
    QTest::newRow("microseconds") << qint64(5000000) << qint64(1000) << QStringLiteral("5.00 \u00b5s");
    // Without comparisons there is nothing to divide by, and the line is left out.
    QTest::newRow("no-comparisons") << qint64(300) << qint64(0) << QString();
}

void tst_FigureTexts::timePerComparison()
{
    QFETCH(qint64, median);
    QFETCH(qint64, comparisons);
    QFETCH(QString, shown);

    const SearchFigures figures = allMatchesTimed(comparisons, Spread{median, median, median});
    const QString tip = figuresToolTip(names[0], figures, QLocale::c());
    if (shown.isEmpty())
        QVERIFY2(!tip.contains(QStringLiteral("Time per comparison")), qPrintable(tip));
    else
        QVERIFY2(tip.split(QLatin1Char('\n')).contains(QStringLiteral("Time per comparison: ") + shown
                                                       + QStringLiteral(" (typical median / comparisons)")),
                 qPrintable(tip));
}

// The moc include after this is needed because the Q_OBJECT class is defined in this source file,
// not in a header.
QTEST_MAIN(tst_FigureTexts)
#include "tst_figuretexts.moc"

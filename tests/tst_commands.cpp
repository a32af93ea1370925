// The three search buttons driven as a user drives them: typing into the boxes,
// ticking the check box, clicking. Checks the whole console log, the result
// labels, the statistics and the state around each search.

#include "algorithmtable.h"
#include "boxevents.h"
#include "consolecapture.h"
#include "stringmatcherprobe.h"

#include <QHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

// Records, in order, every change of a watched widget's enabled state.
class EnabledTrace : public QObject
{
public:
    // The name is stored under the same QObject pointer that eventFilter later receives, so the
    // lookup there needs no cast. A test picks short names such as "knuth", which then appear in
    // its expected event list.
    void watch(QWidget *widget, const QString &name)
    {
        names.insert(widget, name);
        widget->installEventFilter(this);
    }
    // Public because duringSearch appends its own marks ("started", "searching", "ended") here,
    // which puts signals, console writes and button changes into one common order.
    QStringList events;

protected:
    // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
    // value: disabling the button watched as "knuth" adds "knuth off".
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            events << names.value(watched) + (static_cast<QWidget *>(watched)->isEnabled() ? " on" : " off");
        // Returning false lets the widget handle the event as usual; returning true would swallow
        // it and alter the behaviour being traced.
        return false;
    }

private:
    // Keyed by QObject rather than QWidget, since that is the type in which eventFilter gets the
    // sender.
    QHash<QObject *, QString> names;
};

// Two line feeds and two rows of 69 copies of the character.
QString banner(char c)
{
    // The expected logs use '=' for naive, '+' for Knuth and '-' for Horspool. Whatever stands
    // before the banner already ends in a line feed, so the two leading ones show as two blank
    // lines.
    const QString row(69, QLatin1Char(c));
    return "\n\n" + row + '\n' + row + '\n';
}

// By default QTest clicks the centre of a widget. A check box stretched wider than its text
// ignores a click there, so the click is aimed at the box that the style draws.
void clickCheckBox(QCheckBox *box)
{
    QStyleOptionButton option;
    // Copies the widget's rectangle, state and layout direction into the option; the style needs
    // them to work out where the indicator lies.
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// Matches the whole log against the expected text, in which {F} stands for the
// first-match time and {T} for the total time, each as a decimal number.
QRegularExpressionMatch matchLog(const QString &expected, const QString &log)
{
    // The whole text is escaped first, so the '+' rows, dots and question marks match literally.
    // The braces of the placeholders are escaped along with it, which is why the searches below
    // look for the escaped form of {F} and {T}.
    QString pattern = QRegularExpression::escape(expected);
    // A named group may occur once in a pattern, so an expected text can hold {F} and {T} at most
    // once each; a second {F} would make the expression invalid and the match fail.
    pattern.replace(QRegularExpression::escape(QStringLiteral("{F}")), QStringLiteral("(?<F>\\d+)"));
    pattern.replace(QRegularExpression::escape(QStringLiteral("{T}")), QStringLiteral("(?<T>\\d+)"));
    // Anchoring at both ends makes any extra output before or after the expected text a mismatch.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(log);
}

// The square brackets show where each text begins and ends, so that a missing or surplus line feed
// at either end can be seen in the failure message.
QByteArray describe(const QString &expected, const QString &log)
{
    return ("log:\n[" + log + "]\nexpected:\n[" + expected + "]").toLocal8Bit();
}

// These are the times a search works with before they reach the statistics. The tests expect them
// back at 0 after a successful search as well as after a failed one.
bool workingValuesAreZero(StringMatcherProbe &probe)
{
    return probe.knuthFirstMs() == 0 && probe.knuthTotalMs() == 0 && probe.boyerFirstMs() == 0
        && probe.boyerTotalMs() == 0 && probe.naiveFirstMs() == 0 && probe.naiveTotalMs() == 0;
}

// One algorithm's entries from the four statistics arrays, held together so that a single QCOMPARE
// covers them.
struct Column
{
    // The tests fill this by position, so the order matters: time to the first match, position,
    // number of matches, total time. Column{5, 2, 2, 7} means first match after 5 ms at position
    // 2, two matches, 7 ms in total.
    int timeTillMatch, matchPosition, matchesFound, totalTimeTaken;
    bool operator==(const Column &o) const
    {
        return timeTillMatch == o.timeTillMatch && matchPosition == o.matchPosition
            && matchesFound == o.matchesFound && totalTimeTaken == o.totalTimeTaken;
    }
};

// Lets QCOMPARE show the figures when they differ.
char *toString(const Column &c)
{
    // QCOMPARE takes ownership of the returned string and frees it with delete[], so it has to
    // come from qstrdup and not point into a temporary.
    return qstrdup(QByteArray::number(c.timeTillMatch) + ", " + QByteArray::number(c.matchPosition) + ", "
                   + QByteArray::number(c.matchesFound) + ", " + QByteArray::number(c.totalTimeTaken));
}

// The figures are copied out as plain ints, so the result is a snapshot that a later search can't
// change. failedSearchKeepsResult depends on this when it compares before and after.
Column columnFigures(StringMatcherProbe &probe, const AlgorithmEntry &algorithm)
{
    const int column = algorithm.column;
    return {probe.timeTillMatch()[column], probe.matchPosition()[column], probe.matchesFound()[column],
            probe.totalTimeTaken()[column]};
}

} // namespace

// Qt Test pairs the slots by name: it calls search_data() once to build the rows, then search()
// once for each row, and so on for the others. Every test function creates its own window, so no
// figures, labels or flags pass from one row to the next.
class tst_Commands : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void figuresFlow_data();
    void figuresFlow();
    void failedSearchKeepsResult_data();
    void failedSearchKeepsResult();
    void saveButton_data();
    void saveButton();
    void reentryGuard_data();
    void reentryGuard();
    void duringSearch_data();
    void duringSearch();
    void checkBoxReadAtStart_data();
    void checkBoxReadAtStart();
};

// The expected log is a size line, a banner and the result; the Knuth rows have an echo of both
// texts between size line and banner. Positions count from 1: "cd" starts at index 2 of "abcdef"
// and is reported as position 3.
void tst_Commands::search_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<QString>("message"); // null: leave the box as it starts
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("label"); // empty: nothing found, the label stays empty
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("position");

    // A single match is logged with {F} and no {T}, a failed search with {T} and no {F}. search()
    // later uses the presence of {T} to decide how the stored total can be checked.
    const QString naiveOnce3 = "\n\nNaive: String found once at position 3 and took {F} milliseconds to complete.\n";
    const QString naiveOnce1 = "\n\nNaive: String found once at position 1 and took {F} milliseconds to complete.\n";
    const QString naiveNotFound = "\nNaive: Search String not found!\nTook a time of {T} milliseconds to search the whole thing.\n";
    // The digits in these names are the pattern length followed by the message length, in the
    // order of the log line.
    const QString size26 = "Pattern size is 2 and message size is 6\n";
    const QString size36 = "Pattern size is 3 and message size is 6\n";
    const QString size32 = "Pattern size is 3 and message size is 2\n";

    QTest::newRow("naive-once") << &Algorithms::naive << u"abcdef"_s << u"cd"_s << false
        << size26 + banner('=') + naiveOnce3 << u""_s << u"{F} ms\nPosition: 3"_s << 1 << 3;
    // Several matches give the longer report, the one form that holds both {T} and {F}.
    QTest::newRow("naive-several") << &Algorithms::naive << u"abcabc"_s << u"abc"_s << true
        << size36 + banner('=') + "\n\nNaive: Search String found 2 times!\n"
                                  "\nNaive: Total Running Time: {T} milliseconds.\n"
                                  "\nNaive: First match took {F} milliseconds and as at position 1\n"
        << u""_s << u"{F} ms\nPosition: 1"_s << 2 << 1;
    // Matches may overlap: "aa" starts at positions 2, 3 and 4 of "xaaaa", so three are expected,
    // where skipping past each match would give two.
    QTest::newRow("naive-overlapping") << &Algorithms::naive << u"xaaaa"_s << u"aa"_s << true
        << "Pattern size is 2 and message size is 5\n" + banner('=')
               + "\n\nNaive: Search String found 3 times!\n"
                 "\nNaive: Total Running Time: {T} milliseconds.\n"
                 "\nNaive: First match took {F} milliseconds and as at position 2\n"
        << u""_s << u"{F} ms\nPosition: 2"_s << 3 << 2;
    // With the box unticked the search stops at the first match, so one match is expected although
    // "abc" occurs twice.
    QTest::newRow("naive-first-of-several") << &Algorithms::naive << u"abcabc"_s << u"abc"_s << false
        << size36 + banner('=') + naiveOnce1 << u""_s << u"{F} ms\nPosition: 1"_s << 1 << 1;
    // Ticking the box doesn't change the wording when there is just one match: the log still says
    // "found once" and shows no total time.
    QTest::newRow("naive-all-one-match") << &Algorithms::naive << u"abcdef"_s << u"cd"_s << true
        << size26 + banner('=') + naiveOnce3 << u""_s << u"{F} ms\nPosition: 3"_s << 1 << 3;
    QTest::newRow("naive-not-found") << &Algorithms::naive << u"abcdef"_s << u"xy"_s << true
        << size26 + banner('=') + naiveNotFound << u""_s << u""_s << 0 << 0;
    // A pattern longer than the message is reported like any other failed search, and the size
    // line still comes first.
    QTest::newRow("naive-longer-pattern") << &Algorithms::naive << u"ab"_s << u"abc"_s << false
        << size32 + banner('=') + naiveNotFound << u""_s << u""_s << 0 << 0;
    // QString() is null, unlike u""_s, and so tells search() not to type. The expected log shows
    // that each box then starts with one character and that the two match at position 1.
    QTest::newRow("naive-untouched-boxes") << &Algorithms::naive << QString() << QString() << false
        << "Pattern size is 1 and message size is 1\n" + banner('=') + naiveOnce1
        << u""_s << u"{F} ms\nPosition: 1"_s << 1 << 1;

    // The wording differs between algorithms: here it is "String not found!", while the naive and
    // Horspool logs say "Search String not found!".
    const QString knuthOnce3 = "\n\nKNP: String found once at position 3 and took {F} milliseconds to complete.\n";
    const QString knuthNotFound = "\nKNP: String not found!\nTook a time of {T} milliseconds to search the whole thing.\n";
    // The echo is the message, a blank line, then the pattern after a fixed prefix. It goes to the
    // error stream with the rest of the log.
    const QString echoCd = "abcdef\n\nuhhhhcd\n";
    const QString echoAbc = "abcabc\n\nuhhhhabc\n";

    QTest::newRow("knuth-once") << &Algorithms::knuth << u"abcdef"_s << u"cd"_s << false
        << size26 + echoCd + banner('+') + knuthOnce3 << u""_s << u"{F} ms\nPosition: 3"_s << 1 << 3;
    QTest::newRow("knuth-several") << &Algorithms::knuth << u"abcabc"_s << u"abc"_s << true
        << size36 + echoAbc + banner('+') + "\n\nKNP: String found 2 times!\n"
                                            "\nKNP: Total Running Time: {T} milliseconds.\n"
                                            "\nKNP: First match took {F} milliseconds and as at position 1\n"
        << u""_s << u"{F} ms\nPosition: 1"_s << 2 << 1;
    QTest::newRow("knuth-first-of-several") << &Algorithms::knuth << u"abcabc"_s << u"abc"_s << false
        << size36 + echoAbc + banner('+')
               + "\n\nKNP: String found once at position 1 and took {F} milliseconds to complete.\n"
        << u""_s << u"{F} ms\nPosition: 1"_s << 1 << 1;
    QTest::newRow("knuth-all-one-match") << &Algorithms::knuth << u"abcdef"_s << u"cd"_s << true
        << size26 + echoCd + banner('+') + knuthOnce3 << u""_s << u"{F} ms\nPosition: 3"_s << 1 << 3;
    // Knuth also writes "Not found!" to standard output when it fails, here and for a longer
    // pattern; the naive rows expect nothing there.
    QTest::newRow("knuth-not-found") << &Algorithms::knuth << u"abcdef"_s << u"xy"_s << false
        << size26 + "abcdef\n\nuhhhhxy\n" + banner('+') + knuthNotFound << u"Not found!"_s << u""_s << 0 << 0;
    QTest::newRow("knuth-longer-pattern") << &Algorithms::knuth << u"ab"_s << u"abc"_s << true
        << size32 + "ab\n\nuhhhhabc\n" + banner('+') + knuthNotFound << u"Not found!"_s << u""_s << 0 << 0;
    // The echo is Latin-1: é is one byte, a character beyond Latin-1 becomes '?'.
    QTest::newRow("knuth-latin1-echo") << &Algorithms::knuth << QString::fromUtf8("café €!") << QString::fromUtf8("é €") << false
        << "Pattern size is 3 and message size is 7\n" + QString::fromUtf8("café ?!\n\nuhhhhé ?\n") + banner('+')
               + "\n\nKNP: String found once at position 4 and took {F} milliseconds to complete.\n"
        << u""_s << u"{F} ms\nPosition: 4"_s << 1 << 4;

    const QString boyerOnce3 = "\n\nHorspool: String found once at position 3 and took {F} milliseconds to complete.\n";
    const QString boyerNotFound = "\nHorspool: Search String not found!\nTook a time of {T} milliseconds to search the whole thing.\n";

    QTest::newRow("boyer-once") << &Algorithms::horspool << u"abcdef"_s << u"cd"_s << false
        << size26 + banner('-') + boyerOnce3 << u""_s << u"{F} ms\nPosition: 3"_s << 1 << 3;
    QTest::newRow("boyer-several") << &Algorithms::horspool << u"abcabc"_s << u"abc"_s << true
        << size36 + banner('-') + "\n\nHorspool: Search String found 2 times!\n"
                                  "\nHorspool: Total Running Time: {T} milliseconds.\n"
                                  "\nHorspool: First match took {F} milliseconds and as at position 1\n"
        << u""_s << u"{F} ms\nPosition: 1"_s << 2 << 1;
    QTest::newRow("boyer-first-of-several") << &Algorithms::horspool << u"abcabc"_s << u"abc"_s << false
        << size36 + banner('-')
               + "\n\nHorspool: String found once at position 1 and took {F} milliseconds to complete.\n"
        << u""_s << u"{F} ms\nPosition: 1"_s << 1 << 1;
    QTest::newRow("boyer-all-one-match") << &Algorithms::horspool << u"abcdef"_s << u"cd"_s << true
        << size26 + banner('-') + boyerOnce3 << u""_s << u"{F} ms\nPosition: 3"_s << 1 << 3;
    // For Horspool an ordinary failure leaves standard output empty, in contrast to the longer
    // pattern in the next row.
    QTest::newRow("boyer-not-found") << &Algorithms::horspool << u"xyz"_s << u"q"_s << false
        << "Pattern size is 1 and message size is 3\n" + banner('-') + boyerNotFound << u""_s << u""_s << 0 << 0;
    // Standard output gets "Pattern not found!" in this case, while the log itself reads the same
    // as for an ordinary failure.
    QTest::newRow("boyer-longer-pattern") << &Algorithms::horspool << u"ab"_s << u"abc"_s << true
        << size32 + banner('-') + boyerNotFound << u"Pattern not found!"_s << u""_s << 0 << 0;
}

// Runs one search by mouse click and compares everything it leaves behind. Times vary from run to
// run, so they are read out of the log and then used as the expected values for the label and the
// statistics.
void tst_Commands::search()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(QString, log);
    QFETCH(QString, output);
    QFETCH(QString, label);
    QFETCH(int, matches);
    QFETCH(int, position);

    StringMatcher window;
    window.show();
    // Keys and clicks are meant for a window that is really on screen, so the test waits until it
    // is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StringMatcherProbe probe(window);
    if (!message.isNull()) {
        typeInto(probe.messageBox(), message);
        typeInto(probe.patternBox(), pattern);
    }
    if (all)
        clickCheckBox(probe.searchAllBox());
    // Confirms that the click hit the indicator; otherwise a missed click would show up later as a
    // puzzling wrong match count.
    QCOMPARE(probe.searchAllBox()->checkState(), all ? Qt::Checked : Qt::Unchecked);

    // The pair holds the error stream first and standard output second. The log is expected in the
    // first, the few extra messages in the second.
    const auto [errText, outText] =
        consoleTextOf([&] { QTest::mouseClick(algorithm->buttonIn(probe), Qt::LeftButton); });

    // Kept beyond the check because its captures {F} and {T} supply the expected times further
    // down.
    const QRegularExpressionMatch logged = matchLog(log, errText);
    QVERIFY2(logged.hasMatch(), describe(log, errText).constData());
    QCOMPARE(outText, output);
    QCOMPARE(probe.searchAll(), all);

    const Column figures = columnFigures(probe, *algorithm);
    // An empty label marks a failed search. Its total time appears in the log but must not reach
    // the statistics, so all four figures stay 0.
    if (label.isEmpty()) {
        QCOMPARE(algorithm->resultIn(probe)->text(), QString());
        QCOMPARE(figures, (Column{0, 0, 0, 0}));
    } else {
        // The label must show the same number as the log: if the log says 0 milliseconds, "{F}
        // ms\nPosition: 3" becomes "0 ms\nPosition: 3".
        const QString firstMs = logged.captured(QStringLiteral("F"));
        QCOMPARE(algorithm->resultIn(probe)->text(), QString(label).replace(QStringLiteral("{F}"), firstMs));
        QCOMPARE(figures.timeTillMatch, firstMs.toInt());
        QCOMPARE(figures.matchPosition, position);
        QCOMPARE(figures.matchesFound, matches);
        // Null when the expected log has no {T}. With the box ticked and a single match, a total
        // may be stored that the log doesn't show, so the last branch can only require that it
        // isn't negative.
        const QString totalMs = logged.captured(QStringLiteral("T"));
        if (!totalMs.isNull())
            QCOMPARE(figures.totalTimeTaken, totalMs.toInt());
        else if (!all) // stopped at the first match: no total time
            QCOMPARE(figures.totalTimeTaken, 0);
        else
            QVERIFY(figures.totalTimeTaken >= 0);
    }
    // A search may write to its own column alone; the other algorithms' figures must be untouched.
    for (const AlgorithmEntry *other : Algorithms::all) {
        if (other != algorithm)
            QCOMPARE(columnFigures(probe, *other), (Column{0, 0, 0, 0}));
    }
    QVERIFY(workingValuesAreZero(probe));

    // The done flag is expected for the algorithm that ran even when nothing was found, and for no
    // other.
    for (const AlgorithmEntry *each : Algorithms::all)
        QCOMPARE(each->doneIn(probe), each == algorithm);
    QVERIFY(!probe.searchRunning());
    QVERIFY(probe.naiveButton()->isEnabled());
    QVERIFY(probe.knuthButton()->isEnabled());
    QVERIFY(probe.boyerButton()->isEnabled());
    // One finished search is not enough to enable saving; saveButton() follows the sequences that
    // are.
    QVERIFY(!probe.saveButton()->isEnabled());
}

// Builds four rows for each algorithm from the wording in its table entry. The times 5 and 7
// differ from each other and from the match counts, so swapped figures would be noticed.
void tst_Commands::figuresFlow_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<QString>("pattern"); // searched for in "abcabcd"
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("firstMs"); // as a slow search would leave them; -1: left alone
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<QString>("result"); // the log's last lines
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("storedTotal");

    for (const AlgorithmEntry *f : Algorithms::all) {
        const QString prefix = QString::fromLatin1(f->logPrefix);
        // "cd" starts at index 5 of "abcabcd", hence position 6.
        const QString once = "\n\n" + prefix + ": String found once at position 6 and took 5 milliseconds to complete.\n";
        // The search stops at the first match, so the total is left alone and 0 is expected in the
        // statistics.
        QTest::addRow("%s-first-mode", f->tag) << f << u"cd"_s << false << 5 << -1
            << once << u"5 ms\nPosition: 6"_s << 1 << 6 << 0;
        // The log is the same as in the row above, yet the total of 7 must still arrive in the
        // statistics.
        QTest::addRow("%s-all-one-match", f->tag) << f << u"cd"_s << true << 5 << 7
            << once << u"5 ms\nPosition: 6"_s << 1 << 6 << 7;
        // "bc" is found at positions 2 and 5, which gives two matches with the first at 2. This is
        // the one row kind in which both times appear in the log.
        QTest::addRow("%s-several", f->tag) << f << u"bc"_s << true << 5 << 7
            << "\n\n" + prefix + ": " + f->logFound + " 2 times!\n"
               "\n" + prefix + ": Total Running Time: 7 milliseconds.\n"
               "\n" + prefix + ": First match took 5 milliseconds and as at position 2\n"
            << u"5 ms\nPosition: 2"_s << 2 << 2 << 7;
        // The 7 must show in the log but be stored nowhere, since a failed search leaves the
        // statistics alone.
        QTest::addRow("%s-not-found", f->tag) << f << u"da"_s << false << -1 << 7
            << "\n" + prefix + ": " + f->logNotFound + "\nTook a time of 7 milliseconds to search the whole thing.\n"
            << QString() << 0 << 0 << 0;
    }
}

// Tiny searches take 0 ms. Here the working values are set the moment the
// presenter starts writing, as a slow search would have left them, so that
// every figure can be followed from the log to the label and the statistics,
// and both values must be back at 0 afterwards.
void tst_Commands::figuresFlow()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(int, firstMs);
    QFETCH(int, totalMs);
    QFETCH(QString, result);
    QFETCH(QString, label);
    QFETCH(int, matches);
    QFETCH(int, position);
    QFETCH(int, storedTotal);

    StringMatcher window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StringMatcherProbe probe(window);
    typeInto(probe.messageBox(), QStringLiteral("abcabcd"));
    typeInto(probe.patternBox(), pattern);
    if (all)
        clickCheckBox(probe.searchAllBox());

    QString errText;
    // Makes the injection happen once, and proves afterwards that it did.
    bool injected = false;
    {
        StreamCapture err(std::cerr);
        StreamCapture out(std::cout);
        err.onFlush = [&] {
            // The algorithm writes only its size line; anything after it is
            // the presenter's.
            const QString text = err.text();
            // Waits for text beyond the first line feed. With just "Pattern size is 2 and message
            // size is 7\n" captured, lineEnd + 1 equals the size and nothing is done yet; writing
            // the times that early could let the search overwrite them.
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
            if (injected || lineEnd < 0 || lineEnd + 1 == text.size())
                return;
            injected = true;
            // firstMsIn() and totalMsIn() give access to the window's own values, so these
            // assignments change what the rest of the click handling reads.
            if (firstMs >= 0)
                algorithm->firstMsIn(probe) = firstMs;
            if (totalMs >= 0)
                algorithm->totalMsIn(probe) = totalMs;
        };
        QTest::mouseClick(algorithm->buttonIn(probe), Qt::LeftButton);
        // Copied out while the capture still exists, for the checks after the block.
        errText = err.text();
    }
    // Without this, a log that never got past its first line would make the later failures hard to
    // explain.
    QVERIFY(injected);
    // Only the end is compared, because what precedes the result differs between algorithms.
    QVERIFY2(errText.endsWith(result), describe(result, errText).constData());
    QCOMPARE(algorithm->resultIn(probe)->text(), label);
    // In the not-found rows firstMs is -1, but their label is empty, so that value never gets into
    // the expected column.
    const Column expected = label.isEmpty() ? Column{0, 0, 0, 0} : Column{firstMs, position, matches, storedTotal};
    QCOMPARE(columnFigures(probe, *algorithm), expected);
    // A value left at 5 or 7 here would mean the working times had not been reset after being
    // reported.
    QCOMPARE(algorithm->firstMsIn(probe), 0);
    QCOMPARE(algorithm->totalMsIn(probe), 0);
}

// The sizes belong to the second search of the test, for "abcx" in "abcabc", so 4 and 6.
void tst_Commands::failedSearchKeepsResult_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<QString>("notFoundLog");
    QTest::addColumn<QString>("notFoundOutput");

    const QString size = "Pattern size is 4 and message size is 6\n";
    QTest::newRow("naive") << &Algorithms::naive
        << size + banner('=') + "\nNaive: Search String not found!\nTook a time of {T} milliseconds to search the whole thing.\n"
        << u""_s;
    QTest::newRow("knuth") << &Algorithms::knuth
        << size + "abcabc\n\nuhhhhabcx\n" + banner('+') + "\nKNP: String not found!\nTook a time of {T} milliseconds to search the whole thing.\n"
        << u"Not found!"_s;
    QTest::newRow("boyer") << &Algorithms::horspool
        << size + banner('-') + "\nHorspool: Search String not found!\nTook a time of {T} milliseconds to search the whole thing.\n"
        << u""_s;
}

// A first search finds "abc" twice; a second one for "abcx" fails. The label and the statistics
// must still show the first result, although the log reports the failure.
void tst_Commands::failedSearchKeepsResult()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(QString, notFoundLog);
    QFETCH(QString, notFoundOutput);

    StringMatcher window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StringMatcherProbe probe(window);
    typeInto(probe.messageBox(), QStringLiteral("abcabc"));
    typeInto(probe.patternBox(), QStringLiteral("abc"));
    clickCheckBox(probe.searchAllBox());
    QPushButton *button = algorithm->buttonIn(probe);
    {
        // The block ends this capture before the second search, so that the first log doesn't mix
        // with the text compared later.
        StreamCapture err(std::cerr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    const Column found = columnFigures(probe, *algorithm);
    // Makes sure there is a real result to preserve; comparing zeros with zeros would prove
    // nothing.
    QCOMPARE(found.matchesFound, 2);
    const QString foundLabel = algorithm->resultIn(probe)->text();
    // The time in front varies between runs, so just the fixed ending is checked.
    QVERIFY(foundLabel.endsWith(QStringLiteral(" ms\nPosition: 1")));

    // The x joins the text already in the box, as the next check confirms, so the new pattern is
    // "abcx".
    typeInto(probe.patternBox(), QStringLiteral("x"));
    QCOMPARE(probe.patternText(), QStringLiteral("abcx"));
    const auto [errText, outText] = consoleTextOf([&] { QTest::mouseClick(button, Qt::LeftButton); });
    QVERIFY2(matchLog(notFoundLog, errText).hasMatch(), describe(notFoundLog, errText).constData());
    QCOMPARE(outText, notFoundOutput);
    QCOMPARE(algorithm->resultIn(probe)->text(), foundLabel);
    QCOMPARE(columnFigures(probe, *algorithm), found);
    // The failed search has to clear its working times too, even though it stores none of them.
    QVERIFY(workingValuesAreZero(probe));
}

// Saving becomes possible once each of the three algorithms has run at least once, in any order.
// The enabled string has one digit for each letter of the sequence.
void tst_Commands::saveButton_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("sequence"); // n naive, k Knuth-Morris-Pratt, b Boyer-Moore-Horspool
    QTest::addColumn<QString>("enabled");  // the save button after each search: 1 enabled

    // The fourth search repeats an algorithm and must leave the button enabled.
    QTest::newRow("naive-knuth-boyer") << u"abcabc"_s << u"abc"_s << u"nkbn"_s << u"0011"_s;
    QTest::newRow("boyer-knuth-naive") << u"abcabc"_s << u"abc"_s << u"bkn"_s << u"001"_s;
    // Five searches with just two different algorithms keep the button disabled; the sixth brings
    // in the third and enables it.
    QTest::newRow("repeats-before-third") << u"abcabc"_s << u"abc"_s << u"kkbkbn"_s << u"000001"_s;
    QTest::newRow("naive-thrice") << u"abcabc"_s << u"abc"_s << u"nnn"_s << u"000"_s;
    QTest::newRow("knuth-thrice") << u"abcabc"_s << u"abc"_s << u"kkk"_s << u"000"_s;
    QTest::newRow("boyer-thrice") << u"abcabc"_s << u"abc"_s << u"bbb"_s << u"000"_s;
    // Searches that find nothing count as well, here and in the row with the longer pattern.
    QTest::newRow("none-found") << u"abcabc"_s << u"xyz"_s << u"knb"_s << u"001"_s;
    QTest::newRow("longer-pattern") << u"ab"_s << u"abc"_s << u"bnk"_s << u"001"_s;
}

void tst_Commands::saveButton()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(QString, sequence);
    QFETCH(QString, enabled);

    StringMatcher window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StringMatcherProbe probe(window);
    typeInto(probe.messageBox(), message);
    typeInto(probe.patternBox(), pattern);

    // The captures last through the whole loop and keep the logs off the console; their text isn't
    // examined here.
    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    QString states;
    for (const QChar step : sequence) {
        // Any letter other than n and k selects Horspool, so a mistyped sequence would not be
        // rejected.
        const AlgorithmEntry &algorithm =
            step == 'n' ? Algorithms::naive : step == 'k' ? Algorithms::knuth : Algorithms::horspool;
        QTest::mouseClick(algorithm.buttonIn(probe), Qt::LeftButton);
        // The click returns after the search has finished, so the button can be read straight
        // away. For "nkb" the string grows from "0" to "00" to "001".
        states += probe.saveButton()->isEnabled() ? '1' : '0';
    }
    QCOMPARE(states, enabled);
}

void tst_Commands::reentryGuard_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    for (const AlgorithmEntry *algorithm : Algorithms::all)
        QTest::newRow(algorithm->tag) << algorithm;
}

// While a search runs, a command reached from inside it does nothing at all.
void tst_Commands::reentryGuard()
{
    QFETCH(const AlgorithmEntry *, algorithm);

    StringMatcher window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StringMatcherProbe probe(window);
    typeInto(probe.messageBox(), QStringLiteral("abcabc"));
    typeInto(probe.patternBox(), QStringLiteral("abc"));
    // Ticked so that the check on searchAll() below means something: had the command read the box,
    // the flag would be true.
    clickCheckBox(probe.searchAllBox());

    // Watching starts after the typing and ticking, so the list holds nothing but changes caused
    // by the command.
    EnabledTrace trace;
    trace.watch(probe.naiveButton(), QStringLiteral("naive"));
    trace.watch(probe.knuthButton(), QStringLiteral("knuth"));
    trace.watch(probe.boyerButton(), QStringLiteral("boyer"));
    trace.watch(probe.saveButton(), QStringLiteral("save"));
    QSignalSpy started(&window, SIGNAL(searchingStarted()));
    QSignalSpy ended(&window, SIGNAL(searchingEnded()));

    // Setting the flag by hand imitates a search in progress without needing one.
    probe.searchRunning() = true;
    // A value the test doesn't expect from the command, so the 0 checked below must have come from
    // it.
    int result = -2;
    // The command is called directly instead of through a click, which goes straight to the guard.
    const auto [errText, outText] = consoleTextOf([&] { result = algorithm->runCommand(window); });
    QCOMPARE(result, 0);
    QCOMPARE(started.count(), 0);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(trace.events, QStringList());
    QCOMPARE(errText, QString());
    QCOMPARE(outText, QString());
    // The refused command must not clear the flag, because it belongs to the search that is still
    // running.
    QVERIFY(probe.searchRunning());
    QVERIFY(!probe.searchAll()); // the ticked box was not read
    QVERIFY(!probe.naiveDone() && !probe.knuthDone() && !probe.boyerDone());
    QCOMPARE(algorithm->resultIn(probe)->text(), QString());
    QCOMPARE(columnFigures(probe, *algorithm), (Column{0, 0, 0, 0}));
}

// The lists fix the order too: buttons are enabled again in the order they were disabled, and that
// order depends on the algorithm. The algorithm's own button and the save button must not change
// state, so they don't appear.
void tst_Commands::duringSearch_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("naive") << &Algorithms::naive
        << QStringList{"started", "knuth off", "boyer off", "searching", "knuth on", "boyer on", "ended"};
    QTest::newRow("knuth") << &Algorithms::knuth
        << QStringList{"started", "boyer off", "naive off", "searching", "boyer on", "naive on", "ended"};
    QTest::newRow("boyer") << &Algorithms::horspool
        << QStringList{"started", "knuth off", "naive off", "searching", "knuth on", "naive on", "ended"};
}

// The boxes are locked from the start signal on, the other two buttons are
// disabled while the algorithm runs, and all is undone at the end.
void tst_Commands::duringSearch()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(QStringList, events);

    StringMatcher window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StringMatcherProbe probe(window);
    typeInto(probe.messageBox(), QStringLiteral("abcabc"));
    typeInto(probe.patternBox(), QStringLiteral("abc"));

    EnabledTrace trace;
    trace.watch(probe.naiveButton(), QStringLiteral("naive"));
    trace.watch(probe.knuthButton(), QStringLiteral("knuth"));
    trace.watch(probe.boyerButton(), QStringLiteral("boyer"));
    trace.watch(probe.saveButton(), QStringLiteral("save"));

    // Typing while the boxes should be locked must change nothing.
    bool typingIgnored = false;
    // The signal is emitted in the same thread, so this runs at once, before the search goes on.
    // It uses the test's local variables by reference, which is fine as the search ends within the
    // click below.
    connect(&window, &StringMatcher::searchingStarted, &window, [&] {
        trace.events << QStringLiteral("started");
        QTest::keyClicks(probe.messageBox(), QStringLiteral("z"));
        QTest::keyClicks(probe.patternBox(), QStringLiteral("z"));
        // Both the visible text and the text the window holds are compared, since a lock could
        // protect one and miss the other.
        typingIgnored = probe.messageBox()->toPlainText() == QLatin1String("abcabc")
            && probe.patternBox()->toPlainText() == QLatin1String("abc")
            && probe.messageText() == QLatin1String("abcabc") && probe.patternText() == QLatin1String("abc");
    });
    connect(&window, &StringMatcher::searchingEnded, &window, [&] { trace.events << QStringLiteral("ended"); });

    QPushButton *own = algorithm->buttonIn(probe);
    QList<QPushButton *> others{probe.naiveButton(), probe.knuthButton(), probe.boyerButton()};
    // Leaves exactly two buttons, which is why others[0] and others[1] can be used without a
    // check.
    others.removeOne(own);
    // The states are stored in variables and checked after the click, because a failing QVERIFY
    // inside the callback would return from the callback alone.
    bool sampled = false;
    bool runningDuring = false, othersDisabled = false, ownEnabled = false, saveDisabled = false;
    {
        StreamCapture err(std::cerr);
        StreamCapture out(std::cout);
        // The first write is the algorithm's size line: the search is under way.
        err.onFlush = [&] {
            // Later writes are ignored; otherwise each would add another "searching" and the event
            // list would not match.
            if (sampled)
                return;
            sampled = true;
            trace.events << QStringLiteral("searching");
            runningDuring = probe.searchRunning();
            othersDisabled = !others[0]->isEnabled() && !others[1]->isEnabled();
            // The button that started the search stays enabled, so it is the running flag, tested
            // in reentryGuard(), that turns away a second command.
            ownEnabled = own->isEnabled();
            saveDisabled = !probe.saveButton()->isEnabled();
        };
        QTest::mouseClick(own, Qt::LeftButton);
    }
    QVERIFY(typingIgnored);
    QVERIFY(sampled);
    QVERIFY(runningDuring);
    QVERIFY(othersDisabled);
    QVERIFY(ownEnabled);
    QVERIFY(saveDisabled);
    QCOMPARE(trace.events, events);
    // The box is unticked, so one match is expected out of the two in "abcabc". It also shows that
    // the z typed at the start signal did not disturb the search.
    QCOMPARE(probe.matchesFound()[algorithm->column], 1);

    // Unlocked again: typing reaches both boxes.
    QTest::keyClicks(probe.messageBox(), QStringLiteral("d"));
    // The patterns end in d without a z, so the keys typed during the lock were dropped and not
    // merely delayed.
    QTest::keyClicks(probe.patternBox(), QStringLiteral("d"));
    QCOMPARE(probe.messageText(), QStringLiteral("abcabcd"));
    QCOMPARE(probe.patternText(), QStringLiteral("abcd"));
}

// Both starting states are covered, because the click in mid-search has the opposite effect in
// each.
void tst_Commands::checkBoxReadAtStart_data()
{
    QTest::addColumn<const AlgorithmEntry *>("algorithm");
    QTest::addColumn<bool>("tickedAtStart");
    for (const AlgorithmEntry *algorithm : Algorithms::all) {
        QTest::addRow("%s-ticked", algorithm->tag) << algorithm << true;
        QTest::addRow("%s-unticked", algorithm->tag) << algorithm << false;
    }
}

// Clicking the check box while a search runs changes only the next search.
void tst_Commands::checkBoxReadAtStart()
{
    QFETCH(const AlgorithmEntry *, algorithm);
    QFETCH(bool, tickedAtStart);

    StringMatcher window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StringMatcherProbe probe(window);
    typeInto(probe.messageBox(), QStringLiteral("abcabc"));
    typeInto(probe.patternBox(), QStringLiteral("abc"));
    if (tickedAtStart)
        clickCheckBox(probe.searchAllBox());
    const int column = algorithm->column;

    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    bool clicked = false;
    err.onFlush = [&] {
        if (!clicked) {
            // Set before the click, so that any write set off by the click itself can't toggle the
            // box a second time.
            clicked = true;
            clickCheckBox(probe.searchAllBox());
        }
    };
    QTest::mouseClick(algorithm->buttonIn(probe), Qt::LeftButton);
    QVERIFY(clicked);
    // The box shows the new state while the window still holds the one read at the start; the two
    // checks together prove that they are separate.
    QCOMPARE(probe.searchAllBox()->checkState(), tickedAtStart ? Qt::Unchecked : Qt::Checked);
    QCOMPARE(probe.searchAll(), tickedAtStart);
    // "abc" occurs twice in "abcabc": a search that began ticked counts 2, one that began unticked
    // stops at 1.
    QCOMPARE(probe.matchesFound()[column], tickedAtStart ? 2 : 1);

    err.onFlush = nullptr;
    QTest::mouseClick(algorithm->buttonIn(probe), Qt::LeftButton);
    // The second search reads the box afresh. Starting ticked, the counts go from 2 to 1; starting
    // unticked, from 1 to 2.
    QCOMPARE(probe.searchAll(), !tickedAtStart);
    QCOMPARE(probe.matchesFound()[column], tickedAtStart ? 1 : 2);
}

// Provides main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Commands)
#include "tst_commands.moc"

// The window: its widgets and their places, the wiring, the painted heading,
// and the placeholder cycle of both input boxes driven by real events.

#include "boxevents.h"
#include "consolecapture.h"
#include "stringmatcherprobe.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The tests compare this with the message box's text word for word. It is both the text shown at
// the start and the one put back on leaving, unlike the pattern box, which has two forms.
const QString messagePlaceholder =
    QStringLiteral("Please input Message to be searched through, or press the \"MBrowse\" button.");
// The form that comes back when the pattern box is left without an edit. It is one line, so the
// second line of the long form is gone after the first leave.
const QString shortPatternPlaceholder =
    QStringLiteral("Please input the pattern string to be searched for, or press the \"PBrowse\" button.");
// The form a new window shows in the pattern box, before anything has cleared it. It is the short
// form plus a line break and one more sentence, so the document has two blocks.
const QString longPatternPlaceholder = shortPatternPlaceholder
    + QStringLiteral("\nThe last option used decides what text is used (file or text box).");

// Every child widget by its member name.
QHash<QString, QWidget *> members(const StringMatcherProbe &probe)
{
    // The keys do three jobs: they are the row tags of widgets_data() and accessibleNames_data(),
    // the object names set in connections(), and the names printed when a focus check fails. A tag
    // with no entry here yields a null pointer from value(), which the tests that look a tag up
    // catch with QVERIFY.
    return {
        {"resultsLabel", probe.resultsLabel()},   {"naiveHeading", probe.naiveHeading()},
        {"knuthHeading", probe.knuthHeading()},   {"boyerHeading", probe.boyerHeading()},
        {"naiveResult", probe.naiveResult()},     {"knuthResult", probe.knuthResult()},
        {"boyerResult", probe.boyerResult()},     {"patternLabel", probe.patternLabel()},
        {"messageLabel", probe.messageLabel()},   {"messageBox", probe.messageBox()},
        {"patternBox", probe.patternBox()},       {"naiveButton", probe.naiveButton()},
        {"knuthButton", probe.knuthButton()},     {"boyerButton", probe.boyerButton()},
        {"messageBrowse", probe.messageBrowse()}, {"patternBrowse", probe.patternBrowse()},
        {"searchAllBox", probe.searchAllBox()},   {"introLabel", probe.introLabel()},
        {"saveButton", probe.saveButton()},
    };
}

// Tries the label, button and text box types in turn. A tick box counts as a button, since
// QCheckBox derives from QAbstractButton. The window itself is none of these and gives "<no
// text>", so comparing its text before and after a search holds trivially.
QString shownText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *box = qobject_cast<myTextEdit *>(widget))
        return box->toPlainText();
    return QStringLiteral("<no text>");
}

// The input that a data row names, "message" or "pattern".
struct Input
{
    // The two references below are bound to what the probe returns by reference, so a test can
    // fill this once and still read the window's current values after each event. It must
    // therefore not outlive the window.
    myTextEdit *box;
    QString &text;
    bool &edited;
    // The text expected after leaving an unedited box. For the pattern this is the short
    // placeholder, which differs from what the box shows at first.
    QString restored;
};

// Any name but "message" selects the pattern, so a misspelt row would quietly test the pattern
// box.
Input input(StringMatcherProbe &probe, const QString &name)
{
    if (name == "message")
        return {probe.messageBox(), probe.messageText(), probe.messageEdited(), messagePlaceholder};
    return {probe.patternBox(), probe.patternText(), probe.patternEdited(), shortPatternPlaceholder};
}

// Collects the toolkit's debug output, here the connection dump.
QStringList *captured = nullptr;
// A Qt message handler is a plain function and can carry no state, so it reaches the list through
// the pointer above. That pointer is set only while connectionDump() runs, and the handler must
// not be installed at any other time.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // The dump indents its lines by depth. Trimming lets connections() recognise each kind of line
    // by how it starts.
    captured->append(message.trimmed());
}

// Edits a box the way a data row names, each a way in that is no key press.
void editWithoutKeys(QTextEdit *box, const QString &how, const QString &text)
{
    // The chain matches the strings of editWithoutKeysIsTaken_data(), except "undo-from-menu",
    // which the test builds itself from typing, a paste and an undo.
    if (how == "paste-from-menu") {
        // The clipboard is filled before the menu is used, because the paste entry takes its text
        // from there. The clipboard belongs to the application and keeps this text after the test.
        QGuiApplication::clipboard()->setText(text);
        pickFromMenu(box, "edit-paste");
    } else if (how == "drop") {
        dropText(box, text);
    } else if (how == "input-method") {
        sendInputMethod(box, QString(), text);
    } else if (how == "accessibility") {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        // QVERIFY and QFAIL return from this helper only, not from the test that called it. A
        // caller that must not go on after a failure has to ask QTest::currentTestFailed().
        QVERIFY(accessible && accessible->editableTextInterface());
        accessible->editableTextInterface()->insertText(0, text);
    } else {
        QFAIL(qPrintable(QStringLiteral("no such edit: ") + how));
    }
}

// Runs dumpObjectInfo() on the objects in the order given and returns what it printed, one trimmed
// line per entry. The dump goes to the message handler rather than to a return value, hence the
// temporary handler.
QStringList connectionDump(const QList<QObject *> &objects)
{
    QStringList lines;
    // The pointer is set before the handler is installed and cleared after the old one is back, so
    // capture() never runs with a null list.
    captured = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    for (QObject *object : objects)
        object->dumpObjectInfo();
    qInstallMessageHandler(previous);
    captured = nullptr;
    return lines;
}

} // namespace

// Every test builds its own window, so flags and texts do not carry over from one row to the next.
// Tests that read the focus wait for the window to be active, because QApplication::focusWidget()
// is null while no window of the application has the focus. Mouse entry and leaving are sent by
// the helpers.
class tst_Window : public QObject
{
    Q_OBJECT

private slots:
    void widgets_data();
    void widgets();
    void focusOrder();
    void keyboardWalk_data();
    void keyboardWalk();
    void tabTypesInBox();
    void initialState();
    void connections();
    void headingIsDarkGreen();
    void placeholderCycle_data();
    void placeholderCycle();
    void searchLock_data();
    void searchLock();
    void resetText_data();
    void resetText();
    void keyThatChangesNothing_data();
    void keyThatChangesNothing();
    void boxEmptied_data();
    void boxEmptied();
    void editWithoutKeysIsTaken_data();
    void editWithoutKeysIsTaken();
    void pasteOverTypedPattern();
    void loadAndEditTakeTurns_data();
    void loadAndEditTakeTurns();
    void accessibleNames_data();
    void accessibleNames();
};

// The order of the rows is itself checked: each row's place is the widget's expected place among
// the window's children.
void tst_Window::widgets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");

    int index = 0;
    // The index counts calls, from 0 for resultsLabel to 18 for saveButton. A row inserted or
    // moved shifts the expected index of all rows after it, so a new widget belongs at the place
    // where the window creates it.
    const auto row = [&index](const char *name, const char *className, const QString &text, QRect geometry) {
        QTest::newRow(name) << index++ << QByteArray(className) << text << geometry;
    };
    row("resultsLabel", "QLabel", "Results (Displayed after the algorithm finishes): ", {20, 560, 400, 20});
    row("naiveHeading", "QLabel", "Naive/Brute Force", {20, 600, 150, 20});
    row("knuthHeading", "QLabel", "Knuth Morris Pratt", {170, 600, 150, 20});
    row("boyerHeading", "QLabel", "Boyer/Horspool", {345, 600, 150, 20});
    row("naiveResult", "QLabel", "", {20, 630, 140, 40});
    row("knuthResult", "QLabel", "", {170, 630, 140, 40});
    row("boyerResult", "QLabel", "", {345, 630, 140, 40});
    row("patternLabel", "QLabel", "Pattern to Search For", {290, 190, 200, 50});
    row("messageLabel", "QLabel", "Message to Search", {50, 190, 200, 50});
    row("messageBox", "myTextEdit", messagePlaceholder, {30, 255, 200, 200});
    // The window is new and has not been entered, so the long form is expected here, not the one
    // that resetText() puts back.
    row("patternBox", "myTextEdit", longPatternPlaceholder, {260, 255, 200, 200});
    row("naiveButton", "QPushButton", "Naive Search", {10, 475, 150, 60});
    row("knuthButton", "QPushButton", "Knuth Morris Search", {170, 475, 150, 60});
    row("boyerButton", "QPushButton", "Boyer/Horspool", {330, 475, 150, 60});
    row("messageBrowse", "QPushButton", "MBrowse", {80, 225, 80, 30});
    row("patternBrowse", "QPushButton", "PBrowse", {320, 225, 80, 30});
    row("searchAllBox", "QCheckBox", "Search for All Instances of String", {100, 152, 400, 50});
    row("introLabel", "QLabel",
        "This program will take a message to search and a pattern to search for,\n"
        "and perform the search with one of 3 timed algorithms.\n"
        "It will then output the results to a file.",
        {22, 105, 500, 50}); // wider than the window, which clips it
    row("saveButton", "QPushButton", "Save Recent\nSearches", {378, 552, 100, 40});
}

void tst_Window::widgets()
{
    QFETCH(int, index);
    QFETCH(QByteArray, className);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);

    StringMatcher window;
    StringMatcherProbe probe(window);
    // The row's tag doubles as the key into members().
    QWidget *widget = members(probe).value(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);

    // The window's children in creation order, which is also the stacking order.
    const QList<QWidget *> children = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Only direct children count. The text boxes have inner widgets of their own, such as the
    // viewport, which a recursive search would add to the list.
    QCOMPARE(children.size(), 19);
    QCOMPARE(children.at(index), widget);
    // The meta-object names the most derived class that has one, so the boxes must report
    // myTextEdit; a plain QTextEdit in their place would fail here.
    QCOMPARE(QByteArray(widget->metaObject()->className()), className);
    QCOMPARE(shownText(widget), text);
    QCOMPARE(widget->geometry(), geometry);
}

// The keyboard order is the order on screen, top to bottom and left to
// right, whatever the creation order; the message box has the focus first.
void tst_Window::focusOrder()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    const QHash<QString, QWidget *> byName = members(probe);

    QStringList order;
    // The focus chain is a ring that comes back to the window, which ends the loop. It also runs
    // through labels and the boxes' inner widgets, so those that Tab does not stop at are filtered
    // out by their policy.
    for (QWidget *widget = window.nextInFocusChain(); widget != &window; widget = widget->nextInFocusChain()) {
        // The policy says nothing about being enabled, so the save button is in the list although
        // it starts disabled. A widget missing from members() appears as "<unknown>" and fails the
        // comparison instead of being skipped.
        if (widget->focusPolicy() & Qt::TabFocus)
            order << byName.key(widget, QStringLiteral("<unknown>"));
    }
    // The extra parentheses keep the preprocessor from taking the commas in the braces as
    // separators between macro arguments.
    QCOMPARE(order, (QStringList{"searchAllBox", "messageBrowse", "messageBox", "patternBrowse", "patternBox",
                                 "naiveButton", "knuthButton", "boyerButton", "saveButton"}));

    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), probe.messageBox());
}

void tst_Window::keyboardWalk_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");

    // The columns are declared as int, and QTest requires each value streamed into a row to have
    // its column's type. The enum values are turned into ints here and cast back in
    // keyboardWalk().
    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab;
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("tick-box-tab") << "searchAllBox" << tab << none << "messageBrowse";
    QTest::newRow("mbrowse-tab") << "messageBrowse" << tab << none << "messageBox";
    QTest::newRow("pbrowse-tab") << "patternBrowse" << tab << none << "patternBox";
    QTest::newRow("boyer-tab") << "boyerButton" << tab << none << "saveButton";
    QTest::newRow("save-tab-round") << "saveButton" << tab << none << "searchAllBox";
    // Shift+Tab normally reaches a widget as the key Backtab with the Shift modifier, so both are
    // given. The two rows with Ctrl and Shift send Tab in one case and Backtab in the other, and
    // both must go backwards.
    QTest::newRow("naive-back") << "naiveButton" << backtab << shift << "patternBox";
    QTest::newRow("tick-box-back-round") << "searchAllBox" << backtab << shift << "saveButton";
    // Out of a box, as from any Qt text box.
    QTest::newRow("message-ctrl-tab") << "messageBox" << tab << ctrl << "patternBrowse";
    QTest::newRow("pattern-ctrl-tab") << "patternBox" << tab << ctrl << "naiveButton";
    QTest::newRow("message-ctrl-shift-tab") << "messageBox" << tab << ctrlShift << "messageBrowse";
    QTest::newRow("pattern-ctrl-shift-backtab") << "patternBox" << backtab << ctrlShift << "patternBrowse";
    QTest::newRow("message-shift-tab") << "messageBox" << backtab << shift << "messageBrowse";
}

// Tab and Shift+Tab between the widgets, Ctrl+Tab and Ctrl+Shift+Tab out of a
// box, which types nothing there. (A key pressed in a box counts as an edit,
// the way out included, as a key that changes nothing does.)
void tst_Window::keyboardWalk()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);

    StringMatcher window;
    StringMatcherProbe probe(window);
    // Tab passes over a disabled widget, and a disabled widget takes no focus. Without this,
    // boyer-tab and tick-box-back-round would end elsewhere and save-tab-round could not start.
    probe.saveButton()->setEnabled(true); // as after the three searches
    const QHash<QString, QWidget *> byName = members(probe);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *start = byName.value(from);
    start->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);
    // Both texts are taken after the focus has moved and just before the key, so a difference
    // later can only come from the key itself.
    const QString messageShown = probe.messageBox()->toPlainText();
    const QString patternShown = probe.patternBox()->toPlainText();

    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(byName.key(QApplication::focusWidget(), QStringLiteral("<unknown>")), to);
    QCOMPARE(probe.messageBox()->toPlainText(), messageShown);
    QCOMPARE(probe.patternBox()->toPlainText(), patternShown);
}

// Inside a box Tab is a character of the text, as in any text box.
void tst_Window::tabTypesInBox()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Entering clears the placeholder. Otherwise the typed characters would be added to it and the
    // text could not be exactly "a" and a tab.
    sendEnter(probe.patternBox());
    probe.patternBox()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(probe.patternBox(), QStringLiteral("a"));
    QTest::keyClick(probe.patternBox(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), probe.patternBox());
    QCOMPARE(probe.patternText(), QStringLiteral("a\t"));
}

void tst_Window::initialState()
{
    StringMatcher window;
    StringMatcherProbe probe(window);

    // Equal minimum and maximum sizes make the window fixed, which the absolute positions in
    // widgets_data() rely on, as there is no layout to move the widgets.
    QCOMPARE(window.minimumSize(), QSize(500, 700));
    QCOMPARE(window.maximumSize(), QSize(500, 700));
    QCOMPARE(window.size(), QSize(500, 700));
    QVERIFY(window.isWindow());
    QCOMPARE(window.windowTitle(), QString());
    QCOMPARE(window.layout(), nullptr);

    QVERIFY(!probe.saveButton()->isEnabled());
    QCOMPARE(probe.searchAllBox()->checkState(), Qt::Unchecked);
    QVERIFY(probe.messageBox()->hasMouseTracking());
    QVERIFY(probe.patternBox()->hasMouseTracking());

    // Nothing typed yet: a search would look for one blank in one blank.
    QCOMPARE(probe.messageText(), QStringLiteral(" "));
    QCOMPARE(probe.patternText(), QStringLiteral(" "));
    QVERIFY(!probe.messageEdited());
    QVERIFY(!probe.patternEdited());
    QVERIFY(!probe.searchRunning());

    // The long pattern placeholder shows on two lines.
    QCOMPARE(probe.patternBox()->document()->blockCount(), 2);
}

// The dump lists each sender's outgoing connections in the order they were
// made, and a receiver's incoming ones newest first. It names a button's
// clicked() by the full signal, clicked(bool), whose default argument it drops.
void tst_Window::connections()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    // The dump prints each object as its class, "::" and its object name. Naming the window and
    // all its children makes the lines readable by name.
    window.setObjectName(QStringLiteral("window"));
    const QHash<QString, QWidget *> byName = members(probe);
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        it.value()->setObjectName(it.key());

    // Only the outgoing connections of objects in this list are seen. Their order here decides the
    // order of the collected lines, which differs from the order in which the connections were
    // made.
    const QList<QObject *> senders = {&window,
                                      probe.messageBox(),
                                      probe.patternBox(),
                                      probe.knuthButton(),
                                      probe.boyerButton(),
                                      probe.naiveButton(),
                                      probe.messageBrowse(),
                                      probe.patternBrowse(),
                                      probe.saveButton()};
    const QStringList dump = connectionDump(senders);

    QStringList outgoing;   // "sender signal -> receiver slot", by sender, in connection order
    QStringList windowOut;  // the window's own, in connection order
    QStringList windowIn;   // "sender -> slot" into the window, in connection order
    QString object;
    QString section;
    QString signal;
    // The dump is read as a sequence: an OBJECT line and a signal line hold until the next of
    // their kind, and each arrow line is completed from them. Under "OBJECT StringMatcher::window"
    // and "signal: searchingStarted()", the line "--> myTextEdit::messageBox searchStarted()"
    // becomes "window searchingStarted() -> messageBox searchStarted()".
    for (const QString &line : dump) {
        if (line.startsWith(QLatin1String("OBJECT "))) {
            object = line.section(QLatin1String("::"), 1);
        } else if (line == QLatin1String("SIGNALS OUT") || line == QLatin1String("SIGNALS IN")) {
            section = line;
        } else if (line.startsWith(QLatin1String("signal: "))) {
            signal = line.mid(8);
        } else if (line.startsWith(QLatin1String("--> "))) {
            // Drops the arrow with its blank and then the class name, leaving the receiver's name,
            // a blank and the slot.
            const QString target = line.mid(4).section(QLatin1String("::"), 1);
            const QString receiver = target.section(QLatin1Char(' '), 0, 0);
            if (receiver != QLatin1String("window") && !byName.contains(receiver))
                continue; // the toolkit's own wiring inside a widget
            const QString connection = object + ' ' + signal + " -> " + target;
            outgoing << connection;
            if (object == QLatin1String("window"))
                windowOut << connection;
        } else if (line.startsWith(QLatin1String("<-- ")) && object == QLatin1String("window")) {
            const QString source = line.mid(4).section(QLatin1String("::"), 1);
            // Incoming lines come newest first, so prepending turns them back into connection
            // order. They are kept as sender and slot only, and senders that are not named
            // children of the window are ignored.
            if (byName.contains(source.section(QLatin1Char(' '), 0, 0)))
                windowIn.prepend(source.section(QLatin1Char(' '), 0, 0) + " -> " + source.section(QLatin1Char(' '), 1));
        }
    }

    // The order of the rows matters: it is the order in which the window must make its
    // connections. Slots on the same signal run in that order, so searchingEnded() reaches the
    // pattern box before the message box.
    const QStringList table = {
        "messageBox mouseExit(string) -> window resetText(string)",
        "patternBox mouseExit(string) -> window resetText(string)",
        "messageBox stringChanged() -> window messageChange()",
        "patternBox stringChanged() -> window patternChange()",
        "window searchingStarted() -> messageBox searchStarted()",
        "window searchingStarted() -> patternBox searchStarted()",
        "window searchingEnded() -> patternBox searchFinished()",
        "window searchingEnded() -> messageBox searchFinished()",
        "knuthButton clicked(bool) -> window startKnuthSearch()",
        "boyerButton clicked(bool) -> window startBoyerSearch()",
        "naiveButton clicked(bool) -> window startNaiveSearch()",
        "messageBrowse clicked(bool) -> window setOpenMessageFile()",
        "patternBrowse clicked(bool) -> window setOpenPatternFile()",
        "saveButton clicked(bool) -> window saveInformation()",
    };

    // The collected lines are grouped by sender and the table is in connection order, so both are
    // sorted before the sets are compared. Sorting keeps duplicates, so a connection made twice
    // still fails.
    QStringList sortedOutgoing = outgoing;
    QStringList sortedTable = table;
    std::sort(sortedOutgoing.begin(), sortedOutgoing.end());
    std::sort(sortedTable.begin(), sortedTable.end());
    QCOMPARE(sortedOutgoing, sortedTable); // all fourteen, no more, none twice

    // Picks the four rows from index 4 to 7, those whose sender is the window. Rows added or
    // removed above them in the table change these numbers.
    QCOMPARE(windowOut, table.mid(4, 4));
    QStringList intoWindow;
    // Brings the ten rows that end in the window to the form of windowIn, without the signal:
    // "messageBox mouseExit(string) -> window resetText(string)" becomes "messageBox ->
    // resetText(string)".
    for (const QString &connection : table) {
        if (connection.contains(QLatin1String("-> window ")))
            intoWindow << connection.section(' ', 0, 0) + " -> " + connection.section(QLatin1String("-> window "), 1);
    }
    QCOMPARE(windowIn, intoWindow);
}

void tst_Window::headingIsDarkGreen()
{
    StringMatcher window;
    // grab() renders the window without showing it. The fixed pixel format makes the colours
    // comparable whatever format the platform's pixmaps have.
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();

    int green = 0;
    int elsewhere = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The image is in device pixels while 105, the top of introLabel, is in logical ones. At a
        // ratio of 2 the heading's band ends at row 210.
        const bool inBand = y < 105 * ratio;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Dark green (0, 128, 0) and its anti-aliased blends with the background.
            const bool isGreen = c.green() > c.red() + 40 && c.green() > c.blue() + 40;
            if (isGreen)
                (inBand ? green : elsewhere)++;
        }
    }
    // The lower bound only shows that the heading was painted, since the exact number depends on
    // the font. Outside the band a single green pixel is a failure.
    QVERIFY2(green > 100, qPrintable(QStringLiteral("only %1 green pixels above y=105").arg(green)));
    QCOMPARE(elsewhere, 0);
}

void tst_Window::placeholderCycle_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("message") << "message";
    QTest::newRow("pattern") << "pattern";
}

// Until the user types, entering or clicking clears the box and leaving puts
// the placeholder back; the window's copy stays one blank throughout.
void tst_Window::placeholderCycle()
{
    QFETCH(QString, name);

    StringMatcher window;
    StringMatcherProbe probe(window);
    const Input in = input(probe, name);

    // For the pattern this first round starts from the long placeholder and ends with the short
    // one, which is why the comparison uses in.restored and not the text the box began with.
    sendEnter(in.box);
    QCOMPARE(in.box->toPlainText(), QString());
    sendLeave(in.box);
    QCOMPARE(in.box->toPlainText(), in.restored);
    // A click without a preceding enter event must clear the box by itself.
    clickInside(in.box);
    QCOMPARE(in.box->toPlainText(), QString());
    sendLeave(in.box);
    QCOMPARE(in.box->toPlainText(), in.restored);
    QCOMPARE(in.text, QStringLiteral(" "));
    QVERIFY(!in.edited);

    // The user types: the window follows every key, and the placeholder is gone for good.
    sendEnter(in.box);
    // The text is exactly "abc" only because the box was entered, and so cleared, just before.
    QTest::keyClicks(in.box, QStringLiteral("abc"));
    QCOMPARE(in.text, QStringLiteral("abc"));
    QVERIFY(in.edited);
    sendLeave(in.box);
    sendEnter(in.box);
    clickInside(in.box);
    sendLeave(in.box);
    QCOMPARE(in.box->toPlainText(), QStringLiteral("abc"));

    // The other box is untouched.
    const Input other = input(probe, name == "message" ? QStringLiteral("pattern") : QStringLiteral("message"));
    QCOMPARE(other.text, QStringLiteral(" "));
    QVERIFY(!other.edited);
}

void tst_Window::searchLock_data()
{
    // Borrows the "name" column and its two rows, so each test that does this runs once for each
    // input.
    placeholderCycle_data();
}

// Between the window's searchingStarted and searchingEnded both boxes drop
// keys and clicks and do not report leaving; entering still clears.
void tst_Window::searchLock()
{
    QFETCH(QString, name);

    StringMatcher window;
    StringMatcherProbe probe(window);
    const Input in = input(probe, name);
    // Read from the box rather than taken from in.restored, because the pattern box still holds
    // the long placeholder.
    const QString initial = in.box->toPlainText();

    // The signals are emitted by hand, so the boxes are locked for as long as the test needs
    // without a search being run.
    emit window.searchingStarted();
    QTest::keyClicks(in.box, QStringLiteral("xy"));
    clickInside(in.box);
    QCOMPARE(in.box->toPlainText(), initial);
    QCOMPARE(in.text, QStringLiteral(" "));
    QVERIFY(!in.edited);

    sendEnter(in.box);
    QCOMPARE(in.box->toPlainText(), QString());
    sendLeave(in.box);
    QCOMPARE(in.box->toPlainText(), QString()); // not reported, so nothing was restored

    emit window.searchingEnded();
    // The box was emptied during the lock and still counts as unedited, so the first leave after
    // the lock brings the placeholder back.
    sendLeave(in.box);
    QCOMPARE(in.box->toPlainText(), in.restored);
    sendEnter(in.box);
    QTest::keyClicks(in.box, QStringLiteral("xy"));
    QCOMPARE(in.text, QStringLiteral("xy"));
}

void tst_Window::resetText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("messageEdited");
    QTest::addColumn<bool>("patternEdited");
    QTest::addColumn<QString>("messageShown");
    QTest::addColumn<QString>("patternShown");

    // Must be the same text that resetText() puts into both boxes before the call; a box still
    // showing it was left alone.
    const QString kept = QStringLiteral("shown");
    QTest::newRow("message") << "message" << false << false << false << messagePlaceholder << kept;
    QTest::newRow("pattern-gets-short-placeholder")
        << "pattern" << false << false << false << kept << shortPatternPlaceholder;
    QTest::newRow("message-other-edited") << "message" << false << false << true << messagePlaceholder << kept;
    QTest::newRow("pattern-other-edited")
        << "pattern" << false << true << false << kept << shortPatternPlaceholder;
    QTest::newRow("message-edited") << "message" << false << true << false << kept << kept;
    QTest::newRow("pattern-edited") << "pattern" << false << false << true << kept << kept;
    // The name has to match exactly. Another case, an empty name or a trailing blank changes
    // neither box.
    QTest::newRow("capital-Message") << "Message" << false << false << false << kept << kept;
    QTest::newRow("capital-PATTERN") << "PATTERN" << false << false << false << kept << kept;
    QTest::newRow("empty-name") << "" << false << false << false << kept << kept;
    QTest::newRow("trailing-blank") << "message " << false << false << false << kept << kept;
    QTest::newRow("message-while-searching") << "message" << true << false << false << kept << kept;
    QTest::newRow("pattern-while-searching") << "pattern" << true << false << false << kept << kept;
}

void tst_Window::resetText()
{
    QFETCH(QString, name);
    QFETCH(bool, running);
    QFETCH(bool, messageEdited);
    QFETCH(bool, patternEdited);
    QFETCH(QString, messageShown);
    QFETCH(QString, patternShown);

    StringMatcher window;
    StringMatcherProbe probe(window);
    // The probe returns references, so these lines set the window's own flags directly and any
    // combination can be tried without typing or searching.
    probe.searchRunning() = running;
    probe.messageEdited() = messageEdited;
    probe.patternEdited() = patternEdited;
    // Setting the text from code is no edit: the checks below still find one blank in each stored
    // text and both edited flags as they were set.
    probe.messageBox()->setText(QStringLiteral("shown"));
    probe.patternBox()->setText(QStringLiteral("shown"));

    window.resetText(name.toStdString());

    QCOMPARE(probe.messageBox()->toPlainText(), messageShown);
    QCOMPARE(probe.patternBox()->toPlainText(), patternShown);
    QCOMPARE(probe.messageText(), QStringLiteral(" "));
    QCOMPARE(probe.patternText(), QStringLiteral(" "));
    QCOMPARE(probe.messageEdited(), messageEdited);
    QCOMPARE(probe.patternEdited(), patternEdited);

    // The boxes' own flags are untouched: both still clear on entry.
    sendEnter(probe.messageBox());
    sendEnter(probe.patternBox());
    QCOMPARE(probe.messageBox()->toPlainText(), QString());
    QCOMPARE(probe.patternBox()->toPlainText(), QString());
}

void tst_Window::keyThatChangesNothing_data()
{
    placeholderCycle_data();
}

// A box reached by keyboard, the mouse never in it, still shows its
// placeholder; an arrow key there makes that placeholder the user's text.
void tst_Window::keyThatChangesNothing()
{
    QFETCH(QString, name);

    StringMatcher window;
    StringMatcherProbe probe(window);
    const Input in = input(probe, name);
    // The box has not been entered or left yet, so the pattern box must still show the long form.
    const QString placeholder = name == "message" ? messagePlaceholder : longPatternPlaceholder;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The message box takes the focus first; the pattern box is one step back from the first button.
    if (name == "pattern") {
        probe.naiveButton()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(probe.naiveButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QTRY_COMPARE(QApplication::focusWidget(), in.box);

    // The arrow key alters no character, yet the window takes over all that the box shows. From
    // then on entering no longer clears it, as the last lines check.
    QTest::keyClick(in.box, Qt::Key_Right);
    QCOMPARE(in.box->toPlainText(), placeholder);
    QVERIFY(in.edited);
    QCOMPARE(in.text, placeholder);

    sendEnter(in.box);
    sendLeave(in.box);
    QCOMPARE(in.box->toPlainText(), placeholder);
}

void tst_Window::boxEmptied_data()
{
    placeholderCycle_data();
}

// The user deletes everything typed: the window keeps "" (not the initial
// blank) and never restores the placeholder, while the box counts as a
// placeholder box again and clears whatever it is given to show.
void tst_Window::boxEmptied()
{
    QFETCH(QString, name);

    StringMatcher window;
    StringMatcherProbe probe(window);
    const Input in = input(probe, name);

    sendEnter(in.box);
    QTest::keyClicks(in.box, QStringLiteral("ab"));
    QTest::keyClick(in.box, Qt::Key_Backspace);
    QTest::keyClick(in.box, Qt::Key_Backspace);
    QCOMPARE(in.box->toPlainText(), QString());
    QVERIFY(in.edited);
    // QString treats null and empty as equal, so this check only tells the emptied text from the
    // initial single blank.
    QCOMPARE(in.text, QString(""));

    sendLeave(in.box);
    QCOMPARE(in.box->toPlainText(), QString());

    // Text set from code is not taken as an edit, so the stored text stays empty while the box
    // shows "stale", and the next entry clears it again.
    in.box->setText(QStringLiteral("stale"));
    sendEnter(in.box);
    QCOMPARE(in.box->toPlainText(), QString());
    QCOMPARE(in.text, QString(""));
}

void tst_Window::editWithoutKeysIsTaken_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how");

    // Two inputs and five ways give ten rows, with tags such as "message-drop".
    for (const char *name : {"message", "pattern"}) {
        for (const char *how : {"paste-from-menu", "drop", "input-method", "accessibility", "undo-from-menu"})
            QTest::addRow("%s-%s", name, how) << name << how;
    }
}

// Text that reaches a box without a key press is the window's text as typed
// text is: it replaces the stored text whole, marks the input edited, and the
// placeholder is not put back over it.
void tst_Window::editWithoutKeysIsTaken()
{
    QFETCH(QString, name);
    QFETCH(QString, how);

    StringMatcher window;
    StringMatcherProbe probe(window);
    const Input in = input(probe, name);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Asked here first because editWithoutKeys() would turn a lacking interface into a failure.
    // The other four ways run on every platform.
    if (how == "accessibility" && !QAccessible::queryAccessibleInterface(in.box)->editableTextInterface())
        QSKIP("no editable text interface for a text box on this platform");

    sendEnter(in.box);
    // The last letter lies outside ASCII, so a way in that keeps only ASCII would be noticed.
    QString shown = QStringLiteral("caf\u00e9");
    // An undo needs something to take back. "abc" is typed, selected and replaced by a pasted
    // "xyz", and the undo from the menu must bring "abc" back into both the box and the stored
    // text.
    if (how == "undo-from-menu") {
        QTest::keyClicks(in.box, QStringLiteral("abc"));
        in.box->selectAll();
        editWithoutKeys(in.box, QStringLiteral("paste-from-menu"), QStringLiteral("xyz"));
        QCOMPARE(in.text, QStringLiteral("xyz"));
        pickFromMenu(in.box, "edit-undo");
        shown = QStringLiteral("abc");
    } else {
        editWithoutKeys(in.box, how, shown);
    }
    // A failed check inside the helper ends only the helper; without this the comparisons below
    // would run on a box that was never edited.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(in.box->toPlainText(), shown);
    QCOMPARE(in.text, shown);
    QVERIFY(in.edited);
    sendLeave(in.box);
    sendEnter(in.box);
    QCOMPARE(in.box->toPlainText(), shown);
    QCOMPARE(in.text, shown);
}

// The case as it was reported: a pattern typed, then a longer one pasted
// over it from the context menu; the search must look for the pasted one.
void tst_Window::pasteOverTypedPattern()
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    sendEnter(probe.messageBox());
    QTest::keyClicks(probe.messageBox(), QStringLiteral("abcabc"));
    sendLeave(probe.messageBox());
    sendEnter(probe.patternBox());
    QTest::keyClicks(probe.patternBox(), QStringLiteral("abc"));
    // The selection makes the paste replace the typed text. Without it the pasted text would be
    // added at the cursor, giving "abcabcabc".
    pickFromMenu(probe.patternBox(), "select-all");
    QGuiApplication::clipboard()->setText(QStringLiteral("abcabc"));
    pickFromMenu(probe.patternBox(), "edit-paste");
    sendLeave(probe.patternBox());

    QCOMPARE(probe.patternBox()->toPlainText(), QStringLiteral("abcabc"));
    QCOMPARE(probe.patternText(), QStringLiteral("abcabc"));
    // The sizes the search prints show which pattern it really used: 6 for the pasted "abcabc",
    // where the typed "abc" would give 3.
    const ConsoleText console = consoleTextOf([&] { window.startNaiveSearch(); });
    QVERIFY2(console.err.startsWith(QLatin1String("Pattern size is 6 and message size is 6\n")),
             qPrintable(console.err));
}

void tst_Window::loadAndEditTakeTurns_data()
{
    placeholderCycle_data();
}

// Whichever came last wins: a load over an edit, an edit of any kind over a
// load. The window's own changes to the box (clearing it, putting the
// placeholder back) are no edit and leave a loaded text alone.
void tst_Window::loadAndEditTakeTurns()
{
    QFETCH(QString, name);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("loaded.txt"));
    {
        // The inner block closes the file, and so writes out its buffer, before the window reads
        // it. The 13 below is the length of "from the file".
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("from the file"), qint64(13));
    }
    StringMatcher window;
    StringMatcherProbe probe(window);
    const Input in = input(probe, name);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    sendEnter(in.box);
    QTest::keyClicks(in.box, QStringLiteral("typed"));
    window.readFile(path, name);
    QCOMPARE(in.text, QStringLiteral("from the file"));

    // The box still shows what was typed while the window holds the file's text. None of these
    // steps may copy the box's text back over it, not even a direct call of resetText().
    sendLeave(in.box);
    sendEnter(in.box);
    clickInside(in.box);
    window.resetText(name.toStdString());
    QCOMPARE(in.text, QStringLiteral("from the file"));

    // With everything selected, the paste replaces whatever the box shows, so the result is
    // "pasted" alone.
    in.box->selectAll();
    editWithoutKeys(in.box, QStringLiteral("paste-from-menu"), QStringLiteral("pasted"));
    QCOMPARE(in.text, QStringLiteral("pasted"));

    window.readFile(path, name);
    QCOMPARE(in.text, QStringLiteral("from the file"));
    // A load changes the stored text only; the box goes on showing the last edit.
    QCOMPARE(in.box->toPlainText(), QStringLiteral("pasted"));
}

// What a screen reader says for each part, through the toolkit's bridge.
void tst_Window::accessibleNames_data()
{
    QTest::addColumn<QString>("name");

    // This tag is not a key of members(), so accessibleNames() handles it separately.
    QTest::newRow("window") << "String Searching Program";
    QTest::newRow("resultsLabel") << "Results (Displayed after the algorithm finishes): ";
    QTest::newRow("naiveHeading") << "Naive/Brute Force";
    QTest::newRow("knuthHeading") << "Knuth Morris Pratt";
    QTest::newRow("boyerHeading") << "Boyer/Horspool";
    // The result labels have names of their own, so a reader is told which algorithm a figure
    // belongs to. The two boxes further down share their names with the labels above them.
    QTest::newRow("naiveResult") << "Naive/Brute Force result";
    QTest::newRow("knuthResult") << "Knuth Morris Pratt result";
    QTest::newRow("boyerResult") << "Boyer/Horspool result";
    QTest::newRow("patternLabel") << "Pattern to Search For";
    QTest::newRow("messageLabel") << "Message to Search";
    QTest::newRow("messageBox") << "Message to Search";
    QTest::newRow("patternBox") << "Pattern to Search For";
    QTest::newRow("naiveButton") << "Naive Search";
    QTest::newRow("knuthButton") << "Knuth Morris Search";
    QTest::newRow("boyerButton") << "Boyer/Horspool";
    QTest::newRow("messageBrowse") << "MBrowse";
    QTest::newRow("patternBrowse") << "PBrowse";
    QTest::newRow("searchAllBox") << "Search for All Instances of String";
    QTest::newRow("introLabel") << "This program will take a message to search and a pattern to search for,\n"
                                   "and perform the search with one of 3 timed algorithms.\n"
                                   "It will then output the results to a file.";
    // One line, although the button's visible text has a line break in the same place.
    QTest::newRow("saveButton") << "Save Recent Searches";
}

// The names stay when a result is shown, and the texts shown stay as they are.
void tst_Window::accessibleNames()
{
    QFETCH(QString, name);

    StringMatcher window;
    StringMatcherProbe probe(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString member = QString::fromLatin1(QTest::currentDataTag());
    QWidget *widget = member == "window" ? &window : members(probe).value(member);
    QVERIFY(widget);
    const QString shown = shownText(widget);

    // The texts are stored directly and not typed, so the boxes keep their placeholders and can be
    // compared with what they showed before the searches.
    probe.messageText() = QStringLiteral("abcabc");
    probe.patternText() = QStringLiteral("bc");
    {
        ConsoleSilence silence;
        window.startNaiveSearch();
        window.startKnuthSearch();
        window.startBoyerSearch();
    }
    // Makes sure a result is on screen. With empty labels, the check that names stay the same when
    // a result appears would prove nothing.
    QVERIFY(!probe.naiveResult()->text().isEmpty());

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // The three result labels are left out because the searches have just changed their text.
    if (member != "naiveResult" && member != "knuthResult" && member != "boyerResult")
        QCOMPARE(shownText(widget), shown);
}

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc file is
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Window)
#include "tst_window.moc"

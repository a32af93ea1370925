// The input box on its own: placeholder clearing, the leave report, the
// report of every edit, whatever makes it, and the search lock.

#include "boxevents.h"
#include "mytextedit.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// A box whose protected way in for pasted and dropped text the test can call.
class PastableBox : public myTextEdit
{
public:
    using myTextEdit::myTextEdit;
    using myTextEdit::insertFromMimeData;
};

} // namespace

class tst_TextBox : public QObject
{
    Q_OBJECT

private slots:
    void initialText_data();
    void initialText();
    void emptyConstructor();
    void placeholderClearing_data();
    void placeholderClearing();
    void leaveReportsName_data();
    void leaveReportsName();
    void everyKeyIsReported_data();
    void everyKeyIsReported();
    void everyEditIsReported_data();
    void everyEditIsReported();
    void editMarksUserText_data();
    void editMarksUserText();
    void lock_data();
    void lock();
    void unlockAfterSearch();
    void mouseOverBox();
};

void tst_TextBox::initialText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("lines");

    QTest::newRow("plain") << "Type here" << "Type here" << 1;
    QTest::newRow("line-break-shows-as-new-line") << "first\nsecond" << "first\nsecond" << 2;
    QTest::newRow("markup-is-rendered") << "<b>bold</b> text" << "bold text" << 1;
}

void tst_TextBox::initialText()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(int, lines);

    myTextEdit box(text, nullptr);
    QCOMPARE(box.toPlainText(), plain);
    QCOMPARE(box.document()->blockCount(), lines);
}

void tst_TextBox::emptyConstructor()
{
    myTextEdit box;
    QCOMPARE(box.toPlainText(), QString());
    QSignalSpy exits(&box, SIGNAL(mouseExit(string)));
    sendLeave(&box);
    QCOMPARE(exits.count(), 1);
    QCOMPARE(exits.at(0).at(0).value<std::string>(), std::string()); // never named
}

// Whatever the box shows is cleared on entry or click unless it holds the
// user's own text. The shown text is set with setText last, as the window's
// placeholder restoring does, so that clearing is visible in every state.
void tst_TextBox::placeholderClearing_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<bool>("cleared");

    for (const bool byClick : {false, true}) {
        const char *how = byClick ? "click" : "enter";
        QTest::addRow("%s-fresh", how) << "fresh" << byClick << true;
        QTest::addRow("%s-typed", how) << "typed" << byClick << false;
        QTest::addRow("%s-marked-by-loading", how) << "marked" << byClick << false;
        QTest::addRow("%s-typed-then-emptied", how) << "emptied" << byClick << true;
    }
}

void tst_TextBox::placeholderClearing()
{
    QFETCH(QString, state);
    QFETCH(bool, byClick);
    QFETCH(bool, cleared);

    myTextEdit box(QStringLiteral("placeholder"), nullptr);
    box.resize(200, 200);
    if (state == "typed") {
        QTest::keyClicks(&box, QStringLiteral("ab"));
    } else if (state == "marked") {
        box.setTextChanged();
    } else if (state == "emptied") {
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.toPlainText(), QString());
    }
    box.setText(QStringLiteral("shown"));

    QSignalSpy changes(&box, SIGNAL(stringChanged()));
    QSignalSpy exits(&box, SIGNAL(mouseExit(string)));
    if (byClick)
        clickInside(&box);
    else
        sendEnter(&box);

    QCOMPARE(box.toPlainText(), cleared ? QString() : QStringLiteral("shown"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(exits.count(), 0);

    // Clearing leaves the box a placeholder box: it clears again next time.
    if (cleared) {
        box.setText(QStringLiteral("again"));
        sendEnter(&box);
        QCOMPARE(box.toPlainText(), QString());
    }
}

void tst_TextBox::leaveReportsName_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("message") << "message";
    QTest::newRow("pattern") << "pattern";
    QTest::newRow("other") << "Some Box";
}

void tst_TextBox::leaveReportsName()
{
    QFETCH(QString, name);

    myTextEdit box(QStringLiteral("placeholder"), nullptr);
    box.setName(name.toStdString());
    QSignalSpy exits(&box, SIGNAL(mouseExit(string)));
    sendLeave(&box);

    QCOMPARE(exits.count(), 1);
    QCOMPARE(exits.at(0).at(0).value<std::string>(), name.toStdString());
    QCOMPARE(box.toPlainText(), QStringLiteral("placeholder")); // leaving alone changes nothing
}

// The report comes after the base has handled the key, so a receiver reads
// the new text; it comes for keys that change nothing too.
void tst_TextBox::everyKeyIsReported_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");

    // The cursor starts at the beginning of the placeholder.
    QTest::newRow("letter-inserts-into-placeholder") << int(Qt::Key_X) << "xplaceholder";
    QTest::newRow("shift") << int(Qt::Key_Shift) << "placeholder";
    QTest::newRow("arrow") << int(Qt::Key_Right) << "placeholder";
    QTest::newRow("backspace-at-start") << int(Qt::Key_Backspace) << "placeholder";
    QTest::newRow("delete") << int(Qt::Key_Delete) << "laceholder";
}

void tst_TextBox::everyKeyIsReported()
{
    QFETCH(int, key);
    QFETCH(QString, text);

    myTextEdit box(QStringLiteral("placeholder"), nullptr);
    QStringList seen;
    connect(&box, &myTextEdit::stringChanged, &box, [&] {
        seen << box.toPlainText();
        return true;
    });
    QTest::keyClick(&box, Qt::Key(key));

    QCOMPARE(seen, QStringList{text});
    QCOMPARE(box.toPlainText(), text);
}

// Text that arrives without a key press is reported as a key press is: after
// the change, so that a receiver reads the new text. A shown pre-edit string
// is not text yet. Each row starts from "caf" with the cursor at its end.
void tst_TextBox::everyEditIsReported_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");

    QTest::newRow("paste") << "paste" << "cafxyz";
    QTest::newRow("paste-from-menu-over-selection") << "menu-paste-over-all" << "xyz";
    QTest::newRow("insert-from-mime-data") << "mime-data" << "cafxyz";
    QTest::newRow("cut-from-menu") << "menu-cut-all" << "";
    QTest::newRow("delete-from-menu") << "menu-delete-all" << "";
    QTest::newRow("drop") << "drop" << "cafxyz";
    QTest::newRow("input-method-commit") << "commit" << "caf\u00e9";
    QTest::newRow("input-method-pre-edit-then-commit") << "preedit-commit" << "caf\u00e9";
    QTest::newRow("input-method-pre-edit-only") << "preedit" << "caf";
    QTest::newRow("accessibility-insert") << "accessible-insert" << "caf\u00e9";
    QTest::newRow("accessibility-replace") << "accessible-replace" << "cab";
    // Undo and redo of a paste of as many characters as it replaced: the
    // length alone does not tell that the text changed.
    QTest::newRow("undo-from-menu") << "menu-undo" << "caf";
    QTest::newRow("redo-from-menu") << "menu-redo" << "xyz";
    QTest::newRow("undo") << "undo" << "caf";
}

void tst_TextBox::everyEditIsReported()
{
    QFETCH(QString, how);
    QFETCH(QString, text);

    PastableBox box(QStringLiteral("placeholder"), nullptr);
    box.resize(200, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText(QStringLiteral("caf"));
    box.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    if (how == "menu-undo" || how == "menu-redo" || how == "undo") {
        box.selectAll();
        box.paste();
        QCOMPARE(box.toPlainText(), QStringLiteral("xyz"));
        if (how == "menu-redo")
            box.undo();
    }

    QStringList seen;
    connect(&box, &myTextEdit::stringChanged, &box, [&] {
        seen << box.toPlainText();
        return true;
    });
    QMimeData pasted;
    pasted.setText(QStringLiteral("xyz"));
    if (how == "paste") {
        box.paste();
    } else if (how == "menu-paste-over-all") {
        pickFromMenu(&box, "select-all");
        pickFromMenu(&box, "edit-paste");
    } else if (how == "mime-data") {
        box.insertFromMimeData(&pasted);
    } else if (how == "menu-cut-all" || how == "menu-delete-all") {
        pickFromMenu(&box, "select-all");
        pickFromMenu(&box, how == "menu-cut-all" ? "edit-cut" : "edit-delete");
    } else if (how == "drop") {
        // Below the only line: the text goes to its end.
        dropText(&box, QStringLiteral("xyz"), QPoint(100, 150));
    } else if (how == "commit") {
        sendInputMethod(&box, QString(), QStringLiteral("\u00e9"));
    } else if (how == "preedit-commit" || how == "preedit") {
        sendInputMethod(&box, QStringLiteral("\u00b4"), QString()); // a dead key shows its accent
        QVERIFY(seen.isEmpty());
        if (how == "preedit-commit")
            sendInputMethod(&box, QString(), QStringLiteral("\u00e9"));
    } else if (how == "accessible-insert" || how == "accessible-replace") {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(accessible);
        QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
        if (!editable)
            QSKIP("no editable text interface for a text box on this platform");
        if (how == "accessible-insert")
            editable->insertText(3, QStringLiteral("\u00e9"));
        else
            editable->replaceText(2, 3, QStringLiteral("b"));
    } else if (how == "menu-undo") {
        pickFromMenu(&box, "edit-undo");
    } else if (how == "menu-redo") {
        pickFromMenu(&box, "edit-redo");
    } else {
        box.undo();
    }

    QCOMPARE(box.toPlainText(), text);
    if (how == "preedit") {
        QCOMPARE(seen, QStringList());
    } else {
        QVERIFY2(!seen.isEmpty(), "the edit was not reported");
        QCOMPARE(seen.last(), text);
    }
}

// Pasted text counts as the user's own, as typed text does: mouse entry no
// longer clears it, also in a box typed into and emptied before. A cut that
// leaves the box empty makes it a placeholder box again.
void tst_TextBox::editMarksUserText_data()
{
    QTest::addColumn<bool>("emptiedFirst");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");

    QTest::newRow("paste") << false << "paste" << "xyz";
    QTest::newRow("typed-then-emptied-then-paste") << true << "paste" << "xyz";
    QTest::newRow("cut-everything") << false << "cut" << "";
    QTest::newRow("typed-then-emptied-then-cut-everything") << true << "cut" << "";
}

void tst_TextBox::editMarksUserText()
{
    QFETCH(bool, emptiedFirst);
    QFETCH(QString, edit);
    QFETCH(QString, text);

    myTextEdit box(QStringLiteral("placeholder"), nullptr);
    box.resize(200, 200);
    sendEnter(&box);
    if (emptiedFirst) {
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Backspace);
    }
    box.setText(QStringLiteral("shown"));
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    QSignalSpy changes(&box, SIGNAL(stringChanged()));
    pickFromMenu(&box, "select-all");
    pickFromMenu(&box, edit == "paste" ? "edit-paste" : "edit-cut");
    QCOMPARE(changes.count(), 1);
    QCOMPARE(box.toPlainText(), text);

    sendEnter(&box);
    clickInside(&box);
    QCOMPARE(box.toPlainText(), text);
    if (text.isEmpty()) {
        box.setText(QStringLiteral("again"));
        sendEnter(&box);
        QCOMPARE(box.toPlainText(), QString());
    }
}

// While locked, keys and clicks never reach the box, entering still clears a
// placeholder and leaving is not reported.
void tst_TextBox::lock_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("userText"); // marked as the user's own, so a click does not clear it
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cursorMoved");
    QTest::addColumn<int>("changeReports");
    QTest::addColumn<int>("exitReports");

    QTest::newRow("key-unlocked") << "key" << false << false << "xplaceholder" << true << 1 << 0;
    QTest::newRow("key-locked") << "key" << true << false << "placeholder" << false << 0 << 0;
    QTest::newRow("click-unlocked") << "click" << false << false << "" << false << 0 << 0;
    QTest::newRow("click-locked") << "click" << true << false << "placeholder" << false << 0 << 0;
    QTest::newRow("click-user-text-unlocked") << "click" << false << true << "placeholder" << true << 0 << 0;
    QTest::newRow("click-user-text-locked") << "click" << true << true << "placeholder" << false << 0 << 0;
    QTest::newRow("enter-unlocked") << "enter" << false << false << "" << false << 0 << 0;
    QTest::newRow("enter-locked") << "enter" << true << false << "" << false << 0 << 0;
    QTest::newRow("leave-unlocked") << "leave" << false << false << "placeholder" << false << 0 << 1;
    QTest::newRow("leave-locked") << "leave" << true << false << "placeholder" << false << 0 << 0;
}

void tst_TextBox::lock()
{
    QFETCH(QString, event);
    QFETCH(bool, locked);
    QFETCH(bool, userText);
    QFETCH(QString, text);
    QFETCH(bool, cursorMoved);
    QFETCH(int, changeReports);
    QFETCH(int, exitReports);

    myTextEdit box(QStringLiteral("placeholder"), nullptr);
    box.setName("message");
    box.resize(200, 200);
    box.show(); // lays the text out, so that a click can move the cursor
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText(QStringLiteral("placeholder")); // again: showing under the pointer entered the box
    if (userText)
        box.setTextChanged();
    if (locked)
        box.searchStarted();

    QSignalSpy changes(&box, SIGNAL(stringChanged()));
    QSignalSpy exits(&box, SIGNAL(mouseExit(string)));
    if (event == "key") {
        QTest::keyClick(&box, Qt::Key_X);
    } else if (event == "click") {
        // Right of the end of the first line: the cursor would move to its end.
        clickInside(&box, QPoint(150, 8));
    } else if (event == "enter") {
        sendEnter(&box);
    } else {
        sendLeave(&box);
    }

    QCOMPARE(box.toPlainText(), text);
    QCOMPARE(box.textCursor().position() != 0, cursorMoved);
    QCOMPARE(changes.count(), changeReports);
    QCOMPARE(exits.count(), exitReports);
}

void tst_TextBox::unlockAfterSearch()
{
    myTextEdit box(QStringLiteral("placeholder"), nullptr);
    QSignalSpy changes(&box, SIGNAL(stringChanged()));
    QSignalSpy exits(&box, SIGNAL(mouseExit(string)));

    box.searchStarted();
    QTest::keyClick(&box, Qt::Key_X);
    sendLeave(&box);
    box.searchFinished();
    QTest::keyClick(&box, Qt::Key_Y);
    sendLeave(&box);

    QCOMPARE(box.toPlainText(), QStringLiteral("yplaceholder"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(exits.count(), 1);
}

// Under the pointer as the toolkit tracks it; moved here through the
// platform, since the state is the toolkit's own.
void tst_TextBox::mouseOverBox()
{
    QWidget window;
    window.resize(300, 300);
    myTextEdit box(QStringLiteral("placeholder"), &window);
    box.setGeometry(0, 0, 100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseMove(&window, QPoint(50, 50));
    QTRY_VERIFY(box.mouseOverBox());
    QTest::mouseMove(&window, QPoint(250, 250));
    QTRY_VERIFY(!box.mouseOverBox());
    QTest::mouseMove(&window, QPoint(60, 60));
    QTRY_VERIFY(box.mouseOverBox());
}

QTEST_MAIN(tst_TextBox)
#include "tst_textbox.moc"

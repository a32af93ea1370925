// The input box on its own: placeholder clearing, the leave report, the key
// report and the search lock.

#include "boxevents.h"
#include "mytextedit.h"

#include <QSignalSpy>
#include <QTest>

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

#ifndef BOXEVENTS_H
#define BOXEVENTS_H

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>

#include <memory>

// What a user does to a widget, as events. The offscreen platform has no
// pointer, drag or input method of its own, so the tests, and the picture
// tool, send these themselves.

// The pointer enters at the widget's centre.
inline void sendEnter(QWidget *widget)
{
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(inside, widget->mapToGlobal(inside), widget->mapToGlobal(inside));
    QCoreApplication::sendEvent(widget, &enter);
}

inline void sendLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// A press and release inside a text box, where a user's click lands: on its
// viewport, which takes the box's mouse events.
inline void clickInside(QAbstractScrollArea *box, QPoint at = QPoint(10, 10))
{
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// As a user types: the pointer comes in (clearing the placeholder), one key
// press per character, then the pointer goes on to the buttons.
inline void typeInto(QWidget *box, const QString &text)
{
    sendEnter(box);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClicks(box, QString(c));
        else // keyClicks knows only the keys of ASCII characters
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    sendLeave(box);
}

// Runs an action of the box's own context menu, as a user picks it there.
inline void pickFromMenu(QTextEdit *box, const char *action)
{
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QAction *item = menu->findChild<QAction *>(QLatin1String(action));
    QVERIFY2(item, action);
    QVERIFY2(item->isEnabled(), action);
    item->trigger();
}

// A drag from another program that ends over the box's viewport.
inline void dropText(QTextEdit *box, const QString &text, QPoint at = QPoint(10, 10))
{
    QMimeData data;
    data.setText(text);
    QWidget *viewport = box->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
}

// An input method's event: the text it shows while composing (a dead key's
// accent), and the text it commits.
inline void sendInputMethod(QWidget *box, const QString &preedit, const QString &commit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(box, &event);
}

#endif // BOXEVENTS_H

#ifndef CONTEXTMENUS_H
#define CONTEXTMENUS_H

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>

// A right click (or the menu key, where reason says so) on a widget whose
// context menu runs in an event loop of its own (QMenu::exec): the event is
// sent, and a timer picks the item whose text starts with `item` once the
// menu shows, by the keys a user would press. Returns the items that the
// menu offered, in order, empty where no menu opened; a menu without such an
// item is closed.
inline QStringList pickFromContextMenu(QWidget *widget, const QString &item, QPoint at = QPoint(5, 5),
                                       QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
{
    QStringList offered;
    QTimer look;
    look.setInterval(5);
    QElapsedTimer since;
    since.start();
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            if (since.elapsed() > 5000)
                look.stop();
            return;
        }
        look.stop();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (!chosen && action->text().startsWith(item))
                chosen = action;
        }
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    look.start();
    QContextMenuEvent event(reason, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
    return offered;
}

#endif // CONTEXTMENUS_H

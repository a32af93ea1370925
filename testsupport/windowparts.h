#ifndef WINDOWPARTS_H
#define WINDOWPARTS_H

// How the tests and the picture tools reach a window and its parts as a user
// and a screen reader do: the window of a class that is open, made the
// active one, and its widgets by the name or the description a screen
// reader gives them.

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

// The shown window of that class (the figures window, the steps dialog, ...),
// where one is open.
template <typename Window>
Window *openWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Shows window and makes it the active one, as a click on it does; false
// where it did not become active.
inline bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The part of parent that a screen reader names name.
template <typename Widget = QWidget>
Widget *named(QWidget *parent, const QString &name)
{
    for (Widget *widget : parent->findChildren<Widget *>()) {
        if (widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}

// A label whose text changes has no name, only a description of its role:
// the label of parent so described.
inline QLabel *described(QWidget *parent, const QString &description)
{
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        if (label->accessibleDescription() == description)
            return label;
    }
    return nullptr;
}

#endif // WINDOWPARTS_H

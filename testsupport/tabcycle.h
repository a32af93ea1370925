#ifndef TABCYCLE_H
#define TABCYCLE_H

// Tab and Shift+Tab through a window as a keyboard user presses them, for
// the tests of every window the program adds: where the focus goes, press
// by press, and which controls Tab could give it to.

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Presses Tab (Shift+Tab where backwards) on the widget with the focus, again
// and again, until the focus is back where it started or limit presses have
// gone by. Returns the widgets the focus went to, in turn: the one it started
// at comes last where the focus came round. The window must be active.
inline QList<QWidget *> tabCycle(bool backwards = false, int limit = 100)
{
    QWidget *start = QApplication::focusWidget();
    QList<QWidget *> visited;
    for (int press = 0; start && press < limit; ++press) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        visited << QApplication::focusWidget();
        if (visited.last() == start)
            break;
    }
    return visited;
}

// The controls of window that Tab can give the focus to now: shown, enabled
// and taking the focus by Tab.
inline QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            stops << widget;
    }
    return stops;
}

// The accessible name given each widget, in order, or where none is given
// what a screen reader calls it: "<none>" where a widget is missing or
// nameless, so that a comparison shows where. (On Linux a combo box reads as
// its current item, and its name as the label related to it.)
inline QStringList controlNames(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (QWidget *widget : widgets) {
        QString name = widget ? widget->accessibleName() : QString();
        if (QAccessibleInterface *accessible = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
            name.isEmpty() && accessible)
            name = accessible->text(QAccessible::Name);
        names << (name.isEmpty() ? QStringLiteral("<none>") : name);
    }
    return names;
}

#endif // TABCYCLE_H

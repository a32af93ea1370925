#ifndef BOXEVENTS_H
#define BOXEVENTS_H

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QTest>

// The pointer's comings and goings over a widget. The offscreen platform has
// no pointer of its own, so the tests send these events themselves.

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

#endif // BOXEVENTS_H

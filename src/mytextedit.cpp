#include "mytextedit.h"

#include <QKeyEvent>
#include <QMouseEvent>

myTextEdit::myTextEdit(const QString &text, QWidget *parent)
    : QTextEdit(text, parent)
{
    // Set again so that QTextEdit decides between plain and rich text, which
    // makes the line break of a multi-line placeholder show as a new line.
    setText(text);
}

myTextEdit::myTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

myTextEdit::~myTextEdit() = default;

void myTextEdit::setName(string name)
{
    boxName = std::move(name);
}

void myTextEdit::setTextChanged()
{
    textEdited = true;
}

bool myTextEdit::mouseOverBox() const
{
    return testAttribute(Qt::WA_UnderMouse);
}

void myTextEdit::searchStarted()
{
    searchLocked = true;
}

void myTextEdit::searchFinished()
{
    searchLocked = false;
}

void myTextEdit::mousePressEvent(QMouseEvent *event)
{
    if (searchLocked)
        return;
    QTextEdit::mousePressEvent(event);
    clearPlaceholder();
}

void myTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
}

void myTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (searchLocked)
        return;
    QTextEdit::keyPressEvent(event);
    emit stringChanged();
    // Once the user has emptied the box, it counts as a placeholder again.
    textEdited = !document()->isEmpty();
}

void myTextEdit::enterEvent(QEnterEvent *)
{
    clearPlaceholder();
}

void myTextEdit::leaveEvent(QEvent *)
{
    if (!searchLocked)
        emit mouseExit(boxName);
}

void myTextEdit::clearPlaceholder()
{
    if (!textEdited)
        setText(QString());
}

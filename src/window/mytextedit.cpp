#include "mytextedit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextDocument>

myTextEdit::myTextEdit(const QString &text, QWidget *parent)
    : QTextEdit(text, parent)
{
    followUserEdits();
    // Set again so that QTextEdit decides between plain and rich text, which
    // makes the line break of a multi-line placeholder show as a new line.
    setText(text);
}

myTextEdit::myTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    followUserEdits();
}

myTextEdit::~myTextEdit() = default;

// Paste and cut from the menu, a paste with the middle button, a drop, undo
// and redo from the menu and an edit through the accessibility interface
// change the text without a key press; each is reported as a key press is,
// so that the text the box shows is the text searched.
void myTextEdit::followUserEdits()
{
    connect(document(), &QTextDocument::contentsChange, this, &myTextEdit::documentChanged);
}

void myTextEdit::setText(const QString &text)
{
    const QScopedValueRollback<bool> ownText(reportedElsewhere, true);
    QTextEdit::setText(text);
}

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
    {
        // Reported once below, whether the key changed the text or not.
        const QScopedValueRollback<bool> reportedBelow(reportedElsewhere, true);
        if (leavesBox(event))
            QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        else
            QTextEdit::keyPressEvent(event);
    }
    reportEdit();
}

// Tab types a tab here; Ctrl+Tab and Ctrl+Shift+Tab leave the box, forwards
// and back, as Tab and Shift+Tab leave any other widget. They go past
// QTextEdit's own focusNextPrevChild, which keeps Tab for typing.
bool myTextEdit::leavesBox(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (event->modifiers() & Qt::ControlModifier);
}

// A dead key or compose sequence, or an input method, types through these
// events. A pre-edit string is shown while it is being composed but is not
// yet part of the text; a commit, or text the method replaces, is.
void myTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    {
        const QScopedValueRollback<bool> reportedBelow(reportedElsewhere, true);
        QTextEdit::inputMethodEvent(event);
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        reportEdit();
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

void myTextEdit::documentChanged(int, int charsRemoved, int charsAdded)
{
    if (!reportedElsewhere && (charsRemoved > 0 || charsAdded > 0))
        reportEdit();
}

void myTextEdit::reportEdit()
{
    emit stringChanged();
    // Once the user has emptied the box, it counts as a placeholder again.
    textEdited = !document()->isEmpty();
}

void myTextEdit::clearPlaceholder()
{
    if (!textEdited)
        setText(QString());
}

#ifndef MYTEXTEDIT_H
#define MYTEXTEDIT_H

#include <QTextEdit>

#include <string>

class QInputMethodEvent;

// A text box that shows a placeholder until the user types, tells the window
// when the mouse leaves it and after every edit of its text, and ignores
// input while a search runs.
class myTextEdit : public QTextEdit
{
Q_OBJECT

public:
    // Written the same way as in StringMatcher, so the signature texts
    // mouseExit(string) and resetText(string) match when connected.
    using string = std::string;

    myTextEdit(const QString &text, QWidget *parent = nullptr);
    explicit myTextEdit(QWidget *parent = nullptr);
    ~myTextEdit() override;

    // Shows a text of the program's own: no edit of the user's, so not reported.
    void setText(const QString &text);
    void setName(string name);
    void setTextChanged();
    bool mouseOverBox() const; // the box's interface fixes it; the window does not call it

signals:
    bool mouseExit(string name);
    bool stringChanged();

public slots:
    void searchStarted();
    void searchFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    static bool leavesBox(const QKeyEvent *event);
    void followUserEdits();
    void documentChanged(int position, int charsRemoved, int charsAdded);
    void reportEdit();
    void clearPlaceholder();

    // Placeholder and lock state
    bool textEdited = false;   // the box holds the user's own text
    bool searchLocked = false; // a search runs: keys and clicks are dropped
    string boxName;            // sent with mouseExit

    // A change of the text now is the box's own, or is reported once its
    // handler is done; either way the document's signal must not report it.
    bool reportedElsewhere = false;
};

#endif // MYTEXTEDIT_H

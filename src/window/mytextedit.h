#ifndef MYTEXTEDIT_H
#define MYTEXTEDIT_H

#include <QTextEdit>

#include <string>

class QInputMethodEvent;

// A text box that shows a placeholder until the user types, tells the window
// when the mouse leaves it and after every edit of its text, and ignores
// input while a search runs. A declaration marked "fixed" is the box's
// interface, kept as written (docs/architecture.md, "The fixed interface").
class myTextEdit : public QTextEdit // fixed
{
Q_OBJECT

public:
    // Written the same way as in StringMatcher, so the signature texts
    // mouseExit(string) and resetText(string) match when connected.
    using string = std::string;

    myTextEdit(const QString &text, QWidget *parent = nullptr); // fixed
    explicit myTextEdit(QWidget *parent = nullptr); // fixed
    ~myTextEdit() override;

    // Shows a text of the program's own: no edit of the user's, so not reported.
    void setText(const QString &text); // fixed
    void setName(string name); // fixed
    void setTextChanged(); // fixed
    bool mouseOverBox() const; // the box's interface fixes it; the window does not call it

signals:
    bool mouseExit(string name); // fixed
    bool stringChanged(); // fixed

public slots:
    void searchStarted(); // fixed
    void searchFinished(); // fixed

protected:
    void mousePressEvent(QMouseEvent *event) override; // fixed
    void mouseReleaseEvent(QMouseEvent *event) override; // fixed
    void keyPressEvent(QKeyEvent *event) override; // fixed
    void inputMethodEvent(QInputMethodEvent *event) override;
    void enterEvent(QEnterEvent *event) override; // fixed
    void leaveEvent(QEvent *event) override; // fixed

private:
    static bool leavesBox(const QKeyEvent *event);
    void followUserEdits();
    void documentChanged(int position, int charsRemoved, int charsAdded);
    void reportEdit();
    void clearPlaceholder();

    // Placeholder and lock state
    bool textEdited = false;   // the box holds the user's own text (fixed)
    bool searchLocked = false; // a search runs: keys and clicks are dropped (fixed)
    string boxName;            // sent with mouseExit (fixed)

    // A change of the text now is the box's own, or is reported once its
    // handler is done; either way the document's signal must not report it.
    bool reportedElsewhere = false;
};

#endif // MYTEXTEDIT_H

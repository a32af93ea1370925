#ifndef MODALANSWERS_H
#define MODALANSWERS_H

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QQueue>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>

// Dialogs keep what they remember (a file dialog's recent folders) in the
// user's settings. Every test that answers dialogs includes this header, and
// so works on QtTest's own settings instead, never the user's: this runs as
// the application object is made, before any dialog reads or writes them.
inline void keepDialogSettingsApart()
{
    QStandardPaths::setTestModeEnabled(true);
}
Q_COREAPP_STARTUP_FUNCTION(keepDialogSettingsApart)

// Answers, in order, the modal windows that a slot under test opens, as a
// user would: a timer looks for the active modal widget and applies the next
// queued answer to it. A modal window with no answer left, or of the wrong
// kind, is closed and noted in `unexpected`, so a test fails instead of hanging.
// A progress dialog is no question: it is left alone.
class ModalAnswers
{
public:
    // What a file dialog looked like when it was answered.
    struct FileDialogSeen
    {
        QString title;
        QString directory;
        QFileDialog::AcceptMode mode;
        bool hasDefaultButton; // Return presses it
    };
    // What a message box said when it was closed.
    struct BoxSeen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton; // what Return presses
    };

    ModalAnswers()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { answerActiveModal(); });
        timer.start();
    }
    ModalAnswers(const ModalAnswers &) = delete;
    ModalAnswers &operator=(const ModalAnswers &) = delete;

    // A file dialog: type the path into its name field and press Return.
    void chooseFile(const QString &path) { answers.enqueue({Answer::ChooseFile, path}); }
    // A file dialog: press Escape.
    void cancelFile() { answers.enqueue({Answer::CancelFile, QString()}); }
    // The file dialog's question whether to replace an existing file: Yes.
    void replaceFile() { answers.enqueue({Answer::ReplaceFile, QString()}); }
    // A warning box: note what it says, then press Ok.
    void closeWarning() { answers.enqueue({Answer::CloseWarning, QString()}); }
    // A warning box: note what it says, then press Escape on it.
    void escapeWarning() { answers.enqueue({Answer::EscapeWarning, QString()}); }

    bool allAnswered() const { return answers.isEmpty(); }

    QList<FileDialogSeen> fileDialogs;
    QList<BoxSeen> warnings;
    QStringList unexpected;

private:
    struct Answer
    {
        enum Kind { ChooseFile, CancelFile, ReplaceFile, CloseWarning, EscapeWarning } kind;
        QString path;
    };

    void answerActiveModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (qobject_cast<QProgressDialog *>(modal))
            return; // asks nothing, and goes when its load ends
        for (const Handled &handled : std::as_const(handledModals)) {
            if (handled.widget == modal) {
                // Answered, but it stayed open (say, it refused the path).
                if (handled.since.elapsed() > 3000)
                    refuse(modal);
                return;
            }
        }
        Handled handled{modal, {}};
        handled.since.start();
        handledModals.append(handled);
        auto *fileDialog = qobject_cast<QFileDialog *>(modal);
        auto *box = qobject_cast<QMessageBox *>(modal);
        const bool forFileDialog = !answers.isEmpty()
            && (answers.head().kind == Answer::ChooseFile || answers.head().kind == Answer::CancelFile);
        std::function<void()> act;
        if (fileDialog && forFileDialog)
            act = [this, fileDialog, answer = answers.dequeue()] { answerFileDialog(fileDialog, answer); };
        else if (box && !answers.isEmpty() && !forFileDialog)
            act = [this, box, answer = answers.dequeue()] { answerBox(box, answer); };
        else
            act = [this, modal] { refuse(modal); };
        // Answer from a timer of its own: an answer may open the next modal
        // window and wait in its event loop, where this timer must go on firing.
        QPointer<QWidget> guard(modal);
        QTimer::singleShot(0, &timer, [guard, act] {
            if (guard)
                act();
        });
    }

    void answerFileDialog(QFileDialog *dialog, const Answer &answer)
    {
        bool hasDefaultButton = false;
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            hasDefaultButton = hasDefaultButton || (button->isDefault() && button->isVisible());
        fileDialogs.append({dialog->windowTitle(), dialog->directory().absolutePath(), dialog->acceptMode(),
                            hasDefaultButton});
        if (answer.kind == Answer::CancelFile) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            unexpected.append(QStringLiteral("file dialog without a name field"));
            dialog->reject();
            return;
        }
        name->setText(answer.path);
        QTest::keyClick(name, Qt::Key_Return);
    }

    void answerBox(QMessageBox *box, const Answer &answer)
    {
        const QMessageBox::StandardButton press =
            answer.kind == Answer::ReplaceFile ? QMessageBox::Yes : QMessageBox::Ok;
        if (answer.kind == Answer::CloseWarning || answer.kind == Answer::EscapeWarning)
            warnings.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                             box->standardButton(box->defaultButton())});
        if (answer.kind == Answer::EscapeWarning) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (QAbstractButton *button = box->button(press))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            refuse(box);
    }

    void refuse(QWidget *modal)
    {
        const auto *box = qobject_cast<QMessageBox *>(modal);
        unexpected.append(QStringLiteral("%1 \"%2\"%3")
                              .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                                   box ? QStringLiteral(": ") + box->text() : QString()));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    struct Handled
    {
        QPointer<QWidget> widget;
        QElapsedTimer since;
    };

    QTimer timer;
    QQueue<Answer> answers;
    QList<Handled> handledModals;
};

// In a test: fails it, saying what they were, where modal windows came that
// no answer was queued for.
#define VERIFY_NO_UNEXPECTED_DIALOG(answers)                                                                 \
    QVERIFY2((answers).unexpected.isEmpty(), qPrintable((answers).unexpected.join(QLatin1Char('\n'))))

// The offscreen platform warns each time a dialog is shown that it cannot
// pass on size hints; that says nothing about the program, so it is dropped.
// Call from initTestCase, once QtTest's own message handler is in place.
inline void dropOffscreenDialogNoise()
{
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
            next(type, context, message);
    });
}

#endif // MODALANSWERS_H

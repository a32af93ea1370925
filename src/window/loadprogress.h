#ifndef LOADPROGRESS_H
#define LOADPROGRESS_H

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

class QEvent;
class QProgressDialog;
class QWidget;

// The way out of a load that waits: once a pipe or a device has kept the
// load going for about half a second, a modal dialog shows how much has been
// read and offers Cancel. Cancel, closing that dialog, or closing the window
// stops the load. A load that ends sooner, and every regular file (the
// reader never asks about those), shows nothing.
class LoadProgress : public QObject
{
public:
    LoadProgress(QWidget *window, const QString &path);
    ~LoadProgress() override;

    // The reader's progress callback: whether to go on.
    bool goOn(qint64 bytesRead);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr qint64 showAfterMs = 500;
    static constexpr qint64 updateEveryMs = 30;

    void show();

    // The window the dialog blocks, and the file being read
    QWidget *window;
    QString path;

    // When the load began, and when the dialog's text last changed
    QElapsedTimer since;
    QElapsedTimer lastUpdate;

    // The dialog once shown, and whether the window was closed meanwhile
    std::unique_ptr<QProgressDialog> dialog;
    bool windowClosed = false;
};

#endif // LOADPROGRESS_H

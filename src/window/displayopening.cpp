#include "displayopening.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> *heldMessages = nullptr;

// Why Qt opened no display, from the first thing it said while trying.
QString reasonFrom(const QList<HeldMessage> &messages)
{
    if (messages.isEmpty())
        return QStringLiteral("no platform could be started");
    const QString first = messages.first().text.trimmed();
    if (first.endsWith(QLatin1String("connect to display")) && qEnvironmentVariableIsEmpty("DISPLAY"))
        return first + QStringLiteral(" (DISPLAY is not set)");
    return first;
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages->append({type, QByteArray(context.category), text});
        return;
    }
    // Qt found no platform it could open and is about to abort.
    const QString line = QStringLiteral("stringsearch: cannot open a display: %1; --compare needs none\n")
                             .arg(reasonFrom(*heldMessages));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1); // the application object is half made: nothing of it may run now
}

} // namespace

DisplayOpening::DisplayOpening()
{
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(holdMessage);
}

DisplayOpening::~DisplayOpening()
{
    opened();
}

void DisplayOpening::opened()
{
    if (!heldMessages)
        return;
    qInstallMessageHandler(previousHandler);
    const QList<HeldMessage> held = std::move(*heldMessages);
    delete heldMessages;
    heldMessages = nullptr;
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

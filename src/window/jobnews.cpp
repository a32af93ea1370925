#include "jobnews.h"

#include <QMetaObject>

void JobNewsBase::wakeOwner()
{
    // By name, as BackgroundJob wakes its owner: Qt makes and frees the
    // queued call itself.
    QMetaObject::invokeMethod(this, "newsReady", Qt::QueuedConnection);
}

void JobNewsBase::newsReady()
{
    emit arrived();
}

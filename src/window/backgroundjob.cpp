#include "backgroundjob.h"

#include <QMetaObject>

void BackgroundJobBase::wakeOwner()
{
    // By name, so that Qt makes and frees the queued call itself: a functor
    // would be built here and freed on the owner's thread, a hand-off
    // through Qt's own locks.
    QMetaObject::invokeMethod(this, "resultReady", Qt::QueuedConnection);
}

// A wake-up may find the result taken already (by deliverIfEnded) or its job
// stopped; then there is nothing to do.
void BackgroundJobBase::resultReady()
{
    deliverIfEnded();
}

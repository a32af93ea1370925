#ifndef JOBNEWS_H
#define JOBNEWS_H

// News from a job beside the GUI thread while it runs (how far it is, what
// it has finished), for a window that shows it as it goes. The job posts
// from its thread; the items wait under a mutex of ours; one queued call
// that carries nothing wakes the thread the news lives in, which takes all
// that has come. As BackgroundJob hands over a result, so that
// ThreadSanitizer sees every hand-off.

#include <QList>
#include <QObject>

#include <mutex>
#include <utility>

class JobNewsBase : public QObject
{
Q_OBJECT

public:
    using QObject::QObject;

signals:
    // News has come: take() it.
    void arrived();

protected:
    // Called on the job's thread after posting, once until the news is taken.
    void wakeOwner();

private slots:
    void newsReady();
};

template <typename News>
class JobNews : public JobNewsBase
{
public:
    using JobNewsBase::JobNewsBase;

    // On any thread.
    void post(News news)
    {
        {
            const std::lock_guard<std::mutex> lock(postedLock);
            posted.append(std::move(news));
            if (wakeSent)
                return;
            wakeSent = true;
        }
        wakeOwner();
    }

    // On the thread the news lives in: everything posted so far, in order.
    QList<News> take()
    {
        const std::lock_guard<std::mutex> lock(postedLock);
        wakeSent = false;
        return std::exchange(posted, QList<News>());
    }

private:
    std::mutex postedLock;
    QList<News> posted;
    bool wakeSent = false; // a wake-up is on its way and nothing taken since
};

#endif // JOBNEWS_H

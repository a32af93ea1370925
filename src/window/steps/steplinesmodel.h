#ifndef STEPLINESMODEL_H
#define STEPLINESMODEL_H

// The steps of the trace shown as lines, one a step, that a screen reader
// reads one by one: made when a view asks for them, since a trace holds up
// to 100,000 comparisons and a line each is more than a screen shows.

#include "tracecache.h"

#include <QAbstractListModel>

class StepLinesModel : public QAbstractListModel
{
Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // The trace to show; none empties the list.
    void show(TraceCache::Traced traced);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The line of a step as display, accessible text and tool tip alike: the
    // tool tip shows a line too long for the list whole.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    TraceCache::Traced shown;
};

#endif // STEPLINESMODEL_H

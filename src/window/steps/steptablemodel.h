#ifndef STEPTABLEMODEL_H
#define STEPTABLEMODEL_H

// The table of the algorithm shown, one column an entry, its rows named in
// the vertical header: for Knuth-Morris-Pratt q, the pattern's character q
// and failure[q] for q = 0 to m; for Horspool each byte whose entry differs
// from m with its entry, then every other byte's. The naive search has none.

#include "tracecache.h"

#include <QAbstractTableModel>

class StepTableModel : public QAbstractTableModel
{
Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The trace whose table to show; none, or one without a table, empties it.
    void show(TraceCache::Traced traced);
    bool hasTable() const;

    // The column of the entry that move read, or -1 where it read none.
    int columnOf(const TraceMove &move) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const SearchTrace *trace() const { return shown ? &shown->trace : nullptr; }

    TraceCache::Traced shown;
};

#endif // STEPTABLEMODEL_H

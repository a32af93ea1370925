#ifndef STEPTABLEMODEL_H
#define STEPTABLEMODEL_H

// The table of the algorithm shown, its rows named in the vertical header:
// for Knuth-Morris-Pratt q, the pattern's character q and failure[q] for q
// = 0 to m, one column an entry; for Horspool each byte whose entry differs
// from m with its entry, then every other byte's; for Boyer-Moore its two
// tables one above the other, as the book sets them: each character c whose
// bmBc[c] differs from m with its entry, then every other character's, and
// below them i, the pattern's character i and bmGs[i] for i = 0 to m - 1;
// for Rabin-Karp its figures, one a row: the radix d, the modulus q, the
// pattern's hash p and h = d^(m-1) mod q. The naive search has none.

#include "tracecache.h"

#include <QAbstractTableModel>
#include <QItemSelection>

class StepTableModel : public QAbstractTableModel
{
Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The trace whose table to show; none, or one without a table, empties it.
    void show(TraceCache::Traced traced);
    bool hasTable() const;
    // Whether a column holds one entry (Knuth-Morris-Pratt's, Horspool's),
    // so that a click picks the whole column.
    bool entriesAreColumns() const;

    // The cells of the entries that move read: the column of its entry; for
    // Boyer-Moore after a mismatch its bmBc entry's and its bmGs entry's,
    // after a match bmGs[0]'s; for Rabin-Karp the pattern's hash, which the
    // window's is compared with. Empty where it read none.
    QItemSelection cellsRead(const TraceMove &move) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const SearchTrace *trace() const { return shown ? &shown->trace : nullptr; }
    QItemSelection column(int column, int firstRow, int lastRow) const;
    int badCharacterColumn(char16_t unit) const;
    QVariant boyerMooreCell(int row, int column, bool spoken) const;
    QVariant rabinKarpCell(int row) const;

    TraceCache::Traced shown;
};

#endif // STEPTABLEMODEL_H

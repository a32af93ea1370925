/*
 * Takes a whole new table each time and tells Qt's views only what differs from the one held.
 * show() is the sole way in: it compares the new headings and rows with its own, then resets,
 * updates or extends them. The other methods only read what show() last stored, so before its
 * first call the model has no rows or columns.
 */
#include "growthtablemodel.h"

void GrowthTableModel::show(const QStringList &newHeadings, const QList<QStringList> &newRows)
{
    // Past this test newRows has at least as many rows as are held, which the at(row) calls below
    // rely on.
    if (newHeadings != headings || newRows.size() < rows.size()) {
        beginResetModel();
        headings = newHeadings;
        rows = newRows;
        endResetModel();
        return;
    }
    const int before = int(rows.size());
    for (int row = 0; row < before; ++row) {
        if (rows.at(row) == newRows.at(row))
            continue;
        rows[row] = newRows.at(row);
        emit dataChanged(index(row, 0), index(row, int(headings.size()) - 1));
    }
    if (newRows.size() > before) {
        // Qt takes the last new row's index, not a count: growing from 5 rows to 10 passes 5 and
        // 9.
        beginInsertRows(QModelIndex(), before, int(newRows.size()) - 1);
        for (int row = before; row < newRows.size(); ++row)
            rows.append(newRows.at(row));
        endInsertRows();
    }
}

int GrowthTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int GrowthTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(headings.size());
}

QVariant GrowthTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= rows.at(index.row()).size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return rows.at(index.row()).at(index.column());
    if (role == Qt::TextAlignmentRole) {
        // The algorithm's name reads from the left; figures line up on the right.
        const bool name = headings.value(index.column()) == headings.value(2);
        return int((name ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant GrowthTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headings.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return headings.at(section);
    return QVariant();
}

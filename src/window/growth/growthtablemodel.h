#ifndef GROWTHTABLEMODEL_H
#define GROWTHTABLEMODEL_H

// The growth window's table: a row for each point and algorithm, the cells
// tableRows() makes of the figures. Rows that come in as the run goes on are
// added below, and the cells already there change in place, so that a
// keyboard or screen-reader user reading the table stays where they are.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class GrowthTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(const QStringList &headings, const QList<QStringList> &rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headings;
    QList<QStringList> rows;
};

#endif // GROWTHTABLEMODEL_H

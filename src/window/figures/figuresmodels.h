#ifndef FIGURESMODELS_H
#define FIGURESMODELS_H

// What the figures window's views show: the three latest searches side by
// side, a row a figure and a column a search, and each search's match
// positions. Both keep the view's current item when the figures change,
// so that a keyboard or screen-reader user stays where they were reading.

#include "searchfigures.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QLocale>

class QPalette;

class FiguresTableModel : public QAbstractTableModel
{
public:
    FiguresTableModel(const QString (&names)[3], QObject *parent);

    void show(const SideBySideFigures &figures);
    // The marked cells' colours, tinted from the palette the view draws with.
    void usePalette(const QPalette &palette);
    QColor markBackground() const { return markedBack; }
    QColor markText() const { return markedText; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The table as lines of tab-separated cells under a line of the names,
    // as a spreadsheet takes them.
    QString tabSeparated() const;

private:
    QString names[3];
    QList<FiguresRow> rows;
    QColor markedBack;
    QColor markedText;
};

class PositionsModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // 1-based positions, in the locale's digits.
    void show(const QList<qsizetype> &shown, const QLocale &locale);
    const QList<qsizetype> &shown() const { return positions; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<qsizetype> positions;
    QLocale here;
};

#endif // FIGURESMODELS_H

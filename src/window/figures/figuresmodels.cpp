/*
 * Serves two item views from plain values: a table with three fixed columns, and a flat list of
 * positions. In both, show() stores new values and signals the attached views, which then fetch
 * text, marks and colours through data(). The table's text export reads through headerData() and
 * data() as well, so a change to either also changes what is exported.
 */
#include "figuresmodels.h"
#include "addedwindow.h"

#include <QCoreApplication>
#include <QFont>
#include <QPalette>
#include <QStringList>

FiguresTableModel::FiguresTableModel(const QString (&algorithmNames)[3], QObject *parent)
    : QAbstractTableModel(parent)
{
    for (int i = 0; i < 3; ++i)
        names[i] = algorithmNames[i];
}

// The rows stand fixed for a given set of figures, so new figures change
// cells, not rows, and the current cell stays.
void FiguresTableModel::show(const SideBySideFigures &figures)
{
    // Sizes are compared first and the loop ends at the first difference, so at(row) stays in
    // range for both lists.
    bool sameRows = figures.rows.size() == rows.size();
    for (int row = 0; sameRows && row < rows.size(); ++row)
        sameRows = figures.rows.at(row).heading == rows.at(row).heading;
    if (!sameRows) {
        // A reset makes views drop their current cell and selection, so it is kept for changed
        // rows.
        beginResetModel();
        rows = figures.rows;
        endResetModel();
        return;
    }
    rows = figures.rows;
    // With no rows the last row would be -1, which gives no valid index to announce.
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, 2));
}

// A tint of the highlight over the base, so a marked cell stands out in
// the palette's own terms, its text kept readable on it; the bold and the
// mark's word tell it without colour too.
void FiguresTableModel::usePalette(const QPalette &palette)
{
    // One quarter highlight to three quarters base: a highlight channel of 0 over a base channel
    // of 255 gives 191. This comes before the text colour, which is measured against it.
    markedBack = AddedWindow::blended(palette.color(QPalette::Active, QPalette::Highlight),
                                      palette.color(QPalette::Active, QPalette::Base), 0.25);
    markedText = AddedWindow::readableAgainst(palette.color(QPalette::Active, QPalette::Text), markedBack);
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, 2));
}

int FiguresTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(rows.size());
}

int FiguresTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant FiguresTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= 3)
        return QVariant();
    const FiguresRow &row = rows.at(index.row());
    const QString &text = row.cells[index.column()];
    const bool marked = row.marked[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // An empty figure shows as a dash, in the export too; assistive tools get a word instead.
        return text.isEmpty() ? QStringLiteral("\u2014") : text;
    case Qt::AccessibleTextRole:
        return text.isEmpty() ? QCoreApplication::translate("FiguresWindow", "none") : text;
    case Qt::FontRole:
        if (marked) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::BackgroundRole:
        return marked ? QVariant(markedBack) : QVariant();
    case Qt::ForegroundRole:
        return marked ? QVariant(markedText) : QVariant();
    default:
        return QVariant();
    }
}

QVariant FiguresTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A name cut short in a narrow column shows whole in its tool tip.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
        return section >= 0 && section < 3 ? names[section] : QVariant();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < 3 ? names[section] : QVariant();
    if (section < 0 || section >= rows.size())
        return QVariant();
    const FiguresRow &row = rows.at(section);
    // A range reads after the time it belongs to.
    if (row.detail && role == Qt::DisplayRole)
        return QStringLiteral("\u00a0\u00a0\u00a0") + row.heading;
    // A detail row headed "range" below one headed "time" reads "time, range" here, while on
    // screen it is only indented. The name comes from the row directly above, so the order of rows
    // matters.
    if (row.detail && section > 0)
        return rows.at(section - 1).heading + QStringLiteral(", ") + row.heading;
    return row.heading;
}

QString FiguresTableModel::tabSeparated() const
{
    QStringList lines;
    // The empty first cell stands over the row headings and keeps each name above its own column.
    lines << QStringList{QString(), names[0], names[1], names[2]}.join(QLatin1Char('\t'));
    for (int row = 0; row < rows.size(); ++row) {
        // The accessible role gives a detail row its full name without the indent, so an exported
        // line makes sense alone.
        QStringList cells{headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString()};
        for (int column = 0; column < 3; ++column)
            cells << data(index(row, column), Qt::DisplayRole).toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void PositionsModel::show(const QList<qsizetype> &shown, const QLocale &locale)
{
    // Unchanged input skips the reset, so views keep their selection. The locale counts too,
    // because it decides how the digits are written.
    if (shown == positions && locale == here)
        return;
    beginResetModel();
    positions = shown;
    here = locale;
    endResetModel();
}

int PositionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(positions.size());
}

QVariant PositionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= positions.size())
        return QVariant();
    const QString number = here.toString(positions.at(index.row()));
    if (role == Qt::DisplayRole)
        return number;
    if (role == Qt::AccessibleTextRole)
        return QCoreApplication::translate("FiguresWindow", "position %1").arg(number);
    return QVariant();
}

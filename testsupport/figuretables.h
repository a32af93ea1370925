#ifndef FIGURETABLES_H
#define FIGURETABLES_H

// Reading the side-by-side table of the "Results" tool tip (rich text) in
// the tests: which columns of a row carry a mark such as "(fewest)".

#include <QList>
#include <QString>
#include <QStringList>

// The columns of the table's row headed heading whose cell carries (mark);
// {-1} where the table has no such row.
inline QList<int> markedColumns(const QString &table, const QString &heading, const QString &mark)
{
    const int start = table.indexOf(QStringLiteral("<tr><td>") + heading + QStringLiteral("</td>"));
    if (start < 0)
        return {-1};
    const int end = table.indexOf(QStringLiteral("</tr>"), start);
    const QStringList cells = table.mid(start, end - start).split(QStringLiteral("<td>")).mid(2);
    QList<int> marked;
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i].contains(QStringLiteral("(") + mark + QStringLiteral(")")))
            marked << i;
    }
    return marked;
}

#endif // FIGURETABLES_H

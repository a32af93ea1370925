/*
 * Lends a shared trace to list views as one row a step, wording a row only when a view asks for
 * it.
 */
#include "steplinesmodel.h"
#include "tracewords.h"

void StepLinesModel::show(TraceCache::Traced traced)
{
    beginResetModel();
    shown = std::move(traced);
    endResetModel();
}

int StepLinesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a row has no children, so a valid parent counts 0.
    return parent.isValid() || !shown ? 0 : int(shown->trace.steps.size());
}

QVariant StepLinesModel::data(const QModelIndex &index, int role) const
{
    if (!shown || !index.isValid()
        || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole))
        return QVariant();
    const SearchTrace &trace = shown->trace;
    return TraceWords::stepLine(trace, trace.steps.at(index.row()), shown->message, shown->pattern);
}

#include "steptablemodel.h"
#include "stepwords.h"
#include "tracewords.h"

namespace {

// The rows of each table, top to bottom.
enum FailureTableRow { QRow, CharacterRow, FailureRow, failureTableRows };
enum ShiftTableRow { ByteRow, ShiftRow, shiftTableRows };

} // namespace

void StepTableModel::show(TraceCache::Traced traced)
{
    beginResetModel();
    shown = std::move(traced);
    endResetModel();
}

bool StepTableModel::hasTable() const
{
    return trace() && (trace()->failure || trace()->shift);
}

int StepTableModel::columnOf(const TraceMove &move) const
{
    if (!trace())
        return -1;
    switch (move.kind) {
    case TraceMove::Kind::ByFailure:
        return trace()->failure ? int(move.matched) : -1;
    case TraceMove::Kind::ByShift: {
        if (!trace()->shift)
            return -1;
        const auto &entries = trace()->shift->entries;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).first == move.byte)
                return int(i);
        }
        return int(entries.size()); // every other byte's
    }
    case TraceMove::Kind::ByOne:
    case TraceMove::Kind::FirstMatch:
    case TraceMove::Kind::End:
        break;
    }
    return -1;
}

int StepTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !trace())
        return 0;
    if (trace()->failure)
        return failureTableRows;
    return trace()->shift ? shiftTableRows : 0;
}

int StepTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !trace())
        return 0;
    if (trace()->failure)
        return int(trace()->failure->size());
    return trace()->shift ? int(trace()->shift->entries.size()) + 1 : 0;
}

QVariant StepTableModel::data(const QModelIndex &index, int role) const
{
    if (!trace() || !index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    const bool spoken = role == Qt::AccessibleTextRole;
    if (role != Qt::DisplayRole && !spoken)
        return QVariant();
    const int column = index.column();
    const QString &pattern = shown->pattern;
    if (trace()->failure) {
        switch (index.row()) {
        case QRow:
            return QString::number(column);
        case CharacterRow:
            if (column == 0)
                return QString();
            return spoken ? TraceWords::quoted(pattern.at(column - 1)) : cellGlyph(pattern.at(column - 1));
        default:
            return QString::number(trace()->failure->at(column));
        }
    }
    const ShiftTable &shift = *trace()->shift;
    const bool other = column == shift.entries.size();
    if (index.row() == ShiftRow)
        return QString::number(other ? shift.defaultShift : shift.entries.at(column).second);
    if (other)
        return tr("other");
    const int byte = shift.entries.at(column).first;
    return spoken ? TraceWords::shiftTableKey(byte, pattern) : cellGlyph(QChar(byte));
}

// The rows are named at their left; the columns need no names of their own,
// so no strip of empty headers stands above them.
QVariant StepTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!trace() || orientation != Qt::Vertical || role != Qt::DisplayRole)
        return QVariant();
    if (trace()->failure) {
        switch (section) {
        case QRow:
            return QStringLiteral("q");
        case CharacterRow:
            return QStringLiteral("pattern[q]");
        default:
            return QStringLiteral("failure[q]");
        }
    }
    return section == ByteRow ? tr("byte") : tr("shift");
}

/*
 * Presents one finished trace as a flat, read-only table, whose layout depends on which of the
 * trace's optional tables is set. show() swaps the trace in, and the other methods read it through
 * trace(), which is null while nothing is shown. rowCount, columnCount, data and headerData test
 * the tables in the same order, so that they agree on one layout; a change to one has to be
 * matched in the others. cellsRead goes the other way, from a move of the trace to the cells of
 * that layout which it read, as a selection.
 */
#include "steptablemodel.h"
#include "stepwords.h"
#include "tracewords.h"

namespace {

// The rows of each table, top to bottom.
enum FailureTableRow { QRow, CharacterRow, FailureRow, failureTableRows };
// The last enumerator of each list is its number of rows, which rowCount returns, so a new row
// goes before it.
enum ShiftTableRow { ByteRow, ShiftRow, shiftTableRows };
// UnitRow and BadCharacterRow must stay adjacent, and so must IndexRow to GoodSuffixRow: cellsRead
// selects each group as one range from its first row to its last.
enum BoyerMooreRow { UnitRow, BadCharacterRow, IndexRow, PatternRow, GoodSuffixRow, boyerMooreRows };
enum RabinKarpRow { RadixRow, ModulusRow, PatternHashRow, HighOrderRow, rabinKarpRows };

} // namespace

// The swap stands between the two reset calls because row count, column count and cells may all
// change at once; views drop their old indexes and selections and read the model anew. A null
// trace leaves an empty model.
void StepTableModel::show(TraceCache::Traced traced)
{
    beginResetModel();
    shown = std::move(traced);
    endResetModel();
}

bool StepTableModel::hasTable() const
{
    return trace() && (trace()->failure || trace()->shift || trace()->boyerMoore || trace()->rabinKarp);
}

bool StepTableModel::entriesAreColumns() const
{
    return trace() && (trace()->failure || trace()->shift);
}

// A column outside the table gives an empty selection, so cellsRead can pass on a move's figure
// without checking it first.
QItemSelection StepTableModel::column(int column, int firstRow, int lastRow) const
{
    if (column < 0 || column >= columnCount())
        return QItemSelection();
    return QItemSelection(index(firstRow, column), index(lastRow, column));
}

// The column of unit's bmBc entry: its own, or every other character's.
int StepTableModel::badCharacterColumn(char16_t unit) const
{
    // The caller must have made sure that the trace has Boyer-Moore tables; this is dereferenced
    // unchecked.
    const auto &entries = trace()->boyerMoore->badCharacter;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).first == unit)
            return int(i);
    }
    // One past the listed entries is the column that data() labels "other". With three entries, a
    // character not among them gives column 3.
    return int(entries.size());
}

QItemSelection StepTableModel::cellsRead(const TraceMove &move) const
{
    if (!trace())
        return QItemSelection();
    const int lastRow = rowCount() - 1;
    switch (move.kind) {
    case TraceMove::Kind::ByFailure:
        // Column q of the failure table belongs to q matched characters, so the move's count is
        // the column itself: after 3 matches, column 3 with its index, character and failure
        // value.
        return trace()->failure ? column(int(move.matched), 0, lastRow) : QItemSelection();
    case TraceMove::Kind::ByShift: {
        if (!trace()->shift)
            return QItemSelection();
        const auto &entries = trace()->shift->entries;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // The columns stand in the order of the entries, so the position found here is the
            // column.
            if (entries.at(i).first == move.byte)
                return column(int(i), 0, lastRow);
        }
        return column(int(entries.size()), 0, lastRow); // every other byte's
    }
    case TraceMove::Kind::BadCharacter:
    case TraceMove::Kind::GoodSuffix:
    case TraceMove::Kind::BothRules: {
        // The larger of the two rules' shifts: both entries are read.
        if (!trace()->boyerMoore)
            return QItemSelection();
        QItemSelection cells = column(badCharacterColumn(move.unit), UnitRow, BadCharacterRow);
        // The two entries usually stand in different columns, and their row ranges never overlap,
        // so Select simply adds the second range to the first.
        cells.merge(column(int(move.patternPosition), IndexRow, GoodSuffixRow), QItemSelectionModel::Select);
        return cells;
    }
    case TraceMove::Kind::AfterMatch:
        // The shift after a match comes from the good-suffix entry 0 alone, so nothing in the
        // upper two rows is selected.
        return trace()->boyerMoore ? column(0, IndexRow, GoodSuffixRow) : QItemSelection();
    case TraceMove::Kind::HashesDiffer:
    case TraceMove::Kind::WindowMatches:
    case TraceMove::Kind::SpuriousHit:
        return trace()->rabinKarp ? column(0, PatternHashRow, PatternHashRow) : QItemSelection();
    // These moves look nothing up in a table, so the selection is empty.
    case TraceMove::Kind::ByOne:
    case TraceMove::Kind::FirstMatch:
    case TraceMove::Kind::End:
        break;
    }
    return QItemSelection();
}

int StepTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells of a flat table have no rows beneath them.
    if (parent.isValid() || !trace())
        return 0;
    if (trace()->failure)
        return failureTableRows;
    if (trace()->boyerMoore)
        return boyerMooreRows;
    if (trace()->rabinKarp)
        return rabinKarpRows;
    return trace()->shift ? shiftTableRows : 0;
}

int StepTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !trace())
        return 0;
    if (trace()->failure)
        return int(trace()->failure->size());
    // The two tables share the columns, so the wider one decides. Three bad-character entries and
    // the one for other characters need 4 columns; with 8 good-suffix entries the model has 8, and
    // the upper rows are blank from column 4 on.
    if (trace()->boyerMoore)
        return int(qMax(trace()->boyerMoore->badCharacter.size() + 1, trace()->boyerMoore->goodSuffix.size()));
    if (trace()->rabinKarp)
        return 1;
    // The extra column holds the default shift of the bytes not listed.
    return trace()->shift ? int(trace()->shift->entries.size()) + 1 : 0;
}

QVariant StepTableModel::data(const QModelIndex &index, int role) const
{
    if (!trace() || !index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // Both roles carry the same content, but a screen reader gets characters in words where the
    // eye gets a glyph.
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
            // Here the pattern's characters count from 1, so q = 0 has none and its cell is blank.
            // For the pattern "aba", column 3 shows pattern.at(2), the last 'a'.
            if (column == 0)
                return QString();
            return spoken ? TraceWords::quoted(pattern.at(column - 1)) : cellGlyph(pattern.at(column - 1));
        default:
            return QString::number(trace()->failure->at(column));
        }
    }
    if (trace()->boyerMoore)
        return boyerMooreCell(index.row(), column, spoken);
    if (trace()->rabinKarp)
        return rabinKarpCell(index.row());
    // A valid index of this model exists only where rowCount is above 0; with the other three
    // tables ruled out, the shift table must be set.
    const ShiftTable &shift = *trace()->shift;
    const bool other = column == shift.entries.size();
    if (index.row() == ShiftRow)
        return QString::number(other ? shift.defaultShift : shift.entries.at(column).second);
    if (other)
        return tr("other");
    const int byte = shift.entries.at(column).first;
    return spoken ? TraceWords::shiftTableKey(byte, pattern) : cellGlyph(QChar(byte));
}

// The bad-character table's columns stand left, the good-suffix table's
// below them; a cell past either table's last column is empty.
QVariant StepTableModel::boyerMooreCell(int row, int column, bool spoken) const
{
    const BoyerMooreTable &tables = *trace()->boyerMoore;
    if (row == UnitRow || row == BadCharacterRow) {
        const qsizetype entries = tables.badCharacter.size();
        // Column entries itself is still in use, for the other characters; only those beyond it
        // are blank.
        if (column > entries)
            return QString();
        const bool other = column == entries;
        if (row == BadCharacterRow)
            return QString::number(other ? tables.defaultShift : tables.badCharacter.at(column).second);
        if (other)
            return tr("other");
        const QChar unit(tables.badCharacter.at(column).first);
        return spoken ? TraceWords::quoted(unit) : cellGlyph(unit);
    }
    // The good-suffix table has no column for others, so the first column past its size is already
    // blank. This check also guards the reads of the pattern and the table below.
    if (column >= tables.goodSuffix.size())
        return QString();
    switch (row) {
    case IndexRow:
        return QString::number(column);
    case PatternRow: {
        const QChar unit = shown->pattern.at(column);
        return spoken ? TraceWords::quoted(unit) : cellGlyph(unit);
    }
    default:
        return QString::number(tables.goodSuffix.at(column));
    }
}

// The figures are plain numbers, so they read the same on screen and aloud, and data() passes
// neither the role nor the column.
QVariant StepTableModel::rabinKarpCell(int row) const
{
    const RabinKarpFigures &figures = *trace()->rabinKarp;
    switch (row) {
    case RadixRow:
        return QString::number(figures.radix);
    case ModulusRow:
        return QString::number(figures.modulus);
    case PatternHashRow:
        return QString::number(figures.patternHash);
    default:
        return QString::number(figures.highOrder);
    }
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
    if (trace()->boyerMoore) {
        switch (section) {
        case UnitRow:
            return QStringLiteral("c");
        case BadCharacterRow:
            return QStringLiteral("bmBc[c]");
        case IndexRow:
            return QStringLiteral("i");
        case PatternRow:
            return QStringLiteral("pattern[i]");
        default:
            return QStringLiteral("bmGs[i]");
        }
    }
    if (trace()->rabinKarp) {
        switch (section) {
        case RadixRow:
            return tr("radix d");
        case ModulusRow:
            return tr("modulus q");
        case PatternHashRow:
            return tr("pattern's hash p");
        default:
            return tr("h = d^(m-1) mod q");
        }
    }
    // The shift table is what remains here. A trace without any table has no rows to be named.
    return section == ByteRow ? tr("byte") : tr("shift");
}

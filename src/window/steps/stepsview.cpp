/*
 * Draws one step of a traced search as cells in a horizontally scrolled view, and puts the same
 * cells into words for screen readers. setTexts lays down the two texts and drops the old step;
 * setStep then turns the step's comparisons into marks per cell, which painting and cellName both
 * read. The scroll bar's value is the one record of the position and counts columns, not pixels.
 * Sizes come from the font and colours from the palette; both are kept, and taken anew when either
 * changes.
 */
#include "stepsview.h"
#include "stepwords.h"
#include "tracewords.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>

StepsView::StepsView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    installStepsViewAccessibility();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    setFont(font);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Colours and sizes must be in place before the first paint or size hint; measure() reads the
    // font set above.
    drawn = stepColours(palette());
    measure();
    // A scroll changes which cells have a rectangle, so assistive tools are told as well as the
    // viewport repainted.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] {
        viewport()->update();
        QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&changed);
    });
}

void StepsView::setTexts(const QString &messageText, const QString &patternText, bool withHashes)
{
    message = messageText;
    pattern = patternText;
    // The line of hashes changes contentHeight(), and the height is fixed to the hint, so the
    // layout must ask for it again.
    if (hashRow != withHashes) {
        hashRow = withHashes;
        updateGeometry();
    }
    // Back to the first column; clearStep() then sets the range by the new message's length.
    horizontalScrollBar()->setValue(0);
    clearStep();
}

void StepsView::setStep(const TraceStep &shown, qint64 carriedOver, std::optional<Hashes> hashesThere)
{
    step = shown;
    stepShown = true;
    carried = carriedOver;
    hashes = hashesThere;
    // Marks belong to one step: left in place, those of the step before would mix with the new
    // ones.
    messageMarks.clear();
    patternMarks.clear();
    qint64 from = patternStart();
    qint64 to = patternStart() + pattern.size();
    for (qsizetype i = 0; i < step.compared.size(); ++i) {
        const TracedComparison &comparison = step.compared.at(i);
        // A cell met for the first time gets fresh marks with equal true, so one unequal
        // comparison turns it false for good. A message cell compared first as equal and third as
        // unequal holds orders 1 and 3 and counts as unequal.
        for (Marks *marks : {&messageMarks[comparison.messageIndex], &patternMarks[comparison.patternIndex]}) {
            marks->orders << int(i + 1);
            marks->equal = marks->equal && comparison.equal;
        }
    }
    // A pattern wider than the view: the compared cells come first.
    if (!step.compared.isEmpty() && pattern.size() > columnsInSight()) {
        // The first comparison in the order made, which need not be the leftmost; one column is
        // enough to bring it into sight.
        from = step.compared.first().messageIndex;
        to = from + 1;
    }
    // The range comes before the move: bringIntoSight() stops at the bar's maximum, which may have
    // to grow for a pattern reaching past the message's end.
    updateScrollRange();
    bringIntoSight(from, to);
    viewport()->update();
    QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&changed);
}

void StepsView::clearStep()
{
    step = TraceStep();
    // Unset before updateScrollRange(), so that the range covers the message alone again.
    stepShown = false;
    carried = 0;
    hashes.reset();
    messageMarks.clear();
    patternMarks.clear();
    updateScrollRange();
    viewport()->update();
}

qint64 StepsView::firstColumn() const
{
    return horizontalScrollBar()->value();
}

qint64 StepsView::columnsInSight() const
{
    // Whole columns only: a viewport 500 wide with a margin of 6 and cells of 24 gives 488 / 24 =
    // 20, and the part left over stays blank. At least 1, however narrow the view.
    return qMax(1, (viewport()->width() - 2 * margin) / cellWidth);
}

int StepsView::contentHeight() const
{
    // From the top: ruler, message row, marks, pattern row, orders, and the hashes if the search
    // has them. The rows in paintEvent() and cellRect() must add up to the same.
    return 2 * margin + rulerHeight + 2 * cellHeight + markHeight + orderHeight + (hashRow ? orderHeight : 0);
}

QSize StepsView::sizeHint() const
{
    // Room for the scroll bar is kept even while it is hidden; otherwise its coming would cover
    // the lowest row, as nothing scrolls vertically.
    const int scrollBar =
        horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : horizontalScrollBar()->sizeHint().height();
    return QSize(40 * cellWidth + 2 * margin, contentHeight() + scrollBar + 2 * frameWidth());
}

QSize StepsView::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // The width may shrink, since columns scroll; the height may not.
    return QSize(8 * cellWidth + 2 * margin, hint.height());
}

void StepsView::measure()
{
    const QFontMetrics metrics(font());
    // The wider of M and the open box sign, which a fallback font may draw wider than the fixed
    // font's letters.
    cellWidth = qMax(metrics.horizontalAdvance(QLatin1Char('M')), metrics.horizontalAdvance(QChar(0x2423))) + 10;
    cellHeight = metrics.height() + 10;
    const QFontMetrics small(smallFont());
    rulerHeight = small.height() + 8;
    markHeight = metrics.height();
    orderHeight = small.height() + 4;
    updateGeometry();
    updateScrollRange();
}

QFont StepsView::smallFont() const
{
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.6);
    return small;
}

void StepsView::updateScrollRange()
{
    qint64 columns = message.size();
    // A pattern of 5 at column 8 of a message of 10 needs 13 columns, so with 10 in sight the last
    // first column is 3.
    if (stepShown)
        columns = qMax(columns, patternStart() + pattern.size());
    const qint64 last = qMax<qint64>(0, columns - columnsInSight());
    // A scroll bar counts in int: past that, the view reaches the columns
    // in sight through the steps alone, which move it as they need.
    horizontalScrollBar()->setRange(0, int(qMin<qint64>(last, std::numeric_limits<int>::max())));
    horizontalScrollBar()->setPageStep(int(columnsInSight()));
    horizontalScrollBar()->setSingleStep(1);
}

void StepsView::bringIntoSight(qint64 from, qint64 to)
{
    const qint64 first = firstColumn();
    const qint64 inSight = columnsInSight();
    // The range is half-open, and one wholly in sight moves nothing, so the view stays still
    // between near steps.
    if (from >= first && to <= first + inSight)
        return;
    // A range that fits is centred: columns 50 to 54 with 20 in sight start the view at 50 - (20 -
    // 4) / 2 = 42. A wider one starts at its first column.
    const qint64 wanted = to - from <= inSight ? from - (inSight - (to - from)) / 2 : from;
    horizontalScrollBar()->setValue(int(qBound(qint64(0), wanted, qint64(horizontalScrollBar()->maximum()))));
}

int StepsView::columnX(qint64 column) const
{
    // Subtracted in 64 bits before narrowing, so a column far into a long message still gives a
    // small offset when in sight.
    return margin + int(column - firstColumn()) * cellWidth;
}

// The index is into the row's own text and is not checked against its length; callers keep to it.
QRect StepsView::cellRect(Row row, qint64 index) const
{
    const qint64 column = row == Row::Message ? index : patternStart() + index;
    if (row == Row::Pattern && !stepShown)
        return QRect();
    if (column < firstColumn() || column >= firstColumn() + columnsInSight())
        return QRect();
    const int top = margin + rulerHeight + (row == Row::Message ? 0 : cellHeight + markHeight);
    return QRect(columnX(column), top, cellWidth, cellHeight);
}

QString StepsView::ordersText(const Marks &marks) const
{
    QStringList orders;
    for (const int order : marks.orders)
        orders << QString::number(order);
    return orders.join(QLatin1Char(','));
}

QString StepsView::cellName(Row row, qint64 index) const
{
    const bool inMessage = row == Row::Message;
    const QString &text = inMessage ? message : pattern;
    if (index < 0 || index >= text.size())
        return QString();
    // Positions are spoken from 1, though kept from 0: pattern index 3 at alignment 4 reads as
    // pattern 4 under message 8.
    const QString position = QString::number(index + 1);
    const QString character = TraceWords::quoted(text.at(index));
    QString name = inMessage ? tr("message %1 %2").arg(position, character)
                             : tr("pattern %1 %2 under message %3").arg(position, character).arg(patternStart() + index + 1);
    const QHash<qint64, Marks> &marks = inMessage ? messageMarks : patternMarks;
    const auto found = marks.constFind(index);
    if (found == marks.constEnd()) {
        // Only a cell without a comparison is called carried over; a comparison in this step takes
        // precedence, as in the painting.
        if (!inMessage && index < carried)
            name += tr(", matched before this step");
        return name;
    }
    QStringList comparisons;
    for (const int order : found->orders) {
        // Orders start at 1, the list of comparisons at 0.
        const TracedComparison &comparison = step.compared.at(order - 1);
        const QString word = inMessage ? tr("comparison %1 with pattern %2").arg(order).arg(comparison.patternIndex + 1)
                                       : tr("comparison %1").arg(order);
        comparisons << word + TraceWords::lowBytesNote(comparison, message, pattern)
                + (comparison.equal ? tr(": equal") : tr(": not equal"));
    }
    return name + QStringLiteral(", ") + comparisons.join(QStringLiteral("; "));
}

void StepsView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), drawn.background);
    if (hasFocus()) {
        // Where Tab has brought the focus: Left and Right step from here too.
        painter.setPen(QPen(drawn.focus, 2));
        // Drawn one pixel in, so that the two-pixel pen is not cut off at the edge.
        painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
    }
    const qint64 first = firstColumn();
    const qint64 last = first + columnsInSight(); // one past
    const QFont small = smallFont();
    const QFontMetrics smallMetrics(small);
    const QColor &grid = drawn.grid;

    // The ruler: a tick a position, a number every few, and the alignment's
    // number marked wherever it falls.
    const int rulerBottom = margin + rulerHeight;
    // The last position is the widest number; the 6 pixels keep neighbours apart.
    const int widest = smallMetrics.horizontalAdvance(QString::number(qMax<qint64>(message.size(), 1))) + 6;
    qint64 every = 1;
    // The first interval whose numbers do not touch: with cells of 24 and numbers of 60, 1 and 2
    // give 24 and 48, so every fifth is numbered. The loop's step hides the member of that name.
    for (const qint64 step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 100000, 1000000}) {
        every = step;
        if (step * cellWidth >= widest)
            break;
    }
    painter.setFont(small);
    const qint64 alignmentColumn = stepShown ? patternStart() : -1;
    for (qint64 column = first; column < last && column < message.size(); ++column) {
        const int x = columnX(column);
        painter.setPen(grid);
        painter.drawLine(x, rulerBottom - 4, x, rulerBottom);
        const qint64 position = column + 1;
        const bool isAlignment = column == alignmentColumn;
        // Numbers that would run into the alignment's give way to it: with the same sizes, those
        // up to two columns either side.
        const bool nearAlignment = alignmentColumn >= 0 && !isAlignment
            && qAbs(column - alignmentColumn) * cellWidth < widest;
        if (!isAlignment && (nearAlignment || (position % every != 0 && position != 1)))
            continue;
        QFont numberFont = small;
        numberFont.setBold(isAlignment);
        painter.setFont(numberFont);
        painter.setPen(isAlignment ? drawn.alignment : drawn.text);
        // Twice the widest number and centred on the cell, as a number may be wider than its cell.
        const QRect box(x + cellWidth / 2 - widest, margin, 2 * widest, rulerHeight - 5);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, QString::number(position));
        painter.setFont(small);
    }

    // The message cells.
    const QFont big = font();
    const auto drawCell = [&](const QRect &cell, const QString &glyph, const QColor &fill, const QColor &ink,
                              const QColor &border, int borderWidth) {
        painter.fillRect(cell, fill);
        painter.setPen(QPen(border, borderWidth));
        // Keeps the whole border within the cell: a pen of 3 on a cell of 24 covers exactly its 24
        // pixels, and neighbours are not painted over.
        painter.drawRect(cell.adjusted(borderWidth / 2, borderWidth / 2, -(borderWidth + 1) / 2, -(borderWidth + 1) / 2));
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignCenter, glyph);
    };
    const auto drawCompared = [&](const QRect &cell, const QString &glyph, const Marks &marks) {
        drawCell(cell, glyph, marks.equal ? drawn.equalFill : drawn.unequalFill,
                 marks.equal ? drawn.equalText : drawn.unequalText, marks.equal ? drawn.equalInk : drawn.unequalInk, 3);
    };
    painter.setFont(big);
    for (qint64 column = first; column < last && column < message.size(); ++column) {
        const QRect cell = cellRect(Row::Message, column);
        const auto marks = messageMarks.constFind(column);
        if (marks == messageMarks.constEnd())
            drawCell(cell, cellGlyph(message.at(column)), drawn.background, drawn.text, grid, 1);
        else
            drawCompared(cell, cellGlyph(message.at(column)), *marks);
    }
    if (!stepShown)
        return;

    // The pattern at the alignment, the marks between the rows, the order under it.
    const int markTop = margin + rulerHeight + cellHeight;
    const int orderTop = markTop + markHeight + cellHeight;
    // Starts at the first pattern cell in sight: with the view at column 42 and the pattern at 40,
    // index 2.
    for (qint64 index = qMax<qint64>(0, first - patternStart()); index < pattern.size(); ++index) {
        const qint64 column = patternStart() + index;
        if (column >= last)
            break;
        const QRect cell = cellRect(Row::Pattern, index);
        const auto marks = patternMarks.constFind(index);
        if (marks == patternMarks.constEnd()) {
            if (index < carried)
                drawCell(cell, cellGlyph(pattern.at(index)), drawn.carriedFill, drawn.carriedText, grid, 1);
            else
                drawCell(cell, cellGlyph(pattern.at(index)), drawn.background, drawn.text, grid, 1);
            continue;
        }
        drawCompared(cell, cellGlyph(pattern.at(index)), *marks);
        QFont markFont = big;
        markFont.setBold(true);
        painter.setFont(markFont);
        painter.setPen(marks->equal ? drawn.equalInk : drawn.unequalInk);
        painter.drawText(QRect(cell.left(), markTop, cellWidth, markHeight), Qt::AlignCenter,
                         marks->equal ? QStringLiteral("=") : QStringLiteral("\u2260"));
        painter.setFont(small);
        // Three cells wide, so that a list such as 1,12 has room beyond its own cell.
        painter.drawText(QRect(cell.left() - cellWidth, orderTop, 3 * cellWidth, orderHeight),
                         Qt::AlignHCenter | Qt::AlignTop, ordersText(*marks));
        // drawCell() writes in the painter's current font, so the next cell needs the big one
        // back.
        painter.setFont(big);
    }

    // Rabin-Karp's hashes, from under the window's first character on, as
    // far left as they must go to show whole.
    if (hashes) {
        // Colours the hashes by their own equality, not the texts': a spurious hit shows as equal
        // here with an unequal pair above.
        const bool equal = hashes->window == hashes->pattern;
        const QString text = TraceWords::hashes(hashes->window, hashes->pattern);
        painter.setFont(small);
        painter.setPen(equal ? drawn.equalInk : drawn.unequalInk);
        const int width = smallMetrics.horizontalAdvance(text) + 2;
        // With 300 pixels, a margin of 6 and a text of 200, a window at 150 is pulled back to 94.
        // A text too wide for the view starts at the left margin.
        const int x = qMax(margin, qMin(columnX(patternStart()), viewport()->width() - margin - width));
        painter.drawText(QRect(x, orderTop + orderHeight, width, orderHeight), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void StepsView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Another width means another number of columns in sight, on which the range and the page step
    // rest.
    updateScrollRange();
}

// The view scrolls one way only: the wheel turns it either way it is turned.
void StepsView::wheelEvent(QWheelEvent *event)
{
    QCoreApplication::sendEvent(horizontalScrollBar(), event);
}

void StepsView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // measure() also asks for a new layout and scroll range, as the cells change size.
    if (event->type() == QEvent::FontChange)
        measure();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        drawn = stepColours(palette());
        viewport()->update();
    }
}

void StepsView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus frame is painted by hand in the viewport, so it appears only with a repaint.
    viewport()->update();
}

void StepsView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Likewise, the frame goes only when the viewport is painted again.
    viewport()->update();
}

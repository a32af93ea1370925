/*
 * Draws one chart of measured lines and dashed bounds over a log2 length axis, and rebuilds it
 * whole at each draw. draw keeps the data and palette, makes a new QChart with its axes, adds the
 * algorithms' lines and then the bounds, wires up the legend, and only then swaps the old chart
 * out. The line lists point into the current chart and are refilled each time, while the set of
 * hidden names outlives it, so a line switched off stays off. A hover goes from a line's index to
 * the nearest data point, whose text the describe callback supplies.
 */
#include "growthchart.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QValueAxis>

#include <cmath>
#include <iterator>

namespace {

// The lines' colours before the palette moves them: hues far apart, in the
// order the algorithms come. More algorithms than colours go round again;
// their markers still tell them apart.
const QColor lineHues[] = {
    QColor(0x1f, 0x77, 0xb4), // blue
    QColor(0xd6, 0x27, 0x28), // red
    QColor(0x2c, 0xa0, 0x2c), // green
    QColor(0x94, 0x67, 0xbd), // purple
    QColor(0xff, 0x7f, 0x0e), // orange
    QColor(0x8c, 0x56, 0x4b), // brown
    QColor(0xe3, 0x77, 0xc2), // pink
};

// The markers' shapes, one per line: circle, square, triangle, diamond,
// triangle down, star, cross.
enum class Shape { Circle, Square, Triangle, Diamond, TriangleDown, Star, Cross };
const Shape shapes[] = {Shape::Circle, Shape::Square, Shape::Triangle, Shape::Diamond,
                        Shape::TriangleDown, Shape::Star, Shape::Cross};

// The outline lies in a square from (0, 0) to (size, size) with y growing downwards, so a small y
// is near the top.
QPainterPath pathOf(Shape shape, double size)
{
    const double r = size / 2;
    const QPointF c(r, r);
    QPainterPath path;
    // Needs at least one corner, since first() on an empty list is not allowed. The loop starts at
    // the first corner again, which adds a line of no length and doesn't alter the shape.
    const auto polygon = [&](const QList<QPointF> &corners) {
        path.moveTo(corners.first());
        for (const QPointF &corner : corners)
            path.lineTo(corner);
        path.closeSubpath();
    };
    // A margin that keeps the smoothed edge inside the image: at size 48 it is 3.84, which leaves
    // the circle a radius of 20.16.
    const double inset = size * 0.08;
    switch (shape) {
    case Shape::Circle:
        path.addEllipse(c, r - inset, r - inset);
        break;
    case Shape::Square:
        path.addRect(QRectF(2 * inset, 2 * inset, size - 4 * inset, size - 4 * inset));
        break;
    case Shape::Triangle:
        polygon({QPointF(r, inset), QPointF(size - inset, size - 2 * inset), QPointF(inset, size - 2 * inset)});
        break;
    case Shape::TriangleDown:
        polygon({QPointF(inset, 2 * inset), QPointF(size - inset, 2 * inset), QPointF(r, size - inset)});
        break;
    case Shape::Diamond:
        polygon({QPointF(r, inset), QPointF(size - inset, r), QPointF(r, size - inset), QPointF(inset, r)});
        break;
    case Shape::Star: {
        QList<QPointF> corners;
        for (int k = 0; k < 10; ++k) {
            // Ten corners, 36 degrees apart, starting at -90 degrees, which is straight up because
            // y grows downwards. Even corners are the points and odd ones the notches at 45
            // percent of the radius: at size 48, 20.16 and about 9.07.
            const double angle = M_PI / 5 * k - M_PI / 2;
            const double radius = (k % 2 == 0 ? r - inset : (r - inset) * 0.45);
            corners << c + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        polygon(corners);
        break;
    }
    case Shape::Cross: {
        const double arm = size * 0.18;
        path.addRect(QRectF(r - arm, inset, 2 * arm, size - 2 * inset));
        path.addRect(QRectF(inset, r - arm, size - 2 * inset, 2 * arm));
        // The two bars overlap in the middle. The default odd-even rule would leave that square
        // empty; winding fills it.
        path.setFillRule(Qt::WindingFill);
        break;
    }
    }
    return path;
}

// Lengths have to be above zero, for the logarithms here and for the axis. The labels slant beyond
// twelve doublings: from 16 to 65,536 is exactly twelve and they stay level, to 131,072 is
// thirteen and they slant.
QAbstractAxis *lengthAxis(const ChartData &data, const QColor &text, const QColor &line, const QColor &grid)
{
    auto *axis = new QLogValueAxis;
    axis->setBase(2);
    // A little room either side, so that the first and last markers show whole.
    const double shortest = double(data.shortest);
    // Never below the shortest, so the range can't turn round.
    const double longest = double(qMax(data.longest, data.shortest));
    // A factor, not a sum, as the axis is logarithmic. Lengths from 1,000 to 8,000 give about 812
    // to 9,849. A single length of 1,024 would give a range of no width, so it gets a whole
    // doubling each side: 512 to 2,048.
    const double room = shortest == longest ? 2 : std::pow(2.0, 0.3);
    axis->setRange(shortest / room, longest * room);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(data.lengthTitle);
    axis->setLabelsBrush(text);
    axis->setTitleBrush(text);
    axis->setLinePenColor(line);
    axis->setGridLineColor(grid);
    // Many lengths: the labels slant, so that each still reads.
    if (std::log2(longest / shortest) > 12)
        axis->setLabelsAngle(-45);
    return axis;
}

QAbstractAxis *valueAxis(const ChartData &data, const QColor &text, const QColor &line, const QColor &grid,
                         const QColor &minorGrid)
{
    QAbstractAxis *axis = nullptr;
    // The logarithmic axis needs a floor above zero, which the data has to bring; the linear one
    // starts at 0 and doesn't look at the floor.
    if (data.logarithmic) {
        auto *logarithmic = new QLogValueAxis;
        logarithmic->setBase(10);
        logarithmic->setRange(data.floor, data.ceiling);
        logarithmic->setLabelFormat(QStringLiteral("%g"));
        logarithmic->setMinorTickCount(-1); // the minor ticks between powers of ten
        logarithmic->setMinorGridLineColor(minorGrid);
        axis = logarithmic;
    } else {
        auto *linear = new QValueAxis;
        linear->setRange(0, data.ceiling);
        // Works on the range already set, so it must follow setRange; it may widen the range to
        // get round tick values.
        linear->applyNiceNumbers();
        linear->setLabelFormat(QStringLiteral("%.3g"));
        axis = linear;
    }
    // tr is called through GrowthChart because this is a free function with no translation context
    // of its own.
    axis->setTitleText(data.logarithmic ? GrowthChart::tr("%1 (log scale)").arg(data.valueTitle) : data.valueTitle);
    axis->setLabelsBrush(text);
    axis->setTitleBrush(text);
    axis->setLinePenColor(line);
    axis->setGridLineColor(grid);
    return axis;
}

} // namespace

GrowthChart::GrowthChart(Describe describeBy, QWidget *parent)
    : QChartView(parent), describe(std::move(describeBy))
{
    setRenderHint(QPainter::Antialiasing);
    // The same figures are in the table, which the keyboard reaches; the
    // chart is for the eye and the pointer.
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(380);
}

// The hue is only a starting point: it is adjusted against the background the line lies on, so one
// algorithm can look slightly different in a light and a dark palette.
QColor GrowthChart::lineColour(int i, const QColor &background)
{
    const QColor hue = lineHues[i % int(std::size(lineHues))];
    return AddedWindow::readableAgainst(hue, background, AddedWindow::leastGraphicContrast);
}

// A mix of text and base keeps the bounds quieter than the measured lines, but a mix alone
// promises no contrast, so it goes through the same adjustment as they do.
QColor GrowthChart::boundColour(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    return AddedWindow::readableAgainst(AddedWindow::blended(palette.color(QPalette::Text), base, 0.55), base,
                                        AddedWindow::leastGraphicContrast);
}

QImage GrowthChart::marker(int i, const QColor &colour)
{
    constexpr int size = 48; // drawn at the marker's size: room for a scaled screen
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before the shape is painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(pathOf(shapes[i % int(std::size(shapes))], size));
    return image;
}

// shown and colours are set first because the helpers below read them. The two lists are emptied
// because their pointers belong to the chart about to be deleted; hidden is left as it is, for the
// new lines to look themselves up in.
void GrowthChart::draw(const ChartData &data, const QPalette &palette)
{
    shown = data;
    colours = palette;
    algorithms.clear();
    bounds.clear();
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QColor line = AddedWindow::readableAgainst(AddedWindow::blended(text, base, 0.6), base,
                                                     AddedWindow::leastGraphicContrast);
    const QColor grid = AddedWindow::blended(text, base, 0.18);
    const QColor minorGrid = AddedWindow::blended(text, base, 0.07);

    auto *chart = new QChart;
    chart->setBackgroundBrush(base);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundBrush(base);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setTitle(data.title);
    chart->setTitleBrush(text);
    QFont titleFont = font();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    // Beside the plot, an entry a line: the bounds' names are long.
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true);
    chart->legend()->setLabelColor(text);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    // Both axes go in before any line, because each line attaches itself to whatever axes the
    // chart has at that moment.
    chart->addAxis(lengthAxis(data, text, line, grid), Qt::AlignBottom);
    chart->addAxis(valueAxis(data, text, line, grid, minorGrid), Qt::AlignLeft);

    // Added in the data's order, so that a line's place in algorithms is also its series' place in
    // shown.series, which pointText relies on.
    for (int i = 0; i < data.series.size(); ++i)
        addAlgorithmLine(chart, data.series.at(i), i);
    for (const ChartBound &bound : data.bounds)
        addBoundLine(chart, bound);
    // Has to follow the lines: the legend gets its entries as series are added, and one added
    // later would not react to clicks.
    keepLegendToggling(chart);

    // setChart hands the old chart back to the caller instead of deleting it, so it is remembered
    // here and deleted once the view no longer uses it. Its axes, series and legend entries go
    // with it.
    QChart *before = this->chart();
    setChart(chart); // the view owns the new chart and lets the old one go
    delete before;
    viewport()->setFocusPolicy(Qt::NoFocus);
}

void GrowthChart::addAlgorithmLine(QChart *chart, const ChartSeries &series, int i)
{
    const QColor colour = lineColour(i, colours.color(QPalette::Base));
    auto *line = new QLineSeries;
    line->setName(series.name);
    line->append(series.points);
    QPen pen(colour);
    pen.setWidthF(2);
    line->setPen(pen);
    line->setLightMarker(marker(i, colour));
    line->setMarkerSize(11);
    // The line must be in the chart before attachAxis, which only accepts an axis of the same
    // chart.
    chart->addSeries(line);
    for (QAbstractAxis *axis : chart->axes())
        line->attachAxis(axis);
    // Taken before the append below, so it is the place this line is about to get. The hover
    // handler keeps the number by value.
    const int index = int(algorithms.size());
    connect(line, &QXYSeries::hovered, this, [this, index](const QPointF &point, bool state) {
        // Leaving the line clears both the shown tip and the view's own, or the last point's text
        // would come up elsewhere on the chart.
        if (!state) {
            QToolTip::hideText();
            setToolTip(QString());
            return;
        }
        const QString text = pointText(index, point.x());
        setToolTip(text);
        QToolTip::showText(QCursor::pos(), text, this);
    });
    algorithms.append(line);
    showHidden(line);
}

// Bounds take no marker and no hover text, as they are not measured; their kind picks the dash
// pattern.
void GrowthChart::addBoundLine(QChart *chart, const ChartBound &bound)
{
    static constexpr Qt::PenStyle dashes[] = {Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    auto *line = new QLineSeries;
    line->setName(bound.name);
    line->append(bound.points);
    QPen pen(boundColour(colours));
    pen.setWidthF(1.5);
    pen.setStyle(dashes[int(bound.kind) % int(std::size(dashes))]);
    line->setPen(pen);
    chart->addSeries(line);
    for (QAbstractAxis *axis : chart->axes())
        line->attachAxis(axis);
    bounds.append(line);
    showHidden(line);
}

// As Qt Charts' legendmarkers example: a click on an entry hides or shows
// its line, and the entry of a hidden line stays, dimmed.
void GrowthChart::keepLegendToggling(QChart *chart)
{
    // Runs for each new chart, since the entries are new objects every time; the old connections
    // end with the old entries.
    for (QLegendMarker *entry : chart->legend()->markers()) {
        connect(entry, &QLegendMarker::clicked, this, [this, entry] {
            auto *line = qobject_cast<QLineSeries *>(entry->series());
            if (!line)
                return;
            // The set is changed first and showHidden then applies it, so a click and a redraw
            // take the same path. Names are kept instead of pointers because pointers do not
            // survive a redraw.
            if (line->isVisible())
                hidden.insert(line->name());
            else
                hidden.remove(line->name());
            showHidden(line);
        });
    }
}

// Needs the line to be in its chart already: the entry to recolour is found through the chart's
// legend, and without a chart only the visibility is set.
void GrowthChart::showHidden(QLineSeries *line)
{
    const bool visible = !hidden.contains(line->name());
    line->setVisible(visible);
    QChart *chart = line->chart();
    if (!chart)
        return;
    for (QLegendMarker *entry : chart->legend()->markers(line)) {
        entry->setVisible(true); // a hidden series hides its entry too: bring it back
        QColor label = colours.color(QPalette::Text);
        // A hidden line's entry reads as switched off, as a disabled control does.
        if (!visible)
            label = colours.color(QPalette::Disabled, QPalette::Text);
        entry->setLabelBrush(label);
    }
}

// Gives an empty text for a line number out of range, a series with no points or a missing
// describe callback. x has to be above zero for the logarithm.
QString GrowthChart::pointText(int line, double x) const
{
    if (line < 0 || line >= shown.series.size() || !describe)
        return QString();
    const ChartSeries &series = shown.series.at(line);
    if (series.points.isEmpty())
        return QString();
    // The nearest point along the log2 axis.
    qsizetype nearest = 0;
    // Distance is measured as the eye sees it on the log2 axis. With points at 1,000 and 2,000, x
    // = 1,450 is about 0.54 from the first and 0.46 from the second, so 2,000 wins although 1,000
    // is closer in plain numbers. On a tie the earlier point stays.
    for (qsizetype i = 1; i < series.points.size(); ++i) {
        if (std::abs(std::log2(series.points.at(i).x()) - std::log2(x))
            < std::abs(std::log2(series.points.at(nearest).x()) - std::log2(x)))
            nearest = i;
    }
    // Passes on the point's own length, not the pointer's x, so describe is asked about a length
    // that is in the series.
    return describe(series.algorithm, qsizetype(series.points.at(nearest).x()));
}

// Reads the colours back from the chart's brushes instead of working them out again, so a check
// sees what is really drawn.
QList<AddedWindow::DrawnColours> GrowthChart::drawnTexts() const
{
    QList<AddedWindow::DrawnColours> pairs;
    QChart *drawnChart = chart();
    if (!drawnChart)
        return pairs;
    const QColor back = drawnChart->backgroundBrush().color();
    pairs << AddedWindow::DrawnColours{tr("the title of %1").arg(shown.title), drawnChart->titleBrush().color(), back};
    for (QAbstractAxis *axis : drawnChart->axes()) {
        pairs << AddedWindow::DrawnColours{tr("the labels of the axis %1").arg(axis->titleText()),
                                           axis->labelsBrush().color(), back};
        pairs << AddedWindow::DrawnColours{tr("the title of the axis %1").arg(axis->titleText()),
                                           axis->titleBrush().color(), back};
    }
    // Entries of hidden lines are left out: they are dimmed on purpose, in the palette's disabled
    // colour.
    for (QLegendMarker *entry : drawnChart->legend()->markers()) {
        if (entry->series() && entry->series()->isVisible())
            pairs << AddedWindow::DrawnColours{tr("the legend's entry %1").arg(entry->label()),
                                               entry->labelBrush().color(), back};
    }
    return pairs;
}

// Measured against the plot area, where the lines lie, not the chart's background. Hidden lines
// are listed too, since they keep their pen; the grid lines are not.
QList<AddedWindow::DrawnColours> GrowthChart::drawnLines() const
{
    QList<AddedWindow::DrawnColours> pairs;
    QChart *drawnChart = chart();
    if (!drawnChart)
        return pairs;
    const QColor plot = drawnChart->plotAreaBackgroundBrush().color();
    for (QLineSeries *line : algorithms + bounds)
        pairs << AddedWindow::DrawnColours{tr("the line %1").arg(line->name()), line->pen().color(), plot};
    for (QAbstractAxis *axis : drawnChart->axes())
        pairs << AddedWindow::DrawnColours{tr("the axis %1").arg(axis->titleText()), axis->linePenColor(), plot};
    return pairs;
}

#ifndef GROWTHCHART_H
#define GROWTHCHART_H

// One of the growth window's two charts, drawn with Qt Charts from a
// ChartData: a line per algorithm, each in its own colour and with its own
// marker shape, so that it reads without colour; the textbook's bounds
// dashed; the length on a log2 axis, the measure on a linear or (where the
// series differ by more than 100 times) a logarithmic one; a legend whose
// entries hide and show their line; and each point's figures on hovering
// it. Every colour is chosen against the palette it is drawn in: text at
// 4.5:1 to what is behind it, lines at 3:1 to the plot.

#include "addedwindow.h"
#include "growthfigures.h"

#include <QChartView>
#include <QPalette>
#include <QSet>

#include <functional>

class QLineSeries;

class GrowthChart : public QChartView
{
Q_OBJECT

public:
    // What hovering a point of an algorithm's line says: its figures.
    using Describe = std::function<QString(SearchAlgorithm algorithm, qsizetype length)>;

    explicit GrowthChart(Describe describe, QWidget *parent = nullptr);

    // Draws data anew in colours chosen against palette; a line hidden from
    // the legend stays hidden.
    void draw(const ChartData &data, const QPalette &palette);
    const ChartData &drawn() const { return shown; }

    // The lines as drawn: one per algorithm in the data's order, then the bounds.
    QList<QLineSeries *> algorithmLines() const { return algorithms; }
    QList<QLineSeries *> boundLines() const { return bounds; }

    // The colours it draws, for the checks every added window passes: its
    // texts on what is behind them, and its lines on the plot.
    QList<AddedWindow::DrawnColours> drawnTexts() const;
    QList<AddedWindow::DrawnColours> drawnLines() const;

    // The colour and the marker of the i-th algorithm's line, and the
    // bounds' colour, against background.
    static QColor lineColour(int i, const QColor &background);
    static QColor boundColour(const QPalette &palette);
    static QImage marker(int i, const QColor &colour);

    // The figures of the point of line i nearest to x, as a hover shows them.
    QString pointText(int line, double x) const;

private:
    void addAlgorithmLine(QChart *chart, const ChartSeries &series, int i);
    void addBoundLine(QChart *chart, const ChartBound &bound);
    void keepLegendToggling(QChart *chart);
    void showHidden(QLineSeries *line);

    Describe describe;
    ChartData shown;
    QPalette colours;
    QList<QLineSeries *> algorithms;
    QList<QLineSeries *> bounds;
    QSet<QString> hidden; // the lines hidden from the legend, by name
};

#endif // GROWTHCHART_H

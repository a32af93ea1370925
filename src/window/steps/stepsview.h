#ifndef STEPSVIEW_H
#define STEPSVIEW_H

// The message as a row of character cells under a position ruler, and the
// pattern under it at one step's alignment: the cells the step compared
// coloured and marked equal or unequal, numbered in the order compared, in
// colours chosen against the palette in use (stepcolours.h).
// Long texts scroll; only the cells in sight are drawn, so that a message
// of any length costs the same. For Rabin-Karp a line under the pattern
// gives the window's hash and the pattern's. The cells are read out by
// screen readers as children of the view (stepsview_accessible.cpp).

#include "searchtrace.h"
#include "stepcolours.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class StepsView : public QAbstractScrollArea
{
Q_OBJECT

public:
    enum class Row { Message, Pattern };
    // Rabin-Karp's hashes at a step.
    struct Hashes
    {
        qint64 window = 0;
        qint64 pattern = 0;
    };

    explicit StepsView(QWidget *parent = nullptr);

    // The texts of the traced search, with room for a line of hashes where
    // the search compares them; clears the step.
    void setTexts(const QString &message, const QString &pattern, bool withHashes = false);
    // The step to show. carriedOver: how many of the pattern's first
    // characters are known to match from the step before (Knuth-Morris-Pratt's
    // failure[q]), drawn as matched without a comparison. hashes: the
    // window's and the pattern's, where the search compares them.
    void setStep(const TraceStep &step, qint64 carriedOver, std::optional<Hashes> hashes = std::nullopt);
    void clearStep();
    bool hasStep() const { return stepShown; }

    // The columns (message positions, 0-based) in sight: [first, first + count).
    qint64 firstColumn() const;
    qint64 columnsInSight() const;
    qint64 messageLength() const { return message.size(); }
    qint64 patternLength() const { return pattern.size(); }
    // The message position under pattern index 0.
    qint64 patternStart() const { return step.alignment; }

    // The colours the view draws in, chosen against its palette.
    const StepColours &colours() const { return drawn; }

    // A cell as a screen reader names it: "message 8 'a', comparison 1 with
    // pattern 4: equal", "pattern 4 'a' under message 8, comparison 1: equal".
    QString cellName(Row row, qint64 index) const;
    // The cell's place in the viewport's coordinates; empty where not in sight.
    QRect cellRect(Row row, qint64 index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // What the step did to one cell: its comparisons' orders (1-based) and
    // whether they were all equal.
    struct Marks
    {
        QList<int> orders;
        bool equal = true;
    };

    void measure();
    int contentHeight() const;
    void updateScrollRange();
    void bringIntoSight(qint64 from, qint64 to);
    int columnX(qint64 column) const;
    QFont smallFont() const;
    QString ordersText(const Marks &marks) const;

    // The texts and the step shown
    QString message;
    QString pattern;
    TraceStep step;
    bool stepShown = false;
    qint64 carried = 0;
    bool hashRow = false;
    std::optional<Hashes> hashes;
    QHash<qint64, Marks> messageMarks; // by message index
    QHash<qint64, Marks> patternMarks; // by pattern index

    // The colours, from the palette
    StepColours drawn;

    // Sizes in pixels, from the font
    int cellWidth = 24;
    int cellHeight = 30;
    int rulerHeight = 30;
    int markHeight = 20;
    int orderHeight = 20;
    int margin = 6;
};

// Lets screen readers see the cells; made once, before the first view is shown.
void installStepsViewAccessibility();

#endif // STEPSVIEW_H

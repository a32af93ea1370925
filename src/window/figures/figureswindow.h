#ifndef FIGURESWINDOW_H
#define FIGURESWINDOW_H

// "Show the figures…": what the result labels' tool tips hold, in a window
// of its own that stays while the pointer moves and that a keyboard and a
// screen reader reach. The three latest searches side by side (their texts,
// mode, times of the one run and typical times, matches, comparisons), the
// notes on how they compare, and each search's match positions, the first
// SearchFigures::positionsKept of them. It follows the window's figures as
// counts and typical times come in. Escape closes it.

#include "searchalgorithm.h"
#include "searchfigures.h"

#include <QDialog>

class FiguresTableModel;
class PositionsModel;
class QLabel;
class QListView;
class QTextEdit;
class QPushButton;
class QTableView;

class FiguresWindow : public QDialog
{
Q_OBJECT

public:
    // names: the algorithms' headings, by SearchAlgorithm. A window of its
    // own: made without a parent.
    explicit FiguresWindow(const QString (&names)[3]);
    ~FiguresWindow() override;

    // The figures changed: shown at once, where the reader stands.
    void showFigures(const SearchFigures (&figures)[3]);
    // Opens beside near (or comes to the front, where open already) with
    // the figures of algorithm current.
    void showAt(SearchAlgorithm algorithm, const QWidget *near);

    // The figures, the notes and the positions as plain text, as Copy
    // puts them on the clipboard.
    QString copiedText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void createWidgets();
    void nameForAssistiveTools();
    QString stateText() const;
    QString positionsText(int algorithm) const;

    QString names[3];
    SearchFigures shown[3];

    QLabel *stateLabel = nullptr;
    QTableView *table = nullptr;
    FiguresTableModel *tableModel = nullptr;
    QTextEdit *notes = nullptr;
    QLabel *positionsLabel = nullptr;
    QLabel *positionHeadings[3] = {nullptr, nullptr, nullptr};
    QListView *positionLists[3] = {nullptr, nullptr, nullptr};
    PositionsModel *positionModels[3] = {nullptr, nullptr, nullptr};
    QPushButton *copyButton = nullptr;
    QPushButton *closeButton = nullptr;
};

#endif // FIGURESWINDOW_H

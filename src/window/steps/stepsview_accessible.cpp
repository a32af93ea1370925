// What a screen reader sees of the steps view: one child a character cell in
// sight, the message's cells first, then the pattern's, each named by
// StepsView::cellName. The cells are drawn, not widgets, so each gets an
// interface of its own, kept while the view lives.

#include "stepsview.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

namespace {

// One character cell as assistive tools meet it: a leaf without children and without a QObject
// behind it. It stores only its row and index and asks the view for the name and rectangle at each
// call, so nothing held here goes stale when the view scrolls.
class CellAccessible : public QAccessibleInterface
{
public:
    CellAccessible(StepsView *view, StepsView::Row row, qint64 index) : view(view), row(row), index(index) {}

    bool isValid() const override { return !view.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return view ? view->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!view || t != QAccessible::Name)
            return QString();
        return view->cellName(row, index);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!view)
            return QRect();
        // cellRect is in viewport coordinates, while accessibility rectangles are in screen
        // coordinates. An empty cell gives a null rectangle, so childAt never hits it.
        const QRect cell = view->cellRect(row, index);
        return cell.isEmpty() ? QRect() : QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        // A tool may still hold the interface of a cell that has no rectangle now; it stays valid
        // and reports itself invisible.
        if (!view || view->cellRect(row, index).isEmpty())
            state.invisible = true;
        return state;
    }

private:
    // Turns null when the view is destroyed, which isValid, text, rect and state test for.
    QPointer<StepsView> view;
    StepsView::Row row;
    qint64 index;
};

class StepsViewAccessible : public QAccessibleWidget
{
public:
    explicit StepsViewAccessible(StepsView *view) : QAccessibleWidget(view, QAccessible::Grouping) {}
    ~StepsViewAccessible() override
    {
        // The registered interfaces are held by Qt's accessibility cache, not by this object, so
        // they have to be deleted there by id.
        for (const QAccessible::Id id : std::as_const(cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const Range sight = inSight();
        return int(sight.messageCount + sight.patternCount);
    }

    // Message cells take the first indexes and pattern cells follow. With 15 and 3 in sight, child
    // 14 is the last message cell, child 15 the first pattern cell, and child 18 is null.
    QAccessibleInterface *child(int i) const override
    {
        const Range sight = inSight();
        if (i < 0)
            return nullptr;
        if (i < sight.messageCount)
            return cell(StepsView::Row::Message, sight.firstMessage + i);
        if (i < sight.messageCount + sight.patternCount)
            return cell(StepsView::Row::Pattern, sight.firstPattern + (i - sight.messageCount));
        return nullptr;
    }

    // Comparing pointers works because cell() returns the same interface for the same row and
    // index. A cell no longer in sight gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const Range sight = inSight();
        for (int i = 0; i < sight.messageCount + sight.patternCount; ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *candidate = child(i);
            if (candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

private:
    struct Range
    {
        qint64 firstMessage = 0;
        qint64 messageCount = 0;
        qint64 firstPattern = 0;
        qint64 patternCount = 0;
    };

    StepsView *view() const { return static_cast<StepsView *>(widget()); }

    Range inSight() const
    {
        Range sight;
        const StepsView *v = view();
        const qint64 first = v->firstColumn();
        const qint64 end = first + v->columnsInSight();
        sight.firstMessage = first;
        // The columns in sight are the half-open range from first to end. With first 10, 20
        // columns and a message of 25, end is 30 and 15 cells remain; a message ending before
        // first gives 0, not a negative count.
        sight.messageCount = qMax<qint64>(0, qMin(end, v->messageLength()) - first);
        if (v->hasStep()) {
            const qint64 start = v->patternStart();
            // The pattern's own indexes count from its start. With first 10, end 30, start 8 and
            // length 5, cells 2 to 4 are in sight. With start 40, last is -10 and the count is
            // clamped to 0.
            sight.firstPattern = qMax<qint64>(0, first - start);
            const qint64 last = qMin(v->patternLength(), end - start); // one past
            sight.patternCount = qMax<qint64>(0, last - sight.firstPattern);
        }
        return sight;
    }

    QAccessibleInterface *cell(StepsView::Row row, qint64 index) const
    {
        const QPair<int, qint64> key(int(row), index);
        auto found = cells.constFind(key);
        if (found != cells.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *made = new CellAccessible(view(), row, index);
        // Registering hands the new interface to Qt's cache; only the id is kept here, for later
        // lookups and for the destructor.
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(made);
        cells.insert(key, id);
        return made;
    }

    // Mutable because the const child() fills it on demand. Entries stay after their cell scrolls
    // away, so that it gets the same interface on its return.
    mutable QHash<QPair<int, qint64>, QAccessible::Id> cells;
};

QAccessibleInterface *stepsViewFactory(const QString &className, QObject *object)
{
    // Qt offers each factory the class names of an object in turn; a null result lets it go on
    // looking elsewhere.
    if (className == QLatin1String("StepsView") && object && object->isWidgetType())
        return new StepsViewAccessible(static_cast<StepsView *>(object));
    return nullptr;
}

} // namespace

void installStepsViewAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    QAccessible::installFactory(stepsViewFactory);
    installed = true;
}

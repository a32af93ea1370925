#ifndef STEPSWINDOW_H
#define STEPSWINDOW_H

// The steps window as its tests reach it: the main window after searches
// of the telling case, the steps window opened from a result label's context
// menu or Ctrl+T as a user opens it, its algorithm, view and modulus picked
// by the keys, and its parts found by what a screen reader calls them.

#include "algorithmtable.h"
#include "boxevents.h"
#include "consolecapture.h"
#include "contextmenus.h"
#include "steplanes.h"
#include "stepsdialog.h"
#include "windowparts.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QTest>

namespace StepsWindow {

inline QString textOf(QWidget *parent, const QString &description)
{
    QLabel *label = described(parent, description);
    return label ? label->text() : QStringLiteral("<no %1>").arg(description);
}

// What a screen reader reads of each item of the list, in order.
inline QStringList spokenLines(QListView *list)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list);
    QStringList lines;
    if (!accessible)
        return lines;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface *item = accessible->child(i);
        if (item && item->role() != QAccessible::ScrollBar && item->role() != QAccessible::ColumnHeader)
            lines << item->text(QAccessible::Name);
    }
    return lines;
}

// The names of the view's cells in sight, as a screen reader reads them.
inline QStringList cellNames(QWidget *view)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    QStringList names;
    for (int i = 0; accessible && i < accessible->childCount(); ++i)
        names << accessible->child(i)->text(QAccessible::Name);
    return names;
}

// The window after each search of the telling case, all instances, each
// count in, with the figures' tool tips.
struct Searched
{
    StringMatcher window;
    StringMatcherProbe probe{window};

    explicit Searched(const QList<const AlgorithmEntry *> &order = {&Algorithms::naive, &Algorithms::knuth,
                                                                     &Algorithms::horspool},
                      const QString &message = tellingMessage, const QString &pattern = tellingPattern)
    {
        typeTexts(probe, message, pattern);
        probe.searchAllBox()->setChecked(true);
        for (const AlgorithmEntry *algorithm : order) {
            startSearch(window, *algorithm);
            QTRY_VERIFY(!algorithm->resultIn(probe)->toolTip().contains(QStringLiteral("counting")));
        }
    }
};

// The window after one search of its, and the steps window opened by Ctrl+T.
struct SearchedOnce
{
    StringMatcher window;
    StringMatcherProbe probe{window};
    StepsDialog *dialog = nullptr;

    SearchedOnce(const AlgorithmEntry &algorithm, const QString &message, const QString &pattern, bool all)
    {
        typeTexts(probe, message, pattern);
        probe.searchAllBox()->setChecked(all);
        startSearch(window, algorithm);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return;
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
        dialog = openWindow<StepsDialog>();
    }
};

// Opens the dialog from a label's context menu and waits for its steps.
inline StepsDialog *stepsFrom(QLabel *label)
{
    const QStringList offered = pickFromContextMenu(label, QStringLiteral("Show the steps"));
    if (offered.isEmpty())
        return nullptr;
    StepsDialog *dialog = openWindow<StepsDialog>();
    if (dialog && !QTest::qWaitFor([dialog] { return dialog->stepCount() > 0; }, 10000))
        return nullptr;
    return dialog;
}

// Picks the item whose data is data in picker as a keyboard user does: Home,
// then Down until it is current. False where it has none.
inline bool pickByKeys(QComboBox *picker, int data)
{
    const int wanted = picker ? picker->findData(data) : -1;
    if (wanted < 0)
        return false;
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Home);
    for (int i = 0; i < picker->count() && picker->currentIndex() != wanted; ++i)
        QTest::keyClick(picker, Qt::Key_Down);
    return picker->currentIndex() == wanted;
}

// The dialog's view of one algorithm on algorithm, its trace made: false
// where it was not made within ten seconds.
inline bool showAlgorithm(StepsDialog *dialog, SearchAlgorithm algorithm)
{
    if (!pickByKeys(named<QComboBox>(dialog, QStringLiteral("Algorithm")), int(algorithm)))
        return false;
    return QTest::qWaitFor([dialog] { return !dialog->isTracing() && dialog->stepCount() > 0; }, 10000);
}

// Types value into Rabin-Karp's modulus field as a user does, and takes it
// with Return.
inline void typeModulus(StepsDialog *dialog, const QString &value)
{
    auto *field = named<QSpinBox>(dialog, QStringLiteral("Modulus q"))->findChild<QLineEdit *>();
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, value);
    QTest::keyClick(field, Qt::Key_Return);
}

// The dialog side by side, every lane chosen traced and shown.
inline bool showSideBySide(StepsDialog *dialog)
{
    if (!pickByKeys(named<QComboBox>(dialog, QStringLiteral("View")), int(StepsDialog::View::SideBySide)))
        return false;
    return QTest::qWaitFor([dialog] { return dialog->lanesView()->isShowing(); }, 10000);
}

} // namespace StepsWindow

#endif // STEPSWINDOW_H

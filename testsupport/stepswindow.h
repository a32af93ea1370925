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

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QTest>

namespace StepsWindow {

// The telling case: 61, 53 and 24 comparisons for all instances.
inline const QString tellingMessage = QStringLiteral("abracadabra, said the magician: abracadabra!");
inline const QString tellingPattern = QStringLiteral("abra");

inline int startSearch(StringMatcher &window, const AlgorithmEntry &algorithm)
{
    ConsoleSilence quiet;
    return algorithm.runCommand(window);
}

// The steps dialog, where one is open.
inline StepsDialog *openSteps()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<StepsDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The part of parent that a screen reader names name.
template <typename Widget = QWidget>
Widget *named(QWidget *parent, const QString &name)
{
    for (Widget *widget : parent->findChildren<Widget *>()) {
        if (widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}

// A label whose text changes has no name, only a description of its role.
inline QLabel *described(QWidget *parent, const QString &description)
{
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        if (label->accessibleDescription() == description)
            return label;
    }
    return nullptr;
}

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
        typeInto(probe.messageBox(), message);
        typeInto(probe.patternBox(), pattern);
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
        typeInto(probe.messageBox(), message);
        typeInto(probe.patternBox(), pattern);
        probe.searchAllBox()->setChecked(all);
        startSearch(window, algorithm);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return;
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
        dialog = openSteps();
    }
};

// Opens the dialog from a label's context menu and waits for its steps.
inline StepsDialog *stepsFrom(QLabel *label)
{
    const QStringList offered = pickFromContextMenu(label, QStringLiteral("Show the steps"));
    if (offered.isEmpty())
        return nullptr;
    StepsDialog *dialog = openSteps();
    if (dialog && !QTest::qWaitFor([dialog] { return dialog->stepCount() > 0; }, 10000))
        return nullptr;
    return dialog;
}

inline bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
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

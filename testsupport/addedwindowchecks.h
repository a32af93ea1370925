#ifndef ADDEDWINDOWCHECKS_H
#define ADDEDWINDOWCHECKS_H

// What the tests of every added window check (src/window/addedwindow.h says
// what the windows do): the Tab round through its controls, the contrast of
// each pair of colours it draws under the default and a dark palette, its
// place inside the available geometry of a scaled screen, with each control
// Tab reaches in sight, and what a screen reader gets of a widget and hears
// of the labels whose text changes; and Escape closing it from each
// control. Each window's own test says which controls, colours and labels
// it has.

#include "addedwindow.h"
#include "childprocess.h"
#include "memorylimit.h"
#include "windowparts.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>

// A widget as a failure message names it.
inline QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(no widget)");
    return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"")
        + widget->accessibleName() + QLatin1Char('"');
}

inline QString describe(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names << describe(widget);
    return names.join(QStringLiteral(", "));
}

// The Tab round ----------------------------------------------------------------

// Where a widget stands in its window.
inline QRect placeInWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The outermost scroll area between widget and its ancestor in, if any.
inline const QScrollArea *outermostScrollArea(const QWidget *widget, const QWidget *in)
{
    const QScrollArea *found = nullptr;
    for (const QWidget *parent = widget->parentWidget(); parent && parent != in; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<const QScrollArea *>(parent))
            found = area;
    }
    return found;
}

// The widgets below in, in the order a reader's eye takes them: row by row
// from the top, left to right within a row. Widgets share a row where their
// tops lie closer than half the height of the shorter one, so a tall list
// beside a short label is one row, and a button below the list's top is
// not. What a scroll area holds stands where the scroll area stands, in its
// own order, however far it runs past the area's edges.
inline QList<QWidget *> inOnScreenOrder(const QList<QWidget *> &widgets, const QWidget *in)
{
    struct Item
    {
        QRect place;
        QList<QWidget *> widgets;
        const QScrollArea *area;
    };
    QList<Item> items;
    for (QWidget *widget : widgets) {
        const QScrollArea *area = outermostScrollArea(widget, in);
        const auto held = std::find_if(items.begin(), items.end(), [area](const Item &item) {
            return area && item.area == area;
        });
        if (held != items.end())
            held->widgets << widget;
        else
            items << Item{QRect(area ? area->mapTo(in, QPoint(0, 0)) : widget->mapTo(in, QPoint(0, 0)),
                                area ? area->size() : widget->size()),
                          {widget}, area};
    }
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.place.top() < b.place.top(); });
    QList<QWidget *> ordered;
    for (qsizetype start = 0; start < items.size();) {
        const QRect first = items.at(start).place;
        qsizetype end = start + 1;
        while (end < items.size()) {
            const QRect next = items.at(end).place;
            if (next.top() - first.top() >= qMin(first.height(), next.height()) / 2)
                break;
            ++end;
        }
        QList<Item> row = items.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(), [](const Item &a, const Item &b) { return a.place.left() < b.place.left(); });
        for (const Item &item : row)
            ordered << (item.area ? inOnScreenOrder(item.widgets, item.area->widget()) : item.widgets);
        start = end;
    }
    return ordered;
}

// Every control that Tab should reach: shown, enabled, taking the focus by
// Tab; in on-screen order. A widget that hands its focus to a proxy is not
// a stop of its own, as Qt's Tab skips it: a spin box's stop is its text
// field.
inline QList<QWidget *> tabbableControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy() && widget->window() == window)
            controls << widget;
    }
    return inOnScreenOrder(controls, window);
}

// The focus press by press, from the first of controls (forward) or the last
// (backward), Tab or Shift+Tab pressed on the widget that has it, until it
// is back where it began or the presses are twice as many as controls.
// A round that comes round gives controls.size() entries, the last where it
// began.
inline QList<QWidget *> tabRound(const QList<QWidget *> &controls, bool forward)
{
    QList<QWidget *> visited;
    if (controls.isEmpty())
        return visited;
    QWidget *start = forward ? controls.first() : controls.last();
    start->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (!QTest::qWaitFor([start] { return QApplication::focusWidget() == start; }, 2000))
        return visited;
    for (qsizetype press = 0; press < 2 * controls.size(); ++press) {
        QWidget *from = QApplication::focusWidget();
        if (!from)
            break;
        QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        visited << QApplication::focusWidget();
        if (visited.last() == start)
            break;
    }
    return visited;
}

// What Tab should visit from the first control: each after it, then the
// first again; Shift+Tab from the last, the same backwards.
inline QList<QWidget *> expectedRound(QList<QWidget *> controls, bool forward)
{
    if (!forward)
        std::reverse(controls.begin(), controls.end());
    if (!controls.isEmpty())
        controls << controls.takeFirst();
    return controls;
}

// What a screen reader calls each of controls, in order: by name, each its
// own accessible name unless told.
inline QStringList controlNames(const QList<QWidget *> &controls,
                                const std::function<QString(const QWidget *)> &name =
                                    [](const QWidget *control) { return control->accessibleName(); })
{
    QStringList names;
    for (const QWidget *control : controls)
        names << name(control);
    return names;
}

// Where Tab (forward) or Shift+Tab from the end it starts at does not go
// round controls as expectedRound says: the round it went and the one it
// should have; empty where it goes round.
inline QString tabRoundFault(const QList<QWidget *> &controls, bool forward)
{
    const QList<QWidget *> visited = tabRound(controls, forward);
    const QList<QWidget *> expected = expectedRound(controls, forward);
    if (visited == expected)
        return QString();
    return QStringLiteral("visited %1\nexpected %2").arg(describe(visited), describe(expected));
}

// Escape ---------------------------------------------------------------------

// Escape closes window wherever the focus is: pressed on each of controls
// in turn, the window shown and made active again before each press, as a
// key goes to the focused control first. The controls after which window
// stayed open, by name; empty where it closed after every one.
inline QString escapeLeftOpen(QWidget *window, const QList<QWidget *> &controls)
{
    QList<QWidget *> keptOpen;
    for (QWidget *control : controls) {
        if (!activate(window))
            return QStringLiteral("the window did not come back after %1").arg(describe(control));
        control->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }, 2000))
            return QStringLiteral("%1 did not take the focus").arg(describe(control));
        QTest::keyClick(control, Qt::Key_Escape);
        if (window->isVisible())
            keptOpen << control;
    }
    return keptOpen.isEmpty() ? QString() : QStringLiteral("open after Escape on %1").arg(describe(keptOpen));
}

// Colours --------------------------------------------------------------------

// A dark palette as a dark desktop theme gives one, for Fusion: light text on
// near-black, a saturated blue highlight with white text on it.
inline QPalette darkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor disabled(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, disabled);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::LinkVisited, QColor(130, 90, 218));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Shadow, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, disabled);
    dark.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return dark;
}

// Restores the application's palette and style when a test is done with them.
struct PaletteRestorer
{
    QPalette palette = QApplication::palette();
    QString style = QApplication::style()->name();
    ~PaletteRestorer()
    {
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(palette);
    }
};

// The desktop's colours as a test of a window's sets them: Fusion with the
// dark palette or the style's own, and later the other one (change), as when
// the desktop's theme changes under an open window. The application's
// palette and style come back at the end.
struct DesktopPalette : PaletteRestorer
{
    explicit DesktopPalette(bool dark) : dark(dark)
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    }

    void change() const { QApplication::setPalette(dark ? QApplication::style()->standardPalette() : darkPalette()); }

    const bool dark; // the palette it began with
};

// The rows of a test of colours: the style's own palette, and the dark one.
inline void addPaletteRows()
{
    QTest::addColumn<bool>("dark");
    QTest::addRow("default-palette") << false;
    QTest::addRow("dark-palette") << true;
}

// One pair of colours a widget draws: text, and what is behind it.
using AddedWindow::DrawnColours;

// The pairs the widgets of window draw, active and inactive: each widget's
// own text and background roles; in an item view its text on its base (and
// alternate base), the selection, its headers, and every colour its model
// gives a cell; in a text box the selection too. Disabled controls are left
// out, as WCAG leaves them; so are tool tips, which take the desktop's
// tool-tip colours for the whole program. A window that paints colours of
// its own adds them.
inline QList<DrawnColours> drawnColours(QWidget *window)
{
    QList<DrawnColours> pairs;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(window) && widget != window)
            continue;
        if (!widget->isEnabled())
            continue;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QPalette palette = widget->palette();
            const QString where = describe(widget) + (group == QPalette::Active ? QStringLiteral(", active")
                                                                                 : QStringLiteral(", inactive"));
            const auto add = [&](const QString &what, QPalette::ColorRole text, QPalette::ColorRole background) {
                pairs << DrawnColours{where + QStringLiteral(": ") + what, palette.color(group, text),
                                      palette.color(group, background)};
            };
            add(QStringLiteral("its own"), widget->foregroundRole(), widget->backgroundRole());
            if (qobject_cast<QHeaderView *>(widget)) {
                add(QStringLiteral("header"), QPalette::ButtonText, QPalette::Button);
            } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
                add(QStringLiteral("cell"), QPalette::Text, QPalette::Base);
                if (view->alternatingRowColors())
                    add(QStringLiteral("alternate cell"), QPalette::Text, QPalette::AlternateBase);
                add(QStringLiteral("selected cell"), QPalette::HighlightedText, QPalette::Highlight);
                const QAbstractItemModel *model = view->model();
                for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
                    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                        const QModelIndex index = model->index(row, column, view->rootIndex());
                        const QVariant text = model->data(index, Qt::ForegroundRole);
                        const QVariant back = model->data(index, Qt::BackgroundRole);
                        if (!text.isValid() && !back.isValid())
                            continue;
                        pairs << DrawnColours{
                            where + QStringLiteral(": cell %1, %2").arg(row).arg(column),
                            text.isValid() ? text.value<QBrush>().color() : palette.color(group, QPalette::Text),
                            back.isValid() ? back.value<QBrush>().color() : palette.color(group, QPalette::Base)};
                    }
                }
            } else if (qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)) {
                add(QStringLiteral("text"), QPalette::Text, QPalette::Base);
                add(QStringLiteral("selected text"), QPalette::HighlightedText, QPalette::Highlight);
            }
        }
    }
    return pairs;
}

// The pairs below AddedWindow::leastContrast, each as a line that says where and how
// far below; empty where all read.
inline QStringList unreadableColours(const QList<DrawnColours> &pairs)
{
    QStringList unreadable;
    for (const DrawnColours &pair : pairs) {
        const double ratio = AddedWindow::contrastRatio(pair.text, pair.background);
        if (ratio < AddedWindow::leastContrast)
            unreadable << QStringLiteral("%1: %2 on %3, %4:1")
                              .arg(pair.what, pair.text.name(QColor::HexArgb), pair.background.name(QColor::HexArgb))
                              .arg(ratio, 0, 'f', 2);
    }
    return unreadable;
}

// Screen readers ---------------------------------------------------------------

// What a screen reader gets of a widget over AT-SPI: its name, its
// description and, where it has one, its value.
struct Spoken
{
    QString name;
    QString description;
    QString value;
};

inline Spoken spokenOf(QWidget *widget)
{
    Spoken spoken;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return spoken;
    spoken.name = accessible->text(QAccessible::Name);
    spoken.description = accessible->text(QAccessible::Description);
    spoken.value = accessible->text(QAccessible::Value);
    return spoken;
}

// The widgets of window that a screen reader presents and names with
// nothing: every shown label, control Tab reaches, progress bar, chart and
// scroll bar of its own. The frames that only hold these are left out, and
// so are the parts a control hands its focus to or from (a spin box's text
// field) and the scroll bars of a scroll area, which a screen reader gives
// as the control's and the area's.
inline QStringList namelessWidgets(QWidget *window)
{
    QStringList nameless;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || widget->window() != window || widget->focusProxy())
            continue;
        const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible)
            continue;
        const QAccessible::Role role = accessible->role();
        const QWidget *parent = widget->parentWidget();
        const bool areasOwn = role == QAccessible::ScrollBar && parent
            && parent->objectName().startsWith(QLatin1String("qt_scrollarea_"));
        const bool presented = qobject_cast<QLabel *>(widget) || (widget->focusPolicy() & Qt::TabFocus)
            || role == QAccessible::ProgressBar || role == QAccessible::Chart || role == QAccessible::ScrollBar;
        if (presented && !areasOwn && spokenOf(widget).name.isEmpty())
            nameless << describe(widget);
    }
    return nameless;
}

// What a screen reader hears of the labels of window described by roles, in
// their order, into heard: each label found, with no name of its own (Qt
// then tells a screen reader of each new text), heard as its text and
// described as its role. The caller stops where a check here failed
// (QTest::currentTestFailed()).
inline void hearChangingLabels(QWidget *window, const QStringList &roles, QStringList &heard)
{
    heard.clear();
    for (const QString &role : roles) {
        QLabel *label = described(window, role);
        QVERIFY2(label, qPrintable(role));
        QVERIFY(label->accessibleName().isEmpty());
        const Spoken spoken = spokenOf(label);
        QCOMPARE(spoken.name, label->text());
        QCOMPARE(spoken.description, role);
        heard << spoken.name;
    }
}

// A scaled screen ----------------------------------------------------------------

// The environment for a child test process (childprocess.h) whose offscreen
// screen is size device pixels, scaled by scale, as QT_SCALE_FACTOR scales
// a desktop; the screen's description is written into folder.
inline QProcessEnvironment scaledScreen(const QString &folder, QSize size, double scale)
{
    const QString config = folder + QStringLiteral("/screen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"scaled\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                  "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}\n")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    return environment;
}

// The columns of a test on scaled screens, the screen's size in device
// pixels and its scale; with rows, the screens every added window opens on.
inline void addScaledScreenColumns()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
}

inline void addScaledScreenRows()
{
    addScaledScreenColumns();
    QTest::newRow("1280x1024-scale-1.5") << QSize(1280, 1024) << 1.5;
    QTest::newRow("1280x1024-scale-1") << QSize(1280, 1024) << 1.0;
    QTest::newRow("1024x768-scale-2") << QSize(1024, 768) << 2.0;
}

// ThreadSanitizer cannot follow a process with threads that forks a child
// (it may end the child before its exec).
#ifdef UNDER_THREAD_SANITIZER
constexpr bool scaledScreenChildFollowed = false;
#else
constexpr bool scaledScreenChildFollowed = true;
#endif

// In a test function on a scaled screen. In the parent: runs the function's
// row again in a child test process whose offscreen screen is screen (device
// pixels) scaled by scale, passes the child's verdict on, and returns;
// skips under ThreadSanitizer. In the child: checks that the screen is the
// one asked for, and goes on with the rest of the function.
#define ON_SCALED_SCREEN(screen, scale)                                                                    \
    do {                                                                                                   \
        const char *scaledScreenVariable = "STRINGSEARCH_SCALED_SCREEN";                                   \
        if (!scaledScreenChildFollowed)                                                                    \
            QSKIP("runs a child of its own, which ThreadSanitizer cannot follow");                         \
        if (!inChildProcess(scaledScreenVariable)) {                                                       \
            QTemporaryDir scaledScreenFolder;                                                              \
            QVERIFY(scaledScreenFolder.isValid());                                                         \
            VERIFY_IN_CHILD(scaledScreenVariable, scaledScreen(scaledScreenFolder.path(), screen, scale)); \
            return;                                                                                        \
        }                                                                                                  \
        QScreen *shownScreen = QGuiApplication::primaryScreen();                                           \
        QCOMPARE(shownScreen->devicePixelRatio(), scale);                                                  \
        QCOMPARE(shownScreen->geometry().size(), (QSizeF(screen) / scale).toSize());                       \
    } while (false)

// Where a window's frame goes past its screen's available geometry; empty
// where it lies inside.
inline QString outsideAvailableGeometry(const QWidget *window)
{
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (available.contains(frame))
        return QString();
    return QStringLiteral("the frame %1,%2 %3x%4 is not inside the available %5,%6 %7x%8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(available.x())
        .arg(available.y())
        .arg(available.width())
        .arg(available.height());
}

// Whether part of a widget (in its own coordinates) lies inside its window
// and inside every scrolling viewport above it: in sight, not cut off or
// scrolled away.
inline bool partInSight(const QWidget *widget, QRect part)
{
    QRect seen = part;
    for (const QWidget *child = widget; child && !child->isWindow(); child = child->parentWidget()) {
        part.translate(child->pos());
        seen.translate(child->pos());
        seen &= QRect(QPoint(0, 0), child->parentWidget()->size());
    }
    return seen == part;
}

inline bool wholeInSight(const QWidget *widget)
{
    return partInSight(widget, widget->rect());
}

// Whether the top of a widget is in sight, where a reader starts on it: for
// one taller than a scrolling viewport, the most that can be.
inline bool topInSight(const QWidget *widget)
{
    return partInSight(widget, QRect(0, 0, widget->width(), qMin(widget->height(), 16)));
}

// Where window, shown, is not all there for a user: its frame past its
// screen's available geometry, one of the buttons (by name) not whole in
// sight, or what its scroll area holds taller than the area with no scroll
// bar to reach it; empty where all is there.
inline QString notAllThere(QWidget *window, const QStringList &buttons)
{
    const QString outside = outsideAvailableGeometry(window);
    if (!outside.isEmpty())
        return outside;
    for (const QString &button : buttons) {
        const QWidget *shown = named(window, button);
        if (!shown || !wholeInSight(shown))
            return QStringLiteral("the button %1 is not in sight").arg(button);
    }
    auto *area = window->findChild<QScrollArea *>();
    if (!area)
        return QStringLiteral("no scroll area");
    if (area->widget()->minimumSizeHint().height() > area->viewport()->height()
        && !area->verticalScrollBar()->isVisible())
        return QStringLiteral("what the scroll area holds is taller than it, and no scroll bar shows");
    return QString();
}

// Tab from the first of controls round to it again, then Shift+Tab back
// round from it, a press at a time: each control the focus comes to is in
// sight by inSight (its top, unless told), as where the window scrolls to it.
inline void tabRoundInSight(const QList<QWidget *> &controls,
                            const std::function<bool(const QWidget *)> &inSight = topInSight)
{
    QVERIFY(!controls.isEmpty());
    controls.first()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), controls.first());
    QList<QWidget *> backward = controls;
    std::reverse(backward.begin(), backward.end());
    for (const bool forward : {true, false}) {
        for (QWidget *control : forward ? expectedRound(controls, true) : backward) {
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            QTRY_COMPARE(QApplication::focusWidget(), control);
            QVERIFY2(inSight(control), qPrintable(describe(control)));
        }
    }
}

#endif // ADDEDWINDOWCHECKS_H

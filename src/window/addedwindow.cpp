#include "addedwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>

#include <cmath>

namespace AddedWindow {

namespace {

double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// WCAG's relative luminance of an opaque colour.
double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// color as drawn over an opaque background.
QColor drawnOver(const QColor &color, const QColor &background)
{
    const QColor rgb = color.toRgb();
    if (rgb.alpha() == 255)
        return rgb;
    return blended(QColor(rgb.red(), rgb.green(), rgb.blue()), background, rgb.alphaF());
}

// Until a window manager has framed a window, the room its frame and title
// bar take, as the common desktops draw them.
const QMargins frameAllowance(8, 40, 8, 8);

QMargins frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    if (!window->isVisible() && frame == inside)
        return frameAllowance;
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                    frame.bottom() - inside.bottom());
}

// The palette again, on every change of the application's palette or style.
// A widget given a palette of its own hears no change of the application's:
// the application object does, and a filter on it sees its events.
class PaletteKeeper : public QObject
{
public:
    explicit PaletteKeeper(QWidget *window) : QObject(window), window(window)
    {
        window->installEventFilter(this);
        qApp->installEventFilter(this);
    }

    void apply() { window->setPalette(readablePalette(QGuiApplication::palette())); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            || (watched == window && event->type() == QEvent::StyleChange))
            apply();
        return false;
    }

private:
    QWidget *window;
};

} // namespace

void placeOnScreen(QWidget *window, const QSize &wanted, const QWidget *near)
{
    const QScreen *screen = (near ? near : window)->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QRect room = available.marginsRemoved(frame);
    // A minimum size larger than the room wins over it; the top left, with
    // the title bar that moves the window, then stays in sight.
    window->resize(wanted.boundedTo(room.size()));
    const QSize size = window->size();
    const QPoint centre = near ? near->frameGeometry().center() : room.center();
    QPoint topLeft(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    topLeft.setX(qMax(room.left(), qMin(topLeft.x(), room.right() + 1 - size.width())));
    topLeft.setY(qMax(room.top(), qMin(topLeft.y(), room.bottom() + 1 - size.height())));
    // move() places the frame's top left, resize() the inside.
    window->move(topLeft - QPoint(frame.left(), frame.top()));
}

QScrollArea *scrollingArea(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    // The area scrolls to a control that Tab reaches from inside it; this
    // covers the focus that comes from outside, from the buttons below it
    // or a click.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    return area;
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const QColor behind = b.toRgb();
    const double la = luminance(drawnOver(a, behind));
    const double lb = luminance(behind);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableAgainst(const QColor &color, const QColor &background, double least)
{
    if (contrastRatio(color, background) >= least)
        return color;
    // Towards black on a light background, towards white on a dark one;
    // either end has at least 4.58:1 to any background.
    const QColor end = luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    const QColor start = drawnOver(color, background);
    constexpr int steps = 64;
    for (int step = 1; step < steps; ++step) {
        const QColor made = blended(end, start, double(step) / steps);
        if (contrastRatio(made, background) >= least)
            return made;
    }
    return end;
}

QColor blended(const QColor &a, const QColor &b, double share)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto mix = [share](int p, int q) { return int(std::lround(p * share + q * (1 - share))); };
    return QColor(mix(x.red(), y.red()), mix(x.green(), y.green()), mix(x.blue(), y.blue()),
                  mix(x.alpha(), y.alpha()));
}

QPalette readablePalette(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const auto keep = [&](QPalette::ColorRole text, QPalette::ColorRole background) {
            palette.setColor(group, text,
                             readableAgainst(palette.color(group, text), palette.color(group, background)));
        };
        keep(QPalette::Text, QPalette::Base);
        keep(QPalette::Text, QPalette::AlternateBase);
        keep(QPalette::WindowText, QPalette::Window);
        keep(QPalette::ButtonText, QPalette::Button);
        keep(QPalette::ToolTipText, QPalette::ToolTipBase);
        keep(QPalette::PlaceholderText, QPalette::Base);
        keep(QPalette::Link, QPalette::Base);
        keep(QPalette::LinkVisited, QPalette::Base);
        // Selected text keeps its colour; the highlight behind it moves.
        palette.setColor(group, QPalette::Highlight,
                         readableAgainst(palette.color(group, QPalette::Highlight),
                                         palette.color(group, QPalette::HighlightedText)));
    }
    return palette;
}

void keepPaletteReadable(QWidget *window)
{
    (new PaletteKeeper(window))->apply();
}

void readsAsItsText(QLabel *label, const QString &whatItIs)
{
    label->setAccessibleName(QString());
    label->setAccessibleDescription(whatItIs);
}

void setTabCycle(const QList<QWidget *> &controls)
{
    for (QWidget *control : controls) {
        if (auto *view = qobject_cast<QAbstractItemView *>(control))
            view->setTabKeyNavigation(false);
        else if (auto *text = qobject_cast<QTextEdit *>(control))
            text->setTabChangesFocus(true);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
            plain->setTabChangesFocus(true);
    }
    for (int i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

} // namespace AddedWindow

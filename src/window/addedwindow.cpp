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

namespace {

// Until a window manager has framed a window, the frame it will get: a
// title bar and thin borders, as the common desktops draw them.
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

// WCAG 2's relative luminance of an opaque colour.
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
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

void placeInsideScreen(QWidget *window, QSize wanted, const QWidget *near)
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
    window->resize(wanted.boundedTo(room.size()));
    // A minimum size larger than the room wins over it; the top left then
    // stays in sight, with the title bar that moves the window.
    const QSize size = window->size();
    QPoint centre = room.center();
    if (near)
        centre = near->frameGeometry().center();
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
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    return area;
}

double contrastRatio(const QColor &foreground, const QColor &background)
{
    const QColor back = background.toRgb();
    QColor front = foreground.toRgb();
    if (front.alphaF() < 1.0) {
        front = blended(back, QColor(front.red(), front.green(), front.blue()), front.alphaF());
    }
    const double a = luminance(front);
    const double b = luminance(back);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &preferred, double ratio)
{
    if (contrastRatio(preferred, background) >= ratio)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor &target = contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
    QColor start = preferred.toRgb();
    if (start.alphaF() < 1.0)
        start = blended(background, QColor(start.red(), start.green(), start.blue()), start.alphaF());
    // The least move that reads, in steps too small to see.
    constexpr int steps = 64;
    for (int step = 1; step < steps; ++step) {
        const QColor moved = blended(start, target, double(step) / steps);
        if (contrastRatio(moved, background) >= ratio)
            return moved;
    }
    return target;
}

QColor blended(const QColor &from, const QColor &to, double share)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto mix = [share](int x, int y) { return int(std::lround(x + (y - x) * share)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

QPalette readablePalette(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const auto keep = [&](QPalette::ColorRole text, QPalette::ColorRole background) {
            palette.setColor(group, text, readableOn(palette.color(group, background), palette.color(group, text)));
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
                         readableOn(palette.color(group, QPalette::HighlightedText),
                                    palette.color(group, QPalette::Highlight)));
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

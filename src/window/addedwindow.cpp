#include "addedwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace AddedWindow {

namespace {

double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// The room a window manager's frame and title bar take, which a window
// placed before it is shown cannot ask for.
constexpr int frameAllowance = 48;

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableAgainst(const QColor &color, const QColor &background, double least)
{
    if (contrastRatio(color, background) >= least)
        return color;
    // Towards black on a light background, towards white on a dark one;
    // either end has at least 4.58:1 to any background.
    const bool darker = luminance(background) > 0.18;
    const QColor end = darker ? QColor(Qt::black) : QColor(Qt::white);
    QColor made = color;
    for (int step = 1; step <= 20; ++step) {
        made = blended(end, color, step / 20.0);
        if (contrastRatio(made, background) >= least)
            break;
    }
    return made;
}

QColor blended(const QColor &a, const QColor &b, double share)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto mix = [share](double p, double q) { return p * share + q * (1 - share); };
    return QColor::fromRgbF(float(mix(x.redF(), y.redF())), float(mix(x.greenF(), y.greenF())),
                            float(mix(x.blueF(), y.blueF())));
}

void placeOnScreen(QWidget *window, const QSize &wanted)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize room(std::max(1, available.width() - frameAllowance), std::max(1, available.height() - frameAllowance));
    const QSize size = wanted.boundedTo(room).expandedTo(window->minimumSize().boundedTo(room));
    window->resize(size);
    window->move(available.x() + (available.width() - size.width()) / 2,
                 available.y() + (available.height() - size.height()) / 2);
}

} // namespace AddedWindow

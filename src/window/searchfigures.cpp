#include "searchfigures.h"

#include <QStringList>

namespace {

constexpr qint64 nsPerUs = 1000;
constexpr qint64 nsPerMs = 1000 * 1000;
constexpr qint64 nsPerS = 1000 * 1000 * 1000;

// value / unit, cut to three significant digits, with the unit's name.
QString threeDigits(qint64 ns, qint64 unit, const char *name, const QLocale &locale)
{
    int decimals = 0;
    qint64 step = unit;
    if (ns < 10 * unit) {
        decimals = 2;
        step = unit / 100;
    } else if (ns < 100 * unit) {
        decimals = 1;
        step = unit / 10;
    }
    const qint64 steps = ns / step;
    const double value = double(steps) / double(unit / step);
    return locale.toString(value, 'f', decimals) + QLatin1Char(' ') + QString::fromUtf8(name);
}

QString modeName(SearchMode mode)
{
    return mode == SearchMode::AllMatches ? QStringLiteral("all instances") : QStringLiteral("first match");
}

QString resultName(const SearchFigures &figures)
{
    if (figures.outOfMemory)
        return QStringLiteral("stopped: not enough memory");
    return figures.found ? QStringLiteral("found") : QStringLiteral("not found");
}

QString comparisonsText(const SearchFigures &figures, const QLocale &locale)
{
    switch (figures.count) {
    case SearchFigures::Count::Counting:
        return QStringLiteral("counting\u2026");
    case SearchFigures::Count::NotCounted:
        return QStringLiteral("not counted, ") + figures.notCounted;
    case SearchFigures::Count::Counted:
        break;
    }
    return locale.toString(figures.comparisons);
}

QString perCharacterText(const SearchFigures &figures, const QLocale &locale)
{
    if (figures.count != SearchFigures::Count::Counted || figures.messageLength == 0)
        return QString();
    return locale.toString(double(figures.comparisons) / double(figures.messageLength), 'f', 2);
}

QString wholeSearchText(const SearchFigures &figures, const QLocale &locale)
{
    return figures.totalNs >= 0 ? formatDuration(figures.totalNs, locale)
                                : QStringLiteral("not timed, the search stopped at its first match");
}

} // namespace

QString formatDuration(qint64 ns, const QLocale &locale)
{
    if (ns < nsPerUs)
        return locale.toString(ns) + QStringLiteral(" ns");
    if (ns < nsPerMs)
        return threeDigits(ns, nsPerUs, "\u00b5s", locale);
    if (ns < nsPerS)
        return threeDigits(ns, nsPerMs, "ms", locale);
    return locale.toString(ns / nsPerMs) + QStringLiteral(" ms");
}

QString figuresToolTip(const QString &algorithmName, const SearchFigures &figures, const QLocale &locale)
{
    if (!figures.ran)
        return algorithmName + QStringLiteral(" has not run yet.");
    QStringList lines;
    lines << algorithmName + QStringLiteral(": ") + modeName(figures.mode) + QStringLiteral(", ")
            + resultName(figures);
    if (figures.outOfMemory)
        return lines.join(QLatin1Char('\n'));
    if (figures.found)
        lines << QStringLiteral("First match: ") + formatDuration(figures.firstMatchNs, locale)
                + QStringLiteral(", at position ") + locale.toString(figures.position);
    lines << QStringLiteral("Whole search: ") + wholeSearchText(figures, locale);
    lines << QStringLiteral("Matches: ") + locale.toString(figures.matches);
    QString comparisons = QStringLiteral("Comparisons: ") + comparisonsText(figures, locale);
    const QString perCharacter = perCharacterText(figures, locale);
    if (!perCharacter.isEmpty())
        comparisons += QStringLiteral(", ") + perCharacter + QStringLiteral(" per message character");
    lines << comparisons;
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Which of the three hold the least value, where at least two have one to
// compare: values below 0 have none.
struct Least
{
    bool marked[3] = {false, false, false};

    explicit Least(const qint64 (&values)[3])
    {
        int candidates = 0;
        qint64 least = -1;
        for (const qint64 value : values) {
            if (value < 0)
                continue;
            ++candidates;
            if (least < 0 || value < least)
                least = value;
        }
        if (candidates < 2)
            return;
        for (int i = 0; i < 3; ++i)
            marked[i] = values[i] == least;
    }
};

QString cell(const QString &text, bool marked, const char *mark)
{
    if (text.isEmpty())
        return QStringLiteral("<td>\u2014</td>");
    if (!marked)
        return QStringLiteral("<td>") + text.toHtmlEscaped() + QStringLiteral("</td>");
    return QStringLiteral("<td><b>") + text.toHtmlEscaped() + QStringLiteral(" (") + QLatin1String(mark)
        + QStringLiteral(")</b></td>");
}

} // namespace

QString sideBySideTable(const QString (&names)[3], const SearchFigures (&figures)[3], const QLocale &locale)
{
    // Only searches that ran to an answer have figures to compare.
    bool usable[3];
    int ran = 0;
    bool sameTexts = true;
    bool sameMode = true;
    const SearchFigures *first = nullptr;
    for (int i = 0; i < 3; ++i) {
        usable[i] = figures[i].ran && !figures[i].outOfMemory;
        if (!usable[i])
            continue;
        ++ran;
        if (!first) {
            first = &figures[i];
            continue;
        }
        sameTexts = sameTexts && figures[i].texts == first->texts;
        sameMode = sameMode && figures[i].mode == first->mode;
    }
    const bool comparable = sameTexts && sameMode;

    qint64 comparisons[3];
    qint64 firstTimes[3];
    qint64 totalTimes[3];
    for (int i = 0; i < 3; ++i) {
        const SearchFigures &f = figures[i];
        const bool counted = usable[i] && f.count == SearchFigures::Count::Counted;
        comparisons[i] = comparable && counted ? f.comparisons : -1;
        firstTimes[i] = comparable && usable[i] && f.found ? f.firstMatchNs : -1;
        totalTimes[i] = comparable && usable[i] ? f.totalNs : -1;
    }
    const Least fewest(comparisons);
    const Least shortestFirst(firstTimes);
    const Least shortestTotal(totalTimes);

    QString html = QStringLiteral("<qt><p><b>The latest search of each algorithm</b></p>"
                                  "<table cellspacing=\"0\" cellpadding=\"3\"><tr><th></th>");
    for (const QString &name : names)
        html += QStringLiteral("<th>") + name.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");

    const auto row = [&html](const char *heading, const auto &text, const Least *least, const char *mark) {
        html += QStringLiteral("<tr><td>") + QLatin1String(heading) + QStringLiteral("</td>");
        for (int i = 0; i < 3; ++i)
            html += cell(text(i), least && least->marked[i], mark);
        html += QStringLiteral("</tr>");
    };
    const auto ranOr = [&](int i, const QString &text) {
        return figures[i].ran ? text : QStringLiteral("not run yet");
    };
    row("Mode", [&](int i) { return ranOr(i, modeName(figures[i].mode)); }, nullptr, "");
    row("Result", [&](int i) { return ranOr(i, resultName(figures[i])); }, nullptr, "");
    row("First match", [&](int i) {
        return usable[i] && figures[i].found ? formatDuration(figures[i].firstMatchNs, locale) : QString();
    }, &shortestFirst, "shortest");
    row("Position", [&](int i) {
        return usable[i] && figures[i].found ? locale.toString(figures[i].position) : QString();
    }, nullptr, "");
    row("Whole search", [&](int i) {
        return usable[i] && figures[i].totalNs >= 0 ? formatDuration(figures[i].totalNs, locale) : QString();
    }, &shortestTotal, "shortest");
    row("Matches", [&](int i) { return usable[i] ? locale.toString(figures[i].matches) : QString(); }, nullptr, "");
    row("Comparisons", [&](int i) { return usable[i] ? comparisonsText(figures[i], locale) : QString(); },
        &fewest, "fewest");
    row("Per message character", [&](int i) { return usable[i] ? perCharacterText(figures[i], locale) : QString(); },
        nullptr, "");
    html += QStringLiteral("</table>");

    if (!sameTexts)
        html += QStringLiteral("<p>These searches were made on different texts: their figures do not compare.</p>");
    if (!sameMode)
        html += QStringLiteral("<p>These searches were made in different modes: their figures do not compare.</p>");
    html += QStringLiteral("</qt>");
    return html;
}

#include "searchfigures.h"

#include <QStringList>

#include <functional>

namespace {

QString modeName(SearchMode mode)
{
    return QLatin1String(namesOf(mode).words);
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

QString rangeText(const Spread &spread, const QLocale &locale)
{
    return formatDuration(spread.min, locale) + QStringLiteral("\u2013") + formatDuration(spread.max, locale);
}

// "590 ns, median over 1,001 runs, 560 ns–2.10 µs"
QString typicalText(const Spread &spread, int runs, const QLocale &locale)
{
    return formatDuration(spread.median, locale) + QStringLiteral(", median over ") + locale.toString(runs)
        + QStringLiteral(" runs, ") + rangeText(spread, locale);
}

// The typical time of the work the comparisons were counted over: the whole
// search where it ran to its end, else the search up to its first match.
const std::optional<Spread> &typicalSearchTime(const SearchFigures &figures)
{
    return figures.typicalTotalNs ? figures.typicalTotalNs : figures.typicalFirstMatchNs;
}

// Nanoseconds to three significant digits, below a nanosecond too.
QString perComparisonText(const SearchFigures &figures, const QLocale &locale)
{
    const std::optional<Spread> &time = typicalSearchTime(figures);
    if (figures.count != SearchFigures::Count::Counted || figures.comparisons == 0
        || figures.repeats != SearchFigures::Repeats::Timed || !time)
        return QString();
    return formatNanoseconds(double(time->median) / double(figures.comparisons), locale);
}

QString characters(qsizetype count, const QLocale &locale)
{
    return count == 1 ? QStringLiteral("1 character") : locale.toString(count) + QStringLiteral(" characters");
}

// "GPL-3 (35,147 characters, from a file)" or "typed (109 characters)"
QString sourceText(const QString &file, qsizetype length, const QString &note, const QLocale &locale)
{
    QString text = file.isEmpty() ? QStringLiteral("typed (") + characters(length, locale)
                                  : file + QStringLiteral(" (") + characters(length, locale)
            + QStringLiteral(", from a file");
    if (!note.isEmpty())
        text += QStringLiteral(", ") + note;
    return text + QLatin1Char(')');
}

QString messageText(const SearchFigures &figures, const QLocale &locale)
{
    return QStringLiteral("message: ") + sourceText(figures.messageFile, figures.messageLength, QString(), locale);
}

// A pattern read from a file keeps the file's last line break, and then
// matches only where the message has one too.
QString patternText(const SearchFigures &figures, const QLocale &locale)
{
    return QStringLiteral("pattern: ")
        + sourceText(figures.patternFile, figures.patternLength,
                     figures.patternEndsInLineBreak ? QStringLiteral("ends in a line break") : QString(), locale);
}

} // namespace

QString figuresToolTip(const QString &algorithmName, const SearchFigures &figures, const QLocale &locale)
{
    if (!figures.ran)
        return algorithmName + QStringLiteral(" has not run yet.");
    QStringList lines;
    lines << algorithmName + QStringLiteral(": ") + modeName(figures.mode) + QStringLiteral(", ")
            + resultName(figures);
    if (figures.outOfMemory)
        return lines.join(QLatin1Char('\n'));
    lines << QStringLiteral("Searched ") + messageText(figures, locale);
    lines << QStringLiteral("Searched ") + patternText(figures, locale);
    if (figures.found)
        lines << QStringLiteral("First match, this search: ") + formatDuration(figures.firstMatchNs, locale)
                + QStringLiteral(", at position ") + locale.toString(figures.position);
    lines << QStringLiteral("Whole search, this search: ") + wholeSearchText(figures, locale);
    switch (figures.repeats) {
    case SearchFigures::Repeats::Repeating:
        lines << QStringLiteral("Typical: repeating the search\u2026");
        break;
    case SearchFigures::Repeats::NotTimed:
        lines << QStringLiteral("Typical: not timed, ") + figures.notTimed;
        break;
    case SearchFigures::Repeats::Timed:
        if (figures.found && figures.typicalFirstMatchNs)
            lines << QStringLiteral("First match, typical: ")
                    + typicalText(*figures.typicalFirstMatchNs, figures.typicalRuns, locale);
        if (figures.typicalTotalNs)
            lines << QStringLiteral("Whole search, typical: ")
                    + typicalText(*figures.typicalTotalNs, figures.typicalRuns, locale);
        break;
    }
    lines << QStringLiteral("Matches: ") + locale.toString(figures.matches);
    QString comparisons = QStringLiteral("Comparisons: ") + comparisonsText(figures, locale);
    const QString perCharacter = perCharacterText(figures, locale);
    if (!perCharacter.isEmpty())
        comparisons += QStringLiteral(", ") + perCharacter + QStringLiteral(" per message character");
    lines << comparisons;
    const QString perComparison = perComparisonText(figures, locale);
    if (!perComparison.isEmpty())
        lines << QStringLiteral("Time per comparison: ") + perComparison
                + QStringLiteral(" (typical median / comparisons)");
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

// Which of the three typical times is shortest beyond noise: its median
// below every other one's minimum. A single run swings several times over,
// so two ranges that overlap tell nothing apart. Decided only once every
// time to compare is in; the ones that are not are left out.
struct Shortest
{
    bool marked[3] = {false, false, false};
    bool withinNoise = false; // two or more times, none shortest

    Shortest(const std::optional<Spread> (&times)[3], bool waiting)
    {
        int candidates = 0;
        for (const std::optional<Spread> &time : times)
            candidates += time ? 1 : 0;
        if (waiting || candidates < 2)
            return;
        bool any = false;
        for (int i = 0; i < 3; ++i) {
            if (!times[i])
                continue;
            bool below = true;
            for (int j = 0; j < 3; ++j)
                below = below && (j == i || !times[j] || times[i]->median < times[j]->min);
            marked[i] = below;
            any = any || below;
        }
        withinNoise = !any;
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

// What a table cell of typical times shows while there are none.
QString typicalCell(const SearchFigures &figures, const std::optional<Spread> &time,
                    const std::function<QString(const Spread &)> &text)
{
    switch (figures.repeats) {
    case SearchFigures::Repeats::Repeating:
        return QStringLiteral("repeating\u2026");
    case SearchFigures::Repeats::NotTimed:
        return QStringLiteral("not timed");
    case SearchFigures::Repeats::Timed:
        break;
    }
    return time ? text(*time) : QString();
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
        sameTexts = sameTexts && figures[i].textsVersion == first->textsVersion;
        sameMode = sameMode && figures[i].mode == first->mode;
    }
    const bool comparable = sameTexts && sameMode;

    qint64 comparisons[3];
    std::optional<Spread> firstTimes[3];
    std::optional<Spread> totalTimes[3];
    std::optional<Spread> searchTimes[3];
    bool repeating = false;
    for (int i = 0; i < 3; ++i) {
        const SearchFigures &f = figures[i];
        const bool counted = usable[i] && f.count == SearchFigures::Count::Counted;
        comparisons[i] = comparable && counted ? f.comparisons : -1;
        if (!comparable || !usable[i])
            continue;
        repeating = repeating || f.repeats == SearchFigures::Repeats::Repeating;
        if (f.repeats != SearchFigures::Repeats::Timed)
            continue;
        if (f.found)
            firstTimes[i] = f.typicalFirstMatchNs;
        totalTimes[i] = f.typicalTotalNs;
        searchTimes[i] = typicalSearchTime(f);
    }
    const Least fewest(comparisons);
    const Shortest shortestFirst(firstTimes, repeating);
    const Shortest shortestTotal(totalTimes, repeating);

    // The fewest comparisons, yet another search clearly faster (its median
    // below their minimum): the comparisons are made at different speeds.
    bool fewestNotFastest = false;
    for (int f = 0; f < 3; ++f) {
        if (!fewest.marked[f] || !searchTimes[f] || repeating)
            continue;
        for (int other = 0; other < 3; ++other) {
            fewestNotFastest = fewestNotFastest
                || (!fewest.marked[other] && searchTimes[other] && searchTimes[other]->median < searchTimes[f]->min);
        }
    }

    QString html = QStringLiteral("<qt><p><b>The latest search of each algorithm</b></p>"
                                  "<table cellspacing=\"0\" cellpadding=\"3\"><tr><th></th>");
    for (const QString &name : names)
        html += QStringLiteral("<th>") + name.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");

    const auto row = [&html](const char *heading, const auto &text, const bool *marked, const char *mark) {
        html += QStringLiteral("<tr><td>") + QString::fromUtf8(heading) + QStringLiteral("</td>");
        for (int i = 0; i < 3; ++i)
            html += cell(text(i), marked && marked[i], mark);
        html += QStringLiteral("</tr>");
    };
    const auto ranOr = [&](int i, const QString &text) {
        return figures[i].ran ? text : QStringLiteral("not run yet");
    };
    const auto median = [&](const Spread &spread) { return formatDuration(spread.median, locale); };
    const auto range = [&](const Spread &spread) { return rangeText(spread, locale); };
    row("Mode", [&](int i) { return ranOr(i, modeName(figures[i].mode)); }, nullptr, "");
    row("Result", [&](int i) { return ranOr(i, resultName(figures[i])); }, nullptr, "");
    row("First match, typical", [&](int i) {
        return usable[i] && figures[i].found ? typicalCell(figures[i], figures[i].typicalFirstMatchNs, median)
                                             : QString();
    }, shortestFirst.marked, "shortest");
    row("&nbsp;&nbsp;&nbsp;min\u2013max", [&](int i) {
        return usable[i] && figures[i].found && figures[i].repeats == SearchFigures::Repeats::Timed
            ? typicalCell(figures[i], figures[i].typicalFirstMatchNs, range)
            : QString();
    }, nullptr, "");
    row("Position", [&](int i) {
        return usable[i] && figures[i].found ? locale.toString(figures[i].position) : QString();
    }, nullptr, "");
    row("Whole search, typical", [&](int i) {
        return usable[i] && figures[i].totalNs >= 0 ? typicalCell(figures[i], figures[i].typicalTotalNs, median)
                                                    : QString();
    }, shortestTotal.marked, "shortest");
    row("&nbsp;&nbsp;&nbsp;min\u2013max", [&](int i) {
        return usable[i] && figures[i].totalNs >= 0 && figures[i].repeats == SearchFigures::Repeats::Timed
            ? typicalCell(figures[i], figures[i].typicalTotalNs, range)
            : QString();
    }, nullptr, "");
    row("Runs timed", [&](int i) {
        return usable[i] && figures[i].repeats == SearchFigures::Repeats::Timed ? locale.toString(figures[i].typicalRuns)
                                                                               : QString();
    }, nullptr, "");
    row("Matches", [&](int i) { return usable[i] ? locale.toString(figures[i].matches) : QString(); }, nullptr, "");
    row("Comparisons", [&](int i) { return usable[i] ? comparisonsText(figures[i], locale) : QString(); },
        fewest.marked, "fewest");
    row("Per message character", [&](int i) { return usable[i] ? perCharacterText(figures[i], locale) : QString(); },
        nullptr, "");
    row("Time per comparison", [&](int i) { return usable[i] ? perComparisonText(figures[i], locale) : QString(); },
        nullptr, "");
    html += QStringLiteral("</table>");

    html += QStringLiteral("<p>Times: typical, the median over repeated runs after one untimed warm-up run.");
    if (first && sameTexts)
        html += QStringLiteral("<br>Searched ") + messageText(*first, locale).toHtmlEscaped() + QStringLiteral(", ")
            + patternText(*first, locale).toHtmlEscaped() + QLatin1Char('.');
    html += QStringLiteral("</p>");
    // One line for the rows whose times tell nothing apart.
    if (shortestFirst.withinNoise || shortestTotal.withinNoise) {
        html += QStringLiteral("<p>");
        if (shortestFirst.withinNoise && shortestTotal.withinNoise)
            html += QStringLiteral("The first-match times are within noise of each other, and so are the "
                                   "whole-search times");
        else if (shortestFirst.withinNoise)
            html += QStringLiteral("The first-match times are within noise of each other");
        else
            html += QStringLiteral("The whole-search times are within noise of each other");
        html += QStringLiteral(": no median is below every other one's minimum, so none is marked shortest.</p>");
    }
    if (fewestNotFastest)
        html += QStringLiteral("<p>Fewest comparisons, yet not the shortest time: naive and Knuth\u2013Morris\u2013Pratt "
                               "compare many characters at once where none is matched yet, each Horspool move waits "
                               "for its shift, and Horspool's time includes filling its 256-entry shift table while "
                               "Knuth\u2013Morris\u2013Pratt's failure table is built before its stopwatches "
                               "start.</p>");
    if (!sameTexts)
        html += QStringLiteral("<p>These searches were made on different texts: their figures do not compare.</p>");
    if (!sameMode)
        html += QStringLiteral("<p>These searches were made in different modes: their figures do not compare.</p>");
    html += QStringLiteral("</qt>");
    return html;
}

/*
 * Puts the figures of searches into words. Small helpers each phrase one figure, and both the tool
 * tip and the rows side by side are built from them, so the two read alike. A helper that returns
 * an empty string has nothing to show: the tool tip drops that line, and the table draws a dash.
 * sideBySideFigures makes the rows, marks and remarks as plain text, and sideBySideTable wraps
 * them in rich text. Nothing is kept between calls; the caller passes in the figures and the
 * locale.
 */
#include "searchfigures.h"
#include "tracewords.h"

#include <QStringList>

#include <functional>

namespace {

QString resultName(const SearchFigures &figures)
{
    // Tested before found, which would otherwise word a search that gave no answer as "not found".
    if (figures.outOfMemory)
        return QStringLiteral("stopped: not enough memory");
    return figures.found ? QStringLiteral("found") : QStringLiteral("not found");
}

QString comparisonsText(const SearchFigures &figures, const QLocale &locale)
{
    // Only Counted leaves the switch for the number below, so a count still under way shows its
    // state and never the 0 that comparisons starts with.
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
    // An empty message would divide by zero, and a count not finished has no ratio. With 109
    // comparisons over 50 characters the text is 2.18 in an English locale.
    if (figures.count != SearchFigures::Count::Counted || figures.messageLength == 0)
        return QString();
    return locale.toString(double(figures.comparisons) / double(figures.messageLength), 'f', 2);
}

QString wholeSearchText(const SearchFigures &figures, const QLocale &locale)
{
    // A total of 0 ns is a reading like the others; only a negative one stands for a scan that
    // stopped early.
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
    // The reference returned points into figures, so the figures must outlive it; don't pass a
    // temporary and keep the result.
    return figures.typicalTotalNs ? figures.typicalTotalNs : figures.typicalFirstMatchNs;
}

// Nanoseconds to three significant digits, below a nanosecond too.
QString perComparisonText(const SearchFigures &figures, const QLocale &locale)
{
    const std::optional<Spread> &time = typicalSearchTime(figures);
    // Needs both a finished count above 0 and a finished timing, as it divides one by the other.
    if (figures.count != SearchFigures::Count::Counted || figures.comparisons == 0
        || figures.repeats != SearchFigures::Repeats::Timed || !time)
        return QString();
    // Divided as doubles because the quotient is often below 1: a median of 590 ns over 1,180
    // comparisons gives 0.5 ns, which whole numbers would cut to 0.
    return formatNanoseconds(double(time->median) / double(figures.comparisons), locale);
}

// "GPL-3 (35,147 characters, from a file)" or "typed (109 characters)"
QString sourceText(const QString &file, qsizetype length, const QString &note, const QLocale &locale)
{
    // The bracket opened here stays open until the return, so that a note can still join the list
    // inside it: "GPL-3 (35,147 characters, from a file, ends in a line break)".
    QString text = file.isEmpty() ? QStringLiteral("typed (") + TraceWords::characters(length, locale)
                                  : file + QStringLiteral(" (") + TraceWords::characters(length, locale)
            + QStringLiteral(", from a file");
    if (!note.isEmpty())
        text += QStringLiteral(", ") + note;
    return text + QLatin1Char(')');
}

QString messageSource(const SearchFigures &figures, const QLocale &locale)
{
    return sourceText(figures.messageFile, figures.messageLength, QString(), locale);
}

// A pattern read from a file keeps the file's last line break, and then
// matches only where the message has one too.
QString patternSource(const SearchFigures &figures, const QLocale &locale)
{
    return sourceText(figures.patternFile, figures.patternLength,
                      figures.patternEndsInLineBreak ? QStringLiteral("ends in a line break") : QString(), locale);
}

QString messageText(const SearchFigures &figures, const QLocale &locale)
{
    return QStringLiteral("message: ") + messageSource(figures, locale);
}

QString patternText(const SearchFigures &figures, const QLocale &locale)
{
    return QStringLiteral("pattern: ") + patternSource(figures, locale);
}

} // namespace

QString figuresToolTip(const QString &algorithmName, const SearchFigures &figures, const QLocale &locale)
{
    // Before the first search the other fields hold only their defaults, so nothing but the name
    // is shown.
    if (!figures.ran)
        return algorithmName + QStringLiteral(" has not run yet.");
    QStringList lines;
    lines << algorithmName + QStringLiteral(": ") + QLatin1String(namesOf(figures.mode).words) + QStringLiteral(", ")
            + resultName(figures);
    // The headline already tells that memory ran out; the lines below would describe an answer
    // this search never reached.
    if (figures.outOfMemory)
        return lines.join(QLatin1Char('\n'));
    lines << QStringLiteral("Searched ") + messageText(figures, locale);
    lines << QStringLiteral("Searched ") + patternText(figures, locale);
    if (figures.found)
        lines << QStringLiteral("First match, this search: ") + formatDuration(figures.firstMatchNs, locale)
                + QStringLiteral(", at position ") + locale.toString(figures.position);
    lines << QStringLiteral("Whole search, this search: ") + wholeSearchText(figures, locale);
    // The typical times take one line while they are awaited or were given up, and up to two lines
    // once they are in.
    switch (figures.repeats) {
    case SearchFigures::Repeats::Repeating:
        lines << QStringLiteral("Typical: repeating the search\u2026");
        break;
    case SearchFigures::Repeats::NotTimed:
        lines << QStringLiteral("Typical: not timed, ") + figures.notTimed;
        break;
    case SearchFigures::Repeats::Timed:
        // Each reading is optional by itself, so each line tests its own before dereferencing it.
        // A search timed only up to its first match gets this line and not the next.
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
    // Left out as a whole line when empty, unlike the figure per character, which is only a tail
    // on the comparisons line.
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

    // Values {120, 95, 95} mark the second and the third, since a tie marks both. Values {120, -1,
    // -1} mark none, as one value alone has nothing to be less than.
    explicit Least(const qint64 (&values)[3])
    {
        int candidates = 0;
        // Below 0 means no least found yet, which can't be mistaken for a candidate, as those are
        // 0 or more.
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
        // By now least is 0 or more, so a value below 0 can't equal it and stays unmarked.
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

    // With medians 590 and 900 and minimums 560 and 700, the first is marked, as 590 < 700. Were
    // the second minimum 580, neither would pass and withinNoise would be set.
    Shortest(const std::optional<Spread> (&times)[3], bool waiting)
    {
        int candidates = 0;
        for (const std::optional<Spread> &time : times)
            candidates += time ? 1 : 0;
        // Returns with withinNoise still false: while runs are pending, or with fewer than two
        // times, there is no verdict at all, not a verdict of noise.
        if (waiting || candidates < 2)
            return;
        bool any = false;
        for (int i = 0; i < 3; ++i) {
            if (!times[i])
                continue;
            bool below = true;
            // Missing times don't stand in the way of a mark, and a time isn't held against
            // itself. As long as a minimum is no greater than its own median, at most one time can
            // pass.
            for (int j = 0; j < 3; ++j)
                below = below && (j == i || !times[j] || times[i]->median < times[j]->min);
            marked[i] = below;
            any = any || below;
        }
        withinNoise = !any;
    }
};

// A cell's text with its mark, where marked.
QString markedText(const QString &text, bool marked, const char *mark)
{
    // An empty text stays empty even where marked, because a cell holding only "(fewest)" would no
    // longer count as having nothing to show.
    if (!marked || text.isEmpty())
        return text;
    return text + QStringLiteral(" (") + QLatin1String(mark) + QLatin1Char(')');
}

// What a table cell of typical times shows while there are none; in full,
// why they were not timed.
QString typicalCell(const SearchFigures &figures, const std::optional<Spread> &time,
                    const std::function<QString(const Spread &)> &text, bool inFull)
{
    // The caller passes the formatter, so the row of medians and the row of ranges share the
    // wording for times not there yet. It is called only with a time that exists.
    switch (figures.repeats) {
    case SearchFigures::Repeats::Repeating:
        return QStringLiteral("repeating\u2026");
    case SearchFigures::Repeats::NotTimed:
        return inFull ? QStringLiteral("not timed, ") + figures.notTimed : QStringLiteral("not timed");
    case SearchFigures::Repeats::Timed:
        break;
    }
    return time ? text(*time) : QString();
}

} // namespace


SideBySideFigures sideBySideFigures(const SearchFigures (&figures)[3], const QLocale &locale, FiguresRows which)
{
    const bool inFull = which == FiguresRows::EachSearchInFull;
    // Only searches that ran to an answer have figures to compare.
    bool usable[3];
    bool sameTexts = true;
    bool sameMode = true;
    // The first usable search is the yardstick for texts and mode. It stays null when none is
    // usable, while sameTexts and sameMode stay true, so test it before use.
    const SearchFigures *first = nullptr;
    for (int i = 0; i < 3; ++i) {
        usable[i] = figures[i].ran && !figures[i].outOfMemory;
        if (!usable[i])
            continue;
        if (!first) {
            first = &figures[i];
            continue;
        }
        sameTexts = sameTexts && figures[i].textsVersion == first->textsVersion;
        sameMode = sameMode && figures[i].mode == first->mode;
    }
    // Also true with one usable search or none; Least and Shortest ask for two candidates
    // themselves, so no mark comes of it.
    const bool comparable = sameTexts && sameMode;

    qint64 comparisons[3];
    std::optional<Spread> firstTimes[3];
    std::optional<Spread> totalTimes[3];
    std::optional<Spread> searchTimes[3];
    bool repeating = false;
    for (int i = 0; i < 3; ++i) {
        const SearchFigures &f = figures[i];
        const bool counted = usable[i] && f.count == SearchFigures::Count::Counted;
        // Least skips values below 0, so searches on different texts or in different modes lose
        // their marks here, without a further test where the row is made.
        comparisons[i] = comparable && counted ? f.comparisons : -1;
        if (!comparable || !usable[i])
            continue;
        // One search still repeating holds back the verdict on all three, since its times could
        // yet change which is shortest.
        repeating = repeating || f.repeats == SearchFigures::Repeats::Repeating;
        if (f.repeats != SearchFigures::Repeats::Timed)
            continue;
        // Without a match there is no first-match time to compare, so the entry stays empty and
        // Shortest leaves it out.
        if (f.found)
            firstTimes[i] = f.typicalFirstMatchNs;
        totalTimes[i] = f.typicalTotalNs;
        // Used only for the remark on fewest comparisons: it is the time of the same work that was
        // counted, which may be a whole search or one up to its first match.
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
            // Say the search with fewest comparisons has a minimum of 560 ns. Another with more
            // comparisons and a median of 400 ns sets the flag; a median of 570 ns doesn't. A
            // search tied for fewest is passed over, as it contradicts nothing.
            fewestNotFastest = fewestNotFastest
                || (!fewest.marked[other] && searchTimes[other] && searchTimes[other]->median < searchTimes[f]->min);
        }
    }

    SideBySideFigures side;
    // Appends one row at once, so the order of the calls below is the order of the rows. The
    // function text is called here for each column and not stored.
    const auto row = [&side](const char *heading, const auto &text, const bool *marked = nullptr,
                             const char *mark = "", bool detail = false) {
        FiguresRow made;
        made.heading = QString::fromUtf8(heading);
        made.detail = detail;
        for (int i = 0; i < 3; ++i) {
            const QString shown = text(i);
            // The mark is dropped where the cell is empty, so that marked and the text's ending
            // agree and the table sets no empty cell in bold.
            made.marked[i] = marked && marked[i] && !shown.isEmpty();
            made.cells[i] = markedText(shown, made.marked[i], mark);
        }
        side.rows << made;
    };
    // Serves only the rows for mode and result, which also have something to say about a search
    // that didn't run or ran out of memory. The other rows leave such cells empty through usable.
    // The text passed in is worked out even where it goes unused.
    const auto ranOr = [&](int i, const QString &text) {
        return figures[i].ran ? text : QStringLiteral("not run yet");
    };
    const auto median = [&](const Spread &spread) { return formatDuration(spread.median, locale); };
    const auto range = [&](const Spread &spread) { return rangeText(spread, locale); };
    // Guards the range rows: without it "repeating…" or "not timed" would stand twice, in the row
    // of medians and again below it.
    const auto timed = [&](int i) { return figures[i].repeats == SearchFigures::Repeats::Timed; };
    row("Mode", [&](int i) { return ranOr(i, QString(QLatin1String(namesOf(figures[i].mode).words))); });
    row("Result", [&](int i) { return ranOr(i, resultName(figures[i])); });
    // These rows come between "Result" and the typical times, and can make the cells long: file
    // names, notes and whole phrases.
    if (inFull) {
        row("Message", [&](int i) { return usable[i] ? messageSource(figures[i], locale) : QString(); });
        row("Pattern", [&](int i) { return usable[i] ? patternSource(figures[i], locale) : QString(); });
        row("First match, this search", [&](int i) {
            return usable[i] && figures[i].found ? formatDuration(figures[i].firstMatchNs, locale) : QString();
        });
        row("Whole search, this search", [&](int i) { return usable[i] ? wholeSearchText(figures[i], locale) : QString(); });
    }
    row("First match, typical", [&](int i) {
        return usable[i] && figures[i].found
            ? typicalCell(figures[i], figures[i].typicalFirstMatchNs, median, inFull)
            : QString();
    }, shortestFirst.marked, "shortest");
    row("min\u2013max", [&](int i) {
        return usable[i] && figures[i].found && timed(i)
            ? typicalCell(figures[i], figures[i].typicalFirstMatchNs, range, inFull)
            : QString();
    }, nullptr, "", true);
    row("Position", [&](int i) {
        return usable[i] && figures[i].found ? locale.toString(figures[i].position) : QString();
    });
    // A search that stopped at its first match has a negative total and gets an empty cell, even
    // where its repeats are still running.
    row("Whole search, typical", [&](int i) {
        return usable[i] && figures[i].totalNs >= 0
            ? typicalCell(figures[i], figures[i].typicalTotalNs, median, inFull)
            : QString();
    }, shortestTotal.marked, "shortest");
    row("min\u2013max", [&](int i) {
        return usable[i] && figures[i].totalNs >= 0 && timed(i)
            ? typicalCell(figures[i], figures[i].typicalTotalNs, range, inFull)
            : QString();
    }, nullptr, "", true);
    row("Runs timed", [&](int i) {
        return usable[i] && timed(i) ? locale.toString(figures[i].typicalRuns) : QString();
    });
    row("Matches", [&](int i) { return usable[i] ? locale.toString(figures[i].matches) : QString(); });
    // The mark goes with the count, not with the texts; where the searches don't compare, fewest
    // holds no marks and the plain counts still show.
    row("Comparisons", [&](int i) { return usable[i] ? comparisonsText(figures[i], locale) : QString(); },
        fewest.marked, "fewest");
    row("Per message character", [&](int i) { return usable[i] ? perCharacterText(figures[i], locale) : QString(); });
    row("Time per comparison", [&](int i) { return usable[i] ? perComparisonText(figures[i], locale) : QString(); });

    side.timesNote = QStringLiteral("Times: typical, the median over repeated runs after one untimed warm-up run.");
    // With no usable search sameTexts is still true, so first has to be tested too. Any usable
    // search would do as the source, since all ran on equal texts.
    if (first && sameTexts)
        side.searched = QStringLiteral("Searched ") + messageText(*first, locale) + QStringLiteral(", ")
            + patternText(*first, locale) + QLatin1Char('.');
    // One line for the rows whose times tell nothing apart.
    if (shortestFirst.withinNoise || shortestTotal.withinNoise) {
        QString noise;
        // Both rows within noise share one sentence, because the ending added below is the same
        // for either.
        if (shortestFirst.withinNoise && shortestTotal.withinNoise)
            noise = QStringLiteral("The first-match times are within noise of each other, and so are the "
                                   "whole-search times");
        else if (shortestFirst.withinNoise)
            noise = QStringLiteral("The first-match times are within noise of each other");
        else
            noise = QStringLiteral("The whole-search times are within noise of each other");
        side.remarks << noise + QStringLiteral(": no median is below every other one's minimum, so none is marked shortest.");
    }
    if (fewestNotFastest)
        side.remarks << QStringLiteral("Fewest comparisons, yet not the shortest time: naive and Knuth\u2013Morris\u2013Pratt "
                                       "compare many characters at once where none is matched yet, each Horspool move waits "
                                       "for its shift, and Horspool's time includes filling its 256-entry shift table while "
                                       "Knuth\u2013Morris\u2013Pratt's failure table is built before its stopwatches "
                                       "start.");
    // Independent of the test for mode below: searches that differ in both get both remarks.
    if (!sameTexts)
        side.remarks << QStringLiteral("These searches were made on different texts: their figures do not compare.");
    if (!sameMode)
        side.remarks << QStringLiteral("These searches were made in different modes: their figures do not compare.");
    return side;
}

QString sideBySideTable(const QString (&names)[3], const SearchFigures (&figures)[3], const QLocale &locale)
{
    // The short rows are used here, so a reason for missing times doesn't widen a column; the cell
    // says just "not timed".
    const SideBySideFigures side = sideBySideFigures(figures, locale, FiguresRows::Table);
    // The empty header cell stands above the column of row headings, which keeps each name over
    // its own cells.
    QString html = QStringLiteral("<qt><p><b>The latest search of each algorithm</b></p>"
                                  "<table cellspacing=\"0\" cellpadding=\"3\"><tr><th></th>");
    for (const QString &name : names)
        html += QStringLiteral("<th>") + name.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const FiguresRow &row : side.rows) {
        // Rich text collapses plain spaces at the start of a cell, so the indent of a detail row
        // is made of non-breaking ones. They are added outside the escaping, which would print
        // them as letters.
        html += QStringLiteral("<tr><td>") + (row.detail ? QStringLiteral("&nbsp;&nbsp;&nbsp;") : QString())
            + row.heading.toHtmlEscaped() + QStringLiteral("</td>");
        for (int i = 0; i < 3; ++i) {
            if (row.cells[i].isEmpty())
                html += QStringLiteral("<td>\u2014</td>");
            else if (row.marked[i])
                html += QStringLiteral("<td><b>") + row.cells[i].toHtmlEscaped() + QStringLiteral("</b></td>");
            else
                html += QStringLiteral("<td>") + row.cells[i].toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p>") + side.timesNote.toHtmlEscaped();
    // This line can hold file names, and a name with < or & would be read as markup if it weren't
    // escaped.
    if (!side.searched.isEmpty())
        html += QStringLiteral("<br>") + side.searched.toHtmlEscaped();
    html += QStringLiteral("</p>");
    for (const QString &remark : side.remarks)
        html += QStringLiteral("<p>") + remark.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("</qt>");
    return html;
}

// The growth window's run: planned from the settings as Start is pressed,
// measured on the main window's queue of work, its progress and each point
// coming back as news while it goes; and what the charts, the table, the
// clipboard and a saved picture show of it.

#include "growthwindow.h"
#include "addedwindow.h"
#include "durations.h"
#include "generatedcases.h"
#include "growthchart.h"
#include "growthtablemodel.h"
#include "growthwords.h"
#include "safesave.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTableView>

#include <iterator>
#include <new>

namespace {

// Room for both charts and the table's first rows, on a screen that has it.
constexpr int wantedWidth = 1040;
constexpr int wantedHeight = 1100;

// The window measures every algorithm the core has; the command line's
// --growth runs the main window's three unless told otherwise.
QList<SearchAlgorithm> everyAlgorithm()
{
    return QList<SearchAlgorithm>(std::begin(allAlgorithms), std::end(allAlgorithms));
}

} // namespace

// The order matters: shownFigures needs its algorithms and the widgets must exist before
// showFigures() and showState() fill them, and endedText is what showState() displays whenever no
// run is under way.
GrowthWindow::GrowthWindow(WorkQueue &queue, Source texts)
    : QDialog(nullptr), work(queue), boxTexts(std::move(texts))
{
    // A window of its own that never keeps the program running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("How the cost grows"));
    shownFigures.algorithms = everyAlgorithm();
    shownFigures.texts = tr("the texts in the boxes");
    createWidgets();
    nameForAssistiveTools();
    AddedWindow::keepPaletteReadable(this);
    connect(&news, &JobNewsBase::arrived, this, [this] { takeNews(); });
    // The queue also changes for the main window's work, which can make this run wait or go on.
    // showState() asks the queue for that state, and only while measuring does the text depend on
    // it.
    connect(&work, &WorkQueue::changed, this, [this] {
        if (measuring)
            showState();
    });
    endedText = tr("Choose what grows and on which texts, then Start.");
    showFigures();
    showState();
}

// A run under way holds the news it posts to: it goes first.
GrowthWindow::~GrowthWindow()
{
    work.forget(this);
}

void GrowthWindow::showNear(const QWidget *near)
{
    // Size and place are set only when the window was hidden, so asking for it again leaves it
    // where the user has moved it.
    if (!isVisible())
        AddedWindow::placeOnScreen(this, QSize(wantedWidth, wantedHeight), near);
    show();
    raise();
    activateWindow();
    growthPicker->setFocus(Qt::OtherFocusReason);
}

// Escape cancels a run under way; with none, it closes the window as a
// dialog's Escape does.
void GrowthWindow::keyPressEvent(QKeyEvent *event)
{
    // While a run is already stopping, Escape is still accepted here although cancel() then does
    // nothing. A second press therefore does not close the window before the run has ended.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && measuring) {
        cancel(tr("cancelled"));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closed (not minimised): nobody watches the run now.
void GrowthWindow::hideEvent(QHideEvent *event)
{
    // A spontaneous hide comes from the window system, as when the window is minimised, and leaves
    // the run going.
    if (!event->spontaneous() && measuring)
        cancel(tr("the window was closed"));
    QDialog::hideEvent(event);
}

void GrowthWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The chart is tested because the event handler can be called before createWidgets() has made
    // it.
    if (event->type() == QEvent::PaletteChange && comparisonsChart)
        showFigures(); // the charts' colours, chosen against the palette anew
}

// Reads the settings, makes the texts, plans the run and hands it to the queue. Until the plan has
// succeeded, neither the figures nor the run's flags are touched, so a refused start leaves the
// last run's figures on show and only changes the status line.
void GrowthWindow::start()
{
    if (measuring)
        return;
    const QString caseName = textsPicker->currentData().toString();
    GrowthSettings settings;
    settings.growth = GrowthKind(growthPicker->currentData().toInt());
    settings.patternCount = patternCountBox->value();
    settings.seed = quint64(seedBox->value());
    settings.countsOnly = countsOnlyBox->isChecked();
    settings.algorithms = everyAlgorithm();
    GrowthTexts texts;
    QString textsName;
    // Making the texts, copying the boxes' message and planning can each need a lot of memory. A
    // failure in one of them ends here as a sentence in the status line.
    try {
        // A picker entry whose data names no generated case stands for the texts in the boxes.
        if (const std::optional<GeneratedCase> generated = GeneratedCase::named(caseName)) {
            texts = textsOfCase(*generated, messageLengthBox->value(), patternLengthBox->value(), settings.seed);
            textsName = tr("the case %1, a message of %2 characters").arg(caseName, locale().toString(texts.message.size()));
        } else {
            const BoxTexts box = boxTexts();
            texts.message = box.message;
            // The pattern box counts only where the message grows. Where the pattern grows, the
            // plan is given no pattern from the box.
            if (settings.growth == GrowthKind::Message)
                texts.pattern = box.pattern;
            textsName = tr("the texts in the boxes, a message of %1 characters").arg(locale().toString(texts.message.size()));
        }
        const PlannedGrowth planned = planGrowth(texts, settings);
        if (!planned.plan) {
            endedText = planned.mistake;
            showState();
            return;
        }
        plan = *planned.plan;
    } catch (const std::bad_alloc &) {
        endedText = tr("The run cannot start: not enough memory.");
        showState();
        return;
    }
    // The values follow the order of GrowthFigures' fields: growth, algorithms, points, timed,
    // texts. The empty points clear the last run's charts and table.
    shownFigures = GrowthFigures{settings.growth, settings.algorithms, {}, !settings.countsOnly, textsName};
    // The last run's progress holds an index into the old plan's points. Kept, it could point past
    // the end of a shorter new plan.
    latestProgress.reset();
    measuring = true;
    stopping = false;
    endedText.clear();
    // The texts are moved away here, so textsName, which needs the message's size, has to be made
    // before. Both callbacks below share the run, which keeps its figures alive until runEndedAs()
    // has read them.
    auto run = std::make_shared<GrowthRun>(std::move(texts), settings, plan);
    JobNews<News> *post = &news; // outlives the job: the window forgets its jobs as it goes
    work.addGivingWay(
        this,
        [run, post](const std::atomic<bool> &stop) {
            // Both callbacks are called while the run measures on its own thread, so they only
            // post to the news and touch no widget. An item carries either a progress or a point,
            // and takeNews() picks it up on the window's side.
            return run->run(
                &stop, [post](const GrowthProgress &progress) { post->post(News{progress, std::nullopt}); },
                [post](const PointFigures &point) { post->post(News{std::nullopt, point}); });
        },
        [this, run](std::optional<JobOutcome> outcome, const WorkQueue::Ending &ending) {
            runEndedAs(outcome, ending, run);
        });
    // The ending may already have been called inside addGivingWay(), as for a job that could not
    // be started. runEndedAs() has then cleared measuring and shown the final state.
    if (measuring) {
        showFigures();
        showState();
    }
}

void GrowthWindow::cancel(const QString &reason)
{
    // The first reason stands: closing the window after Cancel neither asks again nor replaces
    // "cancelled".
    if (!measuring || stopping)
        return;
    // The flag is set before the queue is asked, because askToStop() may call runEndedAs() before
    // it returns, and that clears the flag. Set afterwards, it would stay on with no run under
    // way.
    stopping = true;
    showState();
    work.askToStop(this, reason); // a run that waits its turn ends here and now
}

void GrowthWindow::takeNews()
{
    bool points = false;
    // Several items may have gathered since the last call. Of the progress items only the newest
    // is kept, while each point is appended in the order it came; the charts and table are then
    // redrawn once for all of them.
    for (News &item : news.take()) {
        if (item.progress)
            latestProgress = item.progress;
        if (item.point) {
            shownFigures.points.append(std::move(*item.point));
            points = true;
        }
    }
    if (points)
        showFigures();
    if (measuring)
        showState();
}

// The run's thread is joined: what it measured is this thread's to read.
void GrowthWindow::runEndedAs(std::optional<JobOutcome> outcome, const WorkQueue::Ending &ending,
                              const std::shared_ptr<GrowthRun> &run)
{
    // Points still waiting here would otherwise be appended by a later takeNews() to a list that
    // already has them.
    news.take(); // all of it is in the run's own figures
    shownFigures.points = run->measured();
    measuring = false;
    stopping = false;
    const QLocale here = locale();
    const QString done = here.toString(shownFigures.points.size());
    const QString all = here.toString(plan.points.size());
    // An empty outcome equals no JobOutcome, so a job that never returned one cannot pass for
    // finished. A run that was stopped falls through to the last branch: cancelled in the third of
    // 8 lengths, it reads "Stopped (cancelled) after 2 of 8 lengths", with "cancelled" also
    // standing in where the queue gives no reason.
    if (ending.how == WorkQueue::Ending::How::Returned && outcome == JobOutcome::Finished)
        endedText = tr("Done: %1 lengths measured.").arg(all);
    else if (ending.how == WorkQueue::Ending::How::NotStarted || outcome == JobOutcome::OutOfMemory)
        endedText = tr("Stopped, not enough memory, after %1 of %2 lengths: the figures below are theirs.").arg(done, all);
    else
        endedText = tr("Stopped (%1) after %2 of %3 lengths: the figures below are theirs.")
                        .arg(ending.reason.isEmpty() ? tr("cancelled") : ending.reason, done, all);
    showFigures();
    showState();
    // Sent last, when the figures, flags and widgets are settled, so that a listener can read the
    // table or start another run.
    emit runEnded();
}

QString GrowthWindow::progressText() const
{
    // Between Start and the first progress item there is nothing to name yet.
    if (!latestProgress || plan.points.isEmpty())
        return tr("Starting\u2026");
    const GrowthProgress &progress = *latestProgress;
    const GrowthPoint &point = plan.points.at(progress.point);
    const QLocale here = locale();
    const QString length = plan.growth == GrowthKind::Pattern
        ? QStringLiteral("m = %1").arg(here.toString(point.patternLength))
        : QStringLiteral("n = %1").arg(here.toString(point.messageLength));
    const QString name = QString::fromLatin1(namesOf(progress.algorithm).title);
    // The text brings its own leading space, so that with a single pattern the sentence closes up
    // without a gap.
    const QString pattern = progress.patternCount == 1
        ? QString()
        : tr(" pattern %1 of %2").arg(here.toString(progress.pattern + 1), here.toString(progress.patternCount));
    const QString step = progress.step == GrowthProgress::Step::Counting ? tr("counting the comparisons%1").arg(pattern)
                                                                         : tr("timing%1").arg(pattern);
    // Progress counts from 0 and the sentence from 1: point 2 of 8 reads "Length 3 of 8".
    return tr("Length %1 of %2 (%3): %4, %5.")
        .arg(here.toString(progress.point + 1), here.toString(progress.pointsInAll), length, name, step);
}

// Shows one of four texts. Without a run it is endedText; during one, stopping comes before
// waiting, and waiting before the ordinary progress. The progress bar is then set from the same
// state.
void GrowthWindow::showState()
{
    QString text = endedText;
    const qint64 longest = latestProgress ? latestProgress->longestRunNs : 0;
    // Before a timed run has ended (a point of one pattern has none before
    // its last), the count of the same search says how long one takes.
    const qint64 counted = latestProgress && latestProgress->step == GrowthProgress::Step::Timing
        ? latestProgress->longestCountNs
        : 0;
    // start() leaves this setting at its default, so a fresh GrowthSettings has the same limit as
    // the run.
    const qint64 longRunNs = GrowthSettings().longestRepeatedRunNs;
    QString longRun;
    // A measured timed run is the better guide and goes first; the count's time is used only while
    // no timed run has passed the limit.
    if (longest > longRunNs)
        longRun = QLatin1Char(' ')
            + tr("One run takes %1: Cancel waits for the run under way.").arg(formatDuration(longest, locale()));
    else if (counted > longRunNs)
        longRun = QLatin1Char(' ')
            + tr("Counting took %1, and one timed run may take as long: Cancel waits for the run under way.")
                  .arg(formatDuration(counted, locale()));
    if (measuring && stopping)
        text = tr("Stopping at the next stop point\u2026") + longRun;
    else if (measuring && work.stateOf(this) == WorkQueue::State::Waiting)
        text = tr("Waiting: the main window's work comes first (a search, its count and typical times, or a "
                  "trace); then the run goes on from where it was.");
    else if (measuring)
        text = progressText() + longRun;
    statusLabel->setText(text);

    const int algorithms = int(qMax<qsizetype>(1, shownFigures.algorithms.size()));
    const int steps = int(plan.points.size()) * algorithms;
    // The range is at least 1, since Qt shows a bar from 0 to 0 as busy, and before the first plan
    // there are no steps.
    progressBar->setRange(0, qMax(1, steps));
    if (measuring && latestProgress && !plan.points.isEmpty()) {
        const int index = int(shownFigures.algorithms.indexOf(latestProgress->algorithm));
        // A step is one algorithm at one length. With 5 algorithms and 8 lengths there are 40;
        // with 2 lengths done and the algorithm at index 2 under way, the bar stands at 2 * 5 + 2
        // = 12. An algorithm not in the list counts as index 0.
        progressBar->setValue(latestProgress->pointsDone * algorithms + qMax(0, index));
        // The bar itself names the length and the algorithm under way.
        const GrowthPoint &point = plan.points.at(latestProgress->point);
        const qsizetype length = plan.growth == GrowthKind::Pattern ? point.patternLength : point.messageLength;
        // arg() replaces only the numbered places and leaves %p for the progress bar, which puts
        // its percentage there.
        progressBar->setFormat(tr("%1 = %2: %3 \u2014 %p%")
                                   .arg(lengthLetter(plan.growth), locale().toString(length),
                                        QString::fromLatin1(namesOf(latestProgress->algorithm).title)));
    } else {
        // After a run the bar stays at what was measured: stopped after 2 of 8 lengths with 5
        // algorithms, it shows 10 of 40, or 25%.
        progressBar->setValue(measuring || steps == 0 ? 0 : int(shownFigures.points.size()) * algorithms);
        progressBar->setFormat(QStringLiteral("%p%"));
    }
    showSettingsInForce();
}

void GrowthWindow::showFigures()
{
    const ChartData comparisons = chartOf(shownFigures, GrowthMeasure::ComparisonsPerCharacter);
    const ChartData time = chartOf(shownFigures, GrowthMeasure::NsPerCharacter);
    comparisonsChart->draw(comparisons, palette());
    timeChart->draw(time, palette());
    // Stands in where chartOf() has no sentence to give. A counts-only run has its own under the
    // time chart and so does not promise figures there.
    const QString waiting = tr("The figures come in as each length is measured.");
    comparisonsLine->setText(comparisons.cheapest.isEmpty() ? waiting : comparisons.cheapest);
    timeLine->setText(time.cheapest.isEmpty() ? waiting : time.cheapest);
    // The whole table is made anew for each point, because a new length can turn an axis
    // logarithmic, and then earlier cells with a zero change their text too. The model works out
    // which rows differ.
    tableModel->show(tableHeadings(shownFigures), tableRows(shownFigures, locale()));
}

QString GrowthWindow::copiedTable() const
{
    return tableText(shownFigures, locale());
}

void GrowthWindow::copyTable()
{
    QGuiApplication::clipboard()->setText(copiedTable());
}

// "Knuth-Morris-Pratt at m = 64 (n = 65,536; 10 patterns): 1.07 comparisons
// per character, ...": a point's figures, as a hover shows them.
QString GrowthWindow::pointDescription(SearchAlgorithm algorithm, qsizetype length) const
{
    const QLocale here = locale();
    for (const PointFigures &point : shownFigures.points) {
        const qsizetype m = point.point.patternLength;
        const qsizetype n = point.point.messageLength;
        // The length is compared with whichever of m and n grows, the same value that chartOf()
        // uses as a point's x.
        if ((shownFigures.growth == GrowthKind::Pattern ? m : n) != length)
            continue;
        for (const AlgorithmGrowth &figures : point.algorithms) {
            if (figures.algorithm != algorithm)
                continue;
            const QString where = shownFigures.growth == GrowthKind::Pattern
                ? tr("m = %1 (n = %2)").arg(here.toString(m), here.toString(n))
                : tr("n = %1 (m = %2)").arg(here.toString(n), here.toString(m));
            const QString name = QString::fromLatin1(namesOf(algorithm).title);
            const QString patterns = here.toString(point.point.patternCount());
            const QString perCharacter = threeFigures(figures.comparisonsPerCharacter, here);
            QString text = figures.hashes
                ? tr("%1 at %2, %3 pattern(s): %4 comparisons per character, characters and hashes together (%5 "
                     "character comparisons and %6 hash comparisons in all, %7 spurious hits), %8 matches")
                      .arg(name, where, patterns, perCharacter, here.toString(figures.comparisons),
                           here.toString(figures.hashes->comparisons), here.toString(figures.hashes->spuriousHits),
                           here.toString(figures.matches))
                : tr("%1 at %2, %3 pattern(s): %4 comparisons per character (%5 in all), %6 matches")
                      .arg(name, where, patterns, perCharacter, here.toString(figures.comparisons),
                           here.toString(figures.matches));
            if (figures.nsPerCharacter)
                text += tr("; typical time %1 per character (lowest %2, highest %3; %4 timed runs)")
                            .arg(formatNanoseconds(figures.nsPerCharacter->typical, here),
                                 formatNanoseconds(figures.nsPerCharacter->lowest, here),
                                 formatNanoseconds(figures.nsPerCharacter->highest, here), here.toString(figures.runs));
            return text + QLatin1Char('.');
        }
    }
    // No such length has been measured, or not with this algorithm.
    return QString();
}

void GrowthWindow::saveChartsAs()
{
    QString filter;
    QString path = QFileDialog::getSaveFileName(this, tr("Save the charts"), QString(),
                                                tr("PNG picture (*.png);;SVG drawing (*.svg)"), &filter,
                                                QFileDialog::Options());
    if (path.isEmpty())
        return;
    // A name typed without an ending gets that of the chosen filter: "charts" under the SVG filter
    // becomes "charts.svg".
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QLatin1String("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    const QString error = saveCharts(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, tr("Unable to save"), tr("Cannot save the charts to %1: %2").arg(path, error),
                             QMessageBox::Ok, QMessageBox::NoButton);
}

// Returns an empty string on success and otherwise the reason in words. It opens no dialog itself;
// saveChartsAs() puts the reason in its warning.
QString GrowthWindow::saveCharts(const QString &path) const
{
    QByteArray bytes;
    try {
        // The path's ending alone decides the format, in capitals or not: "charts.SVG" gives an
        // SVG drawing, and an ending other than .svg gives a PNG.
        bytes = chartsPicture(path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive));
    } catch (const std::bad_alloc &) {
        return tr("not enough memory to draw them");
    }
    // Stops before saving, so that a picture that failed does not put an empty file at the path.
    if (bytes.isEmpty())
        return tr("they could not be drawn");
    return saveSafely(path, bytes, {}).error;
}

// Both charts one under the other, each with its line under it, and the
// note on what every search looks for above them.
QByteArray GrowthWindow::chartsPicture(bool svg) const
{
    const int width = qMax(comparisonsChart->width(), timeChart->width());
    const int margin = fontMetrics().lineSpacing() / 2;
    const QRect text(margin, 0, width - 2 * margin, 10000);
    // The height of a text wrapped to the picture's width, with a margin above and below: 32
    // pixels of text with a margin of 8 take 48. The 10000 in the rectangle is only room to wrap
    // in.
    const auto heightOf = [&](const QString &line) {
        return fontMetrics().boundingRect(text, Qt::TextWordWrap, line).height() + 2 * margin;
    };
    const int noteHeight = heightOf(noteLabel->text());
    // The height is needed before there is anything to paint on, so it is added up here from the
    // same parts that paint() draws. A part added to one must be added to the other, or the
    // picture is cut off or left with a gap.
    const int height = noteHeight + comparisonsChart->height() + heightOf(comparisonsLine->text()) + timeChart->height()
        + heightOf(timeLine->text());
    const auto paint = [&](QPainter &painter) {
        painter.fillRect(QRect(0, 0, width, height), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(font());
        int y = 0;
        const auto line = [&](const QString &words) {
            const int h = heightOf(words);
            painter.drawText(QRect(margin, y + margin, width - 2 * margin, h - 2 * margin), Qt::TextWordWrap, words);
            y += h;
        };
        line(noteLabel->text());
        for (const auto &[chart, words] : {std::pair{comparisonsChart, comparisonsLine->text()},
                                          std::pair{timeChart, timeLine->text()}}) {
            // Each chart is drawn at its size on the screen, from the left edge; a narrower one
            // leaves the rest of the width blank.
            chart->render(&painter, QRectF(0, y, chart->width(), chart->height()), chart->viewport()->rect());
            y += chart->height();
            line(words);
        }
    };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(width, height));
        generator.setViewBox(QRect(0, 0, width, height));
        generator.setTitle(windowTitle());
        generator.setDescription(allInstancesNote());
        // The generator writes the end of the drawing when its painter ends. Declared after the
        // generator, the painter goes first, and both are gone before the buffer is read below.
        QPainter painter(&generator);
        paint(painter);
    } else {
        const qreal scale = devicePixelRatioF();
        // The image has the screen's pixel density while painting keeps to the window's units: at
        // a ratio of 2, a picture 1040 wide has 2080 pixels across.
        QImage image(QSize(width, height) * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            paint(painter);
        }
        // An image that could not be allocated is not saved, which leaves the buffer empty;
        // saveCharts() reports that as a picture that could not be drawn.
        image.save(&buffer, "PNG");
    }
    return buffer.data();
}

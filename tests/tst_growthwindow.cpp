// The growth window, driven as a user drives it: opened with Ctrl+G and from
// the result labels' context menus, a run set up with its controls on a
// generated case or on the texts typed into the boxes, its table of the five
// algorithms read against --growth --algorithms all --format json (the built
// program) and the growth unit, its charts against its table (Rabin-Karp's
// comparisons with its hash comparisons, and its legend entry saying so), its
// legend and a hover, Escape and closing,
// the queue of work shared with the main window's searches, the clipboard,
// a save that fails; and for everyone at the screen, with the checks every
// added window passes: the Tab round, colours under the default and a dark
// palette, a place on a scaled screen, labels read as their text.

#include "addedwindowchecks.h"
#include "algorithmtable.h"
#include "boxevents.h"
#include "childprocess.h"
#include "consolecapture.h"
#include "contextmenus.h"
#include "durations.h"
#include "filebytes.h"
#include "growthchart.h"
#include "growthwindow.h"
#include "growthwords.h"
#include "memorylimit.h"
#include "modalanswers.h"
#include "windowparts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include <limits>

namespace {

// ThreadSanitizer cannot follow a process with threads that forks and runs
// another program (it may end the child before its exec): the cases that
// run the built program or a child of their own are left to the other builds.
#ifdef UNDER_THREAD_SANITIZER
constexpr bool underThreadSanitizer = true;
#else
constexpr bool underThreadSanitizer = false;
#endif

const QString english = QStringLiteral(
    "It was the best of times, it was the worst of times, it was the age of wisdom, it was the age of "
    "foolishness, it was the epoch of belief, it was the epoch of incredulity, it was the season of Light, "
    "it was the season of Darkness, it was the spring of hope, it was the winter of despair.");

GrowthChart *chartNamed(QWidget *window, const QString &name)
{
    return named<GrowthChart>(window, name);
}

GrowthChart *comparisonsChart(QWidget *window)
{
    return chartNamed(window, QStringLiteral("Chart of comparisons per message character"));
}

GrowthChart *timeChart(QWidget *window)
{
    return chartNamed(window, QStringLiteral("Chart of typical time per message character"));
}

// What the window measures: every algorithm, in the core's order.
QList<SearchAlgorithm> everyAlgorithm()
{
    return QList<SearchAlgorithm>(std::begin(allAlgorithms), std::end(allAlgorithms));
}

// What a run is asked for, as the window's controls and the command line take it.
struct Asked
{
    GrowthKind growth = GrowthKind::Pattern;
    QString caseName; // empty: the texts in the boxes
    int length = 4096;
    int patternLength = 16;
    int patterns = 10;
    int seed = 1;
    bool countsOnly = true;
    QString message; // typed into the boxes
    QString pattern;

    // Pattern growth on the generated case name, length characters long.
    static Asked onCase(const QString &name, int length, bool countsOnly = true)
    {
        Asked asked;
        asked.caseName = name;
        asked.length = length;
        asked.countsOnly = countsOnly;
        return asked;
    }

    bool drawsPatterns() const { return caseName.isEmpty() || caseName.startsWith(QLatin1String("random")); }

    QStringList arguments() const
    {
        // The window measures all five, as --algorithms all does.
        QStringList arguments{QStringLiteral("--growth"),   QLatin1String(programNameOf(growth)),
                              QStringLiteral("--format"),   QStringLiteral("json"),
                              QStringLiteral("--seed"),     QString::number(seed),
                              QStringLiteral("--algorithms"), QStringLiteral("all")};
        if (countsOnly)
            arguments << QStringLiteral("--counts-only");
        if (caseName.isEmpty()) {
            arguments << QStringLiteral("--message") << message;
            if (growth == GrowthKind::Message)
                arguments << QStringLiteral("--pattern") << pattern;
        } else {
            arguments << QStringLiteral("--case") << caseName << QStringLiteral("--length") << QString::number(length);
            if (growth == GrowthKind::Message)
                arguments << QStringLiteral("--pattern-length") << QString::number(patternLength);
        }
        if (growth == GrowthKind::Pattern && drawsPatterns())
            arguments << QStringLiteral("--patterns") << QString::number(patterns);
        return arguments;
    }

    QList<PointFigures> unitRun() const
    {
        GrowthTexts texts;
        if (caseName.isEmpty()) {
            texts.message = message;
            if (growth == GrowthKind::Message)
                texts.pattern = pattern;
        } else {
            texts = textsOfCase(*GeneratedCase::named(caseName), length, patternLength, quint64(seed));
        }
        GrowthSettings settings;
        settings.growth = growth;
        settings.algorithms = everyAlgorithm();
        settings.patternCount = patterns;
        settings.seed = quint64(seed);
        settings.countsOnly = countsOnly;
        const PlannedGrowth planned = planGrowth(texts, settings);
        if (!planned.plan)
            return {};
        GrowthRun run(texts, settings, *planned.plan);
        run.run();
        return run.measured();
    }
};

} // namespace

Q_DECLARE_METATYPE(Asked)

namespace {

// The main window with the growth window opened by Ctrl+G.
struct Opened
{
    StringMatcher window;
    StringMatcherProbe probe{window};
    GrowthWindow *growth = nullptr;

    explicit Opened(const QString &message = QString(), const QString &pattern = QString())
    {
        if (!message.isEmpty())
            typeInto(probe.messageBox(), message);
        if (!pattern.isEmpty())
            typeInto(probe.patternBox(), pattern);
        if (!activate(&window))
            return;
        QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
        growth = openWindow<GrowthWindow>();
    }

    // Sets the controls as asked, as a user sets them.
    void set(const Asked &asked)
    {
        auto *grows = named<QComboBox>(growth, QStringLiteral("What grows"));
        grows->setCurrentIndex(grows->findData(int(asked.growth)));
        auto *texts = named<QComboBox>(growth, QStringLiteral("Texts"));
        texts->setCurrentIndex(texts->findData(asked.caseName));
        named<QSpinBox>(growth, QStringLiteral("Message length of the case"))->setValue(asked.length);
        named<QSpinBox>(growth, QStringLiteral("Pattern length of the case"))->setValue(asked.patternLength);
        named<QSpinBox>(growth, QStringLiteral("Patterns at each length"))->setValue(asked.patterns);
        named<QSpinBox>(growth, QStringLiteral("Seed of the draws"))->setValue(asked.seed);
        named<QCheckBox>(growth, QStringLiteral("Counts only"))->setChecked(asked.countsOnly);
    }

    // Starts a run and waits for its end.
    bool run(const Asked &asked)
    {
        set(asked);
        QTest::mouseClick(named<QPushButton>(growth, QStringLiteral("Start")), Qt::LeftButton);
        return growth->isMeasuring() && QTest::qWaitFor([this] { return !growth->isMeasuring(); }, 120000);
    }
};

QString programNameOfTitle(const QString &title)
{
    for (const AlgorithmNames &names : algorithmNames) {
        if (title == QLatin1String(names.title))
            return QLatin1String(names.programName);
    }
    return QStringLiteral("<%1>").arg(title);
}

// "m n algorithm comparisons matches patterns hashes spurious", a line a
// point and algorithm; the last two "-" but for Rabin-Karp.
QString line(qint64 m, qint64 n, const QString &algorithm, qint64 comparisons, qint64 matches, qint64 patterns,
             const QString &hashes, const QString &spurious)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(m)
        .arg(n)
        .arg(algorithm)
        .arg(comparisons)
        .arg(matches)
        .arg(patterns)
        .arg(hashes, spurious);
}

QStringList linesOf(const QList<PointFigures> &points)
{
    QStringList lines;
    for (const PointFigures &point : points) {
        for (const AlgorithmGrowth &algorithm : point.algorithms)
            lines << line(point.point.patternLength, point.point.messageLength,
                          QLatin1String(namesOf(algorithm.algorithm).programName), algorithm.comparisons,
                          algorithm.matches, point.point.patternCount(),
                          algorithm.hashes ? QString::number(algorithm.hashes->comparisons) : QStringLiteral("-"),
                          algorithm.hashes ? QString::number(algorithm.hashes->spuriousHits) : QStringLiteral("-"));
    }
    return lines;
}

// The same lines, read off the window's table as a screen reader reads its cells.
QStringList linesOf(QTableView *table)
{
    const QAbstractItemModel *model = table->model();
    QHash<QString, int> column;
    for (int c = 0; c < model->columnCount(); ++c)
        column[model->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString()] = c;
    const QLocale here;
    const auto text = [&](int row, const char *heading) {
        return model->index(row, column.value(QLatin1String(heading), -1)).data().toString();
    };
    const auto number = [&](int row, const char *heading) { return here.toLongLong(text(row, heading)); };
    // A figure not taken reads as a dash.
    const auto figure = [&](int row, const char *heading) {
        return text(row, heading) == QStringLiteral("\u2014") ? QStringLiteral("-")
                                                              : QString::number(number(row, heading));
    };
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row)
        lines << line(number(row, "Pattern length m"), number(row, "Message length n"),
                      programNameOfTitle(text(row, "Algorithm")), number(row, "Comparisons"), number(row, "Matches"),
                      number(row, "Patterns"), figure(row, "Hash comparisons"), figure(row, "Spurious hits"));
    return lines;
}

QStringList linesOf(const QJsonObject &top)
{
    QStringList lines;
    for (const QJsonValue &point : top.value(QStringLiteral("points")).toArray()) {
        const QJsonObject at = point.toObject();
        for (const QJsonValue &algorithm : at.value(QStringLiteral("algorithms")).toArray()) {
            const QJsonObject figures = algorithm.toObject();
            const auto hashFigure = [&figures](const char *key) {
                const QJsonValue value = figures.value(QLatin1String(key));
                return value.isUndefined() ? QStringLiteral("-") : QString::number(value.toInteger());
            };
            lines << line(at.value(QStringLiteral("pattern_length")).toInteger(),
                          at.value(QStringLiteral("message_length")).toInteger(),
                          figures.value(QStringLiteral("name")).toString(),
                          figures.value(QStringLiteral("comparisons")).toInteger(),
                          figures.value(QStringLiteral("matches")).toInteger(),
                          at.value(QStringLiteral("pattern_count")).toInteger(), hashFigure("hash_comparisons"),
                          hashFigure("spurious_hits"));
        }
    }
    return lines;
}

QTableView *figuresTable(QWidget *window)
{
    return named<QTableView>(window, QStringLiteral("Figures of the run"));
}

// A cell of the table by its column's heading.
QString cell(QWidget *window, int row, const QString &heading)
{
    const QAbstractItemModel *model = figuresTable(window)->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == heading)
            return model->index(row, c).data().toString();
    }
    return QStringLiteral("<no column %1>").arg(heading);
}

// A figure as the table writes it, "1.07", "0.912 ns" or "1.32 µs", back
// to a number (of nanoseconds for a time).
double figureOf(const QString &text)
{
    const QString unit = text.section(QLatin1Char(' '), 1, 1);
    const double scale = unit == QStringLiteral("\u00b5s") ? 1e3 : unit == QLatin1String("ms") ? 1e6 : 1;
    return QLocale().toDouble(text.section(QLatin1Char(' '), 0, 0)) * scale;
}

// What a screen reader calls a control: a spin box's text field, where Tab
// stops, by its spin box's name.
QString nameOf(const QWidget *control)
{
    if (control->accessibleName().isEmpty() && qobject_cast<const QAbstractSpinBox *>(control->parentWidget()))
        return control->parentWidget()->accessibleName();
    return control->accessibleName().isEmpty() ? describe(control) : control->accessibleName();
}

const QStringList controlsAsOpened = {
    QStringLiteral("What grows"),  QStringLiteral("Texts"),          QStringLiteral("Patterns at each length"),
    QStringLiteral("Seed of the draws"), QStringLiteral("Counts only"), QStringLiteral("Figures of the run"),
    QStringLiteral("Start"),       QStringLiteral("Copy the table"), QStringLiteral("Save the charts"),
    QStringLiteral("Close"),
};

} // namespace

class tst_GrowthWindow : public QObject
{
Q_OBJECT

private slots:
    void initTestCase();
    void opensAsItsOwnWindow_data();
    void opensAsItsOwnWindow();
    void sameCountsAsCommandLineAndUnit_data();
    void sameCountsAsCommandLineAndUnit();
    void chartsHoldTheTablesNumbers_data();
    void chartsHoldTheTablesNumbers();
    void legendAndHover();
    void zeroOnTheAxisFloor();
    void copyTheTable();
    void searchComesFirst();
    void searchStartsNothingWaiting_data();
    void searchStartsNothingWaiting();
    void stops_data();
    void stops();
    void mistakeSaid();
    void tabGoesRound_data();
    void tabGoesRound();
    void coloursReadable_data();
    void coloursReadable();
    void insideScaledScreen_data();
    void insideScaledScreen();
    void escapeClosesFromEveryControl_data();
    void escapeClosesFromEveryControl();
    void changingLabelsReadAsText();
    void everyPartNamed_data();
    void everyPartNamed();
    void saveThatFails_data();
    void saveThatFails();
    void savedPictures_data();
    void savedPictures();
};

void tst_GrowthWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // "16,384", as the tests read it
    dropOffscreenDialogNoise();
}

void tst_GrowthWindow::opensAsItsOwnWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("ctrl-g") << "ctrl-g";
    QTest::newRow("ctrl-g-in-box") << "box";
    QTest::newRow("results-label") << "results";
    QTest::newRow("naive-label") << "naive";
}

void tst_GrowthWindow::opensAsItsOwnWindow()
{
    QFETCH(QString, how);
    StringMatcher window;
    StringMatcherProbe probe(window);
    typeInto(probe.messageBox(), tellingMessage);
    QVERIFY(activate(&window));
    if (how == "ctrl-g") {
        QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
    } else if (how == "box") {
        // The boxes take no Ctrl+G of their own: the key opens the window and types nothing.
        probe.messageBox()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), probe.messageBox());
        QTest::keyClick(probe.messageBox(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(probe.messageBox()->toPlainText(), tellingMessage);
    } else {
        QLabel *label = how == "results" ? probe.resultsLabel() : probe.naiveResult();
        const QStringList offered = pickFromContextMenu(label, QStringLiteral("How the cost grows"));
        QCOMPARE(offered.at(2), QStringLiteral("How the cost grows\u2026\tCtrl+G"));
    }
    GrowthWindow *growth = openWindow<GrowthWindow>();
    QVERIFY(growth);
    QVERIFY(growth->isWindow());
    QCOMPARE(growth->parent(), nullptr);
    QCOMPARE(growth->windowTitle(), QStringLiteral("How the cost grows"));
    QCOMPARE(window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 19);
    QCOMPARE(window.size(), QSize(500, 700));
    QVERIFY(QTest::qWaitForWindowActive(growth));
    QCOMPARE(QApplication::focusWidget(), named(growth, QStringLiteral("What grows")));
    // Every place that shows the figures says that every search looks for all instances.
    const QString note = allInstancesNote();
    QCOMPARE(described(growth, QStringLiteral("What every search looks for"))->text(), note);
    QVERIFY(figuresTable(growth)->accessibleDescription().contains(note));
    QVERIFY(growth->copiedTable().contains(note));
}

void tst_GrowthWindow::sameCountsAsCommandLineAndUnit_data()
{
    QTest::addColumn<Asked>("asked");
    Asked aThenB;
    aThenB.caseName = QStringLiteral("a-then-b");
    QTest::addRow("a-then-b-pattern") << aThenB;
    Asked dna;
    dna.caseName = QStringLiteral("random-dna");
    dna.length = 8192;
    dna.patterns = 5;
    dna.seed = 3;
    QTest::addRow("random-dna-pattern") << dna;
    Asked bThenA;
    bThenA.growth = GrowthKind::Message;
    bThenA.caseName = QStringLiteral("b-then-a");
    bThenA.length = 8192;
    bThenA.patternLength = 8;
    QTest::addRow("b-then-a-message") << bThenA;
    Asked boxes;
    boxes.message = english;
    boxes.patterns = 4;
    boxes.seed = 7;
    QTest::addRow("boxes-pattern") << boxes;
    Asked boxesMessage = boxes;
    boxesMessage.growth = GrowthKind::Message;
    boxesMessage.pattern = QStringLiteral("it was");
    QTest::addRow("boxes-message") << boxesMessage;
}

// The window's table, --growth --format json and the unit agree on every
// point's lengths, patterns, comparisons and matches, on a generated case
// and on the texts typed into the boxes.
void tst_GrowthWindow::sameCountsAsCommandLineAndUnit()
{
    QFETCH(Asked, asked);
    if (underThreadSanitizer)
        QSKIP("runs the built program, which ThreadSanitizer cannot follow");
    Opened opened(asked.message, asked.pattern);
    QVERIFY(opened.growth);
    QVERIFY(opened.run(asked));
    const QStringList window = linesOf(figuresTable(opened.growth));

    const ProgramRun program = runProgram(asked.arguments());
    QVERIFY2(program.ended && program.status == 0, qPrintable(describe(program)));
    QJsonParseError error;
    const QJsonObject top = QJsonDocument::fromJson(program.out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QStringList unit = linesOf(asked.unitRun());

    QVERIFY(unit.size() >= 3 * 5);
    QCOMPARE(window, unit);
    QCOMPARE(linesOf(top), unit);
    QVERIFY2(described(opened.growth, QStringLiteral("State of the run"))->text().startsWith(QStringLiteral("Done")),
             qPrintable(described(opened.growth, QStringLiteral("State of the run"))->text()));
}

void tst_GrowthWindow::chartsHoldTheTablesNumbers_data()
{
    QTest::addColumn<Asked>("asked");
    QTest::addColumn<bool>("logarithmic"); // the comparisons chart's axis
    const Asked aThenB = Asked::onCase(QStringLiteral("a-then-b"), 2048, false);
    // Naive's m per character against the others' 1 or 2: far apart.
    QTest::addRow("a-then-b-timed") << aThenB << true;
    Asked random;
    random.growth = GrowthKind::Message;
    random.caseName = QStringLiteral("random-4");
    random.length = 8192;
    random.patternLength = 4;
    // About one comparison per character each.
    QTest::addRow("random-4-message") << random << false;
}

// One line per algorithm on each chart, named and in the run's order, each
// point at its length and the figure the table gives; the textbook's three
// bounds dashed on the comparisons chart alone; each line its own colour and
// marker; the axis logarithmic where the lines lie more than 100 times apart.
void tst_GrowthWindow::chartsHoldTheTablesNumbers()
{
    QFETCH(Asked, asked);
    QFETCH(bool, logarithmic);
    Opened opened;
    QVERIFY(opened.growth);
    QVERIFY(opened.run(asked));
    const GrowthFigures &figures = opened.growth->figures();
    const QList<SearchAlgorithm> algorithms = everyAlgorithm();
    QCOMPARE(figures.algorithms, algorithms);
    const qsizetype points = figures.points.size();
    QVERIFY(points >= 3);

    for (GrowthChart *chart : {comparisonsChart(opened.growth), timeChart(opened.growth)}) {
        QVERIFY(chart);
        const bool comparisons = chart == comparisonsChart(opened.growth);
        const QList<QLineSeries *> lines = chart->algorithmLines();
        QCOMPARE(lines.size(), algorithms.size());
        QSet<QRgb> colours;
        QSet<QByteArray> markers;
        for (qsizetype a = 0; a < lines.size(); ++a) {
            QLineSeries *series = lines.at(a);
            const bool hashes = algorithms.at(a) == SearchAlgorithm::RabinKarp;
            // Rabin-Karp's comparisons count its hash comparisons too, and its entry says so.
            QCOMPARE(series->name(), QLatin1String(namesOf(algorithms.at(a)).title)
                                         + (comparisons && hashes ? QStringLiteral(" (characters and hashes)") : QString()));
            QCOMPARE(series->chart(), chart->chart());
            colours.insert(series->pen().color().rgb());
            const QImage marker = series->lightMarker();
            QVERIFY(!marker.isNull());
            markers.insert(QByteArray(reinterpret_cast<const char *>(marker.constBits()), int(marker.sizeInBytes())));
            if (!comparisons && !asked.countsOnly)
                QCOMPARE(series->count(), points);
            if (!comparisons && asked.countsOnly)
                QCOMPARE(series->count(), 0);
            for (int i = 0; i < series->count(); ++i) {
                const PointFigures &point = figures.points.at(i);
                const AlgorithmGrowth &figure = point.algorithms.at(a);
                const int row = int(i * lines.size() + a);
                const qsizetype length =
                    figures.growth == GrowthKind::Pattern ? point.point.patternLength : point.point.messageLength;
                QCOMPARE(series->at(i).x(), double(length));
                const double value = comparisons ? figure.comparisonsPerCharacter : figure.nsPerCharacter->typical;
                QCOMPARE(series->at(i).y(), value);
                const QString shown = cell(opened.growth, row, comparisons ? QStringLiteral("Comparisons per character")
                                                                           : QStringLiteral("Time per character, typical"));
                // The table gives three significant figures (from a microsecond on
                // cut, not rounded: under 1 % off), or three decimals below 1 ns.
                QVERIFY2(qAbs(figureOf(shown) - value) <= qMax(0.01 * value, 0.0006), qPrintable(shown));
                if (comparisons) {
                    // Per character of the point's patterns: the characters compared, and
                    // Rabin-Karp's hash comparisons with them, as the table counts them.
                    const QLocale here;
                    qint64 all = here.toLongLong(cell(opened.growth, row, QStringLiteral("Comparisons")));
                    const QString hashCell = cell(opened.growth, row, QStringLiteral("Hash comparisons"));
                    QCOMPARE(hashCell == QStringLiteral("\u2014"), !hashes);
                    if (hashes) {
                        all += here.toLongLong(hashCell);
                        QVERIFY2(shown.endsWith(QStringLiteral(" (characters and hashes)")), qPrintable(shown));
                    }
                    const double characters = double(point.point.patternCount()) * double(point.point.messageLength);
                    QVERIFY2(qAbs(series->at(i).y() - double(all) / characters) <= 1e-9 * series->at(i).y(),
                             qPrintable(shown));
                }
            }
        }
        QCOMPARE(colours.size(), lines.size());
        QCOMPARE(markers.size(), lines.size());

        const QList<QLineSeries *> bounds = chart->boundLines();
        QCOMPARE(bounds.size(), comparisons ? 3 : 0);
        QStringList legend;
        for (QLegendMarker *entry : chart->chart()->legend()->markers())
            legend << entry->label();
        for (QLineSeries *bound : bounds) {
            QVERIFY(bound->pen().style() != Qt::SolidLine);
            QVERIFY2(legend.contains(bound->name()), qPrintable(legend.join(QStringLiteral(", "))));
            QCOMPARE(bound->count(), points);
        }
        if (comparisons) {
            QCOMPARE(bounds.first()->name(), QStringLiteral("Naive's, Horspool's, Boyer-Moore's worst case: m"));
            QCOMPARE(bounds.last()->name(), QStringLiteral("Horspool's, Boyer-Moore's best case: 1/m"));
            // Naive's, Horspool's and Boyer-Moore's worst case: m per character at each point.
            for (int i = 0; i < points; ++i)
                QCOMPARE(bounds.first()->at(i).y(), double(figures.points.at(i).point.patternLength));
            const QList<QAbstractAxis *> vertical = chart->chart()->axes(Qt::Vertical);
            QCOMPARE(vertical.size(), 1);
            QCOMPARE(qobject_cast<QLogValueAxis *>(vertical.first()) != nullptr, logarithmic);
            QCOMPARE(qobject_cast<QValueAxis *>(vertical.first()) != nullptr, !logarithmic);
        }
        const QList<QAbstractAxis *> horizontal = chart->chart()->axes(Qt::Horizontal);
        QCOMPARE(horizontal.size(), 1);
        auto *lengthAxis = qobject_cast<QLogValueAxis *>(horizontal.first());
        QVERIFY(lengthAxis);
        QCOMPARE(lengthAxis->base(), 2.0);
    }
    // The line under each chart is the unit's, which counts Rabin-Karp's
    // hash comparisons with its characters, and says so.
    QCOMPARE(described(opened.growth, QStringLiteral("Fewest comparisons"))->text(),
             fewestComparisonsLine(figures.growth, figures.points)
                 + QStringLiteral(" (Rabin-Karp's comparisons count its hash comparisons with its characters.)"));
    if (!asked.countsOnly)
        QCOMPARE(described(opened.growth, QStringLiteral("Shortest time"))->text(),
                 shortestTimeLine(figures.growth, figures.points));
}

// A click on a legend entry hides its line and a second shows it again;
// hovering a point shows its figures, the table's.
void tst_GrowthWindow::legendAndHover()
{
    Opened opened;
    QVERIFY(opened.growth);
    QVERIFY(opened.run(Asked::onCase(QStringLiteral("a-then-b"), 1024)));
    GrowthChart *chart = comparisonsChart(opened.growth);
    QLineSeries *naive = chart->algorithmLines().first();
    QList<QLegendMarker *> entries = chart->chart()->legend()->markers(naive);
    QCOMPARE(entries.size(), 1);
    QVERIFY(naive->isVisible());
    emit entries.first()->clicked();
    QVERIFY(!naive->isVisible());
    QVERIFY(entries.first()->isVisible()); // the entry stays, to show it again
    emit entries.first()->clicked();
    QVERIFY(naive->isVisible());
    QLineSeries *bound = chart->boundLines().first();
    emit chart->chart()->legend()->markers(bound).first()->clicked();
    QVERIFY(!bound->isVisible());

    // Naive at m = 64: the table's seventh length, its first row.
    QLineSeries *knuth = chart->algorithmLines().at(1);
    emit knuth->hovered(knuth->at(6), true);
    const QString tip = chart->toolTip();
    const int row = 6 * 5 + 1;
    QVERIFY2(tip.startsWith(QStringLiteral("Knuth-Morris-Pratt at m = 64 (n = 1,024)")), qPrintable(tip));
    QVERIFY2(tip.contains(cell(opened.growth, row, QStringLiteral("Comparisons")) + QStringLiteral(" in all")),
             qPrintable(tip));
    QVERIFY2(tip.contains(cell(opened.growth, row, QStringLiteral("Comparisons per character")) + QStringLiteral(" comparisons per")),
             qPrintable(tip));
    emit knuth->hovered(knuth->at(6), false);
    QVERIFY(chart->toolTip().isEmpty());

    // Rabin-Karp's line, the last, and its entry say that it counts its hashes too.
    QLineSeries *rabinKarp = chart->algorithmLines().last();
    QCOMPARE(rabinKarp->name(), QStringLiteral("Rabin-Karp (characters and hashes)"));
    QStringList legend;
    for (QLegendMarker *entry : chart->chart()->legend()->markers())
        legend << entry->label();
    QVERIFY2(legend.contains(rabinKarp->name()), qPrintable(legend.join(QStringLiteral(", "))));
    QCOMPARE(timeChart(opened.growth)->algorithmLines().last()->name(), QStringLiteral("Rabin-Karp"));
    emit rabinKarp->hovered(rabinKarp->at(6), true);
    const int rabinKarpRow = 6 * 5 + 4;
    const QString hashTip = chart->toolTip();
    QVERIFY2(hashTip.startsWith(QStringLiteral("Rabin-Karp at m = 64 (n = 1,024)")), qPrintable(hashTip));
    QVERIFY2(hashTip.contains(QStringLiteral("characters and hashes together (%1 character comparisons and %2 hash "
                                             "comparisons in all")
                                  .arg(cell(opened.growth, rabinKarpRow, QStringLiteral("Comparisons")),
                                       cell(opened.growth, rabinKarpRow, QStringLiteral("Hash comparisons")))),
             qPrintable(hashTip));
    emit rabinKarp->hovered(rabinKarp->at(6), false);
}

// On a logarithmic axis a zero cannot be drawn: it stands on the axis's
// floor, and the table says so.
void tst_GrowthWindow::zeroOnTheAxisFloor()
{
    GrowthFigures figures;
    figures.algorithms = {SearchAlgorithm::Naive, SearchAlgorithm::Horspool};
    for (const qsizetype m : {1, 2, 4}) {
        PointFigures point;
        point.point.patternLength = m;
        point.point.messageLength = 1000;
        AlgorithmGrowth naive{SearchAlgorithm::Naive, 1000, 1.0, 1, NsPerCharacter{0.5, 0.4, 0.6}, 3, std::nullopt};
        AlgorithmGrowth horspool{SearchAlgorithm::Horspool, 10, 0.001, 1, NsPerCharacter{m == 2 ? 0 : 0.003, 0, 0.01}, 3, std::nullopt};
        point.algorithms = {naive, horspool};
        figures.points.append(point);
    }
    const ChartData time = chartOf(figures, GrowthMeasure::NsPerCharacter);
    QVERIFY(time.logarithmic);
    QVERIFY(time.floor > 0 && time.floor <= 0.003);
    QCOMPARE(time.series.at(1).onFloor, QList<int>{1});
    QCOMPARE(time.series.at(1).points.at(1).y(), time.floor);
    QVERIFY(time.series.at(0).onFloor.isEmpty());
    const QList<QStringList> rows = tableRows(figures, QLocale());
    const int typical = int(tableHeadings(figures).indexOf(QStringLiteral("Time per character, typical")));
    QCOMPARE(rows.at(3).at(typical), formatNanoseconds(0, QLocale()) + QStringLiteral(" (drawn on the axis's floor)"));
    QCOMPARE(rows.at(1).at(typical), formatNanoseconds(0.003, QLocale()));
    // Not on a linear axis, where a zero is drawn where it is.
    figures.points[1].algorithms[1].nsPerCharacter->typical = 0;
    for (PointFigures &point : figures.points)
        point.algorithms[1].nsPerCharacter->typical = point.algorithms[0].nsPerCharacter->typical;
    figures.points[1].algorithms[1].nsPerCharacter->typical = 0;
    QVERIFY(!chartOf(figures, GrowthMeasure::NsPerCharacter).logarithmic);
    QCOMPARE(tableRows(figures, QLocale()).at(3).at(typical), formatNanoseconds(0, QLocale()));
}

// "Copy the table" puts a line on what was measured, the headings and each
// row of the table, cells separated by tabs.
void tst_GrowthWindow::copyTheTable()
{
    Opened opened(english);
    QVERIFY(opened.growth);
    Asked asked;
    asked.message = english;
    asked.patterns = 3;
    QVERIFY(opened.run(asked));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(named<QPushButton>(opened.growth, QStringLiteral("Copy the table")), Qt::LeftButton);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QAbstractItemModel *model = figuresTable(opened.growth)->model();
    QCOMPARE(lines.size(), model->rowCount() + 2);
    QVERIFY2(lines.first().contains(allInstancesNote()), qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QStringLiteral("the texts in the boxes")));
    QStringList headings;
    for (int c = 0; c < model->columnCount(); ++c)
        headings << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(lines.at(1), headings.join(QLatin1Char('\t')));
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(row, c).data().toString();
        QCOMPARE(lines.at(row + 2), cells.join(QLatin1Char('\t')));
    }
}

// A search in the main window while a run goes stops the run where it is;
// the search's count and repeats run first, and the run then goes on and
// ends with the counts of a run that nobody stopped.
void tst_GrowthWindow::searchComesFirst()
{
    Opened opened(tellingMessage, QStringLiteral("abra"));
    QVERIFY(opened.growth);
    opened.probe.searchAllBox()->setChecked(true);
    const Asked asked = Asked::onCase(QStringLiteral("a-then-b"), 1 << 18);
    opened.set(asked);
    QSignalSpy ended(opened.growth, SIGNAL(runEnded()));
    QTest::mouseClick(named<QPushButton>(opened.growth, QStringLiteral("Start")), Qt::LeftButton);
    WorkQueue &queue = opened.probe.workQueue();
    QTRY_COMPARE(queue.stateOf(opened.growth), WorkQueue::State::Running);
    QTRY_VERIFY(opened.growth->figures().points.size() >= 2);
    {
        ConsoleSilence quiet;
        Algorithms::naive.runCommand(opened.window);
    }
    QVERIFY2(opened.growth->figures().points.size() < 12, "the run ended before the search: make it longer");
    QCOMPARE(queue.stateOf(opened.growth), WorkQueue::State::Waiting);
    QVERIFY(opened.probe.countRunning());
    QTRY_VERIFY(described(opened.growth, QStringLiteral("State of the run"))->text().startsWith(QStringLiteral("Waiting")));
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1, 120000);
    QVERIFY(!opened.probe.countRunning() && !opened.probe.repeatsRunning());
    QCOMPARE(opened.probe.latestFigures()[int(SearchAlgorithm::Naive)].comparisons, qint64(61));
    QCOMPARE(linesOf(opened.growth->figures().points), linesOf(asked.unitRun()));
}

void tst_GrowthWindow::searchStartsNothingWaiting_data()
{
    QTest::addColumn<bool>("search"); // a search, or the main window closed
    QTest::addRow("search") << true;
    QTest::addRow("main-window-closed") << false;
}

// What stops the repeats of a search (the next search, or closing the main
// window) lets no job that waits start in between, not even for a moment:
// the growth run waits through the whole search and goes on once the
// search's own count and repeats are in, or is stopped where it waits.
void tst_GrowthWindow::searchStartsNothingWaiting()
{
    QFETCH(bool, search);
    Opened opened(tellingMessage, QStringLiteral("abra"));
    QVERIFY(opened.growth);
    opened.set(Asked::onCase(QStringLiteral("a-then-b"), 1 << 18));
    QSignalSpy ended(opened.growth, SIGNAL(runEnded()));
    QTest::mouseClick(named<QPushButton>(opened.growth, QStringLiteral("Start")), Qt::LeftButton);
    WorkQueue &queue = opened.probe.workQueue();
    QTRY_COMPARE(queue.stateOf(opened.growth), WorkQueue::State::Running);
    // Repeats that go on until they are stopped.
    const RepeatRule usual = opened.probe.repeatRule();
    opened.probe.repeatRule() = {1, std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max()};
    ConsoleSilence quiet;
    Algorithms::naive.runCommand(opened.window);
    QTRY_VERIFY(!opened.probe.countRunning() && opened.probe.repeatsRunning() && !queue.isIdle());
    QCOMPARE(queue.stateOf(opened.growth), WorkQueue::State::Waiting);

    opened.probe.repeatRule() = usual;
    bool growthStarted = false;
    const QMetaObject::Connection watch = connect(&queue, &WorkQueue::changed, this, [&] {
        growthStarted = growthStarted || queue.stateOf(opened.growth) == WorkQueue::State::Running;
    });
    if (search)
        Algorithms::naive.runCommand(opened.window);
    else
        opened.window.close();
    disconnect(watch);
    QVERIFY(!growthStarted);
    if (!search) {
        QCOMPARE(ended.size(), 1);
        QVERIFY(queue.isIdle());
        const QString state = described(opened.growth, QStringLiteral("State of the run"))->text();
        QVERIFY2(state.startsWith(QStringLiteral("Stopped (the window was closed)")), qPrintable(state));
        return;
    }
    QCOMPARE(queue.stateOf(opened.growth), WorkQueue::State::Waiting);
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1, 120000);
    QCOMPARE(opened.probe.latestFigures()[int(SearchAlgorithm::Naive)].repeats, SearchFigures::Repeats::Timed);
}

void tst_GrowthWindow::stops_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("escape") << "escape" << "cancelled";
    QTest::newRow("cancel-button") << "cancel" << "cancelled";
    QTest::newRow("close-button") << "close" << "the window was closed";
    QTest::newRow("main-window-closed") << "main" << "the window was closed";
}

// Escape and Cancel stop a run and keep the window open with the lengths
// measured; closing the window, or the main window, stops it too. Escape
// with nothing running closes the window.
void tst_GrowthWindow::stops()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    Opened opened;
    QVERIFY(opened.growth);
    const Asked asked = Asked::onCase(QStringLiteral("a-then-b"), 1 << 20, false);
    opened.set(asked);
    GrowthWindow *growth = opened.growth;
    QSignalSpy ended(growth, SIGNAL(runEnded()));
    QTest::mouseClick(named<QPushButton>(growth, QStringLiteral("Start")), Qt::LeftButton);
    QTRY_VERIFY(!growth->figures().points.isEmpty());
    QVERIFY(growth->isMeasuring());
    // The bar and the state line name the length and the algorithm under way.
    const QRegularExpression underWay(QStringLiteral(
        "^m = [0-9,]+: (Naive|Knuth-Morris-Pratt|Boyer-Moore-Horspool|Boyer-Moore|Rabin-Karp) \u2014 [0-9]+%$"));
    QTRY_VERIFY2(underWay.match(named<QProgressBar>(growth, QStringLiteral("Progress of the run"))->text()).hasMatch(),
                 qPrintable(named<QProgressBar>(growth, QStringLiteral("Progress of the run"))->text()));
    QVERIFY2(QRegularExpression(QStringLiteral("^Length [0-9]+ of 13 \\(m = [0-9,]+\\): "))
                 .match(described(growth, QStringLiteral("State of the run"))->text())
                 .hasMatch(),
             qPrintable(described(growth, QStringLiteral("State of the run"))->text()));
    if (how == "escape") {
        QVERIFY(activate(growth));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(growth->isVisible());
    } else if (how == "cancel") {
        QTest::mouseClick(named<QPushButton>(growth, QStringLiteral("Cancel")), Qt::LeftButton);
    } else if (how == "close") {
        QTest::mouseClick(named<QPushButton>(growth, QStringLiteral("Close")), Qt::LeftButton);
        QVERIFY(!growth->isVisible());
    } else {
        opened.window.close();
        QVERIFY(!growth->isVisible());
    }
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1, 60000);
    QVERIFY(!growth->isMeasuring());
    QVERIFY(opened.probe.workQueue().isIdle());
    const QString state = described(growth, QStringLiteral("State of the run"))->text();
    QVERIFY2(state.startsWith(QStringLiteral("Stopped (%1)").arg(reason)), qPrintable(state));
    const qsizetype measured = growth->figures().points.size();
    QVERIFY(measured >= 1 && measured < 13);
    QCOMPARE(figuresTable(growth)->model()->rowCount(), int(measured * 5));
    if (how == "escape" || how == "cancel") {
        // With nothing running, Escape closes the window.
        QVERIFY(activate(growth));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!growth->isVisible());
    }
}

// A run the texts cannot have says why, in the state line, and starts nothing.
void tst_GrowthWindow::mistakeSaid()
{
    Opened opened(tellingMessage, QString(60, QLatin1Char('x')));
    QVERIFY(opened.growth);
    Asked asked;
    asked.growth = GrowthKind::Message;
    asked.message = tellingMessage;
    opened.set(asked);
    QTest::mouseClick(named<QPushButton>(opened.growth, QStringLiteral("Start")), Qt::LeftButton);
    QVERIFY(!opened.growth->isMeasuring());
    QCOMPARE(described(opened.growth, QStringLiteral("State of the run"))->text(),
             QStringLiteral("The pattern (60 characters) is longer than the message (44 characters)."));
    QVERIFY(opened.probe.workQueue().isIdle());
}

void tst_GrowthWindow::tabGoesRound_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("onCase"); // message growth on a case: its two lengths take input
    QTest::addRow("tab") << true << false;
    QTest::addRow("shift-tab") << false << false;
    QTest::addRow("tab-message-case") << true << true;
    QTest::addRow("shift-tab-message-case") << false << true;
}

// Tab and Shift+Tab go round every control that takes input, in the order
// they stand on screen.
void tst_GrowthWindow::tabGoesRound()
{
    QFETCH(bool, forward);
    QFETCH(bool, onCase);
    Opened opened;
    QVERIFY(opened.growth);
    QStringList expected = controlsAsOpened;
    if (onCase) {
        Asked asked;
        asked.growth = GrowthKind::Message;
        asked.caseName = QStringLiteral("random-2");
        opened.set(asked);
        expected.removeOne(QStringLiteral("Patterns at each length"));
        expected.insert(2, QStringLiteral("Message length of the case"));
        expected.insert(3, QStringLiteral("Pattern length of the case"));
    }
    QVERIFY(activate(opened.growth));
    const QList<QWidget *> controls = tabbableControls(opened.growth);
    QCOMPARE(controlNames(controls, nameOf).join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
    const QString fault = tabRoundFault(controls, forward);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_GrowthWindow::coloursReadable_data()
{
    addPaletteRows();
}

// Every text the window draws, its charts' included, keeps 4.5:1 to what is
// behind it, and every line of the charts 3:1 to the plot, under the
// default palette and a dark one, and again once the palette changes.
void tst_GrowthWindow::coloursReadable()
{
    QFETCH(bool, dark);
    const DesktopPalette desktop(dark);
    Opened opened;
    QVERIFY(opened.growth);
    QVERIFY(opened.run(Asked::onCase(QStringLiteral("a-then-b"), 1024, false)));
    GrowthWindow *growth = opened.growth;

    const auto check = [growth](const char *when) {
        QList<DrawnColours> texts = drawnColours(growth);
        QStringList weakLines;
        for (GrowthChart *chart : growth->findChildren<GrowthChart *>()) {
            texts << chart->drawnTexts();
            const QList<DrawnColours> lines = chart->drawnLines();
            QVERIFY2(lines.size() >= 5, when);
            for (const DrawnColours &line : lines) {
                const double ratio = AddedWindow::contrastRatio(line.text, line.background);
                if (ratio < AddedWindow::leastGraphicContrast)
                    weakLines << QStringLiteral("%1: %2:1").arg(line.what).arg(ratio, 0, 'f', 2);
            }
        }
        const QStringList unreadable = unreadableColours(texts);
        QVERIFY2(unreadable.isEmpty(), qPrintable(QLatin1String(when) + QStringLiteral(":\n") + unreadable.join(QLatin1Char('\n'))));
        QVERIFY2(weakLines.isEmpty(), qPrintable(QLatin1String(when) + QStringLiteral(":\n") + weakLines.join(QLatin1Char('\n'))));
    };
    check("as run");
    desktop.change();
    check("after the palette changed");
    QCOMPARE(comparisonsChart(growth)->chart()->plotAreaBackgroundBrush().color(),
             growth->palette().color(QPalette::Base));
}

void tst_GrowthWindow::insideScaledScreen_data()
{
    addScaledScreenRows();
}

// On a scaled screen the window opens inside the available geometry, its
// buttons in sight, and scrolls to each control Tab reaches.
void tst_GrowthWindow::insideScaledScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    ON_SCALED_SCREEN(screen, scale);

    Opened opened;
    QVERIFY(opened.growth);
    GrowthWindow *growth = opened.growth;
    QVERIFY(QTest::qWaitForWindowExposed(growth));
    const QString missing = notAllThere(growth, {QStringLiteral("Start"), QStringLiteral("Copy the table"),
                                                 QStringLiteral("Save the charts"), QStringLiteral("Close")});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));

    const QList<QWidget *> controls = tabbableControls(growth);
    QCOMPARE(controls.size(), controlsAsOpened.size());
    QVERIFY(activate(growth));
    tabRoundInSight(controls);
}

// The labels whose text changes read as that text, before a run and after.
void tst_GrowthWindow::changingLabelsReadAsText()
{
    Opened opened;
    QVERIFY(opened.growth);
    const QStringList roles = {QStringLiteral("State of the run"), QStringLiteral("What every search looks for"),
                               QStringLiteral("Fewest comparisons"), QStringLiteral("Shortest time")};
    QStringList before;
    for (int pass = 0; pass < 2; ++pass) {
        QStringList heard;
        hearChangingLabels(opened.growth, roles, heard);
        if (QTest::currentTestFailed())
            return;
        if (pass == 0) {
            before = heard;
            QVERIFY(opened.run(Asked::onCase(QStringLiteral("a-only"), 512, false)));
        } else {
            QVERIFY(heard.at(0) != before.at(0));
            QVERIFY(heard.at(2) != before.at(2));
            QVERIFY(heard.at(3) != before.at(3));
        }
    }
    QCOMPARE(spokenOf(named(opened.growth, QStringLiteral("Progress of the run"))).name,
             QStringLiteral("Progress of the run"));
}

void tst_GrowthWindow::saveThatFails_data()
{
    QTest::addColumn<QString>("where");
    QTest::addRow("missing-folder") << "missing";
    QTest::addRow("file-too-large") << "limit";
}

// A save that fails says so and keeps the file that was there.
void tst_GrowthWindow::saveThatFails()
{
    QFETCH(QString, where);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Opened opened;
    QVERIFY(opened.growth);
    QVERIFY(opened.run(Asked::onCase(QStringLiteral("a-then-b"), 256)));
    const QString path = where == "missing" ? folder.path() + QStringLiteral("/no such folder/charts.png")
                                            : folder.path() + QStringLiteral("/charts.png");
    const QByteArray before("the picture saved before");
    if (where == "limit")
        QVERIFY(writeBytes(path, before));
    ModalAnswers answers;
    answers.chooseFile(path);
    if (where == "limit")
        answers.replaceFile();
    answers.closeWarning();
    {
        std::optional<FileSizeLimit> limit;
        if (where == "limit") {
            limit.emplace(100);
            QVERIFY(limit->ok);
        }
        QTest::mouseClick(named<QPushButton>(opened.growth, QStringLiteral("Save the charts")), Qt::LeftButton);
    }
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.warnings.size(), 1);
    QCOMPARE(answers.warnings.first().title, QStringLiteral("Unable to save"));
    QVERIFY2(answers.warnings.first().text.startsWith(QStringLiteral("Cannot save the charts to %1: ").arg(path)),
             qPrintable(answers.warnings.first().text));
    if (where == "missing")
        QVERIFY(!QFileInfo::exists(path));
    else
        QCOMPARE(contents(path), before);
}

void tst_GrowthWindow::savedPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("png") << "charts.png";
    QTest::addRow("svg") << "charts.svg";
    QTest::addRow("no-suffix") << "charts";
}

// "Save the charts…" writes both charts as PNG or, by its name, SVG; a name
// without one gets the PNG's.
void tst_GrowthWindow::savedPictures()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Opened opened;
    QVERIFY(opened.growth);
    QVERIFY(activate(opened.growth));
    QVERIFY(opened.run(Asked::onCase(QStringLiteral("a-then-b"), 256)));
    ModalAnswers answers;
    answers.chooseFile(folder.path() + QLatin1Char('/') + name);
    QTest::mouseClick(named<QPushButton>(opened.growth, QStringLiteral("Save the charts")), Qt::LeftButton);
    VERIFY_NO_UNEXPECTED_DIALOG(answers);
    const QString saved = folder.path() + QLatin1Char('/') + (name == "charts" ? QStringLiteral("charts.png") : name);
    const QByteArray bytes = contents(saved);
    if (name.endsWith(QLatin1String(".svg"))) {
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains(allInstancesNote().toUtf8()));
    } else {
        QImage picture;
        QVERIFY(picture.loadFromData(bytes, "PNG"));
        const QWidget *chart = comparisonsChart(opened.growth);
        QVERIFY(picture.width() >= chart->width());
        QVERIFY(picture.height() >= 2 * chart->height());
    }
}

void tst_GrowthWindow::escapeClosesFromEveryControl_data()
{
    QTest::addColumn<bool>("onCase"); // message growth on a case: its two lengths take input
    QTest::addRow("as-opened") << false;
    QTest::addRow("message-case") << true;
}

// With no run under way, Escape closes the window from each control Tab
// reaches: none of them keeps the key for itself.
void tst_GrowthWindow::escapeClosesFromEveryControl()
{
    QFETCH(bool, onCase);
    Opened opened;
    QVERIFY(opened.growth);
    if (onCase) {
        Asked asked;
        asked.growth = GrowthKind::Message;
        asked.caseName = QStringLiteral("random-2");
        opened.set(asked);
    }
    QVERIFY(activate(opened.growth));
    const QList<QWidget *> controls = tabbableControls(opened.growth);
    QCOMPARE(controls.size(), onCase ? 11 : 10);
    const QString fault = escapeLeftOpen(opened.growth, controls);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_GrowthWindow::everyPartNamed_data()
{
    QTest::addColumn<bool>("onCase"); // message growth on a case: its two lengths take input
    QTest::addRow("as-opened") << false;
    QTest::addRow("message-case") << true;
}

// A screen reader names every label, control and chart.
void tst_GrowthWindow::everyPartNamed()
{
    QFETCH(bool, onCase);
    Opened opened;
    QVERIFY(opened.growth);
    if (onCase) {
        Asked asked;
        asked.growth = GrowthKind::Message;
        asked.caseName = QStringLiteral("random-2");
        opened.set(asked);
    }
    QVERIFY(activate(opened.growth));
    const QStringList nameless = namelessWidgets(opened.growth);
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_GrowthWindow)
#include "tst_growthwindow.moc"

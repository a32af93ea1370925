// The steps window's five algorithms: any one picked is traced on demand on
// the texts and in the mode of the main window's latest search, whichever
// algorithm ran it, and the window says which search that was; a text
// changed since leaves nothing to trace until the next search; Boyer-Moore's
// two tables and Rabin-Karp's figures as the books give them, with the
// entries each move read picked; Rabin-Karp's modulus retraces, and on the
// teacher's case with q = 13 shows the match at 7 and the spurious hits at
// 12 and 15.

#include "corealgorithms.h"
#include "stepswindow.h"
#include "tracewords.h"

#include <QAccessible>
#include <QComboBox>
#include <QListView>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

using namespace StepsWindow;

namespace {

// The teacher's case of Cormen et al., for Rabin-Karp's spurious hits.
const QString teachersMessage = QStringLiteral("2359023141526739921");
const QString teachersPattern = QStringLiteral("31415");
// Charras and Lecroq's example, for Boyer-Moore's tables.
const QString bookMessage = QStringLiteral("GCATCGCAGAGAGTATACAGTACG");
const QString bookPattern = QStringLiteral("GCAGAGAG");

// A text's hash as the book has it: Horner's rule over its code units in
// radix 65,536, modulo q.
qint64 hashOf(QStringView text, qint64 q)
{
    qint64 hash = 0;
    for (const QChar c : text)
        hash = (hash * 65536 + c.unicode()) % q;
    return hash;
}

// The lines of the list of steps as its items give them to a screen reader.
// (Read from the model: without a screen reader running, Qt keeps the
// list's accessible items of the trace shown before.)
QStringList stepLinesOf(StepsDialog *dialog)
{
    const QAbstractItemModel *model = named<QListView>(dialog, QStringLiteral("Steps"))->model();
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row)
        lines << model->index(row, 0).data(Qt::AccessibleTextRole).toString();
    return lines;
}

QAbstractItemModel *tableOf(StepsDialog *dialog)
{
    auto *view = named<QTableView>(dialog, QStringLiteral("Table of the algorithm"));
    return view ? view->model() : nullptr;
}

QStringList rowOf(const QAbstractItemModel *model, int row, int role = Qt::DisplayRole)
{
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data(role).toString();
    return cells;
}

QStringList rowNames(const QAbstractItemModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->headerData(row, Qt::Vertical).toString();
    return names;
}

} // namespace

class tst_StepsAlgorithms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void anyAlgorithmOnTheLatestSearch_data();
    void anyAlgorithmOnTheLatestSearch();
    void changedTextLeavesNothingToTrace();
    void boyerMooreTables();
    void modulusRetraces();
};

void tst_StepsAlgorithms::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QStandardPaths::setTestModeEnabled(true);
}

void tst_StepsAlgorithms::anyAlgorithmOnTheLatestSearch_data()
{
    QTest::addColumn<const CoreAlgorithm *>("picked");
    QTest::addColumn<const AlgorithmEntry *>("ran"); // the main window's search
    QTest::addColumn<bool>("all");
    QTest::addColumn<const AlgorithmEntry *>("ranNext"); // then, in the other mode
    QTest::addRow("boyer-moore-after-knuth-all") << &CoreAlgorithms::boyerMoore << &Algorithms::knuth << true
                                                 << &Algorithms::naive;
    QTest::addRow("rabin-karp-after-naive-first") << &CoreAlgorithms::rabinKarp << &Algorithms::naive << false
                                                  << &Algorithms::horspool;
    QTest::addRow("boyer-moore-after-horspool-first") << &CoreAlgorithms::boyerMoore << &Algorithms::horspool
                                                      << false << &Algorithms::knuth;
    QTest::addRow("rabin-karp-after-horspool-all") << &CoreAlgorithms::rabinKarp << &Algorithms::horspool << true
                                                   << &Algorithms::knuth;
    QTest::addRow("naive-after-horspool-all") << &CoreAlgorithms::naive << &Algorithms::horspool << true
                                              << &Algorithms::knuth;
    QTest::addRow("knuth-after-naive-first") << &CoreAlgorithms::knuth << &Algorithms::naive << false
                                             << &Algorithms::horspool;
    QTest::addRow("horspool-after-knuth-first") << &CoreAlgorithms::horspool << &Algorithms::knuth << false
                                                << &Algorithms::naive;
}

// The algorithm picked is traced on the latest search's texts and mode
// though it never searched them: its steps are the core's trace of that
// search, its count the textbook's, and the status names the search. A
// newer search, in the other mode and by another algorithm, is traced anew.
void tst_StepsAlgorithms::anyAlgorithmOnTheLatestSearch()
{
    QFETCH(const CoreAlgorithm *, picked);
    QFETCH(const AlgorithmEntry *, ran);
    QFETCH(bool, all);
    QFETCH(const AlgorithmEntry *, ranNext);
    SearchedOnce searched(*ran, tellingMessage, tellingPattern, all);
    StepsDialog *dialog = searched.dialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->algorithm(), ran->algorithm);
    QVERIFY(showAlgorithm(dialog, picked->algorithm));

    for (const bool allNow : {all, !all}) {
        const AlgorithmEntry *latest = allNow == all ? ran : ranNext;
        const SearchMode mode = allNow ? SearchMode::AllMatches : SearchMode::FirstMatch;
        const SearchTrace core = traceSearch(picked->algorithm, tellingMessage, tellingPattern, mode);
        QStringList coreLines;
        for (const TraceStep &step : core.steps)
            coreLines << TraceWords::stepLine(core, step, tellingMessage, tellingPattern);
        QCOMPARE(stepLinesOf(dialog), coreLines);
        const QString steps = core.steps.size() == 1 ? QStringLiteral("1 step")
                                                     : QStringLiteral("%1 steps").arg(core.steps.size());
        QCOMPARE(textOf(dialog, QStringLiteral("Search traced")),
                 QStringLiteral("Traced on the texts and mode of the latest search, %1's: %2, a message of 44 "
                                "characters, a pattern of 4; %3.")
                     .arg(QLatin1String(latest->name), QLatin1String(namesOf(mode).words), steps));
        const qint64 comparisons = picked->textbook(tellingMessage, tellingPattern, allNow).comparisons;
        QVERIFY2(textOf(dialog, QStringLiteral("Summary")).contains(QStringLiteral(" of %1 in all").arg(comparisons)),
                 qPrintable(textOf(dialog, QStringLiteral("Summary"))));
        if (allNow != all)
            break;
        // A newer search, in the other mode: the algorithm picked stays, traced on it.
        searched.probe.searchAllBox()->setChecked(!all);
        startSearch(searched.window, *ranNext);
        QCOMPARE(dialog->algorithm(), picked->algorithm);
        QTRY_VERIFY(!dialog->isTracing() && dialog->stepCount() > 0);
    }
}

// A text changed since the latest search leaves nothing to trace, for any
// algorithm picked, until the next search, whose texts are then traced.
void tst_StepsAlgorithms::changedTextLeavesNothingToTrace()
{
    SearchedOnce searched(Algorithms::knuth, tellingMessage, tellingPattern, true);
    StepsDialog *dialog = searched.dialog;
    QVERIFY(dialog);
    QVERIFY(showAlgorithm(dialog, SearchAlgorithm::RabinKarp));
    typeInto(searched.probe.patternBox(), QStringLiteral("d"));
    QCOMPARE(dialog->stepCount(), 0);
    QVERIFY(!dialog->isTracing());
    const QString changed = QStringLiteral("The texts have changed since the latest search: search again to see the steps.");
    QCOMPARE(textOf(dialog, QStringLiteral("Search traced")), changed);
    QVERIFY(pickByKeys(named<QComboBox>(dialog, QStringLiteral("Algorithm")), int(SearchAlgorithm::BoyerMoore)));
    QCOMPARE(textOf(dialog, QStringLiteral("Search traced")), changed);
    QVERIFY(!dialog->isTracing());

    startSearch(searched.window, Algorithms::naive);
    QTRY_VERIFY(!dialog->isTracing() && dialog->stepCount() > 0);
    const QString pattern = searched.probe.patternText();
    QCOMPARE(pattern, tellingPattern + QLatin1Char('d'));
    const SearchTrace core = traceSearch(SearchAlgorithm::BoyerMoore, tellingMessage, pattern, SearchMode::AllMatches);
    QCOMPARE(dialog->stepCount(), int(core.steps.size()));
    QVERIFY2(textOf(dialog, QStringLiteral("Search traced")).contains(QStringLiteral("latest search, Naive's")),
             qPrintable(textOf(dialog, QStringLiteral("Search traced"))));
}

// Charras and Lecroq's example: bmBc's entries A 1, C 6, G 2 with every
// other character's 8, and bmGs 7 7 7 2 7 4 7 1, as the book sets them one
// table above the other; 17 comparisons for all instances. At every step
// the cells picked are the entries the sentence says the move read: after
// a mismatch at pattern i the unit's bmBc entry and bmGs[i], after a match
// bmGs[0].
void tst_StepsAlgorithms::boyerMooreTables()
{
    SearchedOnce searched(Algorithms::naive, bookMessage, bookPattern, true);
    StepsDialog *dialog = searched.dialog;
    QVERIFY(dialog);
    QVERIFY(showAlgorithm(dialog, SearchAlgorithm::BoyerMoore));
    QVERIFY(activate(dialog));
    const QAbstractItemModel *model = tableOf(dialog);
    QVERIFY(model);
    QCOMPARE(rowNames(model), (QStringList{"c", "bmBc[c]", "i", "pattern[i]", "bmGs[i]"}));
    QCOMPARE(rowOf(model, 0), (QStringList{"A", "C", "G", "other", "", "", "", ""}));
    QCOMPARE(rowOf(model, 0, Qt::AccessibleTextRole), (QStringList{"'A'", "'C'", "'G'", "other", "", "", "", ""}));
    QCOMPARE(rowOf(model, 1), (QStringList{"1", "6", "2", "8", "", "", "", ""}));
    QCOMPARE(rowOf(model, 2), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(rowOf(model, 3), (QStringList{"G", "C", "A", "G", "A", "G", "A", "G"}));
    QCOMPARE(rowOf(model, 4), (QStringList{"7", "7", "7", "2", "7", "4", "7", "1"}));
    QVERIFY2(textOf(dialog, QStringLiteral("Summary")).contains(QStringLiteral(" of 17 in all")),
             qPrintable(textOf(dialog, QStringLiteral("Summary"))));

    auto *table = named<QTableView>(dialog, QStringLiteral("Table of the algorithm"));
    const qint64 m = bookPattern.size();
    const QRegularExpression mismatch(QStringLiteral("('.'|\\w+) \u2260 '.' at pattern (\\d+): the bad character says "
                                                     "(-?\\d+), the good suffix says (\\d+): moves on by (\\d+)"));
    const QRegularExpression afterMatch(QStringLiteral("the good suffix says (\\d+) \\(the pattern's period\\)"));
    int mismatches = 0;
    int matches = 0;
    for (int step = 0; step < dialog->stepCount(); ++step) {
        QCOMPARE(dialog->currentStep(), step);
        const QString reason = textOf(dialog, QStringLiteral("Why the pattern moves"));
        QMap<int, QList<int>> rowsByColumn; // the cells picked
        for (const QModelIndex &cell : table->selectionModel()->selectedIndexes())
            rowsByColumn[cell.column()] << cell.row();
        for (QList<int> &rows : rowsByColumn)
            std::sort(rows.begin(), rows.end());
        if (const QRegularExpressionMatch said = mismatch.match(reason); said.hasMatch()) {
            const int i = said.captured(2).toInt() - 1;
            const int badCharacter = said.captured(3).toInt();
            QCOMPARE(said.captured(5).toInt(), qMax(badCharacter, said.captured(4).toInt()));
            int unitColumn = -1;
            for (auto it = rowsByColumn.cbegin(); it != rowsByColumn.cend(); ++it) {
                if (it.value() == QList<int>{0, 1})
                    unitColumn = it.key();
            }
            QVERIFY2(unitColumn >= 0 && rowsByColumn.value(i) == (QList<int>{2, 3, 4}) && rowsByColumn.size() == 2,
                     qPrintable(reason));
            const QString key = model->index(0, unitColumn).data(Qt::AccessibleTextRole).toString();
            const QStringList keys = rowOf(model, 0, Qt::AccessibleTextRole);
            QCOMPARE(key, keys.contains(said.captured(1)) ? said.captured(1) : QStringLiteral("other"));
            QCOMPARE(model->index(1, unitColumn).data().toInt() - m + 1 + i, qint64(badCharacter));
            QCOMPARE(model->index(4, i).data().toString(), said.captured(4));
            ++mismatches;
        } else if (const QRegularExpressionMatch period = afterMatch.match(reason); period.hasMatch()) {
            QCOMPARE(rowsByColumn.keys(), QList<int>{0});
            QCOMPARE(rowsByColumn.value(0), (QList<int>{2, 3, 4}));
            QCOMPARE(model->index(4, 0).data().toString(), period.captured(1));
            ++matches;
        } else {
            QVERIFY2(rowsByColumn.isEmpty(), qPrintable(reason));
        }
        QTest::keyClick(dialog, Qt::Key_Right);
    }
    QCOMPARE(matches, 1);
    QVERIFY(mismatches >= 2);
}

// Rabin-Karp modulo 13 on the teacher's case: the pattern's hash 12, h =
// d^(m-1) mod q = 3, each window's hash as the book's rule gives it, the
// match at 7 and the spurious hits at 12 and 15; a modulus typed in traces
// anew, and the default one leaves no spurious hit. The field applies to
// Rabin-Karp alone.
void tst_StepsAlgorithms::modulusRetraces()
{
    SearchedOnce searched(Algorithms::naive, teachersMessage, teachersPattern, true);
    StepsDialog *dialog = searched.dialog;
    QVERIFY(dialog);
    auto *modulus = named<QSpinBox>(dialog, QStringLiteral("Modulus q"));
    QVERIFY(modulus);
    QVERIFY(!modulus->isEnabled()); // the naive search's steps
    QCOMPARE(modulus->value(), 2147483647);
    QVERIFY(showAlgorithm(dialog, SearchAlgorithm::RabinKarp));
    QVERIFY(modulus->isEnabled());
    QVERIFY(activate(dialog));
    const QStringList wide = stepLinesOf(dialog);
    QVERIFY2(textOf(dialog, QStringLiteral("Summary")).endsWith(QStringLiteral("spurious hits: 0 in all")),
             qPrintable(textOf(dialog, QStringLiteral("Summary"))));

    typeModulus(dialog, QStringLiteral("13"));
    QCOMPARE(modulus->value(), 13);
    QTRY_VERIFY(!dialog->isTracing() && dialog->stepCount() > 0);
    const QStringList lines = stepLinesOf(dialog);
    QVERIFY(lines != wide);
    const qsizetype m = teachersPattern.size();
    const qsizetype alignments = teachersMessage.size() - m + 1;
    QCOMPARE(lines.size(), alignments);
    QCOMPARE(hashOf(teachersPattern, 13), 12);
    QList<int> spurious;
    QList<int> matched;
    for (qsizetype s = 0; s < alignments; ++s) {
        const QString &line = lines.at(s);
        const qint64 window = hashOf(QStringView(teachersMessage).sliced(s, m), 13);
        QVERIFY2(line.startsWith(QStringLiteral("alignment %1: ").arg(s + 1)), qPrintable(line));
        if (window != 12) {
            const QString end = s + 1 < alignments ? QStringLiteral("moves on by one")
                                                   : QStringLiteral("the last alignment: the search ends");
            QCOMPARE(line, QStringLiteral("alignment %1: window hash %2 \u2260 pattern hash 12: %3")
                               .arg(s + 1)
                               .arg(window)
                               .arg(end));
        } else if (line.contains(QStringLiteral("a spurious hit"))) {
            spurious << int(s + 1);
        } else {
            QVERIFY2(line.contains(QStringLiteral("match at %1").arg(s + 1)), qPrintable(line));
            matched << int(s + 1);
        }
    }
    QCOMPARE(matched, QList<int>{7});
    QCOMPARE(spurious, (QList<int>{12, 15}));

    const QAbstractItemModel *model = tableOf(dialog);
    QCOMPARE(rowNames(model), (QStringList{"radix d", "modulus q", "pattern's hash p", "h = d^(m-1) mod q"}));
    QStringList figures;
    for (int row = 0; row < model->rowCount(); ++row)
        figures << model->index(row, 0).data().toString();
    QCOMPARE(figures, (QStringList{"65536", "13", "12", "3"}));
    // Every alignment compares the hashes: the pattern's is the entry read.
    auto *table = named<QTableView>(dialog, QStringLiteral("Table of the algorithm"));
    QTest::keyClick(dialog, Qt::Key_Home);
    for (int step = 0; step < dialog->stepCount(); ++step) {
        QCOMPARE(table->selectionModel()->selectedIndexes(), QModelIndexList{model->index(2, 0)});
        if (step == 11)
            QCOMPARE(textOf(dialog, QStringLiteral("Why the pattern moves")),
                     QStringLiteral("Hashes equal, but message 12 '2' \u2260 pattern 1 '3': a spurious hit; moves on by one."));
        QTest::keyClick(dialog, Qt::Key_Right);
    }
    QVERIFY2(textOf(dialog, QStringLiteral("Summary")).endsWith(QStringLiteral("spurious hits: 2 in all")),
             qPrintable(textOf(dialog, QStringLiteral("Summary"))));

    // The default modulus again: the same steps as before it changed.
    typeModulus(dialog, QStringLiteral("2147483647"));
    QTRY_VERIFY(!dialog->isTracing() && stepLinesOf(dialog) == wide);
    QVERIFY(showAlgorithm(dialog, SearchAlgorithm::KnuthMorrisPratt));
    QVERIFY(!modulus->isEnabled());
}

QTEST_MAIN(tst_StepsAlgorithms)
#include "tst_stepsalgorithms.moc"

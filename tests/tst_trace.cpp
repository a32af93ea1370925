// A search's trace must be the search itself: every comparison it shows is
// one the scan made, equal exactly where the characters (or Horspool's low
// bytes) are, as many as the count of the figures, grouped by alignment, and
// each move is the one its algorithm's table gives. The limit, a stop and a
// lack of memory end a trace without a freeze or a crash.

#include "algorithmtable.h"
#include "comparisoncounts.h"
#include "memorylimit.h"
#include "randomtexts.h"
#include "searchreference.h"
#include "searchtrace.h"
#include "tellingcases.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

using TellingCases::as;
using TellingCases::grinning;
using TellingCases::sameLowByteAsZhong;
using TellingCases::zhong;

const AlgorithmEntry &entryOf(SearchAlgorithm algorithm) { return *Algorithms::all[int(algorithm)]; }

SearchMode modeOf(bool all) { return all ? SearchMode::AllMatches : SearchMode::FirstMatch; }

// Entry i: the longest proper prefix of pattern[0, i) that is also its
// suffix, found by trying every length; entry 0 is -1.
QList<qint64> referenceFailure(const QString &pattern)
{
    QList<qint64> failure{-1};
    for (qsizetype i = 1; i <= pattern.size(); ++i) {
        qsizetype border = i - 1;
        while (border > 0 && pattern.left(border) != pattern.mid(i - border, border))
            --border;
        failure.append(border);
    }
    return failure;
}

int lowByte(QChar c) { return c.unicode() & 0xff; }

// Entry of byte b: how far from the pattern's last position its latest
// occurrence before that position lies, or m.
qint64 referenceShift(const QString &pattern, int b)
{
    for (qsizetype k = pattern.size() - 2; k >= 0; --k) {
        if (lowByte(pattern.at(k)) == b)
            return pattern.size() - 1 - k;
    }
    return pattern.size();
}

// What is wrong with trace as the trace of algorithm over message and
// pattern, held in full; empty where nothing is.
QString faultOf(const SearchTrace &trace, SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                bool all)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    if (trace.outcome != JobOutcome::Finished || !trace.complete)
        return QStringLiteral("not traced in full");
    if (trace.messageLength != n || trace.patternLength != m || trace.algorithm != algorithm
        || trace.mode != modeOf(all))
        return QStringLiteral("lengths, algorithm or mode wrong");
    const qint64 counted = countComparisons(algorithm, message, pattern, modeOf(all)).comparisons;
    const qint64 textbook = entryOf(algorithm).counted(Implementation::Textbook, message, pattern, all).comparisons;
    if (trace.comparisons != counted || counted != textbook)
        return QStringLiteral("%1 comparisons, the count has %2, the textbook %3")
            .arg(trace.comparisons)
            .arg(counted)
            .arg(textbook);

    QList<qint64> wantedMatches;
    for (const qint32 s : referenceMatches(message, pattern, all))
        wantedMatches.append(s + 1);
    if (trace.matches != wantedMatches)
        return QStringLiteral("matches wrong");

    const QList<qint64> failure = referenceFailure(pattern);
    if (algorithm == SearchAlgorithm::KnuthMorrisPratt && trace.failure != failure)
        return QStringLiteral("failure table wrong");
    if (algorithm == SearchAlgorithm::Horspool) {
        if (!trace.shift || trace.shift->defaultShift != m)
            return QStringLiteral("no shift table, or its default is not m");
        ShiftTable wanted;
        for (int b = 0; b < 256; ++b) {
            if (referenceShift(pattern, b) != m)
                wanted.entries.append({b, referenceShift(pattern, b)});
        }
        if (trace.shift->entries != wanted.entries)
            return QStringLiteral("shift table wrong");
    }
    if ((algorithm == SearchAlgorithm::KnuthMorrisPratt) != trace.failure.has_value()
        || (algorithm == SearchAlgorithm::Horspool) != trace.shift.has_value())
        return QStringLiteral("a table of another algorithm");

    qint64 held = 0;
    QList<qint64> matchedSteps;
    for (qsizetype i = 0; i < trace.steps.size(); ++i) {
        const TraceStep &step = trace.steps.at(i);
        const QString where = QStringLiteral("step %1 (alignment %2): ").arg(i).arg(step.alignment);
        if (step.compared.isEmpty() || step.why.isEmpty())
            return where + QStringLiteral("no comparison or no reason");
        for (const TracedComparison &c : step.compared) {
            if (c.messageIndex < 0 || c.messageIndex >= n || c.patternIndex < 0 || c.patternIndex >= m
                || c.messageIndex - c.patternIndex + 1 != step.alignment)
                return where + QStringLiteral("message %1 against pattern %2 is not at this alignment")
                                   .arg(c.messageIndex)
                                   .arg(c.patternIndex);
            if (c.onByte && algorithm != SearchAlgorithm::Horspool)
                return where + QStringLiteral("bytes compared by a search of units");
            const QChar inMessage = message.at(c.messageIndex);
            const QChar inPattern = pattern.at(c.patternIndex);
            const bool equal = c.onByte ? lowByte(inMessage) == lowByte(inPattern) : inMessage == inPattern;
            if (c.equal != equal)
                return where + QStringLiteral("message %1 against pattern %2 told %3")
                                   .arg(c.messageIndex)
                                   .arg(c.patternIndex)
                                   .arg(c.equal ? "equal" : "unequal");
        }
        held += step.compared.size();
        if (step.match)
            matchedSteps.append(step.alignment);

        const bool last = i + 1 == trace.steps.size();
        if (last != !step.next || (!last && *step.next != trace.steps.at(i + 1).alignment))
            return where + QStringLiteral("next is not the next step's alignment");
        if (last)
            continue;
        const qint64 by = *step.next - step.alignment;
        const TracedComparison &final = step.compared.last();
        const TracedComparison &following = trace.steps.at(i + 1).compared.first();
        switch (algorithm) {
        case SearchAlgorithm::Naive:
            if (by != 1 || following.patternIndex != 0)
                return where + QStringLiteral("moved on by %1").arg(by);
            break;
        case SearchAlgorithm::KnuthMorrisPratt: {
            // q matched; failure[q] of them stay matched and are not compared again.
            const qint64 q = final.equal ? final.patternIndex + 1 : final.patternIndex;
            const qint64 stays = q == 0 ? 0 : failure.at(q);
            if (by != (q == 0 ? 1 : q - stays) || following.patternIndex != stays)
                return where + QStringLiteral("moved on by %1 after %2 matched").arg(by).arg(q);
            break;
        }
        case SearchAlgorithm::Horspool: {
            const qint64 last = step.alignment - 1 + m - 1;
            if (by != referenceShift(pattern, lowByte(message.at(last))))
                return where + QStringLiteral("moved on by %1").arg(by);
            const TracedComparison &first = step.compared.first();
            if (first.messageIndex != last || !first.onByte)
                return where + QStringLiteral("did not begin under the pattern's last position");
            break;
        }
        }
    }
    if (held != trace.comparisons)
        return QStringLiteral("%1 comparisons held of %2").arg(held).arg(trace.comparisons);
    // With an empty pattern the matches come without a step.
    if (m > 0 && matchedSteps != wantedMatches)
        return QStringLiteral("the steps marked as matches are not the matches");
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(SearchAlgorithm)

class tst_Trace : public QObject
{
    Q_OBJECT

private slots:
    void tellingCases_data();
    void tellingCases();
    void randomTexts();
    void reasons_data();
    void reasons();
    void limit();
    void limitOfLongText();
    void stopRaisedBefore();
    void stopRaisedDuring();
    void outOfMemory();
};

// The cases that tell the algorithms' comparisons apart, as the counts'
// tests have them (testsupport/tellingcases.h).
void tst_Trace::tellingCases_data()
{
    TellingCases::addRows();
}

void tst_Trace::tellingCases()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);

    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
        for (const bool all : {true, false}) {
            // Held whole, so that every comparison is replayed (allA-baa-300
            // makes about 210,000); the limit has tests of its own.
            const SearchTrace trace = traceSearch(algorithm, message, pattern, modeOf(all), nullptr, 1000 * 1000);
            const QString fault = faultOf(trace, algorithm, message, pattern, all);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 (%2): %3")
                                                     .arg(entryOf(algorithm).name, all ? "all" : "first", fault)));
        }
    }
}

// Random texts over small alphabets, clashing low bytes and surrogates
// included, patterns cut from the message or made up.
void tst_Trace::randomTexts()
{
    const QStringList pieces = {"a", "b", "?", QString(zhong), QString(sameLowByteAsZhong), grinning};
    RandomTexts random(20261226u);
    for (int c = 0; c < 1500; ++c) {
        const QStringList alphabet = pieces.mid(0, 2 + random.below(int(pieces.size()) - 1));
        const QString message = random.text(alphabet, random.below(150));
        const QString pattern = random.below(3) == 0 && !message.isEmpty()
            ? message.mid(random.below(int(message.size())), 1 + random.below(10))
            : random.text(alphabet, 1 + random.below(6));
        for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
            for (const bool all : {true, false}) {
                const SearchTrace trace = traceSearch(algorithm, message, pattern, modeOf(all));
                const QString fault = faultOf(trace, algorithm, message, pattern, all);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("case %1, %2 (%3): %4")
                                                         .arg(c)
                                                         .arg(entryOf(algorithm).name, all ? "all" : "first", fault)));
            }
        }
    }
}

// The words a learner reads, at the steps that show each rule, and the
// figures of the window's telling case.
void tst_Trace::reasons_data()
{
    QTest::addColumn<SearchAlgorithm>("algorithm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("all");
    QTest::addColumn<qint64>("comparisons");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("why");

    const QString magician = QStringLiteral("abracadabra, said the magician: abracadabra!");
    QTest::newRow("naive") << SearchAlgorithm::Naive << magician << "abra" << true << qint64(61) << 1
                           << "moves on by one";
    QTest::newRow("naive-last") << SearchAlgorithm::Naive << magician << "abra" << true << qint64(61) << -1
                                << "the last alignment: the search ends";
    QTest::newRow("naive-first") << SearchAlgorithm::Naive << magician << "abra" << false << qint64(4) << 0
                                 << "the first match: the search stops";
    QTest::newRow("kmp-magician") << SearchAlgorithm::KnuthMorrisPratt << magician << "abra" << true << qint64(53)
                                  << 0 << "all 4 characters matched; failure[4] = 1, so 1 stays matched and the "
                                          "pattern moves on by 3";
    // "aba" matched, 'c' against 'a': failure[3] = 1 keeps the last 'a'.
    QTest::newRow("kmp-fall-back") << SearchAlgorithm::KnuthMorrisPratt << "abaabac" << "abac" << true
                                   << qint64(9) << 0
                                   << "3 characters matched; failure[3] = 1, so 1 stays matched and the pattern "
                                      "moves on by 2";
    QTest::newRow("kmp-none") << SearchAlgorithm::KnuthMorrisPratt << "xab" << "ab" << true << qint64(3) << 0
                              << "no character matched: moves on by one";
    QTest::newRow("kmp-to-none") << SearchAlgorithm::KnuthMorrisPratt << "abxab" << "abc" << true << qint64(6) << 0
                                 << "2 characters matched; failure[2] = 0, so none stays matched and the pattern "
                                    "moves on by 2";
    QTest::newRow("kmp-match-at-end") << SearchAlgorithm::KnuthMorrisPratt << "abab" << "ab" << true << qint64(4)
                                      << -1
                                      << "all 2 characters matched; failure[2] = 0, so none stays matched and the "
                                         "pattern moves on by 2; the message ends: the search ends";
    QTest::newRow("kmp-end") << SearchAlgorithm::KnuthMorrisPratt << "xxab" << "abc" << true << qint64(4) << -1
                             << "2 characters matched, and the message ends: the search ends";
    QTest::newRow("horspool-d") << SearchAlgorithm::Horspool << magician << "abra" << true << qint64(24) << 1
                                << "'d' is under the pattern's last position; its shift-table entry is 4";
    QTest::newRow("horspool-last") << SearchAlgorithm::Horspool << magician << "abra" << true << qint64(24) << -1
                                   << "'a' is under the pattern's last position; its shift-table entry is 3, which "
                                      "takes the pattern past the message's end: the search ends";
    QTest::newRow("horspool-wide") << SearchAlgorithm::Horspool << QString(QString("ab") + zhong + "cxx") << "bc"
                                   << true << qint64(3) << 1
                                   << QString(QString("'") + zhong + "' (low byte 0x2d) is under the pattern's last "
                                                                    "position; its shift-table entry is 2");
    QTest::newRow("horspool-control") << SearchAlgorithm::Horspool << "a\nbc" << "bc" << true << qint64(3) << 0
                                      << "U+000A is under the pattern's last position; its shift-table entry is 2";
}

void tst_Trace::reasons()
{
    QFETCH(SearchAlgorithm, algorithm);
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(qint64, comparisons);
    QFETCH(int, step);
    QFETCH(QString, why);

    const SearchTrace trace = traceSearch(algorithm, message, pattern, modeOf(all));
    QCOMPARE(trace.comparisons, comparisons);
    QVERIFY(!trace.steps.isEmpty());
    QCOMPARE(trace.steps.at(step < 0 ? trace.steps.size() + step : step).why, why);
}

// Past the limit a trace holds the first comparisons, those of the whole
// trace, says where the last step held went, and counts the rest.
void tst_Trace::limit()
{
    const QString message = QStringLiteral("abracadabra, said the magician: abracadabra!");
    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
        const SearchTrace whole = traceSearch(algorithm, message, "abra", SearchMode::AllMatches);
        QVERIFY(whole.complete);
        for (const qint64 limit : {qint64(1), qint64(7), qint64(10), whole.comparisons - 1, whole.comparisons}) {
            const QString context = QStringLiteral("%1, limit %2").arg(entryOf(algorithm).name).arg(limit);
            const SearchTrace cut = traceSearch(algorithm, message, "abra", SearchMode::AllMatches, nullptr, limit);
            QCOMPARE(cut.comparisons, whole.comparisons);
            QCOMPARE(cut.matches, whole.matches);
            QVERIFY2(cut.complete == (limit == whole.comparisons), qPrintable(context));
            qint64 held = 0;
            for (qsizetype i = 0; i < cut.steps.size(); ++i) {
                const TraceStep &got = cut.steps.at(i);
                const TraceStep &wanted = whole.steps.at(i);
                held += got.compared.size();
                QVERIFY2(got.alignment == wanted.alignment && got.match == wanted.match && got.next == wanted.next
                             && got.why == wanted.why,
                         qPrintable(context + QStringLiteral(", step %1").arg(i)));
                for (qsizetype k = 0; k < got.compared.size(); ++k) {
                    QCOMPARE(got.compared.at(k).messageIndex, wanted.compared.at(k).messageIndex);
                    QCOMPARE(got.compared.at(k).equal, wanted.compared.at(k).equal);
                }
            }
            QVERIFY2(held == limit, qPrintable(context + QStringLiteral(": %1 held").arg(held)));
        }
    }
}

// The program's own limit, on a text whose search makes far more comparisons.
void tst_Trace::limitOfLongText()
{
    const QString message = as(300000);
    const SearchTrace trace = traceSearch(SearchAlgorithm::Naive, message, "a", SearchMode::AllMatches);
    QCOMPARE(trace.outcome, JobOutcome::Finished);
    QVERIFY(!trace.complete);
    QCOMPARE(trace.comparisons, qint64(300000));
    QCOMPARE(trace.steps.size(), traceLimit);
    QCOMPARE(trace.steps.last().next, std::optional<qint64>(traceLimit + 1));
    QCOMPARE(trace.matches.size(), qsizetype(300000));
}

void tst_Trace::stopRaisedBefore()
{
    const std::atomic<bool> stop{true};
    for (const SearchAlgorithm algorithm : algorithmsInWindowOrder) {
        const SearchTrace trace = traceSearch(algorithm, "abcabc", "abc", SearchMode::AllMatches, &stop);
        QCOMPARE(trace.outcome, JobOutcome::Stopped);
        QVERIFY(trace.steps.isEmpty() && trace.matches.isEmpty());
    }
}

// Traces that would take many seconds each (every alignment compares the
// whole pattern, or a run of 64 Mi units lacks the pattern's first one) end
// once the flag goes up from another thread: were the flag not heard, the
// test would run into its timeout.
void tst_Trace::stopRaisedDuring()
{
    const QString message(qsizetype(1) << 22, QLatin1Char('a'));
    const QString longRun(qsizetype(1) << 26, QLatin1Char('x'));
    const struct {
        SearchAlgorithm algorithm;
        QString message;
        QString pattern;
    } cases[] = {{SearchAlgorithm::Naive, message, QString(4000, QLatin1Char('a')) + QLatin1Char('b')},
                 {SearchAlgorithm::Horspool, message, QLatin1Char('b') + QString(4000, QLatin1Char('a'))},
                 {SearchAlgorithm::KnuthMorrisPratt, message, QString(4000, QLatin1Char('a'))},
                 {SearchAlgorithm::Naive, longRun, QStringLiteral("ab")}};
    for (const auto &c : cases) {
        std::atomic<bool> stop{false};
        std::thread raiser([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop = true;
        });
        // The linear ones are repeated until the flag is seen.
        SearchTrace trace;
        for (int round = 0; round < 100000 && trace.outcome == JobOutcome::Finished; ++round)
            trace = traceSearch(c.algorithm, c.message, c.pattern, SearchMode::AllMatches, &stop);
        raiser.join();
        QCOMPARE(trace.outcome, JobOutcome::Stopped);
    }
}

// A trace whose matches do not fit says so, and the program goes on.
void tst_Trace::outOfMemory()
{
#if defined(UNDER_ADDRESS_SANITIZER) || defined(UNDER_THREAD_SANITIZER)
    QSKIP("the sanitizers' shadow memory leaves no limit on the address space to set");
#else
    const QString message = as(qsizetype(1) << 24); // 16 Mi matches of 8 bytes each
    SearchTrace trace;
    {
        MemoryLimit limit(qint64(64) << 20);
        QVERIFY(limit.ok);
        trace = traceSearch(SearchAlgorithm::KnuthMorrisPratt, message, "a", SearchMode::AllMatches);
    }
    QCOMPARE(trace.outcome, JobOutcome::OutOfMemory);
    QVERIFY(trace.steps.isEmpty() && trace.matches.isEmpty());
    QCOMPARE(traceSearch(SearchAlgorithm::KnuthMorrisPratt, "aaa", "a", SearchMode::AllMatches).matches,
             (QList<qint64>{1, 2, 3}));
#endif
}

QTEST_MAIN(tst_Trace)
#include "tst_trace.moc"

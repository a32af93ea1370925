// Times the program's own searches beside their textbook versions and the
// searches a programmer would reach for instead, on the same data, plus file
// loading and the memory that a run takes. Each of ours also reports the
// comparisons its algorithm makes on the case (Rabin-Karp its hash
// comparisons and spurious hits too), counted once outside the timed loop. Run with --help for Google Benchmark's options; set
// STRINGSEARCH_BENCH_SHORT=1 for small corpora and a quick pass.

#include "countedsearches.h"
#include "boyermoorescan.h"
#include "consolecapture.h"
#include "corpus.h"
#include "rabinkarpscan.h"
#include "searchkernels.h"
#include "stringmatcher.h"
#include "stringmatcherprobe.h"
#include "textbooksearches.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArrayMatcher>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringMatcher>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Set by any benchmark that fails, so that the process exits with 1 and the
// smoke test and bench/run notice.
bool failed = false;

void fail(benchmark::State &state, const QString &message)
{
    failed = true;
    state.SkipWithError(message.toStdString().c_str());
}

bool shortMode()
{
    return qEnvironmentVariableIntValue("STRINGSEARCH_BENCH_SHORT") != 0;
}

// What one benchmark searches: the message in each form the searches take,
// and the pattern in the same forms. The figures that checking a result and
// reporting its comparisons need are worked out the first time a benchmark of
// the case asks for them, so that a filtered run pays only for its own cases.
struct Case
{
    // messageBytes: the corpus's byte copy, made once and shared by its cases.
    Case(const Corpus &corpus, const SearchKernels::ByteCopy &messageBytes, const QString &pattern);

    const Corpus *corpus;
    QString pattern;
    QByteArray patternUtf8;
    SearchKernels::HorspoolInput bytes; // one byte per code unit, as Horspool converts them before its stopwatches

    qsizetype matches();     // of the pattern's units in the message's
    qsizetype byteMatches(); // of the pattern's bytes in the message's
    const Counted &counted(SearchAlgorithm algorithm);

private:
    qsizetype unitCount = -1;
    qsizetype byteCount = -1;
    std::optional<Counted> countedBy[std::size(allAlgorithms)]; // by SearchAlgorithm
};

// Every count below is of all matches, overlapping ones included: references
// that find one match resume one position after it.
template <typename Find>
qsizetype countAll(qsizetype n, Find find)
{
    qsizetype count = 0;
    for (qsizetype at = find(0); at >= 0 && at < n; at = find(at + 1))
        ++count;
    return count;
}

Case::Case(const Corpus &corpus, const SearchKernels::ByteCopy &messageBytes, const QString &pattern)
    : corpus(&corpus), pattern(pattern), patternUtf8(pattern.toUtf8()),
      bytes(messageBytes, SearchKernels::byteCopy(pattern))
{
}

qsizetype Case::matches()
{
    if (unitCount < 0) {
        const QStringMatcher matcher(pattern);
        unitCount = countAll(corpus->text.size(), [&](qsizetype from) {
            return matcher.indexIn(QStringView(corpus->text), from);
        });
    }
    return unitCount;
}

// Where bytes are not units, units that differ can share a low byte, so a
// search that compares bytes only may find more than the units hold.
qsizetype Case::byteMatches()
{
    if (byteCount < 0) {
        if (bytes.bytesAreUnits) {
            byteCount = matches();
        } else {
            const char *begin = bytes.messageBytes.constData();
            const char *end = begin + bytes.messageBytes.size();
            const std::default_searcher searcher(bytes.patternBytes.constBegin(), bytes.patternBytes.constEnd());
            byteCount = countAll(bytes.messageBytes.size(), [&](qsizetype from) {
                return qsizetype(searcher(begin + from, end).first - begin);
            });
        }
    }
    return byteCount;
}

// The program's scan of each algorithm with its counted runner.
Counted countedProgram(SearchAlgorithm algorithm, const QString &message, const QString &pattern)
{
    switch (algorithm) {
    case SearchAlgorithm::Naive:
        return countedNaive(Implementation::Program, message, pattern, true);
    case SearchAlgorithm::KnuthMorrisPratt:
        return countedKnuthMorrisPratt(Implementation::Program, message, pattern, true);
    case SearchAlgorithm::Horspool:
        return countedHorspool(Implementation::Program, message, pattern, true);
    case SearchAlgorithm::BoyerMoore:
        return countedBoyerMoore(Implementation::Program, message, pattern, true);
    case SearchAlgorithm::RabinKarp:
        break;
    }
    return countedRabinKarp(Implementation::Program, message, pattern, true);
}

// The comparisons of the program's scan in all-instances mode, as the
// benchmarks run it; its textbook version makes the same ones (the tests and
// the fuzz target check that).
const Counted &Case::counted(SearchAlgorithm algorithm)
{
    std::optional<Counted> &counted = countedBy[int(algorithm)];
    if (!counted)
        counted = countedProgram(algorithm, corpus->text, pattern);
    return *counted;
}

// Keeps every match, as the program's searches do in all-instances mode.
auto keepEvery(MatchList &matches)
{
    return [&matches](qsizetype s) {
        matches.append(qint32(s));
        return true;
    };
}

template <typename MakeSearcher>
qsizetype byteSearcher(const QByteArray &text, const QByteArray &pattern, MakeSearcher makeSearcher)
{
    const char *begin = text.constData();
    const char *end = begin + text.size();
    const char *needle = pattern.constData();
    const auto searcher = makeSearcher(needle, needle + pattern.size());
    return countAll(text.size(), [&](qsizetype from) {
        return qsizetype(searcher(begin + from, end).first - begin);
    });
}

using Run = std::function<qsizetype(Case &, StringMatcher &)>;

// What a search's count of matches must equal: the matches of the units, or,
// for the references that compare the one-byte-per-unit array and nothing
// else, the matches of those bytes.
enum class Expect { Units, Bytes };

struct Searcher
{
    const char *name;
    Run run;
    Expect expect;
    std::optional<SearchAlgorithm> algorithm; // whose comparisons it makes, if it is one of ours
};

const std::vector<Searcher> &searchers()
{
    static const std::vector<Searcher> list = {
        {"naive", [](Case &c, StringMatcher &w) {
             return qsizetype(w.NAIVE(c.corpus->text, c.pattern).size());
         }, Expect::Units, SearchAlgorithm::Naive},
        {"kmp", [](Case &c, StringMatcher &w) {
             return qsizetype(w.KNUTHMORRIS(c.corpus->text, c.pattern).size());
         }, Expect::Units, SearchAlgorithm::KnuthMorrisPratt},
        // The part of HORSPOOL that its stopwatches cover (shift table and
        // scan), on the bytes it converts before starting them.
        {"horspool", [](Case &c, StringMatcher &) {
             MatchList matches;
             SearchKernels::horspoolScan(c.bytes.message(), c.corpus->text.size(), c.bytes.pattern(),
                                         c.pattern.size(), SearchKernels::unitsOf(c.corpus->text),
                                         SearchKernels::unitsOf(c.pattern), c.bytes.bytesAreUnits,
                                         keepEvery(matches));
             return qsizetype(matches.size());
         }, Expect::Units, SearchAlgorithm::Horspool},
        // The scans that TimedSearches::boyerMoore and rabinKarp time, with
        // the tables and the pattern's hash made in the call, as the
        // references make theirs.
        {"boyer_moore", [](Case &c, StringMatcher &) {
             const char16_t *pattern = SearchKernels::unitsOf(c.pattern);
             const SearchKernels::BoyerMooreTables tables(pattern, c.pattern.size());
             MatchList matches;
             SearchKernels::boyerMooreScan(SearchKernels::unitsOf(c.corpus->text), c.corpus->text.size(), pattern,
                                           c.pattern.size(), tables, keepEvery(matches));
             return qsizetype(matches.size());
         }, Expect::Units, SearchAlgorithm::BoyerMoore},
        {"rabin_karp", [](Case &c, StringMatcher &) {
             const char16_t *pattern = SearchKernels::unitsOf(c.pattern);
             const SearchKernels::RabinKarpHashes hashes =
                 SearchKernels::rabinKarpHashes(pattern, c.pattern.size(), SearchOptions().modulus);
             MatchList matches;
             SearchKernels::rabinKarpScan(SearchKernels::unitsOf(c.corpus->text), c.corpus->text.size(), pattern,
                                          c.pattern.size(), hashes, keepEvery(matches));
             return qsizetype(matches.size());
         }, Expect::Units, SearchAlgorithm::RabinKarp},
        // The same three algorithms written as their steps, doing what ours
        // time: Knuth-Morris-Pratt builds its failure table in the call, as
        // KNUTHMORRIS does; Horspool scans the bytes made beforehand.
        {"naive_textbook", [](Case &c, StringMatcher &) {
             MatchList matches;
             Textbook::naive(SearchKernels::unitsOf(c.corpus->text), c.corpus->text.size(),
                             SearchKernels::unitsOf(c.pattern), c.pattern.size(), keepEvery(matches));
             return qsizetype(matches.size());
         }, Expect::Units, SearchAlgorithm::Naive},
        {"kmp_textbook", [](Case &c, StringMatcher &) {
             const char16_t *pattern = SearchKernels::unitsOf(c.pattern);
             const qsizetype m = c.pattern.size();
             std::vector<int> failure(size_t(m) + 1);
             SearchKernels::buildFailureTable(pattern, m, failure.data());
             MatchList matches;
             Textbook::knuthMorrisPratt(SearchKernels::unitsOf(c.corpus->text), c.corpus->text.size(),
                                        pattern, m, failure.data(), keepEvery(matches));
             return qsizetype(matches.size());
         }, Expect::Units, SearchAlgorithm::KnuthMorrisPratt},
        {"horspool_textbook", [](Case &c, StringMatcher &) {
             MatchList matches;
             Textbook::horspool(c.bytes.message(), c.corpus->text.size(), c.bytes.pattern(), c.pattern.size(),
                                SearchKernels::unitsOf(c.corpus->text), SearchKernels::unitsOf(c.pattern),
                                c.bytes.bytesAreUnits, keepEvery(matches));
             return qsizetype(matches.size());
         }, Expect::Units, SearchAlgorithm::Horspool},
        // Boyer-Moore's textbook version makes its own bmBc (and takes bmGs
        // from the builder, the book's preBmGs); Rabin-Karp's works out its
        // own hashes.
        {"boyer_moore_textbook", [](Case &c, StringMatcher &) {
             const char16_t *pattern = SearchKernels::unitsOf(c.pattern);
             const qsizetype m = c.pattern.size();
             std::vector<int> suff(static_cast<size_t>(m));
             std::vector<int> bmGs(static_cast<size_t>(m));
             SearchKernels::buildSuffixes(pattern, m, suff.data());
             SearchKernels::buildGoodSuffixTable(suff.data(), m, bmGs.data());
             MatchList matches;
             Textbook::boyerMoore(SearchKernels::unitsOf(c.corpus->text), c.corpus->text.size(), pattern, m,
                                  bmGs.data(), keepEvery(matches));
             return qsizetype(matches.size());
         }, Expect::Units, SearchAlgorithm::BoyerMoore},
        {"rabin_karp_textbook", [](Case &c, StringMatcher &) {
             MatchList matches;
             Textbook::rabinKarp(SearchKernels::unitsOf(c.corpus->text), c.corpus->text.size(),
                                 SearchKernels::unitsOf(c.pattern), c.pattern.size(), SearchOptions().modulus,
                                 keepEvery(matches));
             return qsizetype(matches.size());
         }, Expect::Units, SearchAlgorithm::RabinKarp},
        {"std_search", [](Case &c, StringMatcher &) {
             const char16_t *text = SearchKernels::unitsOf(c.corpus->text);
             const char16_t *end = text + c.corpus->text.size();
             const char16_t *pattern = SearchKernels::unitsOf(c.pattern);
             const char16_t *patternEnd = pattern + c.pattern.size();
             return countAll(c.corpus->text.size(), [&](qsizetype from) {
                 return qsizetype(std::search(text + from, end, pattern, patternEnd) - text);
             });
         }, Expect::Units, std::nullopt},
        // The Horspool family reads the bytes that horspool reads, and only
        // those: where bytes are not units it counts byte matches.
        {"std_bmh", [](Case &c, StringMatcher &) {
             return byteSearcher(c.bytes.messageBytes, c.bytes.patternBytes, [](const char *b, const char *e) {
                 return std::boyer_moore_horspool_searcher(b, e);
             });
         }, Expect::Bytes, std::nullopt},
        {"std_bm", [](Case &c, StringMatcher &) {
             return byteSearcher(c.corpus->utf8, c.patternUtf8, [](const char *b, const char *e) {
                 return std::boyer_moore_searcher(b, e);
             });
         }, Expect::Units, std::nullopt},
        // The same searcher over the UTF-16 units that boyer_moore reads:
        // libstdc++ keeps its bad-character table in a hash map for any
        // character wider than a byte.
        {"std_bm_u16", [](Case &c, StringMatcher &) {
             const char16_t *text = SearchKernels::unitsOf(c.corpus->text);
             const char16_t *end = text + c.corpus->text.size();
             const char16_t *pattern = SearchKernels::unitsOf(c.pattern);
             const std::boyer_moore_searcher searcher(pattern, pattern + c.pattern.size());
             return countAll(c.corpus->text.size(), [&](qsizetype from) {
                 return qsizetype(searcher(text + from, end).first - text);
             });
         }, Expect::Units, std::nullopt},
        {"u16_find", [](Case &c, StringMatcher &) {
             const std::u16string_view text(SearchKernels::unitsOf(c.corpus->text),
                                            size_t(c.corpus->text.size()));
             const std::u16string_view pattern(SearchKernels::unitsOf(c.pattern), size_t(c.pattern.size()));
             return countAll(c.corpus->text.size(), [&](qsizetype from) {
                 const size_t at = text.find(pattern, size_t(from));
                 return at == std::u16string_view::npos ? qsizetype(-1) : qsizetype(at);
             });
         }, Expect::Units, std::nullopt},
        {"qstring_indexof", [](Case &c, StringMatcher &) {
             const QStringMatcher matcher(c.pattern);
             const QStringView text(c.corpus->text);
             return countAll(text.size(), [&](qsizetype from) { return matcher.indexIn(text, from); });
         }, Expect::Units, std::nullopt},
        {"qbytearraymatcher", [](Case &c, StringMatcher &) {
             const QByteArrayMatcher matcher(c.bytes.patternBytes);
             const QByteArray &text = c.bytes.messageBytes;
             return countAll(text.size(), [&](qsizetype from) {
                 return matcher.indexIn(text.constData(), text.size(), from);
             });
         }, Expect::Bytes, std::nullopt},
        {"memmem", [](Case &c, StringMatcher &) {
             const char *text = c.corpus->utf8.constData();
             const size_t n = size_t(c.corpus->utf8.size());
             const QByteArray &pattern = c.patternUtf8;
             return countAll(qsizetype(n), [&](qsizetype from) {
                 const void *at = memmem(text + from, n - size_t(from), pattern.constData(),
                                         size_t(pattern.size()));
                 return at ? qsizetype(static_cast<const char *>(at) - text) : qsizetype(-1);
             });
         }, Expect::Units, std::nullopt},
    };
    return list;
}

void runSearch(benchmark::State &state, Case *c, const Searcher *searcher)
{
    StringMatcher window;
    StringMatcherProbe(window).searchAll() = true;
    // The searches' size line then costs what writing it costs, not what a
    // terminal makes of it.
    ConsoleSilence quiet;
    qsizetype found = 0;
    for (auto _ : state) {
        found = searcher->run(*c, window);
        benchmark::DoNotOptimize(found);
    }
    const qsizetype expected = searcher->expect == Expect::Bytes ? c->byteMatches() : c->matches();
    if (found != expected)
        fail(state, QStringLiteral("found %1 matches, expected %2").arg(found).arg(expected));
    // One byte per message character: the size of the Latin-1 text, whatever
    // form each search reads.
    const qsizetype n = c->corpus->text.size();
    state.SetBytesProcessed(state.iterations() * n);
    state.counters["matches"] = double(found);
    if (searcher->algorithm) {
        const Counted &counted = c->counted(*searcher->algorithm);
        state.counters["comparisons"] = double(counted.comparisons);
        state.counters["comparisons_per_char"] = double(counted.comparisons) / double(n);
        if (*searcher->algorithm == SearchAlgorithm::RabinKarp) {
            state.counters["hash_comparisons"] = double(counted.hashComparisons);
            state.counters["spurious_hits"] = double(counted.spuriousHits);
        }
    }
}

// Cases live as long as the process; Google Benchmark keeps pointers to them.
void registerSearches(const std::vector<Corpus> &corpora, std::vector<std::unique_ptr<Case>> &cases)
{
    for (const Corpus &corpus : corpora) {
        const SearchKernels::ByteCopy messageBytes = SearchKernels::byteCopy(corpus.text);
        for (size_t k = 0; k < patternLengths().size(); ++k) {
            for (const bool present : {false, true}) {
                if (present && !corpus.hasPresent)
                    continue;
                cases.push_back(
                    std::make_unique<Case>(corpus, messageBytes,
                                           present ? corpus.present[k] : corpus.absent[k]));
                for (const Searcher &searcher : searchers()) {
                    const QString name = QStringLiteral("%1/%2/%3/%4")
                                             .arg(corpus.name, present ? "present" : "absent",
                                                  QLatin1String(searcher.name))
                                             .arg(patternLengths()[k]);
                    benchmark::RegisterBenchmark(name.toStdString().c_str(), runSearch, cases.back().get(),
                                                 &searcher)
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
}

// ---- Loading and memory -------------------------------------------------------

// A UTF-8 file of the given size in bytes: English-like text with a dash,
// three bytes in UTF-8, where it would have a comma, so that the decoder
// leaves its ASCII path about once a line.
QByteArray loadingFileBytes(qsizetype bytes)
{
    QString text = englishText(bytes, 7);
    text.replace(QStringLiteral(", "), QStringLiteral(" \u2014 "));
    QByteArray utf8 = text.toUtf8();
    qsizetype end = qMin(bytes, utf8.size());
    while (end > 0 && (uchar(utf8[end]) & 0xc0) == 0x80)
        --end;
    utf8.truncate(end);
    return utf8;
}

QString writeTemporary(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

struct LoadingFixture
{
    QTemporaryDir dir;
    QString path;
    qsizetype size = 0;
};

LoadingFixture &loadingFixture()
{
    static LoadingFixture fixture = [] {
        LoadingFixture f;
        const QByteArray bytes = loadingFileBytes(shortMode() ? (4 << 20) : (64 << 20));
        f.path = writeTemporary(f.dir, "message.txt", bytes);
        f.size = bytes.size();
        return f;
    }();
    return fixture;
}

void loadReadFile(benchmark::State &state)
{
    const LoadingFixture &f = loadingFixture();
    StringMatcher window;
    StringMatcherProbe probe(window);
    for (auto _ : state) {
        window.readFile(f.path, QStringLiteral("message"));
        benchmark::DoNotOptimize(probe.messageText().constData());
    }
    state.SetBytesProcessed(state.iterations() * f.size);
    state.counters["units"] = double(probe.messageText().size());
}

void loadTextStream(benchmark::State &state)
{
    const LoadingFixture &f = loadingFixture();
    QString text;
    for (auto _ : state) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly)) {
            fail(state, QStringLiteral("cannot open the file"));
            return;
        }
        QTextStream stream(&file);
        text = stream.readAll();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(state.iterations() * f.size);
    state.counters["units"] = double(text.size());
}

// Peak resident memory of this process so far, in KiB.
qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression hwm(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// The child of the memory benchmark: an idle window, then the message file
// loaded through readFile and the three searches run through their commands,
// all instances of a pattern that is not there. Prints both peaks.
int memoryChild(const QString &messagePath, const QString &pattern)
{
    StringMatcher window;
    StringMatcherProbe probe(window);
    const qint64 idle = peakResidentKiB();
    window.readFile(messagePath, QStringLiteral("message"));
    probe.patternText() = pattern;
    probe.searchAllBox()->setChecked(true);
    window.startNaiveSearch();
    window.startKnuthSearch();
    window.startBoyerSearch();
    std::cout << "\nidle " << idle << " peak " << peakResidentKiB() << " units "
              << probe.messageText().size() << std::endl;
    return 0;
}

void memoryPeak(benchmark::State &state)
{
    const qsizetype size = shortMode() ? (4 << 20) : (64 << 20);
    QTemporaryDir dir;
    const QString path = writeTemporary(dir, "english.txt", englishText(size, 11).toUtf8());
    double idle = 0;
    double peak = 0;
    for (auto _ : state) {
        QProcess child;
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory-child"), path, QStringLiteral("zebra quagga okapi")});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            fail(state, QStringLiteral("the child run failed"));
            return;
        }
        const QRegularExpression line(QStringLiteral("idle (\\d+) peak (\\d+) units (\\d+)"));
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(child.readAllStandardOutput()));
        if (!match.hasMatch() || match.captured(3).toLongLong() != size) {
            fail(state, QStringLiteral("the child reported no figures, or loaded the wrong text"));
            return;
        }
        idle = match.captured(1).toDouble();
        peak = match.captured(2).toDouble();
    }
    state.counters["idle_KiB"] = idle;
    state.counters["peak_KiB"] = peak;
    state.counters["bytes_per_message_byte"] = (peak - idle) * 1024.0 / double(size);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--memory-child") == 0)
        return memoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    // Short mode: small corpora and a brief minimum time, unless given.
    std::vector<char *> args(argv, argv + argc);
    std::string minTime = "--benchmark_min_time=0.01";
    const bool quick = shortMode();
    if (quick && std::none_of(args.begin(), args.end(), [](const char *a) {
            return std::strncmp(a, "--benchmark_min_time", 20) == 0;
        }))
        args.push_back(minTime.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    const qsizetype units = quick ? (2 << 20) : (64 << 20);
    benchmark::AddCustomContext("corpus_units", std::to_string(units));
    const std::vector<Corpus> corpora = makeCorpora(units);
    std::vector<std::unique_ptr<Case>> cases;
    registerSearches(corpora, cases);
    benchmark::RegisterBenchmark("load/readFile", loadReadFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load/qtextstream_readall", loadTextStream)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("memory/load_and_search", memoryPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}

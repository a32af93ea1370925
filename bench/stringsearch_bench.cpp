// Times the program's own three searches beside the searches a programmer
// would reach for instead, on the same data, plus file loading and the memory
// that a run takes. Run with --help for Google Benchmark's options; set
// STRINGSEARCH_BENCH_SHORT=1 for small corpora and a quick pass.

#include "corpus.h"
#include "searchkernels.h"
#include "stringmatcher.h"
#include "stringmatcherprobe.h"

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
#include <string_view>
#include <vector>

namespace {

bool shortMode()
{
    return qEnvironmentVariableIntValue("STRINGSEARCH_BENCH_SHORT") != 0;
}

// Sends a stream's output nowhere while it lives, so the searches' size line
// costs what writing it costs, not what a terminal makes of it.
class Silenced
{
public:
    explicit Silenced(std::ostream &stream) : stream(stream), saved(stream.rdbuf(&sink)) {}
    ~Silenced() { stream.rdbuf(saved); }

private:
    struct NullBuffer : std::streambuf
    {
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char *, std::streamsize count) override { return count; }
    };
    NullBuffer sink;
    std::ostream &stream;
    std::streambuf *saved;
};

// What one benchmark searches: the message in each form the searches take,
// and the pattern in the same forms.
struct Case
{
    const Corpus *corpus;
    QString pattern;
    QByteArray patternUtf8;
    QByteArray messageBytes; // as Horspool converts it before its stopwatches
    QByteArray patternBytes;
    bool bothLatin1;
    qsizetype expected; // matches, counted once by a reference
};

using Count = std::function<qsizetype(const Case &, StringMatcher &)>;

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

template <typename MakeSearcher>
qsizetype byteSearcher(const Case &c, MakeSearcher makeSearcher)
{
    const char *begin = c.corpus->utf8.constData();
    const char *end = begin + c.corpus->utf8.size();
    const char *needle = c.patternUtf8.constData();
    const auto searcher = makeSearcher(needle, needle + c.patternUtf8.size());
    return countAll(c.corpus->utf8.size(), [&](qsizetype from) {
        return qsizetype(searcher(begin + from, end).first - begin);
    });
}

const std::vector<std::pair<const char *, Count>> &implementations()
{
    static const std::vector<std::pair<const char *, Count>> list = {
        {"naive", [](const Case &c, StringMatcher &w) {
             return qsizetype(w.NAIVE(c.corpus->text, c.pattern).size());
         }},
        {"kmp", [](const Case &c, StringMatcher &w) {
             return qsizetype(w.KNUTHMORRIS(c.corpus->text, c.pattern).size());
         }},
        // The part of HORSPOOL that its stopwatches cover (shift table and
        // scan), on the bytes it converts before starting them.
        {"horspool", [](const Case &c, StringMatcher &) {
             MatchList matches;
             SearchKernels::horspoolScan(
                 reinterpret_cast<const uchar *>(c.messageBytes.constData()), c.corpus->text.size(),
                 reinterpret_cast<const uchar *>(c.patternBytes.constData()), c.pattern.size(),
                 SearchKernels::unitsOf(c.corpus->text), SearchKernels::unitsOf(c.pattern),
                 c.bothLatin1, [&matches](qsizetype s) {
                     matches.append(qint32(s));
                     return true;
                 });
             return qsizetype(matches.size());
         }},
        {"std_search", [](const Case &c, StringMatcher &) {
             const char16_t *text = SearchKernels::unitsOf(c.corpus->text);
             const char16_t *end = text + c.corpus->text.size();
             const char16_t *pattern = SearchKernels::unitsOf(c.pattern);
             const char16_t *patternEnd = pattern + c.pattern.size();
             return countAll(c.corpus->text.size(), [&](qsizetype from) {
                 return qsizetype(std::search(text + from, end, pattern, patternEnd) - text);
             });
         }},
        {"std_bmh", [](const Case &c, StringMatcher &) {
             return byteSearcher(c, [](const char *b, const char *e) {
                 return std::boyer_moore_horspool_searcher(b, e);
             });
         }},
        {"std_bm", [](const Case &c, StringMatcher &) {
             return byteSearcher(c, [](const char *b, const char *e) {
                 return std::boyer_moore_searcher(b, e);
             });
         }},
        {"u16_find", [](const Case &c, StringMatcher &) {
             const std::u16string_view text(SearchKernels::unitsOf(c.corpus->text),
                                            size_t(c.corpus->text.size()));
             const std::u16string_view pattern(SearchKernels::unitsOf(c.pattern), size_t(c.pattern.size()));
             return countAll(c.corpus->text.size(), [&](qsizetype from) {
                 const size_t at = text.find(pattern, size_t(from));
                 return at == std::u16string_view::npos ? qsizetype(-1) : qsizetype(at);
             });
         }},
        {"qstring_indexof", [](const Case &c, StringMatcher &) {
             const QStringMatcher matcher(c.pattern);
             const QStringView text(c.corpus->text);
             return countAll(text.size(), [&](qsizetype from) { return matcher.indexIn(text, from); });
         }},
        {"qbytearraymatcher", [](const Case &c, StringMatcher &) {
             const QByteArrayMatcher matcher(c.patternUtf8);
             const QByteArray &text = c.corpus->utf8;
             return countAll(text.size(), [&](qsizetype from) {
                 return matcher.indexIn(text.constData(), text.size(), from);
             });
         }},
        {"memmem", [](const Case &c, StringMatcher &) {
             const char *text = c.corpus->utf8.constData();
             const size_t n = size_t(c.corpus->utf8.size());
             const QByteArray &pattern = c.patternUtf8;
             return countAll(qsizetype(n), [&](qsizetype from) {
                 const void *at = memmem(text + from, n - size_t(from), pattern.constData(),
                                         size_t(pattern.size()));
                 return at ? qsizetype(static_cast<const char *>(at) - text) : qsizetype(-1);
             });
         }},
    };
    return list;
}

Case makeCase(const Corpus &corpus, const QString &pattern)
{
    Case c{&corpus, pattern, pattern.toUtf8(), {}, {}, false, 0};
    bool wideMessage = false;
    bool widePattern = false;
    c.messageBytes = SearchKernels::unitBytes(corpus.text, wideMessage);
    c.patternBytes = SearchKernels::unitBytes(pattern, widePattern);
    c.bothLatin1 = !wideMessage && !widePattern;
    const QStringMatcher matcher(pattern);
    c.expected = countAll(corpus.text.size(), [&](qsizetype from) {
        return matcher.indexIn(QStringView(corpus.text), from);
    });
    return c;
}

void runSearch(benchmark::State &state, const Case *c, const Count *count)
{
    StringMatcher window;
    StringMatcherProbe(window).searchAll() = true;
    const Silenced quiet(std::cerr);
    qsizetype found = 0;
    for (auto _ : state) {
        found = (*count)(*c, window);
        benchmark::DoNotOptimize(found);
    }
    // Horspool's "not found" is the list -1.
    if (found == 1 && c->expected == 0)
        found = 0;
    if (found != c->expected) {
        state.SkipWithError(QStringLiteral("found %1 matches, expected %2").arg(found).arg(c->expected)
                                .toStdString().c_str());
    }
    // One byte per message character: the size of the Latin-1 text, whatever
    // form each search reads.
    state.SetBytesProcessed(state.iterations() * c->corpus->text.size());
    state.counters["matches"] = double(found);
}

// Cases live as long as the process; Google Benchmark keeps pointers to them.
void registerSearches(const std::vector<Corpus> &corpora, std::vector<std::unique_ptr<Case>> &cases)
{
    for (const Corpus &corpus : corpora) {
        for (size_t k = 0; k < patternLengths().size(); ++k) {
            for (const bool present : {false, true}) {
                if (present && !corpus.hasPresent)
                    continue;
                cases.push_back(std::make_unique<Case>(
                    makeCase(corpus, present ? corpus.present[k] : corpus.absent[k])));
                for (const auto &[impl, count] : implementations()) {
                    const QString name = QStringLiteral("%1/%2/%3/%4")
                                             .arg(corpus.name, present ? "present" : "absent",
                                                  QLatin1String(impl))
                                             .arg(patternLengths()[k]);
                    benchmark::RegisterBenchmark(name.toStdString().c_str(), runSearch, cases.back().get(),
                                                 &count)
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
            state.SkipWithError("cannot open the file");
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
            state.SkipWithError("the child run failed");
            return;
        }
        const QRegularExpression line(QStringLiteral("idle (\\d+) peak (\\d+) units (\\d+)"));
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(child.readAllStandardOutput()));
        if (!match.hasMatch() || match.captured(3).toLongLong() != size) {
            state.SkipWithError("the child reported no figures, or loaded the wrong text");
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
    return 0;
}

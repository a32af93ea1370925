// The options that choose the algorithms and Rabin-Karp's modulus:
// --algorithm (one, for --trace), --algorithms (a list, for --compare,
// --trace and --growth) and --modulus.

#include "commandline.h"
#include "optionvalues.h"

namespace {

const QString algorithmOption = QStringLiteral("algorithm");
const QString algorithmsOption = QStringLiteral("algorithms");
const QString modulusOption = QStringLiteral("modulus");

} // namespace

void CommandLine::addAlgorithmOptions()
{
    parser.addOption(QCommandLineOption(algorithmOption,
                                        QStringLiteral("With --trace: traces only naive, knuth-morris-pratt (or kmp), "
                                                       "horspool (Boyer-Moore-Horspool), boyer-moore or rabin-karp."),
                                        QStringLiteral("NAME")));
    parser.addOption(QCommandLineOption(algorithmsOption,
                                        QStringLiteral("With --compare, --trace or --growth: runs these algorithms, "
                                                       "names separated by commas in the order given, or all five, "
                                                       "instead of naive, knuth-morris-pratt and horspool."),
                                        QStringLiteral("LIST")));
    parser.addOption(QCommandLineOption(modulusOption,
                                        QStringLiteral("With rabin-karp among the algorithms: its hashes modulo Q, "
                                                       "a whole number from 2 to 2147483647 (the default, a prime); "
                                                       "a small one makes spurious hits common."),
                                        QStringLiteral("Q")));
}

// --algorithm outside --trace, or --algorithms or --modulus outside
// --compare, --trace and --growth: true, with the mistake. mode is the one
// asked for ("compare", "growth"), or empty for none.
bool CommandLine::algorithmOptionsMisplaced(const QString &mode)
{
    if (mode != QLatin1String("trace") && parser.isSet(algorithmOption)) {
        fail(mode.isEmpty() ? QStringLiteral("--algorithm goes with --trace.")
                            : QStringLiteral("--algorithm goes with --trace: --%1 takes --algorithms.").arg(mode));
        return true;
    }
    for (const QString &option : {algorithmsOption, modulusOption}) {
        if (mode.isEmpty() && parser.isSet(option)) {
            fail(QStringLiteral("--%1 goes with --compare, --trace or --growth.").arg(option));
            return true;
        }
    }
    return false;
}

// --algorithm (with --trace) or --algorithms into algorithms, which keeps
// its default where neither is given; then --modulus into options. false,
// with the mistake, where a name or the modulus is bad, or where the
// modulus is given and Rabin-Karp is not among the algorithms: an option
// that would change nothing is a mistake here, as --runs is without
// --compare.
bool CommandLine::readAlgorithms(QList<SearchAlgorithm> &algorithms, SearchOptions &options)
{
    if (parser.isSet(algorithmOption) && parser.isSet(algorithmsOption)) {
        fail(QStringLiteral("--algorithm and --algorithms go one at a time."));
        return false;
    }
    if (parser.isSet(algorithmOption)) {
        const QString name = parser.value(algorithmOption);
        const std::optional<SearchAlgorithm> algorithm = algorithmNamed(name);
        if (!algorithm) {
            fail(QStringLiteral("--algorithm takes %1, not '%2'.").arg(algorithmNamesList(QStringLiteral("or")), name));
            return false;
        }
        algorithms = {*algorithm};
    }
    if (parser.isSet(algorithmsOption)) {
        QString mistake;
        const std::optional<QList<SearchAlgorithm>> list = algorithmList(parser.value(algorithmsOption), mistake);
        if (!list) {
            fail(mistake);
            return false;
        }
        algorithms = *list;
    }
    if (!parser.isSet(modulusOption))
        return true;
    const std::optional<qint64> q =
        readWholeNumber(modulusOption, SearchOptions::minimumModulus, SearchOptions::maximumModulus);
    if (!q)
        return false;
    if (!algorithms.contains(SearchAlgorithm::RabinKarp)) {
        fail(parser.isSet(QStringLiteral("trace"))
                 ? QStringLiteral("--modulus is Rabin-Karp's: it goes with --algorithm rabin-karp, or with "
                                  "rabin-karp in --algorithms.")
                 : QStringLiteral("--modulus is Rabin-Karp's: it goes with rabin-karp in --algorithms."));
        return false;
    }
    options.modulus = *q;
    return true;
}

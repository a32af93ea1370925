// The options of --growth: what grows, the patterns and lengths, the seed,
// and the texts (a message file, --message or a generated case, and for
// message growth a pattern).

#include "commandline.h"
#include "optionvalues.h"

#include <limits>

namespace {

// Turns the growth options of the command line into growthRequest and refuses combinations that
// contradict each other or would change nothing. addGrowthOptions declares the options to the
// parser, growthOptionOutsideGrowth catches them where --growth is absent, and readGrowthRequest
// does the reading. It settles the growth kind, the format and the algorithms first, then calls
// readGrowthNumbers and readGrowthTexts, which both branch on the kind. The steps share the parser
// and growthRequest; one that refuses something leaves a mistake and ends the reading, so chosen
// becomes Growth only once the whole request has passed.
const QString growthOption = QStringLiteral("growth");
// This name and the six below it are copied into growthOnlyOptions, which must stay after them:
// objects at namespace scope in one file are initialised in the order they stand. A new option
// needs an entry there too, or it would be accepted silently without --growth.
const QString patternsOption = QStringLiteral("patterns");
const QString lengthsOption = QStringLiteral("lengths");
const QString seedOption = QStringLiteral("seed");
const QString countsOnlyOption = QStringLiteral("counts-only");
const QString caseOption = QStringLiteral("case");
const QString lengthOption = QStringLiteral("length");
const QString patternLengthOption = QStringLiteral("pattern-length");

// The options that go with --growth alone.
const QStringList growthOnlyOptions = {patternsOption, lengthsOption, seedOption, countsOnlyOption,
                                       caseOption,     lengthOption,  patternLengthOption};

// The seed is written into the JSON, whose readers take numbers as doubles:
// a seed of up to 32 bits reads back exactly everywhere.
constexpr qint64 largestSeed = std::numeric_limits<quint32>::max();

} // namespace

// The options of --growth's own, the mode itself (--growth) aside.
void CommandLine::addGrowthOptions()
{
    // The ranges and defaults in these help texts are typed by hand, while readGrowthNumbers
    // checks against GrowthSettings::mostPatterns, largestSeed and GeneratedCase::longestLength. A
    // changed limit needs its text changed as well.
    parser.addOption(QCommandLineOption(patternsOption,
                                        QStringLiteral("With --growth pattern: draws K patterns from the message at "
                                                       "each length (1 to 1000, default 10)."),
                                        QStringLiteral("K")));
    parser.addOption(QCommandLineOption(lengthsOption,
                                        QStringLiteral("With --growth: the pattern lengths (pattern) or message "
                                                       "lengths (message) to measure, instead of 1, 2, 4, ... 4096 "
                                                       "or N, N/2, N/4, ... 64."),
                                        QStringLiteral("L,L,...")));
    parser.addOption(QCommandLineOption(seedOption,
                                        QStringLiteral("With --growth: draws the patterns' start positions and a "
                                                       "random case's letters from seed S (0 to 4294967295, "
                                                       "default 1)."),
                                        QStringLiteral("S")));
    // Without a value name the parser takes this as a plain flag, so it is read with isSet and has
    // no value.
    parser.addOption(QCommandLineOption(countsOnlyOption,
                                        QStringLiteral("With --growth: counts the comparisons and times nothing.")));
    parser.addOption(QCommandLineOption(caseOption,
                                        QStringLiteral("With --growth: searches a generated message instead of a "
                                                       "message file: a-then-b, b-then-a, a-only (the textbook's "
                                                       "worst cases, with patterns of their own), random-dna or "
                                                       "random-2 ... random-26 (random letters)."),
                                        QStringLiteral("NAME")));
    parser.addOption(QCommandLineOption(lengthOption,
                                        QStringLiteral("With --case: the generated message's length (1 to 1048576, "
                                                       "default 65536)."),
                                        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(patternLengthOption,
                                        QStringLiteral("With --growth message and --case, without a pattern: the "
                                                       "length of the case's pattern (default 16)."),
                                        QStringLiteral("M")));
}

// An option of --growth's own without --growth: true, with the mistake.
bool CommandLine::growthOptionOutsideGrowth()
{
    if (parser.isSet(growthOption))
        return false;
    // The order of the list, not of the command line, decides which option is named: --length 9
    // --seed 3 without --growth reports --seed.
    for (const QString &option : growthOnlyOptions) {
        if (parser.isSet(option)) {
            fail(QStringLiteral("--%1 goes with --growth.").arg(option));
            return true;
        }
    }
    return false;
}

// Fills growthRequest step by step and returns at the first mistake, so after a failure the
// request may be half filled and must not be run.
void CommandLine::readGrowthRequest()
{
    for (const QString &other : {QStringLiteral("compare"), QStringLiteral("trace")}) {
        if (parser.isSet(other)) {
            fail(QStringLiteral("--%1 and --growth go one at a time.").arg(other));
            return;
        }
    }
    // Refused rather than ignored, because the search mode is fixed for growth and the option
    // would have no effect.
    if (parser.isSet(QStringLiteral("all"))) {
        fail(QStringLiteral("--all goes with --compare or --trace: --growth always finds every match."));
        return;
    }
    if (parser.isSet(QStringLiteral("runs"))) {
        fail(QStringLiteral("--runs goes with --compare."));
        return;
    }
    // With a mode given, this can refuse only --algorithm; --algorithms and --modulus pass through
    // to readAlgorithms below.
    if (algorithmOptionsMisplaced(growthOption))
        return;
    // The kind has to be stored before the numbers and texts are read: whether --patterns,
    // --pattern or a second file is allowed depends on it. The comparison is exact, so 'Pattern'
    // is a mistake.
    const QString growth = parser.value(growthOption);
    if (growth == QLatin1String(programNameOf(GrowthKind::Pattern)))
        growthRequest.growth = GrowthKind::Pattern;
    else if (growth == QLatin1String(programNameOf(GrowthKind::Message)))
        growthRequest.growth = GrowthKind::Message;
    else {
        fail(QStringLiteral("--growth takes pattern or message, not '%1'.").arg(growth));
        return;
    }
    // An empty value counts as text.
    const QString format = parser.value(QStringLiteral("format"));
    if (format.isEmpty() || format == QLatin1String("text"))
        growthRequest.format = FigureFormat::Text;
    else if (format == QLatin1String("csv"))
        growthRequest.format = FigureFormat::Csv;
    else if (format == QLatin1String("json"))
        growthRequest.format = FigureFormat::Json;
    else {
        fail(QStringLiteral("--format takes text, csv or json, not '%1'.").arg(format));
        return;
    }
    growthRequest.countsOnly = parser.isSet(countsOnlyOption);
    // Keeps the request's default algorithms where --algorithms is absent. It also refuses a
    // modulus that nothing would use, as in --algorithms kmp --modulus 97.
    if (!readAlgorithms(growthRequest.algorithms, growthRequest.options))
        return;
    // The && stops at the first failure, so a number out of range is reported before a missing
    // message, and the texts are not looked at.
    if (readGrowthNumbers() && readGrowthTexts())
        chosen = Action::Growth;
}

// --patterns, --lengths, --seed, --length and --pattern-length; false, with
// the mistake, where one is not a number in its range.
bool CommandLine::readGrowthNumbers()
{
    if (parser.isSet(patternsOption)) {
        if (growthRequest.growth != GrowthKind::Pattern) {
            fail(QStringLiteral("--patterns goes with --growth pattern: message growth searches one pattern."));
            return false;
        }
        // An empty result means the mistake is already recorded, so the caller only passes the
        // failure on.
        const std::optional<qint64> value = readWholeNumber(patternsOption, 1, GrowthSettings::mostPatterns);
        if (!value)
            return false;
        growthRequest.patternCount = int(*value);
    }
    if (parser.isSet(lengthsOption)) {
        const QString lengths = parser.value(lengthsOption);
        // The split keeps empty parts, so a doubled comma reaches the check as an empty length.
        // Lengths are stored in the order given, repeats included, and are not compared with the
        // message here, since the texts are read later.
        for (const QString &length : lengths.split(QLatin1Char(','))) {
            const std::optional<qint64> value = wholeNumber(length, 1, std::numeric_limits<qint32>::max());
            if (!value) {
                fail(QStringLiteral("--lengths takes whole numbers of 1 or more separated by commas, not '%1'.")
                         .arg(lengths));
                return false;
            }
            growthRequest.lengths.append(qsizetype(*value));
        }
    }
    if (parser.isSet(seedOption)) {
        const std::optional<qint64> value = readWholeNumber(seedOption, 0, largestSeed);
        if (!value)
            return false;
        growthRequest.seed = quint64(*value);
    }
    // Must come before --pattern-length, whose upper limit is the caseLength set here.
    if (parser.isSet(lengthOption)) {
        const std::optional<qint64> value = readWholeNumber(lengthOption, 1, GeneratedCase::longestLength);
        if (!value)
            return false;
        growthRequest.caseLength = qsizetype(*value);
    }
    if (parser.isSet(patternLengthOption)) {
        const QString length = parser.value(patternLengthOption);
        // The limit is the case's length, given or default: with --length 100, a pattern length of
        // 100 passes and 101 is refused with (100) in the text.
        const std::optional<qint64> value = wholeNumber(length, 1, growthRequest.caseLength);
        if (!value) {
            // The user's text is put in last, so a % sequence inside it is not taken for a place
            // still to be filled.
            fail(QStringLiteral("--pattern-length takes a whole number from 1 to the case's length (%1), not '%2'.")
                     .arg(growthRequest.caseLength)
                     .arg(length));
            return false;
        }
        growthRequest.patternLength = qsizetype(*value);
    }
    return true;
}

// The message (a file, --message or --case) and for message growth the
// pattern (a file, --pattern, or a case's own); false, with the mistake,
// where they are too few, too many or at odds.
bool CommandLine::readGrowthTexts()
{
    const bool caseGiven = parser.isSet(caseOption);
    const bool messageGiven = parser.isSet(QStringLiteral("message"));
    const bool patternGiven = parser.isSet(QStringLiteral("pattern"));
    const bool messageGrowth = growthRequest.growth == GrowthKind::Message;
    // Both options describe generated texts. Their values are already in growthRequest by now, but
    // the failure keeps the request from being run.
    if (!caseGiven) {
        for (const QString &option : {lengthOption, patternLengthOption}) {
            if (parser.isSet(option)) {
                fail(QStringLiteral("--%1 goes with --case.").arg(option));
                return false;
            }
        }
    }
    if (!messageGrowth) {
        // --pattern-length can get here only together with --case, as the loop above has refused
        // it otherwise. Where both options are given, --pattern is the one named.
        if (patternGiven || parser.isSet(patternLengthOption)) {
            fail(QStringLiteral("--%1 goes with --growth message: pattern growth draws its patterns from the "
                                "message.")
                     .arg(patternGiven ? QStringLiteral("pattern") : patternLengthOption));
            return false;
        }
    }
    if (!caseGiven) {
        const QStringList files = parser.positionalArguments();
        // Checked before the kinds part, so that the mistake can offer --case, which is particular
        // to growth.
        if (!messageGiven && files.isEmpty()) {
            fail(QStringLiteral("--growth needs a message file, --message or --case."));
            return false;
        }
        if (messageGrowth)
            return readTexts(growthOption, growthRequest.messageFile, growthRequest.messageText,
                             growthRequest.patternFile, growthRequest.patternText);
        // Pattern growth takes one text: a file, or none beside --message. With a.txt b.txt the
        // mistake names b.txt; with --message abc a.txt it names a.txt.
        if (files.size() > (messageGiven ? 0 : 1)) {
            fail(QStringLiteral("Unexpected argument '%1'.").arg(files.at(messageGiven ? 0 : 1)));
            return false;
        }
        if (messageGiven)
            growthRequest.messageText = parser.value(QStringLiteral("message"));
        else
            growthRequest.messageFile = files.first();
        return true;
    }

    // A message file beside --case is caught further down, by the count of files.
    if (messageGiven) {
        fail(QStringLiteral("--case and --message go one at a time."));
        return false;
    }
    const QString name = parser.value(caseOption);
    growthRequest.generated = GeneratedCase::named(name);
    if (!growthRequest.generated) {
        fail(QStringLiteral("--case takes a-then-b, b-then-a, a-only, random-dna or random-2 ... random-26, "
                            "not '%1'.")
                 .arg(name));
        return false;
    }
    // Only pattern growth gets this far with --patterns, since readGrowthNumbers refuses it for
    // message growth. A case that makes its own patterns leaves nothing to draw.
    if (parser.isSet(patternsOption) && growthRequest.generated->makesPatterns()) {
        fail(QStringLiteral("--patterns draws patterns from the message: the case %1 brings its own, one at each "
                            "length.")
                 .arg(name));
        return false;
    }
    // With a case, message growth's pattern may still be the user's.
    const QStringList files = parser.positionalArguments();
    // The case takes the message's place, so a lone file is the pattern, and only message growth
    // without --pattern has room for it. With --growth message --case a-only p.txt q.txt, wanted
    // is 1 and q.txt is named; with --growth pattern, wanted is 0 and p.txt is.
    const qsizetype wanted = messageGrowth && !patternGiven ? 1 : 0;
    if (files.size() > wanted) {
        fail(QStringLiteral("Unexpected argument '%1'.").arg(files.at(wanted)));
        return false;
    }
    // A pattern from the user has its own length, so the option could only contradict it or do
    // nothing.
    if ((patternGiven || !files.isEmpty()) && parser.isSet(patternLengthOption)) {
        fail(QStringLiteral("--pattern-length goes with --case without a pattern: the case's own pattern."));
        return false;
    }
    // Where neither branch applies, both pattern fields stay as they were, and patternLength
    // stands for the case's own pattern.
    if (patternGiven)
        growthRequest.patternText = parser.value(QStringLiteral("pattern"));
    else if (!files.isEmpty())
        growthRequest.patternFile = files.first();
    return true;
}

/*
 * Turns names into cases and cases into texts. One table serves the textbook kinds in named, names
 * and name, so that a name leads to a case and back to the same name. A random case is known by
 * its alphabet alone, which named gives it and message draws from.
 */
#include "generatedcases.h"
#include "seededrandom.h"

namespace {

constexpr char dnaLetters[] = "ACGT";
constexpr int fewestLetters = 2;
constexpr int mostLetters = 26;

const QString randomPrefix = QStringLiteral("random-");
const QString dnaName = QStringLiteral("random-dna");

struct TextbookName
{
    GeneratedCase::Kind kind;
    const char *name;
};

constexpr TextbookName textbookNames[] = {
    {GeneratedCase::Kind::AThenB, "a-then-b"},
    {GeneratedCase::Kind::BThenA, "b-then-a"},
    {GeneratedCase::Kind::AOnly, "a-only"},
};

QString firstLetters(int count)
{
    QString letters;
    for (int i = 0; i < count; ++i)
        letters.append(QLatin1Char(char('a' + i)));
    return letters;
}

} // namespace

std::optional<GeneratedCase> GeneratedCase::named(const QString &name)
{
    for (const TextbookName &textbook : textbookNames) {
        if (name == QLatin1String(textbook.name))
            return GeneratedCase(textbook.kind, QString());
    }
    // Tested before the prefix, which this name also has: past that test "dna" would fail as a
    // number and name nothing.
    if (name == dnaName)
        return GeneratedCase(Kind::Random, QString::fromLatin1(dnaLetters));
    if (!name.startsWith(randomPrefix))
        return std::nullopt;
    // Digits only: "random-+5" and "random-05" name nothing.
    const QString count = name.mid(randomPrefix.size());
    bool whole = false;
    const int letters = count.toInt(&whole);
    if (!whole || count != QString::number(letters) || letters < fewestLetters || letters > mostLetters)
        return std::nullopt;
    return GeneratedCase(Kind::Random, firstLetters(letters));
}

QStringList GeneratedCase::names()
{
    QStringList all;
    for (const TextbookName &textbook : textbookNames)
        all.append(QLatin1String(textbook.name));
    all.append(dnaName);
    for (int letters = fewestLetters; letters <= mostLetters; ++letters)
        all.append(randomPrefix + QString::number(letters));
    return all;
}

QString GeneratedCase::name() const
{
    for (const TextbookName &textbook : textbookNames) {
        if (textbook.kind == caseKind)
            return QLatin1String(textbook.name);
    }
    // random-dna and random-4 both have four letters, so the letters themselves are compared
    // before their count makes the name.
    if (letters == QLatin1String(dnaLetters))
        return dnaName;
    return randomPrefix + QString::number(letters.size());
}

QString GeneratedCase::message(qsizetype length, quint64 seed) const
{
    // The textbook kinds share one message and differ only in their patterns; the seed plays no
    // part for them.
    if (caseKind != Kind::Random)
        return QString(length, QLatin1Char('a'));
    // The characters start out unset, and the loop below writes each of them once.
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    SeededRandom random(seed);
    const quint64 alphabet = quint64(letters.size());
    for (qsizetype i = 0; i < length; ++i)
        out[i] = letters.at(qsizetype(random.below(alphabet)));
    return text;
}

QString GeneratedCase::pattern(qsizetype m) const
{
    switch (caseKind) {
    case Kind::AThenB:
        // For m = 4 this is "aaab"; for m = 1 the run of a's is empty and "b" alone is left.
        return QString(m - 1, QLatin1Char('a')) + QLatin1Char('b');
    case Kind::BThenA:
        return QLatin1Char('b') + QString(m - 1, QLatin1Char('a'));
    case Kind::AOnly:
        return QString(m, QLatin1Char('a'));
    case Kind::Random:
        break;
    }
    return QString();
}

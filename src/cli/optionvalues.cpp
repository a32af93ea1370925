/*
 * Turns the text of command line options into checked values and words the mistakes for those that
 * fail. The number and name readers return nothing for bad input and leave the message to their
 * caller; the list reader builds on the name reader and fills in the message itself. Names are
 * matched exactly, case included.
 */
#include "optionvalues.h"

#include <QStringList>

std::optional<qint64> wholeNumber(const QString &text, qint64 from, qint64 to)
{
    // 18 digits stay below 2^63: toLongLong cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    // Checked by hand because toLongLong would also take a sign or surrounding spaces. Leading
    // zeros pass: "007" is 7, though they count towards the 18 digits.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const qint64 value = text.toLongLong();
    if (value < from || value > to)
        return std::nullopt;
    return value;
}

std::optional<SearchAlgorithm> algorithmNamed(const QString &name)
{
    for (const SearchAlgorithm algorithm : allAlgorithms) {
        if (name == QLatin1String(namesOf(algorithm).programName) || name == QLatin1String(namesOf(algorithm).shortName))
            return algorithm;
    }
    return std::nullopt;
}

QString algorithmNamesList(const QString &last)
{
    QStringList names;
    for (const SearchAlgorithm algorithm : allAlgorithms) {
        const AlgorithmNames &named = namesOf(algorithm);
        QString name = QLatin1String(named.programName);
        // Compares the characters, not the pointers, so an algorithm whose two names are alike is
        // listed once, without "(or ...)".
        if (qstrcmp(named.programName, named.shortName) != 0)
            name += QStringLiteral(" (or %1)").arg(QLatin1String(named.shortName));
        names.append(name);
    }
    // The last name is taken off so that it follows the joining word and not a comma: a, b, c with
    // "and" gives "a, b and c".
    const QString final = names.takeLast();
    return names.join(QStringLiteral(", ")) + QLatin1Char(' ') + last + QLatin1Char(' ') + final;
}

std::optional<QList<SearchAlgorithm>> algorithmList(const QString &text, QString &mistake)
{
    const QString all = QStringLiteral("all");
    if (text == all)
        return QList<SearchAlgorithm>(std::begin(allAlgorithms), std::end(allAlgorithms));
    QList<SearchAlgorithm> algorithms;
    // split keeps empty parts, so an empty text gives one empty item and "kmp," a second, empty
    // one; both are refused.
    for (const QString &item : text.split(QLatin1Char(','))) {
        if (item.isEmpty()) {
            mistake = QStringLiteral("--algorithms takes names separated by commas, not '%1': it has an empty name.")
                          .arg(text);
            return std::nullopt;
        }
        // A text of "all" alone has returned above, so here it has company.
        if (item == all) {
            mistake = QStringLiteral("--algorithms takes all alone, not '%1'.").arg(text);
            return std::nullopt;
        }
        const std::optional<SearchAlgorithm> algorithm = algorithmNamed(item);
        if (!algorithm) {
            mistake = QStringLiteral("--algorithms takes all, or names separated by commas from %1, not '%2'.")
                          .arg(algorithmNamesList(QStringLiteral("and")), item);
            return std::nullopt;
        }
        // Compares algorithms, not spellings, so "kmp,knuth-morris-pratt" counts as naming one
        // twice.
        if (algorithms.contains(*algorithm)) {
            mistake = QStringLiteral("--algorithms names %1 twice: '%2'.")
                          .arg(QLatin1String(namesOf(*algorithm).programName), text);
            return std::nullopt;
        }
        algorithms.append(*algorithm);
    }
    return algorithms;
}

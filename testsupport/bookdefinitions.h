#ifndef BOOKDEFINITIONS_H
#define BOOKDEFINITIONS_H

// Boyer-Moore's tables and Rabin-Karp's hashes worked out from their
// definitions, the slow way, with nothing of the program's builders: what
// the tests and the fuzz target hold those builders, and the traces that
// show their entries, to.

#include <QStringView>
#include <QtGlobal>

#include <vector>

namespace BookDefinitions {

// bmBc's entry of unit: m - 1 - k for the rightmost k < m - 1 with
// pattern[k] == unit, m where there is none.
inline qsizetype badCharacter(QStringView pattern, char16_t unit)
{
    const qsizetype m = pattern.size();
    qsizetype entry = m;
    for (qsizetype k = 0; k + 1 < m; ++k) {
        if (pattern[k].unicode() == unit)
            entry = m - 1 - k;
    }
    return entry;
}

// suff, entry i: the length of the longest suffix of pattern[0, i] that is
// also the pattern's.
inline std::vector<int> suffixes(QStringView pattern)
{
    const qsizetype m = pattern.size();
    std::vector<int> suff(size_t(m), 0);
    for (qsizetype i = 0; i < m; ++i) {
        qsizetype length = 0;
        while (length <= i && pattern[i - length] == pattern[m - 1 - length])
            ++length;
        suff[size_t(i)] = int(length);
    }
    return suff;
}

// bmGs, entry i: the least s >= 1 that keeps pattern[i + 1, m) over equal
// units and puts another unit under the one that differed. About m^3 steps.
inline std::vector<int> goodSuffix(QStringView pattern)
{
    const qsizetype m = pattern.size();
    std::vector<int> bmGs(size_t(m), 0);
    for (qsizetype i = 0; i < m; ++i) {
        for (qsizetype s = 1; s <= m; ++s) {
            bool fits = i - s < 0 || pattern[i - s] != pattern[i];
            for (qsizetype k = i + 1; fits && k < m; ++k)
                fits = k - s < 0 || pattern[k - s] == pattern[k];
            if (fits) {
                bmGs[size_t(i)] = int(s);
                break;
            }
        }
    }
    return bmGs;
}

// Rabin-Karp's hash of text: its units as digits in radix 65,536, the first
// the highest, modulo q, one digit at a time.
inline qint64 hash(QStringView text, qint64 q)
{
    qint64 hash = 0;
    for (const QChar unit : text)
        hash = (hash * (65536 % q) + unit.unicode() % q) % q;
    return hash;
}

// h, the weight of a window's first unit: 65,536^(m - 1) mod q, one factor
// at a time.
inline qint64 highOrder(qsizetype m, qint64 q)
{
    qint64 h = 1 % q;
    for (qsizetype i = 1; i < m; ++i)
        h = h * (65536 % q) % q;
    return h;
}

} // namespace BookDefinitions

#endif // BOOKDEFINITIONS_H

#ifndef GENERATEDCASES_H
#define GENERATEDCASES_H

// The texts a growth run can make instead of taking the user's: the
// textbook's worst cases, each defined exactly so that its counts have
// closed forms, and random letters from a seed.
//
// With n the message length and m the pattern length, counting the
// comparisons of a search for every match:
//   a-then-b  message a...a, pattern a...ab ("b" for m = 1): naive's worst
//             case. naive (n - m + 1)m, Knuth-Morris-Pratt (m - 1) + 2(n - m + 1)
//             for m >= 2, Horspool n - m + 1; all three n at m = 1.
//   b-then-a  message a...a, pattern ba...a ("b" for m = 1): Horspool's worst
//             case. Horspool (n - m + 1)m for m >= 3, 2 ceil((n - 1) / 2) at
//             m = 2, n at m = 1; naive n - m + 1; Knuth-Morris-Pratt n.
//   a-only    message a...a, pattern a...a: every alignment a match. naive
//             and Horspool (n - m + 1)m, Knuth-Morris-Pratt n.
//   random-dna, random-2 ... random-26
//             uniform random letters (ACGT, or the first K lowercase letters)
//             from the seed; their patterns are drawn from the message as
//             from a user's text.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class GeneratedCase
{
public:
    enum class Kind { AThenB, BThenA, AOnly, Random };

    // The case of that name ("a-then-b", "random-dna", "random-7"); none for
    // any other.
    static std::optional<GeneratedCase> named(const QString &name);
    // Every case's name, the textbook's first, then random-dna and
    // random-2 ... random-26.
    static QStringList names();

    // The longest message a case makes, and the one it makes unless told.
    static constexpr qsizetype longestLength = qsizetype(1) << 20;
    static constexpr qsizetype defaultLength = 65536;
    // A message-growth run's pattern length on a case, unless told.
    static constexpr qsizetype defaultPatternLength = 16;

    Kind kind() const { return caseKind; }
    QString name() const;
    // Whether its patterns are its own (the textbook's cases), not drawn from
    // the message.
    bool makesPatterns() const { return caseKind != Kind::Random; }

    // Its message of length units; the random cases' letters come from seed.
    QString message(qsizetype length, quint64 seed) const;
    // Its pattern of length m >= 1, for the cases that make their own; an
    // empty text for the random ones.
    QString pattern(qsizetype m) const;

private:
    GeneratedCase(Kind kind, QString letters) : caseKind(kind), letters(std::move(letters)) {}

    Kind caseKind;
    QString letters; // a random case's alphabet
};

#endif // GENERATEDCASES_H

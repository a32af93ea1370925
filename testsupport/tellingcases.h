#ifndef TELLINGCASES_H
#define TELLINGCASES_H

// The texts that tell the algorithms' comparisons apart, for every test that
// holds a search to its textbook version: overlaps, borders, the block edges
// of the scans' many-at-once compares on both sides, shifts past 255, units
// above 255 whose low bytes clash, surrogates, and the empty and too-long
// patterns. A list of named cases, or one QtTest table of them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtTest>

namespace TellingCases {

inline const QChar zhong(0x4E2D);
inline const QChar wen(0x6587);
inline const QChar sameLowByteAsZhong(0x012D); // Horspool reads both as byte 0x2D
inline const QString grinning = QString::fromUtf8("\U0001F600");    // U+D83D U+DE00
inline const QString grinningBig = QString::fromUtf8("\U0001F601"); // U+D83D U+DE01

inline QString as(qsizetype count) { return QString(count, QLatin1Char('a')); }

struct Case
{
    QByteArray name; // a row name: "overlap-aaaa"
    QString message;
    QString pattern;
};

inline QList<Case> cases()
{
    QList<Case> cases;
    const auto add = [&cases](const QByteArray &name, const QString &message, const QString &pattern) {
        cases.append({name, message, pattern});
    };
    add("abracadabra", "abracadabra, said the magician: abracadabra!", "abra");
    add("overlap-aaaa", "aaaa", "aa");
    add("overlap-abababa", "abababa", "aba");
    add("case-abc", "abcABCabc", "abc");
    add("none-xyz-q", "xyz", "q");
    add("borders-abcab", "abcabcabcabababcab", "abcab");
    add("borders-aabaaab", "aabaaabaabaaabaaaab", "aabaaab");
    add("partial-at-end", "xxabcab", "abc");
    for (const int m : {2, 7, 8, 9, 33}) {
        const QByteArray length = QByteArray::number(m);
        add("allA-ab-" + length, as(200), QString(as(m - 1) + "b"));
        add("allA-aa-" + length, as(200), as(m));
        add("allA-baa-" + length, as(200), QString("b" + as(m - 1)));
    }
    // Past 255 units Horspool's shifts no longer fit a byte.
    const QString farApart = QString("x" + QString("z").repeated(298) + "y");
    add("long-shifts-300", QString(QString("x").repeated(1500) + farApart + "zz" + farApart), farApart);
    add("allA-baa-300", as(1000), QString("b" + as(299)));
    const QString english = QStringLiteral(
        "It was the best of times, it was the worst of times, it was the age of wisdom, "
        "it was the age of foolishness, it was the epoch of belief, it was the epoch of incredulity.");
    add("english-the", english, "the");
    add("english-epoch", english, "the epoch of");
    add("english-absent", english, "zebra crossing");
    add("english-one-unit", english, "w");
    const QString dna = QStringLiteral(
        "ACGTTGCAACGTAGCTAGGATTACAGATCGATCGGATTACCGATTACAGGCTAGCTAACGTTAGCATGCATGATTACA");
    add("dna-gattaca", dna, "GATTACA");
    add("dna-absent", dna, "TTTTTTTT");
    add("dna-short", dna, "GC");
    add("wide-units", QString(QString(zhong) + wen + "?" + zhong + wen + wen + zhong),
        QString(QString(zhong) + wen));
    add("wide-same-byte", QString(QString("ab") + zhong + "c" + sameLowByteAsZhong + "c"),
        QString(QString(sameLowByteAsZhong) + "c"));
    add("question-vs-wide", QString(QString(zhong) + "?" + wen + "?"), "?");
    add("surrogates", QString("a" + grinning + grinningBig + "b" + grinning), grinning);
    add("surrogate-high-half", QString(grinning + grinningBig), QString(grinning.at(0)));
    add("longer-pattern", "abc", "abcd");
    add("longer-pattern-wide", QString(zhong), QString(QString(zhong) + wen));
    add("empty-pattern", "abc", "");
    add("empty-message", "", "a");
    add("empty-both", "", "");
    return cases;
}

// The cases as a table (columns "message" and "pattern"), one row each.
inline void addRows()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    for (const Case &c : cases())
        QTest::newRow(c.name.constData()) << c.message << c.pattern;
}

} // namespace TellingCases

#endif // TELLINGCASES_H

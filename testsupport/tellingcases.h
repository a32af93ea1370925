#ifndef TELLINGCASES_H
#define TELLINGCASES_H

// The texts that tell the algorithms' comparisons apart, as one QtTest table
// (columns "message" and "pattern") for every test that holds a search to
// its textbook version: overlaps, borders, the block edges of the scans'
// many-at-once compares on both sides, shifts past 255, units above 255 whose
// low bytes clash, surrogates, and the empty and too-long patterns.

#include <QString>
#include <QtTest>

namespace TellingCases {

inline const QChar zhong(0x4E2D);
inline const QChar wen(0x6587);
inline const QChar sameLowByteAsZhong(0x012D); // Horspool reads both as byte 0x2D
inline const QString grinning = QString::fromUtf8("\U0001F600");    // U+D83D U+DE00
inline const QString grinningBig = QString::fromUtf8("\U0001F601"); // U+D83D U+DE01

inline QString as(qsizetype count) { return QString(count, QLatin1Char('a')); }

inline void addRows()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("abracadabra") << "abracadabra, said the magician: abracadabra!" << "abra";
    QTest::newRow("overlap-aaaa") << "aaaa" << "aa";
    QTest::newRow("overlap-abababa") << "abababa" << "aba";
    QTest::newRow("case-abc") << "abcABCabc" << "abc";
    QTest::newRow("none-xyz-q") << "xyz" << "q";
    QTest::newRow("borders-abcab") << "abcabcabcabababcab" << "abcab";
    QTest::newRow("borders-aabaaab") << "aabaaabaabaaabaaaab" << "aabaaab";
    QTest::newRow("partial-at-end") << "xxabcab" << "abc";
    for (const int m : {2, 7, 8, 9, 33}) {
        const QByteArray length = QByteArray::number(m);
        QTest::newRow("allA-ab-" + length) << as(200) << QString(as(m - 1) + "b");
        QTest::newRow("allA-aa-" + length) << as(200) << as(m);
        QTest::newRow("allA-baa-" + length) << as(200) << QString("b" + as(m - 1));
    }
    // Past 255 units Horspool's shifts no longer fit a byte.
    const QString farApart = QString("x" + QString("z").repeated(298) + "y");
    QTest::newRow("long-shifts-300") << QString(QString("x").repeated(1500) + farApart + "zz" + farApart)
                                     << farApart;
    QTest::newRow("allA-baa-300") << as(1000) << QString("b" + as(299));
    const QString english = QStringLiteral(
        "It was the best of times, it was the worst of times, it was the age of wisdom, "
        "it was the age of foolishness, it was the epoch of belief, it was the epoch of incredulity.");
    QTest::newRow("english-the") << english << "the";
    QTest::newRow("english-epoch") << english << "the epoch of";
    QTest::newRow("english-absent") << english << "zebra crossing";
    QTest::newRow("english-one-unit") << english << "w";
    const QString dna = QStringLiteral(
        "ACGTTGCAACGTAGCTAGGATTACAGATCGATCGGATTACCGATTACAGGCTAGCTAACGTTAGCATGCATGATTACA");
    QTest::newRow("dna-gattaca") << dna << "GATTACA";
    QTest::newRow("dna-absent") << dna << "TTTTTTTT";
    QTest::newRow("dna-short") << dna << "GC";
    QTest::newRow("wide-units") << QString(QString(zhong) + wen + "?" + zhong + wen + wen + zhong)
                                << QString(QString(zhong) + wen);
    QTest::newRow("wide-same-byte") << QString(QString("ab") + zhong + "c" + sameLowByteAsZhong + "c")
                                    << QString(QString(sameLowByteAsZhong) + "c");
    QTest::newRow("question-vs-wide") << QString(QString(zhong) + "?" + wen + "?") << "?";
    QTest::newRow("surrogates") << QString("a" + grinning + grinningBig + "b" + grinning) << grinning;
    QTest::newRow("surrogate-high-half") << QString(grinning + grinningBig) << QString(grinning.at(0));
    QTest::newRow("longer-pattern") << "abc" << "abcd";
    QTest::newRow("longer-pattern-wide") << QString(zhong) << QString(QString(zhong) + wen);
    QTest::newRow("empty-pattern") << "abc" << "";
    QTest::newRow("empty-message") << "" << "a";
    QTest::newRow("empty-both") << "" << "";
}

} // namespace TellingCases

#endif // TELLINGCASES_H

// Deterministic corpora: a word model seeded from the licence texts every
// Debian machine has, random DNA, the same word model in Greek letters (text
// outside Latin-1), and all 'a' for the worst cases.

#include "corpus.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

// splitmix64: tiny, fast, and the same on every platform, unlike the
// distributions of <random>.
struct Random
{
    quint64 state;
    quint64 next()
    {
        quint64 z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    quint64 below(quint64 bound) { return next() % bound; }
};

// Every word of the licence texts, in order of appearance, so that drawing one
// at random follows their word frequencies. A few words stand in where the
// texts are missing.
const QStringList &vocabulary()
{
    static const QStringList words = [] {
        QStringList found;
        const QDir dir(QStringLiteral("/usr/share/common-licenses"));
        for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QString word;
            for (const char c : f.readAll()) {
                if (c >= 'A' && c <= 'Z') {
                    word += QChar(c - 'A' + 'a');
                } else if (c >= 'a' && c <= 'z') {
                    word += QChar(c);
                } else if (!word.isEmpty()) {
                    found.append(word);
                    word.clear();
                }
            }
        }
        if (found.size() < 1000) {
            found = QStringLiteral("the of to and a in is it you that he was for on are with as his they "
                                   "be at one have this from or had by word but what some we can out other "
                                   "were all there when up use your how said an each she which do their time")
                        .split(QLatin1Char(' '));
        }
        return found;
    }();
    return words;
}

// Lower-case words, separated by spaces, now and then a comma or a full stop.
QString wordText(qsizetype units, quint64 seed)
{
    const QStringList &words = vocabulary();
    Random random{seed};
    QString text;
    text.reserve(units + 64);
    while (text.size() < units) {
        text += words[qsizetype(random.below(quint64(words.size())))];
        const quint64 r = random.below(16);
        text += r == 0 ? QStringLiteral(". ") : r == 1 ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    text.truncate(units);
    return text;
}

// Letters a..z become Greek small letters: the statistics of the English
// text, but every letter outside Latin-1.
QString toGreek(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(char16_t(0x03b1 + (c.unicode() - 'a')));
    }
    return text;
}

QString dnaText(qsizetype units, quint64 seed)
{
    static const char16_t bases[4] = {u'A', u'C', u'G', u'T'};
    Random random{seed};
    QString text(units, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < units;) {
        quint64 r = random.next();
        for (int k = 0; k < 32 && i < units; ++k, ++i, r >>= 2)
            out[i] = QChar(bases[r & 3]);
    }
    return text;
}

// Writes the present pattern over the text every stride units, so that even
// the longest occurs many times.
void plant(QString &text, const QString &pattern, qsizetype stride)
{
    for (qsizetype at = stride / 2; at + pattern.size() <= text.size(); at += stride)
        text.replace(at, pattern.size(), pattern);
}

// A pattern of length m from other text of the same kind that occurs nowhere
// in text. Where every candidate occurs (short patterns on a small alphabet),
// the last unit of one becomes a unit the text never holds.
QString absentPattern(const QString &text, const QString &other, qsizetype m, QChar foreign)
{
    for (int attempt = 0; attempt < 24; ++attempt) {
        const QString candidate = other.mid(attempt * 997 + 5000, m);
        if (!text.contains(candidate))
            return candidate;
    }
    QString candidate = other.mid(5000, m);
    candidate[m - 1] = foreign;
    return candidate;
}

Corpus textCorpus(const QString &name, QString text, const QString &other, QChar foreign,
                  qsizetype stride)
{
    const QString planted = other.mid(0, 128);
    plant(text, planted, stride);
    Corpus corpus{name, text, text.toUtf8(), true, {}, {}};
    for (const int m : patternLengths()) {
        corpus.absent.push_back(absentPattern(text, other, m, foreign));
        corpus.present.push_back(planted.left(m));
    }
    return corpus;
}

} // namespace

const std::vector<int> &patternLengths()
{
    static const std::vector<int> lengths = {2, 4, 8, 16, 32, 64, 128};
    return lengths;
}

QString englishText(qsizetype units, quint64 seed)
{
    return wordText(units, seed);
}

std::vector<Corpus> makeCorpora(qsizetype units)
{
    // Planted about 256 times in a 64 Mi-unit text, and at least twice.
    const qsizetype stride = qMax<qsizetype>(units / 256, 4096);
    std::vector<Corpus> corpora;
    const QString other = wordText(20000, 2);
    corpora.push_back(textCorpus(QStringLiteral("english"), wordText(units, 1), other,
                                 QLatin1Char('Q'), stride));
    corpora.push_back(textCorpus(QStringLiteral("dna"), dnaText(units, 3), dnaText(20000, 4),
                                 QLatin1Char('N'), stride));
    corpora.push_back(textCorpus(QStringLiteral("greek"), toGreek(wordText(units, 5)), toGreek(other),
                                 QChar(char16_t(0x03a9)), stride));

    const QString allA(units, QLatin1Char('a'));
    Corpus tailB{QStringLiteral("allA-ab"), allA, allA.toUtf8(), false, {}, {}};
    Corpus headB{QStringLiteral("allA-ba"), allA, tailB.utf8, false, {}, {}};
    for (const int m : patternLengths()) {
        tailB.absent.push_back(QString(m - 1, QLatin1Char('a')) + QLatin1Char('b'));
        headB.absent.push_back(QLatin1Char('b') + QString(m - 1, QLatin1Char('a')));
    }
    corpora.push_back(std::move(tailB));
    corpora.push_back(std::move(headB));
    return corpora;
}

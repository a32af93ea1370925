#ifndef CORPUS_H
#define CORPUS_H

#include <QByteArray>
#include <QString>

#include <vector>

// One text to search through, made in the process, with the patterns the
// benchmarks look for in it. The same seed always gives the same text.
struct Corpus
{
    QString name;       // first part of the benchmark names
    QString text;       // the message, as the program holds it
    QByteArray utf8;    // what the byte-level references search
    bool hasPresent;    // whether present patterns are benchmarked
    // By pattern length, in the order of patternLengths(): a pattern that
    // occurs nowhere (the whole message is scanned), and one that occurs
    // many times.
    std::vector<QString> absent;
    std::vector<QString> present;
};

const std::vector<int> &patternLengths();

// Corpora of units code units each: "english", "dna", "greek", and the
// adversarial "allA-ab" (all 'a', pattern a...ab) and "allA-ba" (pattern ba...a).
std::vector<Corpus> makeCorpora(qsizetype units);

// English-like text of the given size, for the loading benchmarks.
QString englishText(qsizetype units, quint64 seed);

#endif // CORPUS_H

#ifndef RANDOMTEXTS_H
#define RANDOMTEXTS_H

#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>

// Random texts for the tests that hold the searches against a reference:
// pieces drawn from a small alphabet, so that matches are common and overlap.
// One seed always gives the same texts, on every machine (the engine's
// sequence is fixed by the standard; its distributions are not, so none is
// used). The benchmarks' corpora keep a generator of their own
// (bench/corpus.cpp), for texts of 64 Mi units in a few hundred milliseconds,
// so that the figures recorded on them stay comparable.
class RandomTexts
{
public:
    explicit RandomTexts(std::uint32_t seed) : engine(seed) {}

    // A number from 0 up to bound - 1; bound >= 1.
    int below(int bound) { return int(engine() % unsigned(bound)); }

    // Pieces of the alphabet, each drawn at random, until the text is at
    // least length units long (a piece of two units may pass it by one).
    QString text(const QStringList &alphabet, int length)
    {
        QString text;
        while (text.size() < length)
            text += alphabet[below(int(alphabet.size()))];
        return text;
    }

private:
    std::mt19937 engine;
};

#endif // RANDOMTEXTS_H

#ifndef RANDOMTEXTS_H
#define RANDOMTEXTS_H

#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>

// Random texts for the tests that hold the searches against a reference:
// pieces drawn from a small alphabet, so that matches are common and overlap.
// searchCase draws a whole case, a message and a pattern, of a given shape.
// One seed always gives the same texts, on every machine (the engine's
// sequence is fixed by the standard; its distributions are not, so none is
// used). The benchmarks' corpora keep a generator of their own
// (bench/corpus.cpp), for texts of 64 Mi units in a few hundred milliseconds,
// so that the figures recorded on them stay comparable.

// What a random case is drawn from. Each length is drawn below its bound.
struct CaseShape
{
    int letters = 2;         // the alphabet: 2 up to this many pieces, drawn from the pieces
    int messageBelow = 100;  // the message's length
    int shortestPattern = 1; // 0 lets the empty pattern in
    int cutBelow = 0;        // one pattern in three cut from the message, shorter than this; 0: none cut
    int madeUpBelow = 7;     // the others made of the alphabet, shorter than this
};

struct SearchCase
{
    QString message;
    QString pattern;
};

// The generator of the texts and cases.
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

    // An alphabet of pieces drawn at random (one may come twice, and so more
    // often), a message of it, and a pattern either cut from the message, so
    // that most of those match and some split a surrogate pair, or made of
    // the same alphabet.
    SearchCase searchCase(const QStringList &pieces, const CaseShape &shape)
    {
        QStringList alphabet;
        const int letters = 2 + below(shape.letters - 1);
        while (alphabet.size() < letters)
            alphabet.append(pieces[below(int(pieces.size()))]);
        SearchCase drawn;
        drawn.message = text(alphabet, below(shape.messageBelow));
        if (shape.cutBelow > shape.shortestPattern && !drawn.message.isEmpty() && below(3) == 0) {
            const int from = below(int(drawn.message.size()));
            const int length = shape.shortestPattern + below(shape.cutBelow - shape.shortestPattern);
            drawn.pattern = drawn.message.mid(from, length);
        } else {
            drawn.pattern = text(alphabet, shape.shortestPattern + below(shape.madeUpBelow - shape.shortestPattern));
        }
        return drawn;
    }

private:
    std::mt19937 engine;
};

#endif // RANDOMTEXTS_H

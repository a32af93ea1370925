#ifndef SEEDEDRANDOM_H
#define SEEDEDRANDOM_H

// Numbers drawn from a seed, the same on every machine and with every
// standard library: the growth runs' start positions and the generated
// cases' letters must come out alike wherever a run is repeated, which
// std::uniform_int_distribution does not promise.

#include <QtGlobal>

// splitmix64: one 64-bit word of state, passes the usual statistical
// batteries, and each seed gives its own stream.
class SeededRandom
{
public:
    // One stream per (seed, stream): a growth run draws the message of a
    // generated case and each length's start positions from streams of their
    // own, so that asking for other lengths or more patterns leaves the
    // others' draws as they were.
    explicit SeededRandom(quint64 seed, quint64 stream = 0) : state(mixed(seed) ^ mixed(~stream)) {}

    quint64 next()
    {
        quint64 z = (state += 0x9e3779b97f4a7c15ULL);
        return mixed(z);
    }

    // Uniform in 0 .. bound - 1, for bound >= 1, without the bias of a bare
    // modulo: draws below 2^64 mod bound are drawn again.
    quint64 below(quint64 bound)
    {
        const quint64 unevenTail = (0 - bound) % bound; // 2^64 mod bound
        for (;;) {
            const quint64 r = next();
            if (r >= unevenTail)
                return r % bound;
        }
    }

private:
    static quint64 mixed(quint64 z)
    {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    quint64 state;
};

#endif // SEEDEDRANDOM_H

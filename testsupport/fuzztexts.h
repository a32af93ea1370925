#ifndef FUZZTEXTS_H
#define FUZZTEXTS_H

// How the search fuzz targets turn an input into a message and a pattern of
// UTF-16 code units, one decoding for both, so that a failing input of one
// target means the same texts to the other.
//
// Byte 0 gives the pattern's length in units: the byte itself below 0xF0;
// from 0xF0 up, (byte & 0x0F) * 256 + the next byte, so that patterns past
// 255 units (Horspool's table of int entries) are reached too. The rest
// decodes to units, the first ones forming the pattern and the others the
// message:
// - a byte below 0xC0 picks one of a few units, so that matches are common
//   and overlap;
// - a byte from 0xC0 to 0xEF is followed by two bytes giving any code unit
//   (little-endian), surrogates and units above 255 included;
// - a byte from 0xF0 up is followed by a byte b: the unit before (or 'a' at
//   the start) comes (b + 1) << (byte & 0x0F) times more, so that a short
//   input makes long runs, and long stretches without the pattern's first
//   unit (UnitFinder's blocks of 64).
// The texts hold maxUnits units at most between them, and the message is cut
// to at most maxAlignmentUnits / m alignments of a pattern of m units, which
// keeps the worst case (naive and Horspool, up to m comparisons at each
// alignment, Horspool's confirmation on units another m) to a few thousand
// comparisons a scan.

#include <QString>

#include <cstddef>
#include <cstdint>

struct FuzzTexts
{
    QString message;
    QString pattern;
};

inline FuzzTexts decodeFuzzTexts(const uint8_t *data, size_t size)
{
    // A small alphabet, so that matches are common and overlap: '?' and
    // U+013F, which Horspool reads as the same byte (each unit's low byte),
    // so that its candidates need the units to decide; U+00FF, the highest
    // byte; and a high surrogate, so that patterns split pairs. The escape
    // gives every other unit.
    static constexpr char16_t denseUnits[8] = {u'a', u'b', u'a', u'c', u'?', 0x013F, 0x00FF, 0xD83D};
    static constexpr qsizetype maxUnits = 1024;
    static constexpr qsizetype maxAlignmentUnits = qsizetype(1) << 12;

    FuzzTexts texts;
    if (size == 0)
        return texts;
    size_t i = 1;
    qsizetype patternSize = data[0];
    if (data[0] >= 0xF0 && size > 1)
        patternSize = qsizetype(data[0] & 0x0F) << 8 | data[i++];

    QString units;
    units.reserve(qMin(qsizetype(size), maxUnits));
    for (; i < size && units.size() < maxUnits; ++i) {
        const uint8_t byte = data[i];
        if (byte < 0xC0) {
            units.append(QChar(denseUnits[byte & 7]));
        } else if (byte < 0xF0) {
            if (i + 2 >= size)
                break;
            units.append(QChar(char16_t(data[i + 1] | data[i + 2] << 8)));
            i += 2;
        } else {
            if (i + 1 >= size)
                break;
            const qsizetype times = (qsizetype(data[i + 1]) + 1) << (byte & 0x0F);
            const QChar unit = units.isEmpty() ? QChar(u'a') : units.back();
            units.append(QString(qMin(times, maxUnits - units.size()), unit));
            ++i;
        }
    }
    patternSize = qMin(patternSize, units.size());
    texts.pattern = units.left(patternSize);
    texts.message = units.mid(patternSize);
    if (patternSize > 0)
        texts.message.truncate(patternSize - 1 + maxAlignmentUnits / patternSize);
    return texts;
}

#endif // FUZZTEXTS_H

// Decoding a file's bytes into a text, for the readers: the encoding the
// first bytes name, the bounds on how long a text they can decode to, and
// the decoding itself. The encoding is decided once per load: a byte-order
// mark names UTF-16 or UTF-32, else UTF-8; where the bytes are not valid in
// it, Latin-1, one character per byte, so that no byte is lost or replaced.

#ifndef TEXTDECODING_H
#define TEXTDECODING_H

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QtGlobal>

#include <limits>
#include <optional>

// Positions are 32-bit, so no stored text may be longer than this.
constexpr qint64 maxTextUnits = std::numeric_limits<qint32>::max();

// The encoding of a file as its first four bytes name it.
struct Encoding
{
    QStringConverter::Encoding name = QStringConverter::Utf8;
    qsizetype markBytes = 0; // 0: no mark, so UTF-8 with a Latin-1 fallback

    bool wide() const { return name != QStringConverter::Utf8; }
    bool bigEndian() const { return name == QStringConverter::Utf16BE || name == QStringConverter::Utf32BE; }
    // Bytes in one code unit.
    qsizetype unitBytes() const;
};

Encoding encodingOf(QByteArrayView head);

// The most code units that UTF-8 bytes can decode to: one per sequence
// start, and a second for each four-byte lead (F0 and up), whose character
// takes a surrogate pair. Exact where the bytes are well formed.
qint64 utf8UnitsAtMost(const char *data, qint64 size);

// The fewest code units that a file of this size can decode to: one per two
// or four bytes after a UTF-16 or UTF-32 byte-order mark, else one per three
// (UTF-8 at its densest; the Latin-1 fallback gives one per byte). Beyond
// this, a file is refused unread.
qint64 fewestUnits(qint64 size, const Encoding &encoding);

// Tells, while a file is read, whether its bytes so far already decode to
// more units than a text may hold. Without a UTF-16 or UTF-32 mark each byte
// that starts a UTF-8 sequence gives at least one unit (and Latin-1 one per
// byte), so that is counted, though only once there are more bytes than a
// text may hold units: below that no decoding is too long.
class LengthGuard
{
public:
    bool tooLong(const QByteArray &bytes, const Encoding &encoding);

private:
    qint64 counted = 0; // bytes looked at so far
    qint64 starts = 0;  // sequence starts among them
};

// Each byte as the character of that number.
void widenLatin1(const uchar *bytes, qsizetype size, char16_t *out);

// Large buffers of the readers are filled once, front to back, right after
// they are made. Asking for transparent huge pages spares most of the page
// faults, which on a large file cost more than reading and decoding it.
void preferHugePages(void *data, qint64 bytes);

// The bytes' text in the encoding their first bytes named; nothing where it
// would be longer than mostUnits. Memory is taken for the text's own units,
// as closely as is known before decoding: exactly for UTF-16 and UTF-32, one
// unit per byte for UTF-8 (the most, but for a mark), and where the bytes are
// more than mostUnits, the units UTF-8 can decode them to.
std::optional<QString> decodeAs(const QByteArray &bytes, const Encoding &encoding, qint64 mostUnits);

#endif // TEXTDECODING_H

// Loading the message or the pattern from a file.

#include "stringmatcher.h"
#include "mytextedit.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringDecoder>

#include <limits>

#include <sys/mman.h>

namespace {

// Positions are 32-bit, so no stored text may be longer than this.
constexpr qint64 maxTextUnits = std::numeric_limits<qint32>::max();

// Bytes in one code unit of the encoding.
qint64 unitBytes(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 1;
    }
}

// Large buffers here are filled once, front to back, right after they are
// made. Asking for transparent huge pages spares most of the page faults,
// which on a large file cost more than reading and decoding it.
void preferHugePages(void *data, qint64 bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr quintptr hugePage = 2 << 20;
    const quintptr begin = (quintptr(data) + hugePage - 1) & ~(hugePage - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(hugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

// The whole file, read straight into one buffer of its size, then whatever
// lies beyond that size (a file that grew, or one without a size such as a
// pipe). A read error stops it; the caller checks file.error().
QByteArray readWhole(QFile &file)
{
    const qint64 size = file.size();
    QByteArray bytes(size, Qt::Uninitialized);
    preferHugePages(bytes.data(), size);
    qint64 got = 0;
    while (got < size) {
        const qint64 step = file.read(bytes.data() + got, size - got);
        if (step <= 0)
            break; // an error, or the file shrank
        got += step;
    }
    bytes.truncate(got);
    if (file.error() == QFileDevice::NoError)
        bytes += file.readAll();
    return bytes;
}

// The most code units a file of this size can decode to: half its bytes
// after a UTF-16 byte-order mark, else one unit per byte (the Latin-1 case).
qint64 mostUnits(qint64 size, const QByteArray &head)
{
    const auto encoding = QStringConverter::encodingForData(head);
    if (encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE)
        return (size - 2) / 2;
    return size;
}

} // namespace

// Where the bytes are not valid in the encoding chosen, Latin-1, so that no
// byte is lost or replaced.
QString StringMatcher::decodeText(const QByteArray &bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    // Stateless: a sequence cut off at the end is an error, not dropped.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // No encoding gives more code units than bytes; Latin-1 gives as many.
    QString text(bytes.size(), Qt::Uninitialized);
    preferHugePages(text.data(), text.size() * qint64(sizeof(QChar)));
    qsizetype units = decoder.appendToBuffer(text.data(), bytes) - text.data();
    // The UTF-16 and UTF-32 decoders report none of these: a partial unit
    // at the end (they replace or drop it), a lone surrogate (kept), and a
    // UTF-32 value above 0x10FFFF (turned into other characters).
    const auto wellFormedUnits = [&bytes, encoding] {
        const qsizetype width = unitBytes(encoding);
        if (width == 1)
            return true; // UTF-8, which the decoder checks itself
        if (bytes.size() % width != 0)
            return false;
        const bool bigEndian = encoding == QStringConverter::Utf16BE || encoding == QStringConverter::Utf32BE;
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
        bool lowDue = false; // the unit before was a high surrogate
        for (qsizetype i = 0; i < bytes.size(); i += width) {
            char32_t unit = 0;
            for (qsizetype k = 0; k < width; ++k)
                unit = unit << 8 | in[i + (bigEndian ? k : width - 1 - k)];
            const bool high = unit >= 0xD800 && unit <= 0xDBFF;
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            if (width == 4 ? high || low || unit > 0x10FFFF : low != lowDue)
                return false;
            lowDue = width == 2 && high;
        }
        return !lowDue;
    };
    if (decoder.hasError() || !wellFormedUnits()) {
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
        auto *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = in[i];
        units = bytes.size();
    }
    text.truncate(units);
    if (text.capacity() > 2 * text.size()) // a UTF-16 or UTF-32 file
        text.squeeze();
    return text;
}

void StringMatcher::setOpenMessageFile()
{
    openFileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), QStringLiteral("./"),
                                                QString(), nullptr, QFileDialog::Options());
    readFile(openFileName, QStringLiteral("message"));
}

void StringMatcher::setOpenPatternFile()
{
    openFileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), QStringLiteral("./"),
                                                QString(), nullptr, QFileDialog::Options());
    readFile(openFileName, QStringLiteral("pattern"));
}

// Replaces the stored message or pattern with the whole text of the file,
// line ends included. On any failure nothing changes and a warning says why.
void StringMatcher::readFile(const QString &path, QString target)
{
    const auto refuse = [this, &path](const QString &reason) {
        QMessageBox::warning(this, tr("Unable to read"), tr("Cannot read file %1: %2").arg(path).arg(reason),
                             QMessageBox::Ok, QMessageBox::NoButton);
    };
    if (path.isEmpty()) {
        refuse(tr("No file name specified")); // QFile's own text, without its console warning
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(file.errorString());
        return;
    }
    const QString tooLong = tr("it holds more than %1 characters").arg(maxTextUnits);
    if (mostUnits(file.size(), file.peek(4)) > maxTextUnits) {
        refuse(tooLong);
        return;
    }
    QByteArray bytes = readWhole(file);
    if (file.error() != QFileDevice::NoError) {
        refuse(file.errorString());
        return;
    }
    QString text = decodeText(bytes);
    bytes = QByteArray();
    if (text.size() > maxTextUnits) { // a file that grew, or one without a size
        refuse(tooLong);
        return;
    }

    if (target == "message") {
        messageText = std::move(text);
        messageBox->setTextChanged();
        messageEdited = true;
    } else if (target == "pattern") {
        patternText = std::move(text);
        patternBox->setTextChanged();
        patternEdited = true;
    }
}

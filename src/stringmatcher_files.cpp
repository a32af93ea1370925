// Loading the message or the pattern from a file.

#include "stringmatcher.h"
#include "mytextedit.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringDecoder>

#include <limits>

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

// UTF-8, or the encoding a byte-order mark names; where the bytes are not
// valid in it, Latin-1, so that no byte is lost or replaced.
QString decodeText(const QByteArray &bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    // Stateless: a sequence cut off at the end is an error, not dropped.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    // A partial unit at the end goes unreported by the UTF-16 and UTF-32
    // decoders: they replace or drop it.
    if (decoder.hasError() || bytes.size() % unitBytes(encoding) != 0) {
        text = QString(); // free it before the fallback doubles the memory
        text = QString::fromLatin1(bytes);
    }
    return text;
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
    QByteArray bytes = file.readAll();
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

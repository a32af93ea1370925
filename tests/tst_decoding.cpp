// Decoding a file's bytes: which UTF-8 is well formed (the rest is read as
// Latin-1, a character per byte), and that reading a file in pieces, with
// cuts anywhere, decodes it as read whole.

#include "textfile.h"
#include "utf8decoder.h"

#include <QtTest>

#include <vector>

namespace {

QByteArray asciiAround(const QByteArray &middle, int before, int after)
{
    return QByteArray(before, 'x') + middle + QByteArray(after, 'y');
}

} // namespace

class tst_Decoding : public QObject
{
    Q_OBJECT

private slots:
    void utf8_data();
    void utf8();
    void inPieces_data();
    void inPieces();
    void refusedEarly_data();
    void refusedEarly();
};

// A null expected text: not well formed, so the Latin-1 reading.
void tst_Decoding::utf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QByteArray() << QString("");
    QTest::newRow("ascii") << QByteArray("plain text\n") << QStringLiteral("plain text\n");
    QTest::newRow("nul") << QByteArray("\0", 1) << QString(QChar(0));
    // The edges of each length, and the forms, values and cuts just past them.
    QTest::newRow("2-lowest") << QByteArray("\xC2\x80") << QString(QChar(0x80));
    QTest::newRow("2-highest") << QByteArray("\xDF\xBF") << QString(QChar(0x7FF));
    QTest::newRow("2-overlong") << QByteArray("\xC1\xBF") << QString();
    QTest::newRow("3-lowest") << QByteArray("\xE0\xA0\x80") << QString(QChar(0x800));
    QTest::newRow("3-overlong") << QByteArray("\xE0\x9F\xBF") << QString();
    QTest::newRow("below-surrogates") << QByteArray("\xED\x9F\xBF") << QString(QChar(0xD7FF));
    QTest::newRow("high-surrogate") << QByteArray("\xED\xA0\x80") << QString();
    QTest::newRow("low-surrogate") << QByteArray("\xED\xBF\xBF") << QString();
    QTest::newRow("above-surrogates") << QByteArray("\xEE\x80\x80") << QString(QChar(0xE000));
    QTest::newRow("3-highest") << QByteArray("\xEF\xBF\xBF") << QString(QChar(0xFFFF));
    QTest::newRow("4-lowest") << QByteArray("\xF0\x90\x80\x80") << QString::fromUcs4(U"\U00010000", 1);
    QTest::newRow("4-overlong") << QByteArray("\xF0\x8F\xBF\xBF") << QString();
    QTest::newRow("4-highest") << QByteArray("\xF4\x8F\xBF\xBF") << QString::fromUcs4(U"\U0010FFFF", 1);
    QTest::newRow("above-unicode") << QByteArray("\xF4\x90\x80\x80") << QString();
    QTest::newRow("lead-f5") << QByteArray("\xF5\x80\x80\x80") << QString();
    QTest::newRow("lead-ff") << QByteArray("a\xFF") << QString();
    QTest::newRow("lone-continuation") << QByteArray("a\x80z") << QString();
    QTest::newRow("continuation-missing") << QByteArray("\xE2\x41\x42") << QString();
    QTest::newRow("cut-off-2") << QByteArray("ab\xC3") << QString();
    QTest::newRow("cut-off-3") << QByteArray("ab\xE2\x82") << QString();
    QTest::newRow("cut-off-4") << QByteArray("ab\xF0\x9F\x98") << QString();
    QTest::newRow("continuation-too-many") << QByteArray("\xC3\xA9\xA9") << QString();
    // The mark decodes to nothing; a second one is a character.
    QTest::newRow("mark-only") << QByteArray("\xEF\xBB\xBF") << QString("");
    QTest::newRow("mark-twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") << QString(QChar(0xFEFF));
    QTest::newRow("mark-then-not-utf8") << QByteArray("\xEF\xBB\xBF\xE9t\xE9") << QString();
    // Runs of ASCII, taken many bytes at a time, up to and after a sequence
    // or a bad byte at every offset within and just past such a step.
    for (int before = 0; before <= 33; ++before) {
        QTest::addRow("ascii-%d-euro", before)
                << asciiAround("\xE2\x82\xAC", before, 40 - before)
                << QString::fromUtf8(asciiAround("\xE2\x82\xAC", before, 40 - before));
        QTest::addRow("ascii-%d-bad", before) << asciiAround("\xFF", before, 20) << QString();
    }
    QTest::newRow("mixed") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 done")
                           << QString::fromUtf16(u"caf\u00E9 \u20AC \U0001F600 done");
}

void tst_Decoding::utf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString text = decodeText(bytes);
    if (expected.isNull()) {
        QCOMPARE(text, QString::fromLatin1(bytes));
    } else {
        QCOMPARE(text, expected);
        // Qt's own decoder, which drops a mark at the start too, agrees on
        // the well-formed ones.
        QCOMPARE(text, QString::fromUtf8(bytes));
    }
}

void tst_Decoding::inPieces_data()
{
    utf8_data();
}

// Every way of cutting the bytes after the mark into three pieces, empty
// pieces included, gives what decoding them whole gives.
void tst_Decoding::inPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const auto *in = reinterpret_cast<const uchar *>(body.constData());
    const qsizetype size = body.size();
    for (qsizetype first = 0; first <= size; ++first) {
        for (qsizetype second = first; second <= size; ++second) {
            std::vector<char16_t> out(size_t(size) + 1);
            Utf8Decoder decoder(out.data());
            const bool read = decoder.decode(in, first) && decoder.decode(in + first, second - first)
                    && decoder.decode(in + second, size - second);
            const QString cuts = QStringLiteral("cut at %1 and %2").arg(first).arg(second);
            QVERIFY2((read && decoder.finished()) == !expected.isNull(), qPrintable(cuts));
            if (!expected.isNull()) {
                const QStringView decoded(out.data(), decoder.end() - out.data());
                QVERIFY2(decoded == expected, qPrintable(cuts));
            }
        }
    }
}

void tst_Decoding::refusedEarly_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<int>("refusedAt"); // the piece whose decoding says no

    // A piece ends inside a sequence whose bytes so far cannot go on to a
    // well-formed one: too long a form, a surrogate, above U+10FFFF.
    QTest::newRow("overlong-3") << QByteArrayList{"ab\xE0\x80", "\x80"} << 0;
    QTest::newRow("overlong-4") << QByteArrayList{"\xF0\x8F", "\xBF\xBF"} << 0;
    QTest::newRow("above-unicode") << QByteArrayList{"\xF4\x90", "\x80\x80"} << 0;
    QTest::newRow("surrogate") << QByteArrayList{"\xED\xA0", "\x80"} << 0;
    QTest::newRow("lead-then-ascii") << QByteArrayList{"\xE2\x82", "A", "z"} << 1;
    // The sequence kept from an earlier piece, refused as its next bytes come.
    QTest::newRow("kept-overlong") << QByteArrayList{"\xE0", "\x9F", "\xBF"} << 1;
    QTest::newRow("kept-above-unicode") << QByteArrayList{"x\xF4", "\x90", "\x80\x80"} << 1;
    QTest::newRow("kept-third-byte") << QByteArrayList{"\xF0", "\x90", "A", "\x80"} << 2;
    // Cut at the same places, but well formed: never refused.
    QTest::newRow("lowest-3") << QByteArrayList{"\xE0\xA0", "\x80"} << -1;
    QTest::newRow("lowest-4") << QByteArrayList{"\xF0", "\x90", "\x80", "\x80"} << -1;
    QTest::newRow("highest-4") << QByteArrayList{"\xF4\x8F", "\xBF\xBF"} << -1;
    QTest::newRow("below-surrogates") << QByteArrayList{"\xED\x9F", "\xBF"} << -1;
}

// A piece is refused as soon as the bytes so far cannot be well formed, not
// only once the sequence's last byte has come, so that a file turns to
// Latin-1 without being read further than it must.
void tst_Decoding::refusedEarly()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, refusedAt);
    std::vector<char16_t> out(size_t(pieces.join().size()) + 1);
    Utf8Decoder decoder(out.data());
    for (int i = 0; i < pieces.size(); ++i) {
        const bool accepted = decoder.decode(reinterpret_cast<const uchar *>(pieces[i].constData()), pieces[i].size());
        QVERIFY2(accepted == (refusedAt < 0 || i < refusedAt), qPrintable(QStringLiteral("piece %1").arg(i)));
        if (!accepted)
            break;
    }
    QCOMPARE(decoder.finished(), refusedAt < 0);
}

QTEST_APPLESS_MAIN(tst_Decoding)
#include "tst_decoding.moc"

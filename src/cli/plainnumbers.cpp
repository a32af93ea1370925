#include "plainnumbers.h"

#include <QLocale>

namespace {

// The marker begins with a control character, which QJsonDocument writes
// escaped: only a text holding that character and the rest of the marker
// could read as one.
QString marker(qsizetype index)
{
    return QStringLiteral("\x01plain-number-%1").arg(index);
}

} // namespace

QString plainNumber(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QJsonValue PlainNumbers::marked(double value)
{
    numbers.append(value);
    return QJsonValue(marker(numbers.size() - 1));
}

QByteArray PlainNumbers::written(QByteArray json) const
{
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const QByteArray written = "\"\\u0001plain-number-" + QByteArray::number(i) + '"';
        json.replace(written, plainNumber(numbers.at(i)).toLatin1());
    }
    return json;
}

#ifndef PLAINNUMBERS_H
#define PLAINNUMBERS_H

// Numbers in full for the CSV and JSON of --compare and --growth.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

// The shortest decimal that reads back as the same double, written out in
// full: no grouping, and no exponent ("2.6e-05") that a reader of CSV or
// JSON might trip over.
QString plainNumber(double value);

// QJsonDocument writes a double in its own shortest form, exponent and all:
// each plain number goes into the document as a marker, replaced once the
// document is written.
class PlainNumbers
{
public:
    QJsonValue marked(double value);
    QByteArray written(QByteArray json) const;

private:
    QList<double> numbers;
};

#endif // PLAINNUMBERS_H

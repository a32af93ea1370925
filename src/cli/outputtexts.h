#ifndef OUTPUTTEXTS_H
#define OUTPUTTEXTS_H

// What the outputs of --compare and --growth write alike: numbers in full
// for CSV and JSON, a given text on one line of a heading, a count of
// characters.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtGlobal>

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

// A text given on the command line, on one line of a heading: its line ends
// and tabs written as \n, \r and \t, a backslash as \\.
QString onOneLine(QString text);

// "1 character", "3 characters".
QString characters(qint64 count);

#endif // OUTPUTTEXTS_H

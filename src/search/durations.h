#ifndef DURATIONS_H
#define DURATIONS_H

// Times as people read them, in the window's tool tips and figures and on
// the command line alike.

#include <QLocale>
#include <QString>
#include <QtGlobal>

// ns below a microsecond, then µs, then ms, with three significant digits
// (whole milliseconds from a second on). Cut, not rounded, so that a time
// never reads a millisecond more than the label's whole milliseconds.
QString formatDuration(qint64 ns, const QLocale &locale);

// A time that may be a fraction of a nanosecond (a time per comparison or
// per character): three significant digits, "0.354 ns", "2.64 ns", "27.9
// ns", then as formatDuration from a microsecond on.
QString formatNanoseconds(double ns, const QLocale &locale);

#endif // DURATIONS_H

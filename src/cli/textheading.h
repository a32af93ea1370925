#ifndef TEXTHEADING_H
#define TEXTHEADING_H

#include <QString>
#include <QtGlobal>

// The heading's line on one of the texts of --compare or --trace, without a
// line end: "Message: story.txt, 1234 characters" for a text read from file,
// or, for one given on the command line (file empty), the text itself in
// quotes on one line, its line ends and tabs written \n, \r and \t and the
// whole cut short with "…" where it would make the line too wide:
// "Pattern: \"sea\\nshells\", 10 characters".
QString textHeading(const QString &label, const QString &file, const QString &text, qint64 length);

#endif // TEXTHEADING_H

#ifndef CLOSEDLOG_H
#define CLOSEDLOG_H

// The log goes to standard error (and one notice to standard output). Once
// its reader has gone (`stringsearch 2>&1 | head`, a pager that was quit),
// a write there would end the program with SIGPIPE, window, texts and
// figures with it. Called first thing in main, this makes such a write fail
// instead, and the failed write is dropped: searches, labels, figures and
// the report go on, and the log stays whole wherever it can be written.
void keepRunningWhenLogCloses();

#endif // CLOSEDLOG_H

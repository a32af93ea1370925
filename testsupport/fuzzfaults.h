#ifndef FUZZFAULTS_H
#define FUZZFAULTS_H

// How the search fuzz targets report a disagreement: one line naming what
// was searched and how, then an abort, which libFuzzer keeps as a crash with
// its input. A target's Case says what was searched: label() (the algorithm,
// or its command), all (every match or the first), message and pattern.

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

template <typename Case>
[[noreturn]] void disagree(const Case &where, const char *what, long long got, long long wanted)
{
    const QByteArray label = where.label();
    std::fprintf(stderr, "%s (%s), message %lld units, pattern %lld units: %s is %lld instead of %lld\n",
                 label.constData(), where.all ? "all instances" : "first match",
                 static_cast<long long>(where.message.size()), static_cast<long long>(where.pattern.size()),
                 what, got, wanted);
    std::abort();
}

template <typename Case>
void expectEqual(const Case &where, const char *what, long long got, long long wanted)
{
    if (got != wanted)
        disagree(where, what, got, wanted);
}

#endif // FUZZFAULTS_H

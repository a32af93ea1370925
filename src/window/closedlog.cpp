/*
 * Ignores SIGPIPE process-wide, in every thread, from this call on.
 */
#include "closedlog.h"

#include <csignal>

void keepRunningWhenLogCloses()
{
    std::signal(SIGPIPE, SIG_IGN);
}

#ifndef GROWTHRUN_H
#define GROWTHRUN_H

#include "growthrequest.h"

// Loads the texts as --compare does (or makes the case asked for), measures
// every point of the growth run through the core's growth unit, and prints
// each point on standard output as it is measured, in the format asked for,
// with the progress on standard error where that is a terminal. The exit
// status: 0; 1 where a file cannot be read, a text cannot be measured,
// memory runs out or the output cannot be written; 2 for a length that the
// texts do not allow.
int runGrowth(const GrowthRequest &request);

#endif // GROWTHRUN_H

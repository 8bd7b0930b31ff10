/*
 * Gives the recorder's static total its one definition, starting at zero.
 */
#include "recorder.h"

int core_test::recorder::shared_total = 0;

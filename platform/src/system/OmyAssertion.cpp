/*
 * Journals a failed assertion's file and line, a null file as empty text.
 */
#include <string>

#include "KOVOmyAssertion.h"
#include "control/Journal.h"

void __OmyAssertionFailed(const char* file, int line) {
  KOVStandIn::Record("__OmyAssertionFailed", {file ? file : "", std::to_string(line)});
}

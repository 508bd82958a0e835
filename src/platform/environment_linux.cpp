/*
 * Looks names up in the process's own environment, without copying values.
 */
#include "platform/environment.h"

#include <cstdlib>

const char* environmentValue(const char* name) { return std::getenv(name); }

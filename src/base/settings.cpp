/*
 * Gives the one global settings record its storage, starting from the defaults in its member
 * initializers.
 */
#include "base/settings.h"

PrintSettings writableSettings;

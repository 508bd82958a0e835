/*
 * Defines the shared record, which starts from its default member initializers.
 */
#include "run/settings.h"

PrintSettings settings;

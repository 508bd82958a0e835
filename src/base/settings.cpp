#include "base/settings.h"

PrintSettings settings;

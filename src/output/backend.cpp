#include "output/backend.h"

#include "output/pcl_backend.h"
#include "output/ps_backend.h"
#include "run/settings.h"

int16_t currentFontId = 0;

const Backend* activeBackend = &pclBackend;

void selectBackend() { activeBackend = settings.psMode != 0 ? &psBackend : &pclBackend; }

void setBackend(const Backend* table) { activeBackend = table; }

#include "layout/line_renderer.h"

// Placeholder until the renderer is built: nothing is drawn.
void drawLine(int16_t, int16_t, int16_t, const char*, const char*, const int16_t*) {}

int16_t textWidth(const char*) { return 0; }

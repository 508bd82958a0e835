// The process environment: the values of the variables the program names
// (USER and HOST in the PostScript header).
//
// State: none. Callers: the PostScript driver.
#pragma once

// The value of the variable, or nullptr when it is not defined (an empty
// value is defined).
const char* environmentValue(const char* name);

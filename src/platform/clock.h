// Time: calendar time for dates, the time of day for the printer's start-up
// wait, and the 24-character text form of a time.
//
// State: the active Clock (the system clock unless a test installs a fake).
// Callers: the program run (startTime), the output channel, the date labels.
#pragma once

#include <ctime>

class Clock {
public:
    virtual ~Clock() = default;
    // Calendar time in seconds; SOURCE_DATE_EPOCH, when it holds a decimal
    // number, stands in for the system time so documents can be reproduced.
    virtual std::time_t calendarTime() = 0;
    // A monotonic time of day in whole seconds.
    virtual long timeOfDay() = 0;
};

Clock& systemClock();
// Installs a replacement (tests); nullptr restores the system clock.
void setClock(Clock* replacement);

// Local time as "Www Mmm dd hh:mm:ss yyyy" with English names and a two-digit
// day: exactly 24 characters and a terminating zero.
void formatTime24(std::time_t when, char out[25]);

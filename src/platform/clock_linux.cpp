#include "platform/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>

namespace {

class SystemClock final : public Clock {
public:
    std::time_t calendarTime() override {
        if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
            char* end = nullptr;
            // strtoll leaves errno alone on success, so an old ERANGE would otherwise reject a
            // good value.
            errno = 0;
            long long value = std::strtoll(epoch, &end, 10);
            if (*epoch != '\0' && *end == '\0' && errno == 0 && value >= 0)
                return static_cast<std::time_t>(value);
        }
        return std::time(nullptr);
    }
    long timeOfDay() override {
        timespec now{};
        // Counts from an arbitrary start, so only differences between two readings mean anything.
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<long>(now.tv_sec);
    }
};

SystemClock theSystemClock;
Clock* active = &theSystemClock;

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

Clock& systemClock() { return *active; }
// Only the pointer is kept, so the replacement must outlive its use here.
void setClock(Clock* replacement) { active = replacement != nullptr ? replacement : &theSystemClock; }

void formatTime24(std::time_t when, char out[25]) {
    tm local{};
    // A failed conversion yields "Sun Jan 00 00:00:00 1900".
    if (localtime_r(&when, &local) == nullptr) std::memset(&local, 0, sizeof local);
    // The year is kept to four digits so the text is always 24 characters.
    int year = (local.tm_year + 1900) % 10000;
    // The remainder keeps its sign: year -1 becomes 9999.
    if (year < 0) year += 10000;
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %04d",
                  kDays[(local.tm_wday % 7 + 7) % 7], kMonths[(local.tm_mon % 12 + 12) % 12],
                  local.tm_mday % 100, local.tm_hour % 100, local.tm_min % 100, local.tm_sec % 100,
                  year);
    std::memcpy(out, text, 24);
    out[24] = '\0';
}


#include "platform/processors.h"

#include <sched.h>

#include <thread>

unsigned usableProcessors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    // A mask larger than cpu_set_t holds (over 1024 processors): all of them.
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? all : 1;
}

/*
 * Sets or removes one variable, then restores it, calling tzset so that local time follows TZ.
 */
#include "support/scoped_env.h"

#include <cstdlib>
#include <ctime>

namespace {

void put(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
    tzset();
}

} // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        // Copied before put runs, because setenv may invalidate getenv's pointer.
        old_ = old;
        hadOld_ = true;
    }
    put(name, value);
}

ScopedEnvironment::~ScopedEnvironment() { put(name_.c_str(), hadOld_ ? old_.c_str() : nullptr); }

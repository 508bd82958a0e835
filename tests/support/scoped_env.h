// Sets or removes an environment variable for the length of a scope and
// restores the old state afterwards (the time zone is re-read both ways).
#pragma once

#include <string>

class ScopedEnvironment {
public:
    // value nullptr removes the variable.
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

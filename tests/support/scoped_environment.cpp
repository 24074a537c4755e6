/*
 * Saves an environment variable, changes it, and puts the old state back on destruction. Nested
 * scopes on one variable must end in reverse order.
 */
#include "scoped_environment.h"

#include <cstdlib>

namespace qarvel_test {

namespace {

void SetVariable(const std::string& name, const char* value) {
#if defined(_WIN32)
    // An empty value removes the variable, as no value does.
    _putenv_s(name.c_str(), value != nullptr ? value : "");
#else
    if (value != nullptr) {
        ::setenv(name.c_str(), value, 1);
    } else {
        ::unsetenv(name.c_str());
    }
#endif
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The text is copied because changing the variable may invalidate getenv's pointer. The flag
    // tells an empty value from none.
    if (const char* saved = std::getenv(name)) {
        hadValue_ = true;
        savedValue_ = saved;
    }
    SetVariable(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    SetVariable(name_, hadValue_ ? savedValue_.c_str() : nullptr);
}

}  // namespace qarvel_test

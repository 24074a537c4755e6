// An environment variable set (or removed, for a null value) for a scope, then restored.
#ifndef QARVEL_TESTS_SCOPED_ENVIRONMENT_H
#define QARVEL_TESTS_SCOPED_ENVIRONMENT_H

#include <string>

namespace qarvel_test {

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    bool hadValue_ = false;
    std::string savedValue_;
};

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_SCOPED_ENVIRONMENT_H

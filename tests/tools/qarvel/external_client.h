// Running the tools translators use on the files the tool writes: gettext's msgfmt,
// translate-toolkit and polib. They exist on the build machine only, not under Wine.
#ifndef QARVEL_TESTS_EXTERNAL_CLIENT_H
#define QARVEL_TESTS_EXTERNAL_CLIENT_H

#include <string>
#include <vector>

namespace qarvel_test {

struct ClientRun {
    int status = -1;  // the exit status; -1 when the program did not run or end normally
    std::string out;
    std::string err;
};

// Whether this platform runs the clients at all.
bool ClientsRunHere();

// Runs the program, found on PATH, with the arguments; its output is collected whole.
ClientRun RunClient(const std::vector<std::string>& command);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_EXTERNAL_CLIENT_H

/*
 * Starts a program with its output and error streams sent to two files in a temporary folder,
 * waits for it to end, then reads both files back. On Windows nothing is started and the result
 * keeps its default status of -1.
 */
#include "external_client.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#if !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

#include "temp_app_dir.h"

namespace qarvel_test {

bool ClientsRunHere() {
#if defined(_WIN32)
    return false;
#else
    return true;
#endif
}

ClientRun RunClient(const std::vector<std::string>& command) {
    ClientRun run;
#if !defined(_WIN32)
    const TempDir folder("qarvel-client");
    const std::string out = (folder.path() / "out").string();
    const std::string err = (folder.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files rather than pipes let the parent simply wait: no pipe can fill up and block the child.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> arguments;
    for (const std::string& argument : command) {
        // The pointers refer to the strings in `command`, which outlives the call. An empty
        // `command` would leave only the null pointer as the program name.
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // A failed start or an end by signal leaves the status at -1.
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    const auto read = [](const std::string& path) {
        std::ifstream stream(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    };
    run.out = read(out);
    run.err = read(err);
#else
    (void)command;
#endif
    return run;
}

}  // namespace qarvel_test

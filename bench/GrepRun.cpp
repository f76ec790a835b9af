/*
 * Starts grep through the PATH, drains its output into the caller's string, and times it from just
 * before the start until it has been reaped.
 */
#include "bench/GrepRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace greprun {

double seconds(const std::vector<std::string>& arguments, std::string* output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("grep"));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "grep", &actions, nullptr, argv.data(), environ);
    // The parent's write end must be closed before the loop: while it is open, read() never
    // reports the end and the loop would hang.
    close(pipeEnds[1]);
    output->clear();
    char piece[4096];
    ssize_t n;
    while (!failed && (n = read(pipeEnds[0], piece, sizeof piece)) > 0) output->append(piece, std::size_t(n));
    int status = 0;
    // Waiting comes after draining, since grep would block on a full pipe and never exit.
    if (!failed) waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    close(pipeEnds[0]);
    posix_spawn_file_actions_destroy(&actions);
    // Status 1, grep's answer for no match, also gives -1.
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - start).count();
}

}  // namespace greprun

#pragma once
// A test's job run in a child process, as an ordinary user when the test runs
// as root: root reads every folder and file, whatever their rights.
#include <functional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixture {

// The text job returns in the child ("" when all is well), or what went
// wrong with the child itself. asUser false: the child keeps the test's user.
inline std::string asChild(const std::function<std::string()>& job, bool asUser) {
    int pipes[2];
    if (pipe(pipes) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        close(pipes[0]);
        std::string wrong = "cannot become another user";
        if (!asUser || geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0)) wrong = job();
        if (write(pipes[1], wrong.data(), wrong.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipes[1]);
    std::string wrong;
    char buffer[256];
    for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;) wrong.append(buffer, static_cast<std::size_t>(n));
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) wrong += "; the child ended badly";
    return wrong;
}

}  // namespace fixture

#pragma once
// The command line run in the test's own process, as `morlevix ARGUMENTS`,
// with what it wrote to each stream kept apart.
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace clitest {

struct Run {
    int status = 0;
    bool handled = false;
    std::string out, err;
};

inline Run run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "morlevix");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    Run r;
    r.status = runCommandLine(static_cast<int>(arguments.size()), argv.data(), r.handled, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace clitest

#pragma once
#include <string>
#include <vector>

// Runs grep as a user would, as a whole process, its output read through a
// pipe (grep stops at its first match when its output is /dev/null, which
// would make it look faster than it is). Benchmarks pair our own work with it
// on the same files in the same run.
namespace greprun {

// The seconds grep took with these arguments, its output in *output; -1
// when it could not be run or did not end with status 0.
double seconds(const std::vector<std::string>& arguments, std::string* output);

}  // namespace greprun

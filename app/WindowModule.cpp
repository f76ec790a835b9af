/*
 * Finds the shared library that holds the windows and hands the program over to it. The running
 * program's folder gives two candidate paths; the first that exists is loaded, its entry point
 * looked up by name and called. Any failure leaves its reason for one message on stderr and status
 * 2.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#ifndef MORLEVIX_MODULE_FOLDER
#define MORLEVIX_MODULE_FOLDER "../libexec/morlevix"
#endif

namespace {

constexpr const char* kModule = "libmorlevix-windows.so";

// The running program's folder, links resolved as the loader's $ORIGIN has
// it; "" when the system does not say.
std::string programFolder() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path short without an error, so a result that fills the buffer counts
    // as unknown.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::vector<std::string> windowModuleCandidates(const std::string& folder) {
    // For folder "/usr/bin" the default gives "/usr/bin/libmorlevix-windows.so", then
    // "/usr/bin/../libexec/morlevix/libmorlevix-windows.so".
    return {folder + "/" + kModule, folder + "/" MORLEVIX_MODULE_FOLDER "/" + kModule};
}

int runWindows(int argc, char** argv) {
    const std::string folder = programFolder();
    std::string reason = folder.empty() ? "the program's folder is not known"
                                        : std::string("neither beside the program nor in ") + MORLEVIX_MODULE_FOLDER;
    if (!folder.empty()) {
        for (const std::string& path : windowModuleCandidates(folder)) {
            // Only an absent file moves the search on; one that exists but fails ends it, which
            // keeps its reason for the message.
            if (access(path.c_str(), F_OK) != 0) continue;
            // A path with a slash: the loader searches nowhere else.
            void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                reason = dlerror();
                break;
            }
            auto* entry = reinterpret_cast<int (*)(int, char**)>(dlsym(module, "morlevix_windows_main"));
            if (!entry) {
                reason = path + " has no entry point";
                break;
            }
            return entry(argc, argv);
        }
    }
    std::fprintf(stderr, "morlevix: cannot load the windows (%s): %s\n", kModule, reason.c_str());
    return 2;
}

#pragma once
// What a folder tree is, entry by entry, for a test that proves an operation
// left it as it was: each entry's kind, rights, size, times (the change time
// moves on any rename or change of rights too) and, for a file, a checksum
// of its bytes. A folder of no rights named shut is looked inside for it.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace fixture {

inline std::map<std::string, std::string> treeFingerprint(const std::filesystem::path& tree) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> prints;
    const bool shut = fs::exists(tree / "shut");
    if (shut) chmod((tree / "shut").c_str(), 0700);
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        struct stat info;
        EXPECT_EQ(lstat(entry.path().c_str(), &info), 0);
        std::string print = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                            std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
        // The shut folder's change time is moved by this very look inside.
        if (entry.path() != tree / "shut")
            print += " " + std::to_string(info.st_ctim.tv_sec) + "." + std::to_string(info.st_ctim.tv_nsec);
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::uint64_t hash = 14695981039346656037ull;
            for (auto c = std::istreambuf_iterator<char>(in); c != std::istreambuf_iterator<char>(); ++c)
                hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
            print += " " + std::to_string(hash);
        } else if (S_ISLNK(info.st_mode)) {
            print += " -> " + fs::read_symlink(entry.path()).string();
        }
        prints[entry.path().string()] = print;
    }
    struct stat top;
    EXPECT_EQ(stat(tree.c_str(), &top), 0);
    prints["."] = std::to_string(top.st_mtim.tv_nsec) + " " + std::to_string(top.st_ctim.tv_nsec);
    if (shut) chmod((tree / "shut").c_str(), 0);
    return prints;
}

}  // namespace fixture

#pragma once
// The fixture every test with files starts from: a scratch folder of its own,
// made fresh and removed with everything in it afterwards, and the settings,
// home and cache folders pointed into it, so that no test reads or writes the
// user's own and none sees what another left. No window layer here: the
// tests of the lower layers use it as it is.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/common/SavedEnvironment.h"

namespace fixture {

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "morlevix-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        root = pattern;
        config = folder("config");
        home = folder("home");
        cache = root / "cache";   // made by whoever caches first
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    }

    void TearDown() override { removeAll(root); }

    // A folder inside the scratch folder, made if need be.
    std::filesystem::path folder(const std::string& name) {
        std::filesystem::path made = root / name;
        std::filesystem::create_directories(made);
        return made;
    }

    // Writes the bytes as they stand (no line-end translation); returns the path.
    static std::string writeFile(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file.string();
    }
    // The file's bytes; empty when it cannot be read.
    static std::string bytesOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // The settings file the program reads, morlevix.ini in the settings folder.
    std::filesystem::path settingsPath() const { return config / "morlevix.ini"; }
    void writeSettings(const std::string& content) { writeFile(settingsPath(), content); }
    std::string readSettings() const { return bytesOf(settingsPath()); }
    bool settingsExist() const { return std::filesystem::exists(settingsPath()); }
    // Settings naming that directory (as stored: with its trailing separator) for the catalogs.
    void useCatalogFolder(const std::string& directory) {
        writeSettings("[General]\nCatDir=" + directory + "\n");
    }

    // A folder for the catalogs, made and set in the settings as their directory.
    std::filesystem::path catalogsFolder(const std::string& name = "cats") {
        std::filesystem::path made = folder(name);
        useCatalogFolder(made.string() + "/");
        return made;
    }

    std::filesystem::path root, config, home, cache;

private:
    // Gives the owner back the rights a test took away, then removes it all;
    // links are removed, never followed.
    static void removeAll(const std::filesystem::path& where) {
        namespace fs = std::filesystem;
        if (where.empty()) return;
        std::error_code ignored;
        fs::permissions(where, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (fs::recursive_directory_iterator it(where, ignored), end; it != end; it.increment(ignored)) {
            if (!it->is_symlink(ignored) && it->is_directory(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(where, ignored);
    }

    SavedEnvironment environment_{"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
};

}  // namespace fixture

#pragma once
// What the search tests share: a scratch folder holding a catalogs folder and
// a cache folder, catalogs written from plain entry values, and the matches
// of a search as short texts that show in a failure.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/SearchIndex.h"
#include "support/Alert.h"

namespace searchtest {

struct Entry {
    std::string owner, file, bytes, count, date, title, keywords, description;
};

// A catalog file in the layout the catalog window reads, lines ended by CR LF.
inline std::string catalogText(const std::string& title, const std::vector<Entry>& entries) {
    std::string text = "Quorvane Information Service\r\nLIB 3  \"" + title + "\"\r\n\r\n";
    for (const Entry& e : entries) {
        text += "[" + e.owner + "]\r\n";
        text += e.file + "/Binary   Bytes: " + e.bytes + ", Count: " + e.count + ", " + e.date + "\r\n\r\n";
        text += "    Title   : " + e.title + "\r\n";
        text += "    Keywords: " + e.keywords + "\r\n\r\n";
        text += "    " + e.description + "\r\n\r\n";
    }
    return text;
}

inline int countingAlert(const char*, const char*, unsigned);

inline int& alertsShown() {
    static int shown = 0;
    return shown;
}

inline int countingAlert(const char*, const char*, unsigned) {
    ++alertsShown();
    return alert::kIdOk;
}

class SearchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "search.XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        cats_ = root_ + "/cats/";
        cache_ = root_ + "/cache";
        std::filesystem::create_directories(cats_);
        alertsShown() = 0;
        alert::setHandler(countingAlert);
    }
    void TearDown() override {
        alert::setHandler(nullptr);
        std::error_code ignored;
        for (const auto& p : std::filesystem::recursive_directory_iterator(root_, ignored))
            std::filesystem::permissions(p.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    std::string put(const std::string& name, const std::string& bytes) {
        const std::string path = cats_ + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        return path;
    }
    std::string putCatalog(const std::string& name, const std::string& title, const std::vector<Entry>& entries) {
        return put(name, catalogText(title, entries));
    }

    std::string root_, cats_, cache_;
};

// A match as "CATALOG.CAT#place file".
inline std::string shortly(const search::Hit& hit) {
    const std::size_t slash = hit.catalogPath.rfind('/');
    return hit.catalogPath.substr(slash + 1) + "#" + std::to_string(hit.place) + " " + hit.file;
}

inline std::vector<std::string> filesOf(const search::Results& results) {
    std::vector<std::string> files;
    for (const search::Hit& hit : results.hits) files.push_back(hit.file);
    return files;
}

}  // namespace searchtest

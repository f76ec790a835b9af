#pragma once
// What the search tests share: a scratch folder holding a catalogs folder and
// a cache folder, catalogs written from plain entry values, and the matches
// of a search as short texts that show in a failure.
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "search/Concordance.h"
#include "support/Alert.h"
#include "tests/common/FolderTest.h"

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

inline int& alertsShown() {
    static int shown = 0;
    return shown;
}

inline int countingAlert(const char*, const char*, unsigned) {
    ++alertsShown();
    return alert::kIdOk;
}

// The scratch folder of every test with a catalogs folder in it and the
// index's cache beside it; alerts counted, since the index must show none.
class SearchFolder : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        cats_ = folder("cats").string() + "/";
        cache_ = cache.string();
        root_ = root.string();
        alertsShown() = 0;
        alert::setHandler(countingAlert);
    }
    void TearDown() override {
        alert::setHandler(nullptr);
        fixture::FolderTest::TearDown();
    }

    std::string put(const std::string& name, const std::string& bytes) { return writeFile(cats_ + name, bytes); }
    std::string putCatalog(const std::string& name, const std::string& title, const std::vector<Entry>& entries) {
        return put(name, catalogText(title, entries));
    }

    std::string root_, cats_, cache_;
};

// The database file of the one catalogs folder indexed in cache (its name
// made of a hash of the folder's path); cache + "/none" when there is none.
inline std::string databaseIn(const std::string& cache) {
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(cache, ec)) {
        const std::string name = item.path().filename().string();
        if (name.rfind("folder-", 0) == 0 && item.path().extension() == ".sqlite") return item.path().string();
    }
    return cache + "/none";
}

// A match as "CATALOG.CAT#place file".
inline std::string shortly(const search::Hit& hit) {
    const std::size_t slash = hit.catalogPath.rfind('/');
    return hit.catalogPath.substr(slash + 1) + "#" + std::to_string(hit.place) + " " + hit.file;
}

// Each match shortly, in their order.
inline std::vector<std::string> shortlyEach(const std::vector<search::Hit>& hits) {
    std::vector<std::string> all;
    for (const search::Hit& hit : hits) all.push_back(shortly(hit));
    return all;
}
inline std::vector<std::string> shortlyEach(const search::Results& results) { return shortlyEach(results.hits); }

// A ticket's count or results once they are in (nothing after half a minute).
inline std::optional<search::MatchCount> waitForCount(const search::Concordance& index, std::uint64_t ticket) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (auto count = index.finishedCount(ticket)) return count;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}
inline std::optional<search::Results> waitForResults(const search::Concordance& index, std::uint64_t ticket) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (auto results = index.finishedResults(ticket)) return results;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

inline std::vector<std::string> filesOf(const search::Results& results) {
    std::vector<std::string> files;
    for (const search::Hit& hit : results.hits) files.push_back(hit.file);
    return files;
}

}  // namespace searchtest

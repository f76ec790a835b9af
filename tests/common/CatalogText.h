#pragma once
// Catalog files as the tests write them: laid out like a real capture, with
// CR LF line ends, every field of an entry the test's to choose.
#include <string>
#include <vector>

namespace fixture {

// One entry of a catalog file.
struct EntryText {
    std::string owner;        // without brackets
    std::string file;
    std::string title;
    std::string keywords = "TEST";
    std::vector<std::string> description = {"Text."};
    std::string bytes = "1024";
    std::string count = "7";
    std::string date = "03-Mar-93";
};

inline std::string catalogText(const std::string& title, const std::vector<EntryText>& entries,
                               const std::string& capture = "Library listing, captured for a test") {
    std::string t = capture + "\r\nLIB 4  \"" + title + "\"\r\n\r\n";
    for (const EntryText& e : entries) {
        t += "[" + e.owner + "]\r\n";
        t += e.file + "/Binary    Bytes:  " + e.bytes + ", Count: " + e.count + ", " + e.date + "\r\n\r\n";
        t += "    Title   : " + e.title + "\r\n";
        t += "    Keywords: " + e.keywords + "\r\n\r\n";
        for (const std::string& line : e.description) t += "    " + line + "\r\n";
        t += "\r\n";
    }
    return t;
}

}  // namespace fixture

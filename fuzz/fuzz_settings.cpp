// Takes the input bytes as a settings file, reads General/CatDir, writes a new
// value and checks that the write changed nothing but that one entry: the key
// line replaced, or inserted, or a [General] section with it added at the end;
// every other line kept byte for byte; the value reads back; no stray file is
// left beside the settings file; and the reads never write past their buffers.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/PrivateProfile.h"

namespace {

// A read value can never hold a line feed, so this default tells "missing" apart.
const char* const kMissing = "\n";

std::string dir;
std::string path;

void removeDir() {
    if (dir.empty()) return;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                unlink((dir + "/" + e->d_name).c_str());
        closedir(d);
    }
    rmdir(dir.c_str());
}

void setUp() {
    if (!dir.empty()) return;
    // Every write syncs the file; memory-backed /dev/shm keeps that cheap.
    const char* tmp = std::getenv("TMPDIR");
    struct stat shm;
    std::string base = tmp && *tmp ? tmp : stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/fuzz_settings.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    dir = buf.data();
    path = dir + "/morlevix.ini";
    std::atexit(removeDir);
}

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "settings check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string slurp() {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spill(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) std::abort();
}

int filesInDir() {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) ++n;
        closedir(d);
    }
    return n;
}

// Lines without their line feeds; a last line without one counts as a line.
std::vector<std::string> linesOf(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t lf = s.find('\n', at);
        if (lf == std::string::npos) {
            lines.push_back(s.substr(at));
            break;
        }
        lines.push_back(s.substr(at, lf - at));
        at = lf + 1;
    }
    return lines;
}

std::string withoutCr(std::string s) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool sameIgnoringCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

// A line that sets CatDir, with its value (trimmed) in value.
bool keyLine(const std::string& line, std::string* value) {
    std::string l = withoutCr(line);
    std::size_t eq = l.find('=');
    if (eq == std::string::npos || !sameIgnoringCase(trimmed(l.substr(0, eq)), "CatDir")) return false;
    if (value) *value = trimmed(l.substr(eq + 1));
    return true;
}

std::string readValue() {
    char buf[256];
    profile::getString("General", "CatDir", kMissing, buf, sizeof buf, path.c_str());
    return buf;
}

std::string show(const std::vector<std::string>& lines) {
    std::string s;
    for (std::size_t i = 0; i < lines.size() && i < 40; ++i) s += "  |" + lines[i] + "|\n";
    return s;
}

// Checks how the write turned `before` into `after`; returns how: 'r' replaced,
// 'i' inserted, 'a' appended with a new section.
char checkChange(const std::string& before, const std::string& after, const std::string& value,
                 const std::string& oldValue) {
    std::vector<std::string> o = linesOf(before), n = linesOf(after);
    std::string detail = "before:\n" + show(o) + "after:\n" + show(n);
    // A last line without a line end may gain one (CR LF in a CR LF file) when
    // something is written after it; its own bytes stay.
    const bool openEnd = !before.empty() && before.back() != '\n';
    auto kept = [&](std::size_t i, const std::string& now) {
        return o[i] == now || (openEnd && i + 1 == o.size() && o[i] + "\r" == now);
    };
    std::string v;
    if (n.size() == o.size()) {
        std::size_t diff = 0, at = o.size();
        for (std::size_t i = 0; i < o.size(); ++i)
            if (!kept(i, n[i])) ++diff, at = i;
        if (diff > 1) fail("more than one line changed", detail);
        if (diff == 0) {
            // Nothing changed at all: only right when the value was there already.
            if (oldValue != value) fail("write changed nothing", detail);
            return 'r';
        }
        if (!keyLine(n[at], &v) || v != value) fail("replaced line is not the new key line", detail);
        if (!keyLine(o[at], nullptr)) fail("a line that was not the key line was replaced", detail);
        if (oldValue == kMissing) fail("replaced a key line the reader did not see", detail);
        return 'r';
    }
    if (n.size() == o.size() + 1) {
        std::size_t at = 0;
        while (at < o.size() && kept(at, n[at])) ++at;
        for (std::size_t i = at; i < o.size(); ++i)
            if (!kept(i, n[i + 1])) fail("lines after the inserted key line changed", detail);
        if (!keyLine(n[at], &v) || v != value) fail("inserted line is not the new key line", detail);
        if (oldValue != kMissing) fail("inserted a second key line though the reader saw one", detail);
        return 'i';
    }
    if (n.size() == o.size() + 2 || n.size() == o.size() + 3) {
        for (std::size_t i = 0; i < o.size(); ++i)
            if (!kept(i, n[i])) fail("lines before the new section changed", detail);
        std::size_t at = o.size();
        if (n.size() == o.size() + 3 && !withoutCr(n[at++]).empty()) fail("unexpected line before the new section", detail);
        if (trimmed(withoutCr(n[at])) != "[General]") fail("new section line is not [General]", detail);
        if (!keyLine(n[at + 1], &v) || v != value) fail("new section holds no key line", detail);
        if (oldValue != kMissing) fail("added a section though the reader saw the key", detail);
        if (!after.empty() && after.back() != '\n') fail("new last line has no line end", detail);
        return 'a';
    }
    fail("line count changed unexpectedly", detail);
}

void checkBoundedRead(std::size_t size) {
    char buf[16];
    for (int room = 1; room <= 8; ++room) {
        std::memset(buf, 0x55, sizeof buf);
        int n = profile::getString("General", "CatDir", "defaultvalue", buf, room, path.c_str());
        for (std::size_t i = std::size_t(room); i < sizeof buf; ++i)
            if (buf[i] != 0x55) fail("getString wrote past its buffer", std::to_string(size));
        // A value ends at a zero byte, so the count is always the C text's length.
        if (n < 0 || n > room - 1 || buf[n] != '\0' || std::strlen(buf) != std::size_t(n))
            fail("getString count or terminator wrong", std::to_string(n));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUp();
    spill(data, size);
    std::string before = slurp();
    std::string oldValue = readValue();
    checkBoundedRead(size);

    std::string value = "/home/user/catalogs" + std::to_string(size % 97) + "/";
    if (value == oldValue) value += "x/";
    std::string why;
    if (!profile::writeString("General", "CatDir", value.c_str(), path.c_str(), &why))
        fail("write of a writable file failed", why);
    std::string after = slurp();
    if (filesInDir() != 1) fail("stray files left beside the settings file");
    if (readValue() != value) fail("written value does not read back", readValue());
    checkChange(before, after, value, oldValue);

    // The key is there now: a second write must replace exactly that line.
    std::string second = "/srv/other/";
    if (!profile::writeString("General", "CatDir", second.c_str(), path.c_str(), &why))
        fail("second write failed", why);
    std::string again = slurp();
    if (readValue() != second) fail("second value does not read back");
    if (checkChange(after, again, second, value) != 'r') fail("second write did not replace the key line");
    return 0;
}

// Takes the input bytes as a catalog file. First the line reader is checked
// against a model of DOS text mode (CR dropped, Ctrl-Z ends the file, pieces of
// at most 255 characters, the line feed kept, the end-of-file indicator set by
// the read that meets the end). Then the catalog is opened, every entry and
// every field read, closed, opened again, and the two builds must agree.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/TCatalog.h"
#include "support/Alert.h"
#include "support/FileOf.h"
#include "support/WindowLink.h"

namespace {

std::string path;
int alertsShown = 0;
std::string lastAlert;

int silentAlert(const char* text, const char* caption, unsigned) {
    ++alertsShown;
    lastAlert = std::string(caption ? caption : "") + ": " + (text ? text : "");
    return alert::kIdOk;
}

void noDestroy(HWND) {}

void removeFile() { unlink(path.c_str()); }

void setUp() {
    if (!path.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_catalog." + std::to_string(getpid()) + ".CAT";
    alert::setHandler(silentAlert);
    windowlink::setDestroyer(noDestroy);
    std::atexit(removeFile);
}

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "catalog check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

struct Recorder : ProgressView {
    std::vector<std::string> texts;
    int repaints = 0;
    void setItemText(int id, const char* text) override {
        if (id != 8019) fail("progress written to another control", std::to_string(id));
        texts.emplace_back(text ? text : "(null)");
    }
    void repaintNow() override { ++repaints; }
};

// The bytes as the reader must deliver them.
std::string textMode(const std::uint8_t* data, std::size_t size) {
    std::string t;
    t.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1A) break;
        if (data[i] != '\r') t.push_back(char(data[i]));
    }
    return t;
}

void checkReader(const std::string& text) {
    FileOf<char> file(path.c_str());
    file.open("r");
    if (!file.isopen()) fail("reader could not open the file");
    std::size_t at = 0;
    std::string previous;   // the C text of the last stored piece
    for (int reads = 0;; ++reads) {
        if (reads > int(text.size()) + 2) fail("reader does not reach the end of the file");
        const char* line = file.readline();
        if (line == nullptr) fail("readline returned null");
        if (at == text.size()) {
            // Nothing left: nothing stored, the previous line stays, the indicator is set.
            if (previous != line) fail("a read past the end changed the line", line);
            if (!file.eof()) fail("end of file not reported after the last read");
            break;
        }
        std::size_t lf = text.find('\n', at);
        std::size_t end = std::min(lf == std::string::npos ? text.size() : lf + 1, at + 255);
        std::string piece = text.substr(at, end - at);
        std::string expected = piece.substr(0, piece.find('\0'));
        if (expected != line) fail("piece differs", "want |" + expected + "|\ngot  |" + line + "|");
        at = end;
        previous = line;
        bool metEnd = at == text.size() && piece.back() != '\n' && piece.size() < 255;
        bool fullAtEnd = at == text.size() && piece.back() != '\n' && piece.size() == 255;
        if (metEnd && !file.eof()) fail("end of file not reported by the read that met it");
        if (!metEnd && !fullAtEnd && file.eof()) fail("end of file reported early");
        if (file.eof()) break;
    }
    file.closestream();
    file.open();
    if (!file.isopen()) fail("reader could not open the file again");
    const char* first = file.readline();
    std::size_t lf = text.find('\n');
    std::string piece = text.substr(0, std::min(lf == std::string::npos ? text.size() : lf + 1, std::size_t(255)));
    if (piece.substr(0, piece.find('\0')) != first) fail("reopened reader does not start at the first line");
}

struct EntryCopy {
    std::string fields[7];
    std::string description;
    bool operator==(const EntryCopy&) const = default;
};

std::vector<EntryCopy> walk(TCatalog& cat) {
    std::vector<EntryCopy> out;
    auto& list = cat.entries();
    list.tofirst();
    while (!list.offright()) {
        const CatalogEntry* e = list.item();
        if (e == nullptr) fail("null entry in the list");
        const char* f[7] = {e->title(), e->keywords(), e->filename(), e->totalBytes(),
                            e->downloadCount(), e->dateUploaded(), e->owner()};
        EntryCopy c;
        for (int i = 0; i < 7; ++i) {
            if (f[i] == nullptr) fail("null field");
            c.fields[i] = f[i];
        }
        c.description = e->description().text();
        if (std::size_t(e->description().length()) != c.description.size()) fail("description length");
        if (e->detailWindow() != 0) fail("new entry has a detail window");
        out.push_back(std::move(c));
        list.toright();
    }
    if (long(out.size()) != long(list.count())) fail("count differs from the walk");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUp();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    } else {
        std::abort();
    }
    std::string text = textMode(data, size);
    checkReader(text);

    TCatalog cat("Fuzzed", path.c_str());
    Recorder progress;
    alertsShown = 0;
    bool built = cat.open(7, &progress);
    if (!cat.isOpen() || cat.window() != 7) fail("open did not record the file and the window");
    std::vector<EntryCopy> first = walk(cat);
    if (built != (alertsShown == 0)) fail("alert shown iff the build failed", lastAlert);
    if (!built && !first.empty()) fail("failed build left entries");
    if (progress.texts.size() != first.size() || progress.repaints != int(first.size()))
        fail("progress updates differ from the entry count");
    for (std::size_t i = 0; i < progress.texts.size(); ++i)
        if (progress.texts[i] != std::to_string(i)) fail("progress count", progress.texts[i]);

    std::size_t brackets = 0;
    for (char c : text) brackets += c == '[';
    if (first.size() > brackets) fail("more entries than entry headers");
    for (const EntryCopy& e : first) {
        if (e.fields[6].empty() || e.fields[6][0] != '[') fail("owner does not start with [", e.fields[6]);
        if (e.description.find("\n\n") != std::string::npos) fail("empty line kept in a description");
    }

    cat.close();
    if (cat.isOpen() || cat.window() != 0 || cat.entries().count() != 0) fail("close left state behind");
    alertsShown = 0;
    bool again = cat.open(9, nullptr);
    if (again != built) fail("second build disagrees on success");
    if (walk(cat) != first) fail("second build gave other entries");
    cat.close();
    return 0;
}

// Takes the input bytes as a catalog file. First the line reader is checked
// against a model of DOS text mode (CR dropped, Ctrl-Z ends the file, pieces of
// at most 255 characters, the line feed kept, the end-of-file indicator set by
// the read that meets the end). Then the catalog is opened, every entry and
// every field read, closed, opened again, and the two builds must agree.
#include <unistd.h>

#include <algorithm>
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

// One read of the reader: the C text it delivered, and whether that read set
// the end-of-file indicator.
struct Piece {
    std::string text;
    bool eofAfter;
};

std::vector<Piece> checkReader(const std::string& text) {
    std::vector<Piece> pieces;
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
        pieces.push_back({line, file.eof() != 0});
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
    return pieces;
}

struct EntryCopy {
    std::string fields[7];   // title, keywords, file name, bytes, count, date, owner
    std::string description;
    bool operator==(const EntryCopy&) const = default;
};

// The string rules the parser is written on, over std::string.
int sFind(const std::string& s, const char* pattern, int start) {
    const std::size_t n = std::strlen(pattern);
    if (n > s.size() || n == 0) return -1;
    if (start < 0) start = 0;
    if (std::size_t(start) > s.size() - n) return -1;
    const std::size_t r = s.find(pattern, std::size_t(start));
    return r == std::string::npos ? -1 : int(r);
}

std::string sMid(const std::string& s, int from, int to) {
    const int n = int(s.size());
    if (n == 0) return {};
    if (from < 0) from = 0;
    if (from >= n) from = n - 1;
    if (to < from) to = from;
    if (to >= n) to = n - 1;
    return s.substr(std::size_t(from), std::size_t(to - from + 1));
}

// The entry parser as this program defines it, written plainly over the
// reader's pieces: entry headers are lines that begin with "[", key-word
// values run to the end of their line, a last line without a line end counts
// like any other, a lone line end after a piece without one closes that line,
// and a description keeps at most the string limit. Returns false for "no
// first entry"; entries come in list order (the file's last entry first).
bool modelParse(const std::vector<Piece>& pieces, std::vector<EntryCopy>* out) {
    std::size_t cur = 0;
    while (cur < pieces.size() && pieces[cur].text[0] != '[' && !pieces[cur].eofAfter) ++cur;
    if (cur == pieces.size() || pieces[cur].eofAfter) return false;

    enum { Title, Keywords, File, Bytes, Count, Date, Owner };
    EntryCopy w;
    bool complete = false;
    std::string line = pieces[cur].text;
    auto next = [&] {
        if (cur < pieces.size()) ++cur;
        if (cur < pieces.size()) line = pieces[cur].text;   // at the end the line stays
    };
    while (cur < pieces.size()) {
        if (line[0] == '[') {
            complete = false;
            w.fields[Owner] = sMid(line, 0, sFind(line, "]", 0));
            next();
            const int slash = sFind(line, "/", 0);
            w.fields[File] = sMid(line, 0, slash - 1);
            const int c1 = sFind(line, ":", 0), k1 = sFind(line, ",", c1);
            w.fields[Bytes] = sMid(line, c1 + 1, k1 - 1);
            const int c2 = sFind(line, ":", k1), k2 = sFind(line, ",", c2);
            w.fields[Count] = sMid(line, c2 + 1, k2 - 1);
            const int k3 = sFind(line, ",", k2);
            w.fields[Date] = k3 == -1 ? "N/A" : sMid(line, k3 + 1, int(line.size()));
        }
        if (const int t = sFind(line, "Title", 0); t != -1) {
            const std::string value = sMid(line, sFind(line, ":", t) + 1, int(line.size()));
            w.fields[Title] = !value.empty() && value[0] == '\n' ? w.fields[File] : value;
        }
        if (const int k = sFind(line, "Keywords", 0); k != -1) {
            w.fields[Keywords] = sMid(line, sFind(line, ":", k) + 1, int(line.size()));
            next();
            bool open = false;
            while (cur < pieces.size() && line[0] != '[') {
                if (line[0] != '\n' || open) {
                    const std::size_t room = std::size_t(Str::maxLength) - w.description.size();
                    w.description += line.substr(0, std::min(room, line.size()));
                    open = line.empty() || line.back() != '\n';
                }
                next();
            }
            out->insert(out->begin(), w);
            w = EntryCopy{};
            complete = true;
        }
        if (!complete) next();
    }
    return true;
}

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
    const std::vector<Piece> pieces = checkReader(text);

    TCatalog cat("Fuzzed", path.c_str());
    Recorder progress;
    alertsShown = 0;
    // No catalog window: the build must not need one.
    bool built = cat.open(0, &progress);
    if (!cat.isOpen()) fail("open did not record the open file");
    std::vector<EntryCopy> first = walk(cat);
    if (built != (alertsShown == 0)) fail("alert shown iff the build failed", lastAlert);
    if (!built && !first.empty()) fail("failed build left entries");
    if (progress.texts.size() != first.size() || progress.repaints != int(first.size()))
        fail("progress updates differ from the entry count");
    for (std::size_t i = 0; i < progress.texts.size(); ++i)
        if (progress.texts[i] != std::to_string(i)) fail("progress count", progress.texts[i]);

    std::size_t brackets = 0;
    for (char c : text) brackets += c == '[';
    const bool hasNul = text.find('\0') != std::string::npos;
    if (first.size() > brackets) fail("more entries than entry headers");
    for (const EntryCopy& e : first) {
        if (e.fields[6].empty() || e.fields[6][0] != '[') fail("owner does not start with [", e.fields[6]);
        if (!hasNul && e.description.find("\n\n") != std::string::npos)
            fail("empty line kept in a description");
    }

    // Which pieces a NUL byte cut short cannot be told from the C text, so the
    // model is held to files without one.
    if (!hasNul) {
        std::vector<EntryCopy> model;
        const bool modelBuilt = modelParse(pieces, &model);
        if (modelBuilt != built) fail("build success differs from the model");
        if (model != first) {
            std::string detail;
            for (std::size_t i = 0; i < std::max(model.size(), first.size()); ++i) {
                const EntryCopy* m = i < model.size() ? &model[i] : nullptr;
                const EntryCopy* g = i < first.size() ? &first[i] : nullptr;
                if (m && g && *m == *g) continue;
                detail += "entry " + std::to_string(i) + ":\n";
                for (int f = 0; f < 8; ++f) {
                    const std::string a = m ? (f < 7 ? m->fields[f] : m->description) : "(none)";
                    const std::string b = g ? (f < 7 ? g->fields[f] : g->description) : "(none)";
                    if (a != b) detail += "  field " + std::to_string(f) + " model |" + a + "| got |" + b + "|\n";
                }
                break;
            }
            fail("entries differ from the model", detail);
        }
    }

    cat.close();
    if (cat.isOpen() || cat.window() != 0 || cat.entries().count() != 0) fail("close left state behind");
    alertsShown = 0;
    bool again = cat.open(0, nullptr);
    if (again != built) fail("second build disagrees on success");
    if (walk(cat) != first) fail("second build gave other entries");
    cat.close();
    return 0;
}

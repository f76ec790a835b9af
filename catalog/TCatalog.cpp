#include "catalog/TCatalog.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>

#include "support/Alert.h"

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

// The control of the progress box that shows the running count.
constexpr int kProgressCount = 8019;

using Piece = FileBase::Piece;

char firstOf(const Piece& piece) { return piece.length != 0 ? piece.text[0] : '\0'; }

// Feeds the parser its lines, one reader piece at a time, seen where they lie
// in the reader's buffer: a line is looked at and copied out only as far as
// the parser needs it. A line is the piece's C text: it ends at a zero byte.
//
// The reader reports the end of the file with the very read that delivers a
// last line without a line end; such a line is handled like every other
// last line, and the source ends with the read that finds nothing. A read
// after the end leaves the current line as it was, as the reader does.
class LineSource {
public:
    LineSource(FileOf<char>& file, const Piece& first) : file_(file), line_(first) {}

    const char* text() const { return line_.text; }
    int length() const { return static_cast<int>(line_.length); }
    char first() const { return firstOf(line_); }
    bool atEnd() const { return ended_; }

    // True when the current line shows no line end: it is a piece of a longer
    // line whose rest follows, or the file's last line.
    bool open() const { return line_.length == 0 || line_.text[line_.length - 1] != '\n'; }

    void next() {
        if (!ended_ && !file_.readpiece(line_)) ended_ = true;
    }

private:
    FileOf<char>& file_;
    Piece line_;
    bool ended_ = false;
};

// Searches by the rules of Str::find over a line of n characters: the first
// position at or after start (0 when start is negative) where the pattern
// begins, or -1.
int findChar(const char* text, int n, char c, int start) {
    if (start < 0) start = 0;
    if (start >= n) return -1;
    const void* hit = std::memchr(text + start, c, static_cast<std::size_t>(n - start));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - text) : -1;
}

// Most lines hold neither key word, and a line without the word's first
// letter cannot hold it: the search runs from letter to letter.
template <std::size_t N>
int findWord(const char* text, int n, const char (&word)[N]) {
    constexpr int m = static_cast<int>(N - 1);
    if (m > n) return -1;
    const char* at = text;
    const char* const last = text + (n - m);
    while (at <= last) {
        at = static_cast<const char*>(std::memchr(at, word[0], static_cast<std::size_t>(last - at) + 1));
        if (!at) return -1;
        if (std::memcmp(at + 1, word + 1, m - 1) == 0) return static_cast<int>(at - text);
        ++at;
    }
    return -1;
}

// A working field: a line's piece is at most 255 characters, and so is
// every value cut from one.
struct Field {
    char text[256];
    std::size_t length = 0;

    void set(const char* from, std::size_t n) {
        std::memcpy(text, from, n);
        length = n;
    }
    char first() const { return length != 0 ? text[0] : '\0'; }
};

// The substring from position `from` to position `to` of the line, both ends
// included, cut by the rules of Str::mid: a start at or past the end becomes
// the last character, an end before the start becomes the start, an end past
// the end becomes the last character.
void cut(Field& field, const char* line, int n, int from, int to) {
    if (n == 0) {
        field.length = 0;
        return;
    }
    if (from < 0) from = 0;
    if (from >= n) from = n - 1;
    if (to < from) to = from;
    if (to >= n) to = n - 1;
    field.set(line + from, static_cast<std::size_t>(to - from + 1));
}

// The parser's working fields, in the order an entry's block keeps them.
struct WorkingEntry {
    enum { kTitle, kKeywords, kFilename, kTotalBytes, kDownloadCount, kDateUploaded, kOwner, kFields };
    Field field[kFields];

    void clear() {
        for (Field& f : field) f.length = 0;
    }
};

// Total bytes, download count and upload date from the line after an entry
// header, whatever that line holds.
void parseFileLine(const char* line, int n, WorkingEntry& entry) {
    const int slash = findChar(line, n, '/', 0);
    cut(entry.field[WorkingEntry::kFilename], line, n, 0, slash - 1);

    const int colon1 = findChar(line, n, ':', 0);
    const int comma1 = findChar(line, n, ',', colon1);
    cut(entry.field[WorkingEntry::kTotalBytes], line, n, colon1 + 1, comma1 - 1);

    const int colon2 = findChar(line, n, ':', comma1);
    const int comma2 = findChar(line, n, ',', colon2);
    cut(entry.field[WorkingEntry::kDownloadCount], line, n, colon2 + 1, comma2 - 1);

    // The date's comma is the count's own whenever the count has one.
    const int comma3 = comma2 != -1 ? comma2 : findChar(line, n, ',', 0);
    if (comma3 == -1) {
        entry.field[WorkingEntry::kDateUploaded].set("N/A", 3);
    } else {
        cut(entry.field[WorkingEntry::kDateUploaded], line, n, comma3 + 1, n);
    }
}

// The value after a key word's colon, to the end of the line. Without a colon
// after the key word the value starts at the line's beginning.
void cutValue(Field& field, const char* line, int n, int keyWord) {
    const int colon = findChar(line, n, ':', keyWord);
    cut(field, line, n, colon + 1, n);
}

// Writes one entry's block into the catalog's storage: the description is
// collected there line by line, the fields follow it when the entry is
// complete. The description keeps no more than a Str holds.
class BlockWriter {
public:
    explicit BlockWriter(CatalogArena& arena) : arena_(arena) {}

    void appendDescription(const char* text, std::size_t length) {
        const std::size_t room = static_cast<std::size_t>(Str::maxLength) - length_;
        if (length > room) length = room;
        if (length == 0) return;
        if (!text_) text_ = arena_.textStart();
        text_ = arena_.room(text_, length_, length);
        std::memcpy(text_ + length_, text, length);
        length_ += length;
    }

    // The finished entry, carved from the storage.
    CatalogEntry* finish(const WorkingEntry& entry) {
        std::size_t more = 1;
        for (const Field& f : entry.field) more += f.length + 1;
        if (!text_) text_ = arena_.textStart();
        text_ = arena_.room(text_, length_, more);
        char* out = text_ + length_;
        *out++ = '\0';
        for (const Field& f : entry.field) {
            std::memcpy(out, f.text, f.length);
            out += f.length;
            *out++ = '\0';
        }
        arena_.finishText(out);
        void* place = arena_.object(sizeof(CatalogEntry), alignof(CatalogEntry));
        CatalogEntry* made =
            new (place) CatalogEntry(text_, static_cast<Str::pos>(length_), CatalogEntry::Carved{});
        text_ = nullptr;
        length_ = 0;
        return made;
    }

private:
    CatalogArena& arena_;
    char* text_ = nullptr;
    std::size_t length_ = 0;
};

}  // namespace

TCatalog::TCatalog(const char* title, const char* fileName)
    : title_(orEmpty(title)), fileName_(orEmpty(fileName)), file_(new FileOf<char>(fileName_.c_str())) {}

TCatalog::~TCatalog() {
    close();
    delete file_;
}

bool TCatalog::open(HWND window, ProgressView* progress, EntryListener* listener) {
    window_ = window;
    progress_ = progress;
    file_->open("r");
    if (!file_->isopen()) {
        open_ = 0;
        return false;
    }
    open_ = 1;
    listener_ = listener;
    const bool built = buildIndex();
    listener_ = nullptr;
    return built;
}

void TCatalog::close() {
    if (open_) {
        open_ = 0;
        file_->closestream();
    }
    window_ = 0;
    while (entries_.count() != 0) {
        entries_.tofirst();
        CatalogEntry* entry = entries_.item();
        if (entry->detailWindow()) windowlink::destroy(entry->detailWindow());
        entries_.remove();
        entry->~CatalogEntry();
    }
    // The entries and their texts go back in one step.
    arena_.release();
}

bool TCatalog::buildIndex() {
    // The entries take about as much room as the part of the file they come from.
    arena_.setOutlook([this] {
        const std::int64_t left = std::int64_t{file_->length()} - file_->position();
        return left > 0 ? static_cast<std::size_t>(left) : std::size_t{0};
    });
    WorkingEntry entry;
    BlockWriter block(arena_);
    bool complete = false;

    // The first entry: the leading lines before it are never looked at. The
    // file has failed when its end was met, even by the read that delivered
    // a line beginning with "[".
    Piece first;
    bool read;
    do {
        read = file_->readpiece(first);
    } while (read && firstOf(first) != '[' && !file_->eof());
    if (!read || file_->eof()) {
        alert::show("Problems finding first library entry", "<TCatalog> Building index",
                    alert::kOk | alert::kIconStop);
        return false;
    }

    LineSource source(*file_, first);
    while (!source.atEnd()) {
        if (source.first() == '[') {
            complete = false;
            const int ownerEnd = findChar(source.text(), source.length(), ']', 0);
            cut(entry.field[WorkingEntry::kOwner], source.text(), source.length(), 0, ownerEnd);
            source.next();
            parseFileLine(source.text(), source.length(), entry);
        }

        const int title = findWord(source.text(), source.length(), "Title");
        if (title != -1) {
            Field& value = entry.field[WorkingEntry::kTitle];
            cutValue(value, source.text(), source.length(), title);
            if (value.first() == '\n') {
                const Field& filename = entry.field[WorkingEntry::kFilename];
                value.set(filename.text, filename.length);
            }
        }

        const int keywords = findWord(source.text(), source.length(), "Keywords");
        if (keywords != -1) {
            cutValue(entry.field[WorkingEntry::kKeywords], source.text(), source.length(), keywords);
            source.next();
            // A lone line end closes a line that filled whole reader pieces;
            // only a line end that follows a closed line is an empty line.
            bool lineOpen = false;
            while (source.first() != '[' && !source.atEnd()) {
                if (source.first() != '\n' || lineOpen) {
                    block.appendDescription(source.text(), static_cast<std::size_t>(source.length()));
                    lineOpen = source.open();
                }
                source.next();
            }

            if (progress_) {
                char count[24];
                const auto written = std::to_chars(count, count + sizeof count - 1, entries_.count());
                *written.ptr = '\0';
                progress_->setItemText(kProgressCount, count);
                progress_->repaintNow();
            }
            CatalogEntry* made = block.finish(entry);
            entries_.insert(made);
            if (listener_) {
                // The title ends at its first zero byte, as the entry reads it.
                const Field& title = entry.field[WorkingEntry::kTitle];
                listener_->entryMade(*made, {made->title(), strnlen(title.text, title.length)});
            }
            entry.clear();
            complete = true;
        }

        if (!complete) source.next();
    }
    return true;
}

#include "catalog/TCatalog.h"

#include <charconv>
#include <cstring>
#include <string>

#include "support/Alert.h"

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

// The control of the progress box that shows the running count.
constexpr int kProgressCount = 8019;

bool endsWithLineEnd(const char* text, std::size_t length) {
    return length != 0 && text[length - 1] == '\n';
}

// Feeds the parser its lines, one reader piece at a time.
//
// The reader reports the end of the file with the very read that delivers a
// last line without a line end; the source holds that report back for one
// read, so such a line is handled like every other last line. A read after
// the end leaves the current line as it was, as the reader does.
//
// The current line is copied into its Str only when the parser asks for it:
// description lines are looked at for their first character and appended
// whole, and most of a catalog's lines are description lines.
class LineSource {
public:
    explicit LineSource(FileOf<char>& file) : file_(file) {}

    // Starts on a line already read from the file.
    void start(const char* text) { take(text, std::strlen(text)); }

    const Str& line() {
        if (!copied_) {
            line_ = text_;
            copied_ = true;
        }
        return line_;
    }
    const char* text() const { return text_; }
    std::size_t length() const { return length_; }
    char first() const { return text_[0]; }
    bool atEnd() const { return ended_; }

    // True when the current line shows no line end: it is a piece of a longer
    // line whose rest follows, or the file's last line.
    bool open() const { return !endsWithLineEnd(text_, length_); }

    void next() {
        if (heldBack_) {
            heldBack_ = false;
            ended_ = true;
            return;
        }
        const char* text = file_.readline();
        const std::size_t length = std::strlen(text);
        if (file_.eof()) {
            if (!delivered(text, length)) {
                ended_ = true;
                return;
            }
            heldBack_ = true;
        }
        take(text, length);
    }

private:
    // Whether a read that met the end of the file delivered a line. One that
    // found nothing left the previous line in place. A delivered last line
    // shows no line end; the previous line lacked one only when it filled a
    // whole piece (or held a zero byte), and such a line is kept for just
    // this comparison.
    bool delivered(const char* text, std::size_t length) const {
        if (length == 0 || endsWithLineEnd(text, length)) return false;
        return !previousOpen_ || openCopy_.compare(0, std::string::npos, text, length) != 0;
    }

    void take(const char* text, std::size_t length) {
        text_ = text;
        length_ = length;
        copied_ = false;
        previousOpen_ = open();
        if (previousOpen_) openCopy_.assign(text, length);
    }

    FileOf<char>& file_;
    const char* text_ = "";
    std::size_t length_ = 0;
    Str line_;
    bool copied_ = false;
    bool previousOpen_ = false;
    std::string openCopy_;
    bool heldBack_ = false;
    bool ended_ = false;
};

// Where a key word first stands in the current line, or -1. Most lines hold
// neither key word, and a line without the word's first letter cannot hold
// it: that quick test spares them the full search.
Str::pos findKeyWord(LineSource& source, const char* word) {
    if (!std::strchr(source.text(), word[0])) return -1;
    return source.line().find(word, 0);
}

// The parser's working fields. They are held whole: a value longer than the
// catalog format's usual widths stays as the file gives it.
struct WorkingEntry {
    std::string title, keywords, filename, totalBytes, downloadCount, dateUploaded, owner;
    // Collected here and made into the entry's Str once, at completion, so a
    // long description is not copied again for every line appended to it.
    std::string description;

    void clear() {
        title.clear();
        keywords.clear();
        filename.clear();
        totalBytes.clear();
        downloadCount.clear();
        dateUploaded.clear();
        owner.clear();
        description.clear();
    }

    // The entry's Str keeps no more than this anyway; stopping here bounds
    // the work and the memory a runaway description can take.
    void appendDescription(const char* text, std::size_t length) {
        const std::size_t room = static_cast<std::size_t>(Str::maxLength) - description.size();
        description.append(text, length < room ? length : room);
    }
};

// The substring from position `from` to position `to` of the line, both ends
// included, cut by the rules of Str::mid: a start at or past the end becomes
// the last character, an end before the start becomes the start, an end past
// the end becomes the last character. It goes straight into the working field
// rather than through a temporary string: every entry cuts seven of them.
void cut(std::string& field, const Str& line, int from, int to) {
    const int n = line.length();
    if (n == 0) {
        field.clear();
        return;
    }
    if (from < 0) from = 0;
    if (from >= n) from = n - 1;
    if (to < from) to = from;
    if (to >= n) to = n - 1;
    field.assign(line.text() + from, static_cast<std::size_t>(to - from + 1));
}

// Total bytes, download count and upload date from the line after an entry
// header, whatever that line holds.
void parseFileLine(const Str& line, WorkingEntry& entry) {
    const Str::pos slash = line.find("/", 0);
    cut(entry.filename, line, 0, slash - 1);

    const Str::pos colon1 = line.find(":", 0);
    const Str::pos comma1 = line.find(",", colon1);
    cut(entry.totalBytes, line, colon1 + 1, comma1 - 1);

    const Str::pos colon2 = line.find(":", comma1);
    const Str::pos comma2 = line.find(",", colon2);
    cut(entry.downloadCount, line, colon2 + 1, comma2 - 1);

    // The date's comma is the count's own whenever the count has one.
    const Str::pos comma3 = comma2 != -1 ? comma2 : line.find(",", 0);
    if (comma3 == -1) {
        entry.dateUploaded = "N/A";
    } else {
        cut(entry.dateUploaded, line, comma3 + 1, line.length());
    }
}

// The value after a key word's colon, to the end of the line. Without a colon
// after the key word the value starts at the line's beginning.
void cutValue(std::string& field, const Str& line, Str::pos keyWord) {
    const Str::pos colon = line.find(":", keyWord);
    cut(field, line, colon + 1, line.length());
}

}  // namespace

TCatalog::TCatalog(const char* title, const char* fileName)
    : title_(orEmpty(title)), fileName_(orEmpty(fileName)), file_(new FileOf<char>(fileName_.c_str())) {}

TCatalog::~TCatalog() {
    close();
    delete file_;
}

bool TCatalog::open(HWND window, ProgressView* progress) {
    window_ = window;
    progress_ = progress;
    file_->open("r");
    if (!file_->isopen()) {
        open_ = 0;
        return false;
    }
    open_ = 1;
    return buildIndex();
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
        delete entry;
    }
}

bool TCatalog::buildIndex() {
    WorkingEntry entry;
    bool complete = false;

    // The first entry: the leading lines before it are never looked at. The
    // file has failed when its end was met, even by the read that delivered
    // a line beginning with "[".
    const char* first;
    do {
        first = file_->readline();
    } while (first[0] != '[' && !file_->eof());
    if (file_->eof()) {
        alert::show("Problems finding first library entry", "<TCatalog> Building index",
                    alert::kOk | alert::kIconStop);
        return false;
    }

    LineSource source(*file_);
    source.start(first);
    while (!source.atEnd()) {
        if (source.first() == '[') {
            complete = false;
            const Str& header = source.line();
            cut(entry.owner, header, 0, header.find("]", 0));
            source.next();
            parseFileLine(source.line(), entry);
        }

        const Str::pos title = findKeyWord(source, "Title");
        if (title != -1) {
            cutValue(entry.title, source.line(), title);
            if (entry.title[0] == '\n') entry.title = entry.filename;
        }

        const Str::pos keywords = findKeyWord(source, "Keywords");
        if (keywords != -1) {
            cutValue(entry.keywords, source.line(), keywords);
            source.next();
            // A lone line end closes a line that filled whole reader pieces;
            // only a line end that follows a closed line is an empty line.
            bool lineOpen = false;
            while (source.first() != '[' && !source.atEnd()) {
                if (source.first() != '\n' || lineOpen) {
                    entry.appendDescription(source.text(), source.length());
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
            entries_.insert(new CatalogEntry(entry.title.c_str(), entry.keywords.c_str(),
                                             entry.filename.c_str(), entry.totalBytes.c_str(),
                                             entry.downloadCount.c_str(),
                                             entry.dateUploaded.c_str(), entry.owner.c_str(),
                                             entry.description.c_str()));
            entry.clear();
            complete = true;
        }

        if (!complete) source.next();
    }
    return true;
}

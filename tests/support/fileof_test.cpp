#include "support/FileOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/Alert.h"
#include "tests/common/AlertRecorder.h"
#include "tests/common/FolderTest.h"

namespace {

class FileOfTest : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        if (HasFatalFailure()) return;
        dir_ = folder("files").string();
    }

    std::string write(const std::string& name, const std::string& bytes) { return writeFile(dir_ + "/" + name, bytes); }

    // The alerts shown so far, in order.
    std::vector<fixture::AlertRecord>& shown() { return fixture::AlertRecorder::shown(); }

    std::string dir_;
    fixture::AlertRecorder alerts_;
};

using Reads = std::vector<std::pair<std::string, int>>;   // line, eof() after it

Reads readAll(FileOf<char>& file, std::size_t calls) {
    Reads reads;
    for (std::size_t i = 0; i < calls; ++i) {
        const std::string line = file.readline();
        reads.emplace_back(line, file.eof());
    }
    return reads;
}

TEST_F(FileOfTest, TextModeReads) {
    const std::string x255(255, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        Reads expected;
    };
    const Case cases[] = {
        {"CR LF lines: the extra read repeats the last line and sets eof",
         "A\r\nB\r\n", {{"A\n", 0}, {"B\n", 0}, {"B\n", 1}}},
        {"no final line end: eof with the last line", "A\r\nB", {{"A\n", 0}, {"B", 1}}},
        {"empty file", "", {{"", 1}}},
        {"300 characters: pieces of 255", std::string(300, 'p') + "\n",
         {{std::string(255, 'p'), 0}, {std::string(45, 'p') + "\n", 0}}},
        {"exactly 255 then CR LF", x255 + "\r\n", {{x255, 0}, {"\n", 0}, {"\n", 1}}},
        {"dropped CRs do not count towards 255", std::string(254, 'x') + "\ryz\n",
         {{std::string(254, 'x') + "y", 0}, {"z\n", 0}}},
        {"Ctrl-Z inside a line ends the file", "A\nB\x1A" "C\nD\n", {{"A\n", 0}, {"B", 1}, {"B", 1}}},
        {"Ctrl-Z at a line start", "A\n\x1A" "C\n", {{"A\n", 0}, {"A\n", 1}}},
        {"every CR dropped", "a\rb\r\r\n\r\n", {{"ab\n", 0}, {"\n", 0}, {"\n", 1}}},
        {"bare LF lines", "one\ntwo\n", {{"one\n", 0}, {"two\n", 0}, {"two\n", 1}}},
        {"a trailing CR only", "A\r", {{"A", 1}}},
        {"bytes kept as they are", "\xE9t\xC3\xA9\n", {{"\xE9t\xC3\xA9\n", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileOf<char> file(write("case.txt", c.bytes).c_str());
        file.open();
        ASSERT_EQ(file.isopen(), 1);
        EXPECT_EQ(readAll(file, c.expected.size()), c.expected);
    }
    EXPECT_TRUE(shown().empty());
}

// A large file, read across many buffer refills, gives the same lines as a
// plain model of the text-mode rules.
TEST_F(FileOfTest, LargeFileMatchesTheTextModeRules) {
    std::string bytes;
    for (int i = 0; bytes.size() < 600000; ++i) {
        bytes += std::string(static_cast<std::size_t>(i * 37 % 700), static_cast<char>('a' + i % 26));
        bytes += (i % 3 == 0) ? "\r\n" : (i % 3 == 1) ? "\n" : "\r\r\n";
    }
    bytes += "last";

    std::vector<std::string> expected;
    std::string current;
    for (char ch : bytes) {
        if (ch == '\r') continue;
        current += ch;
        if (ch == '\n' || current.size() == 255) {
            expected.push_back(current);
            current.clear();
        }
    }
    expected.push_back(current);

    FileOf<char> file(write("big.txt", bytes).c_str());
    file.open();
    std::vector<std::string> got;
    while (!file.eof()) got.push_back(file.readline());
    // The last line has no line feed, so no extra read repeats it.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(file.length(), static_cast<std::int32_t>(bytes.size()));
}

// The reads of a file as the text-mode rules give them, each with eof()
// after it: CRs dropped, a Ctrl-Z ending the file, pieces of at most 255
// characters up to a line feed, each seen as a C text; a read after the end
// gives the last piece again.
// *afterEnd says the last of them is such a read, which finds nothing.
Reads modelReads(const std::string& bytes, bool* afterEnd) {
    *afterEnd = false;
    std::string text;
    for (char c : bytes) {
        if (c == '\x1A') break;
        if (c != '\r') text += c;
    }
    Reads reads;
    std::size_t at = 0;
    std::string last;
    bool ended = false;
    while (at < text.size()) {
        const std::size_t lf = text.find('\n', at);
        const std::size_t end = std::min(lf == std::string::npos ? text.size() : lf + 1, at + 255);
        const std::string piece = text.substr(at, end - at);
        at = end;
        ended = at == text.size() && piece.back() != '\n' && piece.size() < 255;
        last = piece.substr(0, piece.find('\0'));
        reads.emplace_back(last, ended ? 1 : 0);
        if (ended) return reads;
    }
    reads.emplace_back(last, 1);
    *afterEnd = true;
    return reads;
}

// readpiece() sees each line where it lies in the reader's buffer, and
// readline() copies it out: both must give the reads of the text-mode rules,
// also where a line, a CR LF, a CR alone, a Ctrl-Z or a zero byte meets the
// end of a buffer's fill; a read that finds nothing more gives the last line
// again.
TEST_F(FileOfTest, PiecesAndLinesFollowTheRulesAcrossBufferFills) {
    const std::size_t fill = 64 * 1024;   // at least one buffer's worth, whatever its size
    auto lines = [](std::size_t bytes, const char* end) {
        std::string text;
        for (int i = 0; text.size() < bytes; ++i) {
            text += std::string(static_cast<std::size_t>(1 + i * 53 % 300), static_cast<char>('a' + i % 26));
            text += end;
        }
        return text;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"CR LF lines over several fills", lines(5 * fill, "\r\n")},
        {"LF lines ending in a last line without one", lines(3 * fill, "\n") + "tail"},
        {"a run of CRs longer than a fill", "A\r\n" + std::string(3 * fill, '\r') + "B\r\nC"},
        {"a Ctrl-Z far into the file", lines(2 * fill, "\r\n") + "end\x1A" "after\r\n"},
        {"zero bytes inside lines", lines(fill, "\n") + std::string("x\0y\n\0\nz", 7) + lines(fill, "\r\n")},
        {"a last line end exactly at a fill's end", std::string(fill - 1, 'q') + "\n"},
        {"only CRs", std::string(fill + 10, '\r')},
        {"a CR LF split by a fill's end", std::string(fill - 1, 'c') + "\r\nnext\r\n"},
        {"a CR alone at a fill's end", std::string(fill - 1, 'c') + "\rnext\r\n"},
        {"CRs alone and doubled, in long lines", lines(2 * fill, "\r\r\n") + lines(fill, "\rx\r") + "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool afterEnd = false;
        const Reads expected = modelReads(c.bytes, &afterEnd);
        const std::string path = write("pieces.txt", c.bytes);
        FileOf<char> byLine(path.c_str());
        byLine.open();
        EXPECT_EQ(readAll(byLine, expected.size()), expected);

        FileOf<char> byPiece(path.c_str());
        byPiece.open();
        Reads pieces;
        for (std::size_t reads = 0; reads < expected.size(); ++reads) {
            FileBase::Piece piece{};
            const bool read = byPiece.readpiece(piece);
            ASSERT_EQ(std::string(piece.text, piece.bytes).substr(0, piece.length), std::string(piece.text, piece.length));
            pieces.emplace_back(std::string(piece.text, piece.length), byPiece.eof());
            // Only a read after the end finds nothing.
            EXPECT_EQ(read, !(afterEnd && reads + 1 == expected.size())) << "read " << reads;
        }
        EXPECT_EQ(pieces, expected);
    }
    EXPECT_TRUE(shown().empty());
}

TEST_F(FileOfTest, MissingFileIsNotOpenAndReadingShowsTheBox) {
    FileOf<char> file((dir_ + "/absent.CAT").c_str());
    file.open();
    EXPECT_EQ(file.isopen(), 0);
    EXPECT_EQ(file.hasname(), 1);
    EXPECT_EQ(file.eof(), 1);
    EXPECT_EQ(file.length(), 0);
    EXPECT_EQ(file.handle(), 0);
    EXPECT_STREQ(file.readline(), "");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Error: File is not open of not readable");
    EXPECT_EQ(shown()[0].caption, "FileOf<T>");
    EXPECT_EQ(shown()[0].style, alert::kIconStop);
}

TEST_F(FileOfTest, WriteModeFormatsButDoesNotRead) {
    const std::string path = dir_ + "/out.txt";
    FileOf<char> file(path.c_str());
    file.open("w");
    ASSERT_EQ(file.isopen(), 1);
    EXPECT_GT(file.handle(), 0);
    file.print("%s=%d\n", "count", 42);
    file.print("%s", std::string(400, 'L').c_str());   // cut to the 255 the buffer holds
    EXPECT_EQ(file.length(), 9 + 255);

    file.readline();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Error: File is not open of not readable");
    file.closestream();

    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "count=42\n" + std::string(255, 'L'));

    // A reader does not write.
    FileOf<char> reader(path.c_str());
    reader.open();
    reader.print("ignored");
    reader.closestream();
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), written);
}

TEST_F(FileOfTest, ReopeningStartsFromTheFirstLine) {
    FileOf<char> file(write("cat.txt", "first\r\nsecond\r\n").c_str());
    file.open();
    file.readline();
    file.readline();
    file.readline();
    ASSERT_EQ(file.eof(), 1);

    file.closestream();
    EXPECT_EQ(file.isopen(), 0);
    EXPECT_EQ(file.hasname(), 1);
    file.open();
    EXPECT_EQ(file.eof(), 0);
    EXPECT_STREQ(file.readline(), "first\n");

    // Opening again while open starts over as well.
    file.open();
    EXPECT_STREQ(file.readline(), "first\n");
    EXPECT_TRUE(shown().empty());
}

TEST_F(FileOfTest, CloseAssignAndNamelessObjects) {
    const std::string first = write("one.txt", "one\n");
    const std::string second = write("two.txt", "two\n");
    FileOf<char> file(first.c_str());
    EXPECT_STREQ(file.name(), first.c_str());
    file.open();
    file.close();
    EXPECT_EQ(file.isopen(), 0);
    EXPECT_EQ(file.hasname(), 0);
    file.open();   // no name: stays not open
    EXPECT_EQ(file.isopen(), 0);

    file.assign(second.c_str());
    file.open();
    EXPECT_STREQ(file.readline(), "two\n");

    FileOf<char> nameless(nullptr);
    EXPECT_EQ(nameless.hasname(), 0);
    nameless.open();
    EXPECT_EQ(nameless.isopen(), 0);
    nameless.close();
    nameless.closestream();
}

TEST_F(FileOfTest, ModeDecidesAccess) {
    const std::string path = write("mode.txt", "text\n");
    FileOf<char> file(path.c_str());
    file.open("rb");
    EXPECT_STREQ(file.readline(), "text\n");
    // An unreadable object reports and keeps its line as it was.
    file.open("a");
    ASSERT_EQ(file.isopen(), 1);
    EXPECT_STREQ(file.readline(), "text\n");
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(FileOfTest, ReadingADirectoryEnds) {
    // Refused at the open or failing on the read, a directory must end, or a
    // read-until-eof loop never does.
    FileOf<char> file(dir_.c_str());
    file.open();
    for (int i = 0; i < 3 && !file.eof(); ++i) file.readline();
    EXPECT_EQ(file.eof(), 1);
}

}  // namespace

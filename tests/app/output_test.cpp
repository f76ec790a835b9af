// What --find prints, read back as a script reads it: each --json line parsed
// by a strict JSON reader, each TSV line split at its tabs and unescaped, for
// catalogs whose names and texts hold what breaks a careless writer.
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include "app/CommandLine.h"
#include "tests/app/CommandLineRun.h"
#include "support/DisplayText.h"
#include "tests/common/FolderTest.h"

namespace {

// One flat JSON object, as RFC 8259 has it: string, number and null values.
struct JsonObject {
    using Value = std::variant<std::nullptr_t, std::string, long long>;
    // The map gives up the order the members had on the line, so the tests look them up by key and
    // can't tell one order from another.
    std::map<std::string, Value> members;
};

// A strict reader of one such object on one line; nothing on a failure.
class JsonReader {
public:
    // Reads left to right with one cursor, at_, which the helpers below move forward. An empty
    // optional means failure, and the reader is then dropped wherever it stood, so no helper has
    // to put the cursor back.
    static std::optional<JsonObject> object(const std::string& line) {
        // Checked for the whole line first, because string() copies bytes from 0x80 up as they
        // come and doesn't look at them again.
        if (!isValidUtf8(line)) return std::nullopt;
        JsonReader r(line);
        JsonObject object;
        r.blanks();
        if (!r.take('{')) return std::nullopt;
        r.blanks();
        // An empty object closes here. Past this point a member has to follow, both after the
        // brace and after a comma, so {"a":1,} fails: string() finds the closing brace where a
        // quote must stand.
        if (!r.take('}')) {
            do {
                r.blanks();
                std::optional<std::string> key = r.string();
                r.blanks();
                if (!key || !r.take(':')) return std::nullopt;
                r.blanks();
                std::optional<JsonObject::Value> value = r.value();
                // emplace inserts nothing when the key is already there, so a repeated member
                // makes the line fail instead of one value quietly winning.
                if (!value || !object.members.emplace(*key, *value).second) return std::nullopt;
                r.blanks();
            } while (r.take(','));
            if (!r.take('}')) return std::nullopt;
        }
        r.blanks();
        // Anything left after the closing brace fails the line, such as a second object or a stray
        // quote.
        if (r.at_ != line.size()) return std::nullopt;
        return object;
    }

private:
    explicit JsonReader(const std::string& text) : text_(text) {}

    // Moves on only when the character matches. A refusal costs nothing, so callers can use it to
    // try an alternative or to skip an optional sign.
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    // Two kinds of nothing must be kept apart here: a JSON null comes back as a filled optional
    // holding nullptr, a syntax error as an empty optional.
    std::optional<JsonObject::Value> value() {
        // compare cuts the range at the end of the text, so a short rest is merely unequal. A word
        // such as nullx gets through here, and object() then stops at the x.
        if (text_.compare(at_, 4, "null") == 0) {
            at_ += 4;
            return JsonObject::Value(nullptr);
        }
        if (at_ < text_.size() && text_[at_] == '"') {
            std::optional<std::string> s = string();
            if (!s) return std::nullopt;
            return JsonObject::Value(*s);
        }
        // Integers only: the counts and sizes are whole numbers.
        const std::size_t start = at_;
        // The result is ignored because the sign is optional, but a digit must follow it. For 1.5
        // the reader takes the 1, and object() fails at the point, where it wants a comma or a
        // brace.
        take('-');
        if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return std::nullopt;
        // JSON allows no leading zeros: 0 passes, 007 doesn't.
        if (text_[at_] == '0' && at_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_ + 1])))
            return std::nullopt;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        return JsonObject::Value(std::stoll(text_.substr(start, at_ - start)));
    }
    std::optional<unsigned> hex4() {
        if (at_ + 4 > text_.size()) return std::nullopt;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
            else return std::nullopt;
        }
        return v;
    }
    // Appends one code point as UTF-8. The euro sign, 0x20AC, takes the three-byte branch: 0xE0 |
    // 2 is E2, then 0x80 | 0x02 is 82 and 0x80 | 0x2C is AC. The caller has already refused lone
    // surrogates, and a pair can't give more than 0x10FFFF, so four bytes are enough.
    static void utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | cp >> 6);
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | cp >> 12);
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | cp >> 18);
            out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    // Serves keys and text values alike. It returns the text with its escapes resolved, or nothing
    // if the opening or closing quote is missing.
    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;   // raw control characters are not JSON
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char e = text_[at_++];
            // The two strings run in parallel: the letter's place in the first picks its meaning
            // from the second. An n stands at index 5, and so does the line feed. Change both
            // together.
            static const std::string kSimple = "\"\\/bfnrt", kMeant = "\"\\/\b\f\n\r\t";
            if (const std::size_t k = kSimple.find(e); k != std::string::npos) {
                out += kMeant[k];
            } else if (e == 'u') {
                std::optional<unsigned> cp = hex4();
                if (!cp) return std::nullopt;
                if (*cp >= 0xD800 && *cp < 0xDC00) {   // a pair, or no valid text
                    if (!take('\\') || !take('u')) return std::nullopt;
                    const std::optional<unsigned> low = hex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000) return std::nullopt;
                    *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*cp >= 0xDC00 && *cp < 0xE000) {
                    // A low half with no high half before it stands for no character.
                    return std::nullopt;
                }
                utf8(out, *cp);
            } else {
                return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    // Only a reference, so the line must outlive the reader. object() sees to that, as its reader
    // is a local that ends with the call.
    const std::string& text_;
    std::size_t at_ = 0;
};

// Gathers six bits per digit and gives out a byte as soon as eight are there. For yQ== the digits
// 50 and 16 make 3216 in twelve bits; shifted right by 4 that is 0xC9, and the four bits left over
// are dropped at the padding.
std::string fromBase64(const std::string& text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') break;
        const std::size_t v = digits.find(c);
        // This text is no path of a catalog, so a bad encoding shows up in the test as a file that
        // no line leads to.
        if (v == std::string::npos) return "<not base64>";
        group = group << 6 | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits already given out stay in the upper part of group, and the mask keeps them out
            // of the byte.
            out += char(group >> bits & 0xFF);
        }
    }
    return out;
}

// A TSV line's fields, each unescaped.
std::vector<std::string> tsvFields(const std::string& line) {
    // Starts with one field, so an empty line gives one empty field and a tab at the end gives an
    // empty last one.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            fields.emplace_back();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            // The escaped character is consumed together with its backslash. That keeps \\t apart
            // from \t: the first reads back as a backslash and a t, the second as a tab.
            const char e = line[++i];
            fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            fields.back() += line[i];
        }
    }
    return fields;
}

// Splits at line feeds alone. A raw carriage return stays in its line, while a raw line feed in a
// name makes an extra line, which the tests' counts notice.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class FindOutput : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        // Ends in a slash because the tests build the paths they expect as cats + name and compare
        // them byte for byte with the printed ones.
        cats = folder("cats").string() + "/";
    }

    // A catalog of one entry whose keyword is word.
    std::string writeCatalog(const std::string& name, const std::string& word, const std::string& title = "Plain",
                             const std::string& bytes = "1024", const std::string& count = "12") {
        // Bytes and count go in as plain text, so a test can also pass what is no number, such as
        // "lots".
        return writeFile(cats + name, "LIB 1  \"Test Library\"\r\n\r\n[1,1]\r\nONE.ZIP/Binary   Bytes: " + bytes +
                                          ", Count: " + count + ", 01-Jan-93\r\n\r\n    Title   : " + title +
                                          "\r\n    Keywords: " + word + "\r\n\r\n    Text.\r\n");
    }

    using Run = clitest::Run;
    Run find(const std::string& query, bool json) {
        std::vector<std::string> arguments = {"--find", query, "--catdir", cats};
        if (json) arguments.push_back("--json");
        return clitest::run(std::move(arguments));
    }

    std::string cats;
};

// File names that a line-based or a careless JSON writer turns into another
// name, or into a line nobody can read.
const struct {
    // Names the case in failure messages, where the name itself could be unreadable.
    const char* what;
    std::string name;
} kHostileNames[] = {
    {"a tab", "TAB\tNAME.CAT"},
    {"a line feed", "LINE\nFEED.CAT"},
    {"a carriage return", "CR\rNAME.CAT"},
    {"a quote and a backslash", "SAY\"HI\\THERE.CAT"},
    {"a backslash before a t", "BACK\\tSLASH.CAT"},
    {"a control character", "BELL\x07.CAT"},
    {"Latin-1 bytes, not UTF-8", "CAF\xC9.CAT"},
    {"a lone continuation byte", "ODD\x80\x80.CAT"},
    {"a cut-off UTF-8 sequence", "CUT\xE2\x82.CAT"},
    {"valid UTF-8", "CAF\xC3\x89 \xE2\x82\xAC.CAT"},
    {"blanks around the name", " BLANKS .CAT"},
};

TEST_F(FindOutput, JsonLinesNameTheirFileWhateverItsName) {
    for (const auto& c : kHostileNames) writeCatalog(c.name, "hostile");
    const Run r = find("hostile", true);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> printed = lines(r.out);
    // With the lookups below, this count makes the match one to one: as many lines as files, and a
    // line for each file.
    EXPECT_EQ(printed.size(), std::size(kHostileNames)) << r.out;

    std::map<std::string, JsonObject> byPath;   // by the bytes the line leads back to
    for (const std::string& line : printed) {
        const std::optional<JsonObject> object = JsonReader::object(line);
        ASSERT_TRUE(object) << "not JSON: " << line;
        const auto& m = object->members;
        ASSERT_TRUE(m.count("path") && std::holds_alternative<std::string>(m.at("path"))) << line;
        const std::string path = std::get<std::string>(m.at("path"));
        std::string bytes = path;
        // When path_bytes is there, it is the real path and the readable one is for display.
        if (m.count("path_bytes")) bytes = fromBase64(std::get<std::string>(m.at("path_bytes")));
        byPath[bytes] = *object;
    }
    for (const auto& c : kHostileNames) {
        const std::string path = cats + c.name;
        // Must stop the test here, since operator[] below would otherwise add an empty object for
        // the missing path.
        ASSERT_TRUE(byPath.count(path)) << c.what << ": no line leads to the file";
        const auto& m = byPath[path].members;
        // The readable path is the name as the display shows it; its bytes
        // are given apart exactly when they are not UTF-8 themselves.
        EXPECT_EQ(std::get<std::string>(m.at("path")), displayUtf8(path)) << c.what;
        EXPECT_EQ(m.count("path_bytes"), isValidUtf8(path) ? 0u : 1u) << c.what;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << c.what;
    }
}

TEST_F(FindOutput, TsvLinesNameTheirFileWhateverItsName) {
    for (const auto& c : kHostileNames) writeCatalog(c.name, "hostile");
    const Run r = find("hostile", false);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> printed = lines(r.out);
    EXPECT_EQ(printed.size(), std::size(kHostileNames)) << r.out;
    std::map<std::string, std::vector<std::string>> byPath;
    for (const std::string& line : printed) {
        const std::vector<std::string> fields = tsvFields(line);
        // A tab left unescaped in a name would split it and give more than seven fields.
        ASSERT_EQ(fields.size(), 7u) << line;
        byPath[fields[0]] = fields;
    }
    for (const auto& c : kHostileNames) {
        const std::string path = cats + c.name;
        ASSERT_TRUE(byPath.count(path)) << c.what << ": no line names the file";
        EXPECT_EQ(byPath[path][2], "ONE.ZIP") << c.what;
    }
}

TEST_F(FindOutput, TextsAndNumbersReadBackAsTheCatalogHasThem) {
    const struct {
        const char* what;
        std::string title, bytes, count;
        JsonObject::Value jsonBytes, jsonCount;
    } cases[] = {
        {"plain numbers", "Plain", "1024", "12", 1024LL, 12LL},
        {"grouped digits", "Grouped", "1.048.576", "3.000", 1048576LL, 3000LL},
        {"no numbers", "Words", "lots", "?", nullptr, nullptr},
        {"a negative count", "Signed", "-5", "+5", nullptr, nullptr},
        {"quotes, a backslash and a tab", "say \"hi\" \\ to\tall", "0", "0", 0LL, 0LL},
        {"a control character and Latin-1", "bell\x07 caf\xE9", "7", "8", 7LL, 8LL},
        {"beyond what 64 bits hold", "Huge", "99999999999999999999", "1", nullptr, 1LL},
    };
    // Numbers the files in table order. Both checking loops below start again from 0 and rebuild
    // the same names, so the three must go through the table alike.
    int n = 0;
    for (const auto& c : cases) {
        writeCatalog("C" + std::to_string(n++) + ".CAT", "textcase", c.title, c.bytes, c.count);
    }
    const Run json = find("textcase", true);
    ASSERT_EQ(json.status, 0) << json.err;
    std::map<std::string, JsonObject> byPath;
    for (const std::string& line : lines(json.out)) {
        const std::optional<JsonObject> object = JsonReader::object(line);
        ASSERT_TRUE(object) << "not JSON: " << line;
        byPath[std::get<std::string>(object->members.at("path"))] = *object;
    }
    n = 0;
    for (const auto& c : cases) {
        const std::string path = cats + "C" + std::to_string(n++) + ".CAT";
        ASSERT_TRUE(byPath.count(path)) << c.what;
        const auto& m = byPath[path].members;
        EXPECT_EQ(std::get<std::string>(m.at("title")), displayUtf8(c.title)) << c.what;
        // Compares the kind as well as the value: a null doesn't equal 0, nor does the text "1024"
        // equal the number.
        EXPECT_EQ(m.at("bytes"), c.jsonBytes) << c.what;
        EXPECT_EQ(m.at("downloads"), c.jsonCount) << c.what;
        for (const char* key : {"catalog", "file", "date"}) {
            EXPECT_TRUE(m.count(key) && std::holds_alternative<std::string>(m.at(key))) << c.what << " " << key;
        }
    }
    const Run tsv = find("textcase", false);
    std::map<std::string, std::vector<std::string>> tsvByPath;
    for (const std::string& line : lines(tsv.out)) {
        const std::vector<std::string> fields = tsvFields(line);
        ASSERT_EQ(fields.size(), 7u) << line;
        tsvByPath[fields[0]] = fields;
    }
    n = 0;
    for (const auto& c : cases) {
        const std::string path = cats + "C" + std::to_string(n++) + ".CAT";
        ASSERT_TRUE(tsvByPath.count(path)) << c.what;
        EXPECT_EQ(tsvByPath[path][3], displayUtf8(c.title)) << c.what;
    }
}

// Which argument of a start with windows is an option nobody takes: the
// window system's own options with their values pass, in each of their forms.
TEST(StartOptions, OnlyWhatNobodyTakesIsUnknown) {
    // The expected result is the first option that nobody takes, so --fnd is named and the -y
    // after it isn't. An empty text means that all of them are known.
    const struct {
        std::vector<std::string> arguments;
        std::string unknown;
    } cases[] = {
        {{}, ""},
        {{"A.CAT", "-", "B.CAT"}, ""},
        {{"-platform", "offscreen", "-style", "fusion", "-reverse", "A.CAT"}, ""},
        {{"--platform", "offscreen", "--style=fusion", "-stylesheet=x.qss", "-qmljsdebugger=port:1"}, ""},
        {{"-display", ":0", "-geometry", "10x10", "-title", "t", "-name", "n", "-widgetcount"}, ""},
        // A value that looks like an option is still the value.
        {{"-style", "-reverse", "-qwindowtitle", "--fnd"}, ""},
        {{"--", "-x", "--fnd"}, ""},
        {{"-x"}, "-x"},
        {{"A.CAT", "--fnd", "-y"}, "--fnd"},
        {{"-platform=offscreen"}, "-platform=offscreen"},
        {{"-reverse=yes"}, "-reverse=yes"},
        {{"-styles", "fusion"}, "-styles"},
        {{"---style", "fusion"}, "---style"},
        // A value missing at the end takes nothing with it.
        {{"A.CAT", "-style"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The program's name takes the place of argv[0]. It has to go in before the pointers are
        // collected, because an insertion can move the strings they point into.
        arguments.insert(arguments.begin(), "morlevix");
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        // The closing null is not part of the count passed below, as with the argv that main
        // receives.
        argv.push_back(nullptr);
        EXPECT_EQ(unknownStartOption(static_cast<int>(arguments.size()), argv.data()), c.unknown)
            << testing::PrintToString(c.arguments);
    }
}

}  // namespace

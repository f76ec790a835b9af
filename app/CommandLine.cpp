/*
 * Answers the modes that need no window: search, look-up by file name, reindexing, help and
 * version. runCommandLine first looks for one of its options and leaves the arguments alone when
 * there is none; otherwise parse fills an Options, the catalogs directory is settled, and a
 * Concordance is brought up to date before anything is read from it. Hits become TSV or JSON lines
 * through addLine, answers going to out and messages to err, and the exit status tells the
 * outcome. unknownStartOption stands apart: it checks the arguments of a start with windows.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogValues.h"
#include "catalog/CatalogsDirectorySetting.h"
#include "search/Concordance.h"
#include "search/Query.h"
#include "support/DisplayText.h"
#include "support/HomePath.h"
#include "yourfiles/FolderList.h"

#ifndef MORLEVIX_VERSION
// Stands in only when the build defines no version of its own.
#define MORLEVIX_VERSION "1.0"
#endif

namespace {

// Printed whole by --help. The option names and exit statuses told here are carried out by parse
// and runCommandLine, so a change there needs one here too.
constexpr const char* kUsage =
    "Usage: morlevix [FILE.CAT...]\n"
    "       morlevix --find QUERY [--catdir DIR] [--sort relevance|date|downloads|size|title]\n"
    "                [--reverse] [--limit N] [--json]\n"
    "       morlevix --which FILE... [--catdir DIR] [--json]\n"
    "       morlevix --reindex [--catdir DIR]\n"
    "       morlevix --help | --version\n"
    "\n"
    "Without options the viewer starts and opens the catalogs named.\n"
    "--find prints the entries of every catalog of the catalogs directory that\n"
    "match QUERY, one a line: catalog path, catalog title, file name, title,\n"
    "upload date, download count and total bytes, separated by tabs; a tab,\n"
    "line feed, carriage return or backslash inside a value is written \\t, \\n,\n"
    "\\r or \\\\. With --json, one JSON object a line: path, catalog, file, title,\n"
    "date, downloads and bytes, the last two numbers (null where the catalog's\n"
    "text is no number); a path that is not UTF-8 is given as the viewer shows\n"
    "it, with its bytes in base64 as path_bytes.\n"
    "QUERY holds words (the last one may be the start of a word), \"a phrase\",\n"
    "-word to leave out, title: file: kw: desc: owner: before a word,\n"
    "after:1993-01-31 before:1994 count>100 bytes<50000. Exit status 0 when\n"
    "something matched, 1 when nothing did, 2 on an error.\n"
    "have:yes, have:no and have:same pick the entries of which a file of the\n"
    "same name (letter case ignored) is among your own files, none is, or one\n"
    "of the entry's total bytes too; catalog:WORD the entries of the catalogs\n"
    "whose title or file name holds WORD.\n"
    "--which prints, for each FILE (a path or a bare name), the entries of its\n"
    "name as --find prints them, the local path put first (the file as named\n"
    "when it exists, else its copy among your own files, else empty); for a\n"
    "file no catalog knows one line: the path or name, a tab and \"no catalog\n"
    "knows this file\" (--json: {\"local\": ..., \"known\": false}). Exit status 0\n"
    "when every file is known, 1 when some are not, 2 on an error.\n"
    "--files DIR names a folder of your own files for this run (again for more);\n"
    "without it the folders set in the viewer.\n"
    "--reindex builds the search index of the catalogs directory anew.\n"
    "Each catalogs directory has a search index of its own, kept in\n"
    "$XDG_CACHE_HOME/morlevix (else ~/.cache/morlevix) as folder-HASH.sqlite,\n"
    "HASH made of the directory's real path. While another viewer brings the\n"
    "same index up to date, --find and --reindex wait for it. A catalog that\n"
    "cannot be read, a directory that cannot be listed and an index that cannot\n"
    "be written whole give exit status 2.\n"
    "--catdir names the catalogs directory; without it the one set in the viewer.\n";

// What parse gathered. The optionals keep "not given" apart from "given empty": an empty --catdir
// does not fall back on the viewer's setting but ends as no directory, and a --files list replaces
// the stored folders instead of adding to them.
struct Options {
    bool help = false, version = false, reindex = false, reverse = false, json = false;
    std::optional<std::string> find, catdir;
    bool which = false;
    std::vector<std::string> named;            // the files of --which
    std::optional<std::vector<std::string>> files;   // --files, else the settings' folders
    search::Order order = search::Order::Relevance;
    // -1 means that no limit was given; parse refuses negative numbers, so the user cannot ask for
    // it.
    long limit = -1;
};

// The options of these modes; a word of them in the arguments makes the
// command line this module's.
bool isOurs(std::string_view argument) {
    // Must be kept in step with the branches of parse: an option known only there would, given
    // alone, be left to the viewer's start.
    for (const char* option : {"--find", "--reindex", "--help", "--version", "--catdir", "--sort", "--reverse",
                               "--limit", "--json", "--which", "--files"}) {
        const std::size_t n = std::char_traits<char>::length(option);
        // Takes the bare option or one with "=" straight after it, so "--find=lamp" counts and
        // "--finder" does not.
        if (argument == option || (argument.substr(0, n) == option && argument.size() > n && argument[n] == '='))
            return true;
    }
    return false;
}

// Reads the arguments from left to right into options, then checks that the modes go together.
// False comes with error set; options may be half filled by then and must not be used.
bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i] ? argv[i] : "";
        std::optional<std::string> inlineValue;
        if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
            // Only the first "=" splits: "--find=a=b" becomes the option "--find" with the value
            // "a=b".
            const std::size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                inlineValue = argument.substr(equals + 1);
                argument.resize(equals);
            }
        }
        // Takes the value after "=" or else the next argument, stepping i past it so that the loop
        // does not read it as an option. The next argument is taken even when it begins with a
        // dash, so a query such as "-word" can follow --find.
        auto value = [&](std::string& into) {
            if (inlineValue) {
                into = *inlineValue;
                return true;
            }
            if (i + 1 >= argc || !argv[i + 1]) {
                error = argument + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        // Refuses "--json=no" and the like, which would otherwise switch on what the user meant to
        // switch off.
        auto flag = [&](bool& into) {
            if (inlineValue) {
                error = argument + " takes no value";
                return false;
            }
            into = true;
            return true;
        };
        std::string text;
        if (argument == "--help") {
            if (!flag(options.help)) return false;
        } else if (argument == "--version") {
            if (!flag(options.version)) return false;
        } else if (argument == "--reindex") {
            if (!flag(options.reindex)) return false;
        } else if (argument == "--reverse") {
            if (!flag(options.reverse)) return false;
        } else if (argument == "--json") {
            if (!flag(options.json)) return false;
        } else if (argument == "--find" || argument == "--catdir") {
            // A second one would quietly take the first one's place.
            std::optional<std::string>& into = argument == "--find" ? options.find : options.catdir;
            if (!value(text)) return false;
            if (into) {
                error = argument + " is given twice";
                return false;
            }
            into = text;
        } else if (argument == "--which") {
            // Stays set for the rest of the line: from here on plain arguments are file names,
            // also after other options, as in "--which A.ZIP --json B.ZIP". Before it they are
            // refused as unexpected.
            options.which = true;
            if (inlineValue) options.named.push_back(*inlineValue);
        } else if (argument == "--files") {
            if (!value(text)) return false;
            if (!options.files) options.files.emplace();
            options.files->push_back(text);
        } else if (options.which && (argument.empty() || argument[0] != '-' || argument == "-")) {
            // An empty argument is kept as a name so that the check after the loop can report it;
            // a lone "-" is a name like any other. A file whose name begins with a dash needs
            // --which=NAME or a path before it, since here it would be read as an option.
            options.named.push_back(argument);
        } else if (argument == "--sort") {
            if (!value(text)) return false;
            static constexpr struct {
                const char* name;
                search::Order order;
            } kOrders[] = {{"relevance", search::Order::Relevance}, {"date", search::Order::Date},
                           {"downloads", search::Order::Downloads}, {"size", search::Order::Size},
                           {"title", search::Order::Title}};
            bool known = false;
            for (const auto& o : kOrders) {
                if (text == o.name) {
                    options.order = o.order;
                    known = true;
                }
            }
            if (!known) {
                error = "unknown order for --sort: " + text + " (relevance, date, downloads, size or title)";
                return false;
            }
        } else if (argument == "--limit") {
            if (!value(text)) return false;
            long n = -1;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // The number must use up the whole text: for "10x" the reading stops at the x and end
            // falls short. An empty text or a number too large for long sets ec, and "-1" is read
            // well but is below 0.
            if (ec != std::errc() || end != text.data() + text.size() || n < 0) {
                error = "--limit needs a number of 0 or more: " + text;
                return false;
            }
            options.limit = n;
        } else if (!argument.empty() && argument[0] == '-') {
            error = "unknown option: " + argument;
            return false;
        } else {
            error = "unexpected argument: " + argument + " (a query with blanks goes in quotes)";
            return false;
        }
    }
    // The remaining options only shape one of these modes, so --catdir or --json alone is an
    // error.
    if (!options.help && !options.version && !options.find && !options.reindex && !options.which) {
        error = "--find or --reindex is missing";
        return false;
    }
    if (options.which && (options.find || options.reindex)) {
        error = "--which goes without --find and --reindex";
        return false;
    }
    if (options.which && std::find(options.named.begin(), options.named.end(), "") != options.named.end()) {
        error = "--which got an empty file name";
        return false;
    }
    // Help and version are answered without looking at files, so "--which --help" passes.
    if (options.which && options.named.empty() && !options.help && !options.version) {
        error = "--which needs a file";
        return false;
    }
    return true;
}

// A TSV field added to out: a tab, line end or backslash in it escaped as
// \t \n \r \\, so that a path holding one still names its file and a line
// stays one entry.
void addTsvField(std::string& out, const std::string& text) {
    // One look-up a byte: most fields have nothing to escape.
    static constexpr auto kEscaped = [] {
        // Entries not set below stay null, which means that the byte is copied as it is.
        std::array<const char*, 256> escaped{};
        escaped['\t'] = "\\t";
        escaped['\n'] = "\\n";
        escaped['\r'] = "\\r";
        escaped['\\'] = "\\\\";
        return escaped;
    }();
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps the index within 0 to 255: where char is signed, a byte of 0x80 or more
        // would give a negative one.
        const char* escaped = kEscaped[static_cast<unsigned char>(text[i])];
        if (!escaped) continue;
        // Copies the plain stretch before the escaped byte in one go. For "a", tab, "b" the tab at
        // 1 adds "a" and then \t, from becomes 2, and the append after the loop adds the "b".
        out.append(text, from, i - from);
        out += escaped;
        from = i + 1;
    }
    out.append(text, from, std::string::npos);
}

// A JSON string of UTF-8 text; bytes that are not UTF-8 are read as the
// display reads them, so the line is always valid JSON.
std::string jsonString(const std::string& bytes) {
    // Converted before anything is escaped: in UTF-8 the bytes of a longer character are all 0x80
    // or more, so the byte by byte loop below cannot mistake one for a quote or a backslash.
    const std::string text = displayUtf8(bytes);
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Turns each three bytes into one 24-bit group and writes it as four digits of 6 bits, highest
// first. A short last group is filled with zero bits and padded with "=": the two bytes "Ma" make
// 0x4D6100, whose digits 19, 22 and 4 give "TWE=".
std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes need n + 1 digits, so the places after k = n hold no data and become "=".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

// A catalog's count or size as a JSON number, null where its text is none.
std::string jsonNumber(const std::string& text) {
    const std::optional<long long> number = catalogvalue::number(text);
    return number ? std::to_string(*number) : "null";
}

std::string tsvField(const std::string& text) {
    std::string out;
    addTsvField(out, text);
    return out;
}

// One line of hit added to out.
void addLine(std::string& out, const search::Hit& hit, bool asJson) {
    if (asJson) {
        // A path that is not UTF-8 is also given byte for byte, in base64, so
        // that a script can still open the file.
        out += "{\"path\": " + jsonString(hit.catalogPath);
        if (!isValidUtf8(hit.catalogPath)) out += ", \"path_bytes\": \"" + base64(hit.catalogPath) + '"';
        out += ", \"catalog\": " + jsonString(hit.catalogTitle) + ", \"file\": " + jsonString(hit.file) +
               ", \"title\": " + jsonString(hit.title) + ", \"date\": " + jsonString(hit.date) +
               ", \"downloads\": " + jsonNumber(hit.downloads) + ", \"bytes\": " + jsonNumber(hit.bytes) + "}\n";
        return;
    }
    for (const std::string* field : {&hit.catalogPath, &hit.catalogTitle, &hit.file, &hit.title, &hit.date,
                                     &hit.downloads, &hit.bytes}) {
        addTsvField(out, *field);
        out += '\t';
    }
    // The loop puts a tab after every field, the last one too; that one becomes the line end.
    out.back() = '\n';
}

void print(std::ostream& out, const search::Hit& hit, bool asJson) {
    std::string line;
    addLine(line, hit, asJson);
    out << line;
}

// The catalogs directory: --catdir, else the viewer's setting; "" after a
// message when there is none.
std::string catalogsDirectory(const Options& options, std::ostream& err) {
    std::string directory;
    if (options.catdir) {
        directory = *options.catdir;
    } else {
        directory = catalogsetting::catalogsDirectory();
    }
    if (directory.empty()) {
        err << "morlevix: no catalogs directory is defined (set one in the viewer, or give --catdir DIR)\n";
        return {};
    }
    directory = expandHome(directory);
    // With an error code is_directory answers false instead of throwing, so a path that cannot be
    // looked at is reported as missing.
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        err << "morlevix: the catalogs directory is missing: " << directory << "\n";
        return {};
    }
    return directory;
}

// The folders of the user's own files: --files, else the viewer's setting.
std::vector<std::string> ownFolders(const Options& options) {
    std::vector<std::string> folders = options.files ? *options.files : yourfiles::FolderList::load();
    for (std::string& folder : folders) folder = expandHome(folder);
    return folders;
}

// --which: each named file with the entries of its name; 1 when one of
// them no catalog knows.
int printWhich(const search::Concordance& index, const Options& options, std::ostream& out) {
    bool allKnown = true;
    for (const std::string& named : options.named) {
        std::error_code ec;
        // A name that is no regular file here is no error: it is still looked up in the catalogs
        // by its name.
        const bool onDisk = std::filesystem::is_regular_file(named, ec);
        const std::vector<search::Hit> hits = index.entriesNamed(named);
        if (hits.empty()) {
            allKnown = false;
            if (options.json) {
                out << "{\"local\": " << jsonString(named);
                if (!isValidUtf8(named)) out << ", \"local_bytes\": \"" << base64(named) << '"';
                out << ", \"known\": false}\n";
            } else {
                out << tsvField(named) << "\tno catalog knows this file\n";
            }
            continue;
        }
        for (const search::Hit& hit : hits) {
            // The file the user pointed at goes before a copy elsewhere. When it is not on disk
            // each hit brings its own path, so the local path can differ from line to line.
            const std::string local = onDisk ? named : hit.ownPath;
            if (options.json) {
                // The hit's line is a whole object, such as {"path": ...}. Dropping its first
                // character, the brace, lets its members follow "local" in the object begun here,
                // and its closing brace and line end then finish that one. A change to how addLine
                // opens the object would break this.
                std::ostringstream line;
                print(line, hit, true);
                out << "{\"local\": " << jsonString(local);
                if (!isValidUtf8(local)) out << ", \"local_bytes\": \"" << base64(local) << '"';
                out << ", " << line.str().substr(1);
            } else {
                out << tsvField(local) << '\t';
                print(out, hit, false);
            }
        }
    }
    out.flush();
    return allKnown ? 0 : 1;
}

}  // namespace

int runCommandLine(int argc, char** argv, bool& handled) {
    const int status = runCommandLine(argc, argv, handled, std::cout, std::cerr);
    // What could not be printed (a full disk, a closed file) is no answer:
    // the status must not say it was given.
    std::cout.flush();
    // Tested after the flush, since buffered output may fail only then. When the arguments were
    // not handled nothing was printed, and the state of the stream is left out of it.
    if (handled && !std::cout) {
        std::cerr << "morlevix: cannot write the output\n";
        return 2;
    }
    return status;
}

// Goes from cheap to costly: the options, help and version, the syntax of the query, the
// directory, and only then the pass over the index. Each step that fails returns 2 before the next
// one starts.
int runCommandLine(int argc, char** argv, bool& handled, std::ostream& out, std::ostream& err) {
    handled = false;
    // Looks without judging: one of our options anywhere before "--" claims the whole line, so
    // that parse reports what is wrong with the rest. What follows "--" is file names, so "--
    // --find" is left to the viewer.
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::string_view(argv[i]) == "--") break;
        if (isOurs(argv[i])) handled = true;
    }
    if (!handled) return 0;

    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        err << "morlevix: " << error << "\nTry 'morlevix --help'.\n";
        return 2;
    }
    if (options.help) {
        out << kUsage;
        return 0;
    }
    if (options.version) {
        out << "morlevix " << MORLEVIX_VERSION << "\n";
        return 0;
    }
    // A malformed filter is said before the index is looked at.
    if (options.find) {
        const std::string queryError = search::parseQuery(*options.find).error;
        if (!queryError.empty()) {
            err << "morlevix: " << queryError << "\n";
            return 2;
        }
    }
    const std::string directory = catalogsDirectory(options, err);
    if (directory.empty()) return 2;

    // Opened by the pass below, which lists the folder meanwhile.
    search::Concordance index({}, {});
    // Only what looks at the user's files walks them: a plain search does not wait for that.
    if (options.which || options.reindex || (options.find && !search::parseQuery(*options.find).own.empty()))
        index.setOwnFolders(ownFolders(options));
    // What the index had to say on being opened, kept so that the same note is not printed a
    // second time after the pass.
    const std::string opening = index.status().note;
    if (!opening.empty()) err << "morlevix: " << opening << "\n";
    // Must be set before the pass below, which is where the waiting happens. The lambda holds err
    // by reference; index is local and ends before the caller's stream does.
    index.whenWaiting([&err] { err << "morlevix: waiting for another viewer's pass over this folder\n"; });
    if (options.reindex) index.rebuild(directory);
    else index.update(directory);
    // Taken anew, since the status read above knows nothing of the pass.
    const search::Status status = index.status();
    if (!status.note.empty() && status.note != opening) err << "morlevix: " << status.note << "\n";
    for (const std::string& path : status.unreadable) err << "morlevix: cannot read " << path << "\n";
    for (const std::string& path : status.unreadableFolders) err << "morlevix: cannot read the folder " << path << "\n";
    // As grep: 2 whenever an error happened, though what could be read is
    // printed; a folder of the user's files left unread makes "not among
    // your files" unsure.
    const bool failed = status.fault || !status.unreadable.empty() || !status.unreadableFolders.empty();

    if (options.which) {
        if (status.folderUnreadable) return 2;
        const int which = printWhich(index, options, out);
        // An error outranks both results of the look-up: the lines are printed, but a script must
        // not take "not known" for certain.
        return failed ? 2 : which;
    }

    // With --find beside --reindex the index is rebuilt first and the query then answered from it;
    // the counts are printed for --reindex alone.
    if (!options.find) {
        const long catalogs = index.catalogs(), entries = index.entries();
        out << catalogs << (catalogs == 1 ? " catalog, " : " catalogs, ") << entries
            << (entries == 1 ? " entry" : " entries") << " indexed\n";
        return failed ? 2 : 0;
    }
    // The index of a folder that could not be listed is as it was: not one to answer from.
    if (status.folderUnreadable) return 2;
    // The lines go out in pieces of this size as the hits come: memory
    // stays the same however many match.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string lines;
    // The size is tested after a line was added, so the buffer runs past kPiece by part of a line;
    // the extra 4096 bytes spare most such lines a new allocation.
    lines.reserve(kPiece + 4096);
    long printed = 0;
    // Returns whether out still takes output, which each() gets back for every hit. The branch
    // with a limit has its hits in memory already and ignores the result.
    auto printLine = [&](const search::Hit& hit) {
        addLine(lines, hit, options.json);
        ++printed;
        if (lines.size() >= kPiece) {
            out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
            lines.clear();
        }
        return bool(out);
    };
    std::string failure, queryError;
    if (options.limit >= 0) {
        // The first results only: nothing here prints the count, and
        // counting every match of a common word costs more than finding them.
        const search::Results results =
            index.firstResults(*options.find, options.order, options.reverse, options.limit);
        failure = results.error;
        queryError = results.queryError;
        for (const search::Hit& hit : results.hits) printLine(hit);
    } else {
        const search::Streamed streamed = index.each(*options.find, options.order, options.reverse, -1, printLine);
        failure = streamed.error;
        queryError = streamed.queryError;
    }
    // The rest that never filled a piece, which for a small result is all of it. It goes out
    // before the errors are looked at, so hits found before a failure are still printed.
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    out.flush();
    if (!queryError.empty()) {
        err << "morlevix: " << queryError << "\n";
        return 2;
    }
    if (!failure.empty()) {
        err << "morlevix: the search failed: " << failure << "\n";
        return 2;
    }
    // Comes before the count of lines: after a read error neither "something matched" nor "nothing
    // did" may be given as the whole answer.
    if (failed) return 2;
    return printed == 0 ? 1 : 0;
}

// Walks the arguments, passing over file names and the options listed below together with their
// values, and returns the first one left, exactly as typed. The viewer has no options of its own
// here, so the lists alone decide what passes.
std::string unknownStartOption(int argc, char** argv) {
    // The window system's options, as Qt and its X11 platform read them: with
    // one dash or two, a value as the next argument, or with "=" for a few.
    static constexpr std::string_view kWithValue[] = {
        "platform", "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "qwindowicon",
        "qwindowtitle", "session",        "display",       "geometry", "title",          "icon",
        "name",     "visual",             "style",         "stylesheet"};
    // Options that may carry the value after "=": "-style=NAME" passes, while "-title=NAME" is
    // reported although "-title NAME" is taken.
    static constexpr std::string_view kWithEquals[] = {"style", "stylesheet", "qmljsdebugger", "dialogs",
                                                       "fontengine"};
    static constexpr std::string_view kFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};
    auto among = [](std::string_view name, const auto& names) {
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    };
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        // File names and a lone "-" are no options; the length test also makes argument[1] below
        // valid.
        if (argument.size() < 2 || argument[0] != '-') continue;
        std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
        if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
            if (among(name.substr(0, equals), kWithEquals)) continue;
        } else if (among(name, kWithValue)) {
            // Steps over the value, so that one beginning with a dash, as in "-title -draft-", is
            // not reported as an option. When the value is missing at the end, i passes argc and
            // the loop simply ends.
            ++i;
            continue;
        } else if (among(name, kFlags)) {
            continue;
        }
        return std::string(argument);
    }
    return {};
}

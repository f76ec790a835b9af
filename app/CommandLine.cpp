#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "search/Concordance.h"
#include "support/HomePath.h"
#include "support/PrivateProfile.h"

#ifndef MORLEVIX_VERSION
#define MORLEVIX_VERSION "1.0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: morlevix [FILE.CAT...]\n"
    "       morlevix --find QUERY [--catdir DIR] [--sort relevance|date|downloads|size|title]\n"
    "                [--reverse] [--limit N] [--json]\n"
    "       morlevix --reindex [--catdir DIR]\n"
    "       morlevix --help | --version\n"
    "\n"
    "Without options the viewer starts and opens the catalogs named.\n"
    "--find prints the entries of every catalog of the catalogs directory that\n"
    "match QUERY, one a line: catalog path, catalog title, file name, title,\n"
    "upload date, download count and total bytes, separated by tabs (with\n"
    "--json one JSON object a line). QUERY holds words (the last one may be\n"
    "the start of a word), \"a phrase\", -word to leave out, title: file: kw:\n"
    "desc: owner: before a word, after:1993-01-31 before:1994 count>100\n"
    "bytes<50000. Exit status 0 when something matched, 1 when nothing did,\n"
    "2 on an error.\n"
    "--reindex builds the search index of the catalogs directory anew.\n"
    "--catdir names the catalogs directory; without it the one set in the viewer.\n";

struct Options {
    bool help = false, version = false, reindex = false, reverse = false, json = false;
    std::optional<std::string> find, catdir;
    search::Order order = search::Order::Relevance;
    long limit = -1;
};

// The options of these modes; a word of them in the arguments makes the
// command line this module's.
bool isOurs(std::string_view argument) {
    for (const char* option : {"--find", "--reindex", "--help", "--version", "--catdir", "--sort", "--reverse",
                               "--limit", "--json"}) {
        const std::size_t n = std::char_traits<char>::length(option);
        if (argument == option || (argument.substr(0, n) == option && argument.size() > n && argument[n] == '='))
            return true;
    }
    return false;
}

bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i] ? argv[i] : "";
        std::optional<std::string> inlineValue;
        if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
            const std::size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                inlineValue = argument.substr(equals + 1);
                argument.resize(equals);
            }
        }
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
        } else if (argument == "--find") {
            if (!value(text)) return false;
            options.find = text;
        } else if (argument == "--catdir") {
            if (!value(text)) return false;
            options.catdir = text;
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
    if (!options.help && !options.version && !options.find && !options.reindex) {
        error = "--find or --reindex is missing";
        return false;
    }
    return true;
}

// A value on one line: a tab or line end inside it as a blank, blanks around it dropped.
std::string oneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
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

void print(std::ostream& out, const search::Hit& hit, bool asJson) {
    const std::string values[] = {hit.catalogPath, hit.catalogTitle, hit.file,     hit.title,
                                  hit.date,        hit.downloads,    hit.bytes};
    if (asJson) {
        static constexpr const char* kNames[] = {"path", "catalog", "file", "title", "date", "downloads", "bytes"};
        out << "{";
        for (int i = 0; i < 7; ++i) out << (i ? ", " : "") << json(kNames[i]) << ": " << json(oneLine(values[i]));
        out << "}\n";
        return;
    }
    for (int i = 0; i < 7; ++i) out << (i ? "\t" : "") << oneLine(values[i]);
    out << "\n";
}

// The catalogs directory: --catdir, else the viewer's setting; "" after a
// message when there is none.
std::string catalogsDirectory(const Options& options, std::ostream& err) {
    std::string directory;
    if (options.catdir) {
        directory = *options.catdir;
    } else {
        char text[255];
        profile::getString("General", "CatDir", "", text, sizeof text, "morlevix.ini");
        directory = text;
    }
    if (directory.empty()) {
        err << "morlevix: no catalogs directory is defined (set one in the viewer, or give --catdir DIR)\n";
        return {};
    }
    directory = expandHome(directory);
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        err << "morlevix: the catalogs directory is missing: " << directory << "\n";
        return {};
    }
    return directory;
}

}  // namespace

int runCommandLine(int argc, char** argv, bool& handled) {
    return runCommandLine(argc, argv, handled, std::cout, std::cerr);
}

int runCommandLine(int argc, char** argv, bool& handled, std::ostream& out, std::ostream& err) {
    handled = false;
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
    const std::string directory = catalogsDirectory(options, err);
    if (directory.empty()) return 2;

    search::Concordance index;
    const std::string opening = index.status().note;
    if (!opening.empty()) err << "morlevix: " << opening << "\n";
    if (options.reindex) index.rebuild(directory);
    else index.update(directory);
    const search::Status status = index.status();
    if (!status.note.empty() && status.note != opening) err << "morlevix: " << status.note << "\n";
    for (const std::string& path : status.unreadable) err << "morlevix: cannot read " << path << "\n";

    if (!options.find) {
        const long catalogs = index.catalogs(), entries = index.entries();
        out << catalogs << (catalogs == 1 ? " catalog, " : " catalogs, ") << entries
            << (entries == 1 ? " entry" : " entries") << " indexed\n";
        return 0;
    }
    const search::Results results = index.find(*options.find, options.order, options.reverse, options.limit);
    if (!results.error.empty()) {
        err << "morlevix: the search failed: " << results.error << "\n";
        return 2;
    }
    for (const search::Hit& hit : results.hits) print(out, hit, options.json);
    out.flush();
    return results.hits.empty() ? 1 : 0;
}

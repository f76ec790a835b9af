// Takes the input bytes as what a user typed into the Find field. The query
// parser must always give a query the index can run, and the index must
// answer it in every order without an error from the database: the worst a
// query may give is no match. The first byte picks the order and the
// direction, the rest is the query.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "search/Query.h"
#include "search/QuerySql.h"
#include "search/Concordance.h"
#include "support/Alert.h"

namespace {

std::string scratch;
std::unique_ptr<search::Concordance> index;

int silentAlert(const char*, const char*, unsigned) { return alert::kIdOk; }

void removeScratch() {
    index.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "query check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// A small folder of two catalogs, indexed once per run.
void setUp() {
    if (index) return;
    alert::setHandler(silentAlert);
    const char* tmp = std::getenv("TMPDIR");
    scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_query." + std::to_string(getpid());
    std::filesystem::create_directories(scratch + "/cats");
    std::ofstream(scratch + "/cats/TOOLS.CAT", std::ios::binary)
        << "LIB 3  \"Tools\"\n"
           "[70001,11]\nGIFVU32.ZIP/Binary   Bytes: 24576, Count: 12, 03-Mar-93\n"
           "Title: GIF viewer for Windows\nKeywords: GIF VIEWER\nShows pictures in a window.\n"
           "[70002,22]\nZMODEM.ARC/Binary   Bytes: 1024, Count: 300, 15-Jun-94\n"
           "Title: Zmodem driver\nKeywords: ZMODEM PROTOCOL\nResumes broken transfers.\n";
    std::ofstream(scratch + "/cats/OLD.CAT", std::ios::binary)
        << "LIB 4  \"Old \x93Things\x94\"\n"
           "[72000,1]\n100%_OK.ZIP/x Bytes: 999999, Count: 2000, N/A\n"
           "Title: Caf\xe9 menu [v1.2]\nKeywords: MENU \"QUOTED\" -DASH\nNa\xefve \"viewer\" (c) * ^ :\n";
    index = std::make_unique<search::Concordance>(scratch + "/cache");
    index->update(scratch + "/cats");
    if (index->entries() != 3) fail("the fixture was not indexed", std::to_string(index->entries()));
    std::atexit(removeScratch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUp();
    if (size == 0) return 0;
    const auto order = static_cast<search::Order>(data[0] % 7);
    const bool reverse = (data[0] & 0x80) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const search::Query query = search::parseQuery(text);
    const search::FullText fullText = search::fullTextOf(query);
    for (const std::string* expression : {&fullText.words, &fullText.excludedWords, &fullText.names}) {
        // Every quote the parser writes is paired: an odd count would be a
        // phrase left open for the text after it.
        std::size_t quotes = 0;
        for (const char c : *expression) quotes += c == '"';
        if (quotes % 2 != 0) fail("an expression with an unpaired quote", *expression);
    }

    const search::Results results = index->find(text, order, reverse, 500);
    if (!results.error.empty()) fail("the database refused a query", text + "\n" + results.error);
    if (results.total < static_cast<long>(results.hits.size()) || results.total > 3 || results.catalogs > 2)
        fail("counts that cannot be", text);
    if (query.selectsNothing() && results.total != 0) fail("a query of nothing matched", text);
    return 0;
}

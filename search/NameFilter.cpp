// The file: texts' pieces, and the way the names table meets the words table.
#include "search/NameFilter.h"

#include <algorithm>

#include "search/Statement.h"

namespace search {

namespace {

// Matches are read up to this many to choose a way: of more, their number is
// told from how far into the ids the last one read lies.
constexpr long long kReadUpTo = 5000;

// What each way costs, in tenths of a microsecond on a warm index: the words
// table asked about one id; one id put into a list; one match of the words
// read and checked against the list; one entry read and its name LIKEd.
constexpr double kLookUpById = 400, kListed = 4, kCheckedInList = 1, kReadWithEntry = 3.2;

// The first results by relevance rank this many matches of the words in id
// order (Lookup's kRanked and one).
constexpr double kFirstRanked = 3001;

struct Ids {
    long long first = 0, last = 0;
};

Ids idsHeld(sqlite3* db) {
    Statement s(db, "SELECT coalesce((SELECT min(id) FROM entries), 0), coalesce((SELECT max(id) FROM entries), 0)");
    Ids ids;
    if (s.step()) ids = {s.integer(0), s.integer(1)};
    return ids;
}

// The matches of expression in table: exact up to kReadUpTo, else told
// from the ids, which are spread over the catalogs evenly enough.
double matchesOf(sqlite3* db, const char* table, const std::string& expression, const Ids& ids) {
    const std::string text = std::string("SELECT count(*), max(rowid) FROM (SELECT rowid FROM ") + table +
                             " WHERE " + table + " MATCH ?1 LIMIT ?2)";
    Statement s(db, text.c_str());
    s.bind(1, expression).bind(2, kReadUpTo);
    if (!s.step()) return 0;
    const double read = static_cast<double>(s.integer(0));
    if (s.integer(0) < kReadUpTo) return read;
    const double reached = static_cast<double>(s.integer(1) - ids.first + 1);
    return read * std::max(1.0, static_cast<double>(ids.last - ids.first + 1) / reached);
}

long long entriesHeld(sqlite3* db) {
    Statement s(db, "SELECT coalesce(sum(entries), 0) FROM catalogs");
    return s.step() ? s.integer(0) : 0;
}

}  // namespace

std::vector<std::string> trigrams(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    std::vector<std::string> pieces;
    for (std::size_t k = 0; k + 3 < starts.size(); ++k) {
        std::string piece(text.substr(starts[k], starts[k + 3] - starts[k]));
        if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool namesDecide(std::string_view text) {
    if (text.size() != 3) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != 'k' && c != 'K' && c != 's' && c != 'S';
    });
}

bool narrowByNames(sqlite3* db, const std::string& names, bool likeNeeded, Reading reading, Sql& sql) {
    const Ids ids = idsHeld(db);
    const double named = matchesOf(db, "names", names, ids);
    // The names table holds every piece of every name: the LIKE meets none.
    if (named == 0) {
        sql.condition("0");
        return true;
    }
    const double entries = static_cast<double>(std::max(1LL, entriesHeld(db)));
    // The matches of the words read: all of them, or for the first results
    // as many as hold kFirstRanked matches of the names too, were those
    // spread evenly.
    auto readOf = [&](double words) {
        return reading == Reading::First ? std::min(words, kFirstRanked * entries / named) : words;
    };
    enum class Way { ById, Listed, LikeAlone };
    auto cheapest = [&](double read) {
        // The matches of both, were they independent: their entries are read.
        const double both = read * std::min(1.0, named / entries);
        const double entriesRead = likeNeeded ? both * kReadWithEntry : 0;
        const double byId = named * kLookUpById + entriesRead;
        const double listed = named * kListed + read * kCheckedInList + entriesRead;
        const double likeAlone = read * kReadWithEntry;
        if (byId <= listed && byId <= likeAlone) return Way::ById;
        return listed < likeAlone ? Way::Listed : Way::LikeAlone;
    };
    // The LIKE alone gains on the others the fewer the words' matches: when
    // it wins with the words in every entry, they need not be counted (a
    // prefix expanded to many words costs as much to count as to search).
    Way way = cheapest(readOf(entries));
    if (way != Way::LikeAlone) way = cheapest(readOf(matchesOf(db, "words", sql.match, ids)));
    if (way == Way::LikeAlone) return false;
    // '+': the list is checked, not looked up id by id in the words table.
    sql.condition(way == Way::ById ? "words.rowid IN (SELECT rowid FROM names WHERE names MATCH ?)"
                                   : "+words.rowid IN (SELECT rowid FROM names WHERE names MATCH ?)",
                  names, false);
    return true;
}

}  // namespace search

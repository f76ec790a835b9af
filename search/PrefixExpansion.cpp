// The word being typed replaced by the words of the index it begins.
#include "search/PrefixExpansion.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "search/QueryTokenizer.h"
#include "search/Statement.h"

namespace search {

namespace {

// More words than this beginning with what is typed: the prefix is asked
// for as it is, unless only the first matches are read (below).
constexpr long kMaxPrefixWords = 40;

// For the first matches, a prefix of more words is read as pieces of an OR
// when some of its words have long lists: the prefix merges all of them
// before its first match (a common word's list is a large part of the
// index), an OR reads each list only as far as the matches needed, but pays
// for each piece on every match. Without a long list the prefix merges
// little. With more words than this the prefix is asked for as it is. The
// first letter of a new word after others begins some tens of thousands of
// words of a million entries, a few of them with long lists: their pieces
// cost a few milliseconds to list, the prefix as it is a hundred and more;
// of five million entries a letter begins a hundred thousand and more, and
// the prefix as it is takes more than a second, the pieces some tens of ms.
constexpr long kMaxFirstPrefixWords = 250000;
// A word's list is long from this many entries on.
constexpr long long kLongListDocs = 1000;

// The words [begin, end) of `words`, which all begin with prefix, as few
// pieces of an OR as their lists allow: the words with long lists each on
// its own; the words of a longer prefix none of whose words has a long list
// as that prefix. The same matches and the same hits as the words one by one.
void prefixPieces(const std::vector<std::string>& words, std::size_t begin, std::size_t end,
                  const std::string& prefix, const std::vector<bool>& longList, std::vector<std::string>& pieces) {
    const auto first = longList.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = longList.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::find(first, last, true) == last) {
        pieces.push_back(end - begin == 1 ? phrase(words[begin]) : phrase(prefix) + " *");
        return;
    }
    std::size_t i = begin;
    if (words[i] == prefix) pieces.push_back(phrase(words[i++]));
    while (i < end) {
        const unsigned char next = static_cast<unsigned char>(words[i][prefix.size()]);
        std::size_t j = i;
        while (j < end && static_cast<unsigned char>(words[j][prefix.size()]) == next) ++j;
        // A prefix is tokenized as it is typed: only ASCII letters and digits
        // are sure to stay as they are.
        if (next < 0x80 && std::isalnum(next)) {
            prefixPieces(words, i, j, prefix + static_cast<char>(next), longList, pieces);
        } else {
            for (std::size_t k = i; k < j; ++k) pieces.push_back(phrase(words[k]));
        }
        i = j;
    }
}

}  // namespace

// The words expression with the word being typed replaced by the words of
// the index it begins: the same matches, each met by the same words, so the
// same ranking; the words table merges a few words' lists as it reads them,
// where a prefix has its whole list of matches built before the first.
std::string expandedWords(sqlite3* db, const FullText& q, Reading reading) {
    if (q.prefix.empty()) return q.words;
    // While some catalogs' words are not in the words table yet, the index's
    // own vocabulary holds them all; it counts each word's entries as it
    // reads, so it is left for that time.
    const bool listed = !pragmaValue(db, "SELECT EXISTS(SELECT 1 FROM unlisted)");
    if (!listed) execute(db, "CREATE VIRTUAL TABLE IF NOT EXISTS temp.vocabulary USING fts5vocab(main, words, row)");
    // A range of catalogs counted apart is read as pieces too: a prefix
    // asked for as it is merges the lists of all its words whatever the
    // range, in every range again.
    const long maxWords = listed && reading != Reading::Every ? kMaxFirstPrefixWords : kMaxPrefixWords;
    QueryTokenizer tokenizer(db);
    std::vector<std::string> tokens;
    auto keep = [&](std::string_view token) { tokens.emplace_back(token); };
    tokenizer.words(q.prefix, FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_PREFIX, keep);
    if (tokens.size() != 1) return q.words;
    // No word's bytes reach 0xFF: every word the token begins sorts below that.
    Statement s(db, listed ? "SELECT term, coalesce(docs, 0) FROM terms WHERE term >= ?1 AND term < ?2 LIMIT ?3"
                           : "SELECT term, 0 FROM temp.vocabulary WHERE term >= ?1 AND term < ?2 LIMIT ?3");
    s.bind(1, tokens[0]).bind(2, tokens[0] + "\xFF").bind(3, static_cast<long long>(maxWords) + 1);
    std::vector<std::string> words;
    std::vector<bool> longList;
    while (s.step()) {
        words.push_back(s.text(0));
        longList.push_back(s.integer(1) >= kLongListDocs);
    }
    if (words.empty() || static_cast<long>(words.size()) > maxWords) return q.words;
    std::vector<std::string> pieces;
    if (static_cast<long>(words.size()) > kMaxPrefixWords) {
        if (std::find(longList.begin(), longList.end(), true) == longList.end()) return q.words;
        prefixPieces(words, 0, words.size(), tokens[0], longList, pieces);
    } else {
        for (const std::string& w : words) pieces.push_back(phrase(w));
    }
    std::string either;
    for (const std::string& piece : pieces) either += (either.empty() ? "" : " OR ") + piece;
    std::string expression = "(" + either + ")";
    if (!q.prefixColumn.empty()) expression = q.prefixColumn + " : " + expression;
    return q.wordsBefore.empty() ? expression : q.wordsBefore + " AND " + expression;
}

}  // namespace search

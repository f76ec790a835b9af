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

// A piece of the OR a prefix is read as; longList: it is a word of a long list.
struct Piece {
    std::string text;
    bool longList;
};

// The words [begin, end) of `words`, which all begin with prefix, as few
// pieces of an OR as their lists allow: the words with long lists each on
// its own; the words of a longer prefix none of whose words has a long list
// as that prefix. The same matches and the same hits as the words one by one.
void prefixPieces(const std::vector<std::string>& words, std::size_t begin, std::size_t end,
                  const std::string& prefix, const std::vector<bool>& longList, std::vector<Piece>& pieces) {
    const auto first = longList.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = longList.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::find(first, last, true) == last) {
        pieces.push_back({end - begin == 1 ? phrase(words[begin]) : phrase(prefix) + " *", false});
        return;
    }
    std::size_t i = begin;
    if (words[i] == prefix) {
        pieces.push_back({phrase(words[i]), longList[i]});
        ++i;
    }
    while (i < end) {
        const unsigned char next = static_cast<unsigned char>(words[i][prefix.size()]);
        std::size_t j = i;
        while (j < end && static_cast<unsigned char>(words[j][prefix.size()]) == next) ++j;
        // A prefix is tokenized as it is typed: only ASCII letters and digits
        // are sure to stay as they are.
        if (next < 0x80 && std::isalnum(next)) {
            prefixPieces(words, i, j, prefix + static_cast<char>(next), longList, pieces);
        } else {
            for (std::size_t k = i; k < j; ++k) pieces.push_back({phrase(words[k]), longList[k]});
        }
        i = j;
    }
}

// The words table makes an OR of ORs one OR, and each step of an OR looks at
// every piece of it: a count of a common word and the hundreds of pieces of
// a one-letter prefix would look at each piece for every match. Behind a
// NOT of the empty phrase, which matches nothing, an OR stays apart; so the
// pieces of short lists go into a tree of such ORs, each of at most
// kFanout pieces, which is only stepped where its own lists match, and the
// words of long lists, which match at most steps, stay at the top. The same
// matches, met by the same words.
constexpr std::size_t kFanout = 16;

std::string eitherOf(const std::vector<Piece>& pieces) {
    std::vector<std::string> top, level;
    for (const Piece& p : pieces) (p.longList ? top : level).push_back(p.text);
    auto joined = [](const std::vector<std::string>& parts, std::size_t begin, std::size_t end) {
        std::string text;
        for (std::size_t i = begin; i < end; ++i) text += (i == begin ? "" : " OR ") + parts[i];
        return text;
    };
    while (level.size() + top.size() > kFanout && level.size() > 1) {
        std::vector<std::string> up;
        for (std::size_t i = 0; i < level.size(); i += kFanout) {
            const std::size_t end = std::min(level.size(), i + kFanout);
            up.push_back(end - i == 1 ? level[i] : "((" + joined(level, i, end) + ") NOT \"\")");
        }
        level = std::move(up);
    }
    top.insert(top.end(), level.begin(), level.end());
    return joined(top, 0, top.size());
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
    std::vector<Piece> pieces;
    if (static_cast<long>(words.size()) > kMaxPrefixWords) {
        if (std::find(longList.begin(), longList.end(), true) == longList.end()) return q.words;
        prefixPieces(words, 0, words.size(), tokens[0], longList, pieces);
    } else {
        for (std::size_t i = 0; i < words.size(); ++i) pieces.push_back({phrase(words[i]), longList[i]});
    }
    std::string expression = "(" + eitherOf(pieces) + ")";
    if (!q.prefixColumn.empty()) expression = q.prefixColumn + " : " + expression;
    return q.wordsBefore.empty() ? expression : q.wordsBefore + " AND " + expression;
}

}  // namespace search

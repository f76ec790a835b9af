// The word being typed replaced by the words of the index it begins.
#include "search/PrefixExpansion.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "search/QueryTokenizer.h"
#include "search/Schema.h"
#include "search/Statement.h"

namespace search {

namespace {

// More words than this beginning with what is typed: the prefix is asked
// for as it is, unless only some of the matches are read (below).
constexpr long kMaxPrefixWords = 40;

// For the first matches, or a range of catalogs counted apart, a prefix of
// more words is read as pieces of an OR when some of its words have long
// lists: the prefix merges all of them before its first match (a common
// word's list is a large part of the index), an OR reads each list only as
// far as the matches needed. Either way every short list is merged, at a
// cost of each word: the first letter of a new word after others begins a
// hundred thousand words and more of five million entries, some tens of ms;
// the prefix as it is takes more than a second. Without a long list the
// prefix merges little and is asked for as it is.

// A piece of the OR a prefix is read as; longList: it is a word of a long list.
struct Piece {
    std::string text;
    bool longList;
};

// The pieces of the words prefix begins, as few as their lists allow: the
// words with long lists (longWords [begin, end), in the words' order) each
// on its own; the words of a longer prefix none of whose words has a long
// list as that prefix. The same matches and the same hits as the words one
// by one. Only the words of long lists are read whole; the rest of the
// words is looked at only where a long one splits a prefix: the first word
// after each (`after`), whether it is alone, and whether the prefix is a
// word (`exact`).
class PiecesOfWords {
public:
    PiecesOfWords(sqlite3* db, const std::vector<std::string>& longWords, std::vector<Piece>& pieces)
        : longWords_(longWords), pieces_(pieces),
          after_(db, "SELECT term FROM terms WHERE term >= ?1 AND term < ?2 LIMIT 1"),
          exact_(db, "SELECT 1 FROM terms WHERE term = ?1"),
          between_(db, "SELECT term, coalesce(docs, 0) FROM terms WHERE term >= ?1 AND term < ?2") {}

    void split(const std::string& prefix, std::size_t begin, std::size_t end) {
        if (begin == end) {
            pieces_.push_back({phrase(prefix) + " *", false});
            return;
        }
        std::size_t i = begin;
        if (longWords_[i] == prefix) {
            pieces_.push_back({phrase(prefix), true});
            ++i;
        } else if (holds(prefix)) {
            pieces_.push_back({phrase(prefix), false});
        }
        // No word's bytes reach 0xFF: every word prefix begins sorts below that.
        const std::string last = prefix + "\xFF";
        std::string from = prefix + '\0';
        for (;;) {
            after_.bind(1, from).bind(2, last);
            const bool more = after_.step();
            const std::string word = more ? after_.text(0) : std::string();
            after_.reset();
            if (!more) return;
            const unsigned char next = static_cast<unsigned char>(word[prefix.size()]);
            const std::string longer = prefix + static_cast<char>(next);
            std::size_t j = i;
            while (j < end && longWords_[j].compare(0, longer.size(), longer) == 0) ++j;
            from = prefix + static_cast<char>(next + 1);
            if (i == j && alone(word, from)) {
                // A word alone is quicker to read as itself than as a prefix.
                pieces_.push_back({phrase(word), false});
            } else if (next < 0x80 && std::isalnum(next)) {
                // A prefix is tokenized as it is typed: only ASCII letters
                // and digits are sure to stay as they are.
                split(longer, i, j);
            } else {
                between_.bind(1, longer).bind(2, from);
                while (between_.step()) pieces_.push_back({phrase(between_.text(0)), between_.integer(1) >= kLongListDocs});
                between_.reset();
            }
            i = j;
        }
    }

private:
    // Whether no other word follows word before end.
    bool alone(const std::string& word, const std::string& end) {
        after_.bind(1, word + '\0').bind(2, end);
        const bool more = after_.step();
        after_.reset();
        return !more;
    }

    bool holds(const std::string& word) {
        exact_.bind(1, word);
        const bool found = exact_.step();
        exact_.reset();
        return found;
    }

    const std::vector<std::string>& longWords_;
    std::vector<Piece>& pieces_;
    Statement after_, exact_, between_;
};

// The words table makes an OR of ORs one OR, and each step of an OR looks at
// every piece of it: a count of a common word and the hundreds of pieces of
// a one-letter prefix would look at each piece for every match. Behind a
// NOT of the empty phrase, which matches nothing, an OR stays apart; so the
// pieces of short lists go into a tree of such ORs, each of at most
// kFanout pieces, which is only stepped where its own lists match, and the
// words of long lists, which match at most steps, stay at the top. The same
// matches, met by the same words.
constexpr std::size_t kFanout = 16;

std::string eitherOf(const std::vector<Piece>& pieces, bool longOnes = true, bool shortOnes = true) {
    std::vector<std::string> top, level;
    for (const Piece& p : pieces)
        if (p.longList ? longOnes : shortOnes) (p.longList ? top : level).push_back(p.text);
    auto joined = [](const std::vector<std::string>& texts, std::size_t begin, std::size_t end) {
        std::string text;
        for (std::size_t i = begin; i < end; ++i) text += (i == begin ? "" : " OR ") + texts[i];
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

ExpandedWords asIs(const FullText& q) {
    ExpandedWords e;
    e.all = q.words;
    return e;
}

}  // namespace

// The words expression with the word being typed replaced by the words of
// the index it begins: the same matches, each met by the same words, so the
// same ranking; the words table merges a few words' lists as it reads them,
// where a prefix has its whole list of matches built before the first.
ExpandedWords expandedWords(sqlite3* db, const FullText& q, Reading reading) {
    if (q.prefix.empty()) return asIs(q);
    // While some catalogs' words are not in the words table yet, the index's
    // own vocabulary holds them all; it counts each word's entries as it
    // reads, so it is left for that time.
    const bool listed = !pragmaValue(db, "SELECT EXISTS(SELECT 1 FROM unlisted)");
    if (!listed) execute(db, "CREATE VIRTUAL TABLE IF NOT EXISTS temp.vocabulary USING fts5vocab(main, words, row)");
    QueryTokenizer tokenizer(db);
    std::vector<std::string> tokens;
    auto keep = [&](std::string_view token) { tokens.emplace_back(token); };
    tokenizer.words(q.prefix, FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_PREFIX, keep);
    if (tokens.size() != 1) return asIs(q);
    const std::string& prefix = tokens[0];
    Statement s(db, listed ? "SELECT term, coalesce(docs, 0) FROM terms WHERE term >= ?1 AND term < ?2 LIMIT ?3"
                           : "SELECT term, 0 FROM temp.vocabulary WHERE term >= ?1 AND term < ?2 LIMIT ?3");
    s.bind(1, prefix).bind(2, prefix + "\xFF").bind(3, static_cast<long long>(kMaxPrefixWords) + 1);
    std::vector<Piece> pieces;
    while (s.step()) pieces.push_back({phrase(s.text(0)), s.integer(1) >= kLongListDocs});
    if (pieces.empty()) return asIs(q);
    if (static_cast<long>(pieces.size()) > kMaxPrefixWords) {
        // A range of catalogs counted apart is read as pieces too: a prefix
        // asked for as it is merges the lists of all its words whatever the
        // range, in every range again. The vocabulary knows no list's length.
        if (!listed || reading == Reading::Every) return asIs(q);
        // The bound written out, as the index of the long ones is, for it to be read.
        static const std::string longOnesSql =
            "SELECT term FROM terms WHERE term >= ?1 AND term < ?2 AND docs >= " + std::to_string(kLongListDocs);
        Statement longOnes(db, longOnesSql.c_str());
        longOnes.bind(1, prefix).bind(2, prefix + "\xFF");
        std::vector<std::string> longWords;
        while (longOnes.step()) longWords.push_back(longOnes.text(0));
        if (longWords.empty()) return asIs(q);
        pieces.clear();
        PiecesOfWords(db, longWords, pieces).split(prefix, 0, longWords.size());
    }
    auto expression = [&](const std::string& either) {
        std::string e = "(" + either + ")";
        if (!q.prefixColumn.empty()) e = q.prefixColumn + " : " + e;
        return q.wordsBefore.empty() ? e : q.wordsBefore + " AND " + e;
    };
    ExpandedWords expanded;
    expanded.all = expression(eitherOf(pieces));
    // Each hit costs the ranking a look at every piece: of hundreds of pieces
    // the first matches are ranked quicker as those of the long lists and
    // those of the rest, whose matches are few.
    const auto longOnes = std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.longList; });
    if (reading == Reading::First && longOnes > 0 && pieces.size() - static_cast<std::size_t>(longOnes) > kFanout) {
        expanded.longLists = expression(eitherOf(pieces, true, false));
        expanded.shortLists = expression(eitherOf(pieces, false, true));
    }
    return expanded;
}

}  // namespace search

#pragma once
// The words table's tokenizer "morlevix": unicode61, which tells the pass
// writing rows on this thread the words it makes, for the terms table.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "search/Sqlite.h"

namespace search {

// The words of the terms table that a pass wrote or found there.
struct TermHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using Terms = std::unordered_set<std::string, TermHash, std::equal_to<>>;

// While it lives, the words the rows written on this thread give the words
// table's tokenizer that known does not hold yet; known null: none are heard.
class HeardWords {
public:
    explicit HeardWords(Terms* known);
    ~HeardWords();
    HeardWords(const HeardWords&) = delete;
    HeardWords& operator=(const HeardWords&) = delete;

    void hear(std::string_view word);
    // The words new to known, each once, in the order heard.
    std::vector<std::string>& fresh() { return fresh_; }

private:
    Terms* known_;
    std::vector<std::string> fresh_;
    // The words met last, by hash: the few words nearly every row holds are
    // found here without a look into the large set.
    static constexpr std::size_t kRecent = 4096;
    std::vector<std::string> recent_;
};

// Makes the tokenizer "morlevix" known to the connection's FTS5.
void registerListeningTokenizer(sqlite3* db);

}  // namespace search

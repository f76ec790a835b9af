#pragma once
// The words table's own tokenizer, at hand outside the table: to know which
// word of the index a query's prefix is.
#include <string>
#include <string_view>

#include "search/Sqlite.h"

namespace search {

class QueryTokenizer {
public:
    explicit QueryTokenizer(sqlite3* db);
    ~QueryTokenizer();
    QueryTokenizer(const QueryTokenizer&) = delete;
    QueryTokenizer& operator=(const QueryTokenizer&) = delete;

    // Calls each(std::string_view) with every token of text.
    template <class F>
    void words(const std::string& text, int flags, F& each) {
        auto call = [](void* context, int, const char* token, int bytes, int, int) {
            (*static_cast<F*>(context))(std::string_view(token, static_cast<std::size_t>(bytes)));
            return SQLITE_OK;
        };
        module_.xTokenize(tokenizer_, &each, flags, text.data(), static_cast<int>(text.size()), call);
    }

private:
    fts5_tokenizer module_{};
    Fts5Tokenizer* tokenizer_ = nullptr;
};

}  // namespace search

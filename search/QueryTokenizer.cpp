// The words table's own tokenizer, at hand for a query's prefix.
#include "search/QueryTokenizer.h"

namespace search {

QueryTokenizer::QueryTokenizer(sqlite3* db) {
    fts5_api* api = ftsOf(db);
    void* context = nullptr;
    const char* options[] = {"remove_diacritics", "2"};
    if (api->xFindTokenizer(api, "unicode61", &context, &module_) != SQLITE_OK ||
        module_.xCreate(context, options, 2, &tokenizer_) != SQLITE_OK)
        throw DatabaseError{SQLITE_ERROR, "the FTS5 tokenizer is missing"};
}

QueryTokenizer::~QueryTokenizer() {
    if (tokenizer_) module_.xDelete(tokenizer_);
}

}  // namespace search

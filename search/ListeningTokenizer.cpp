// The words table's tokenizer "morlevix", which hears the words of the rows a pass writes.
#include "search/ListeningTokenizer.h"

#include <memory>

namespace search {

namespace {

// Set while a HeardWords with a set lives on this thread. Only one such may live per thread at a
// time, and it must end on the thread that made it.
thread_local HeardWords* tHeard = nullptr;

// Tokenizer "morlevix": unicode61, telling tHeard the words of each row.
struct ListeningTokenizer {
    fts5_tokenizer inner{};
    Fts5Tokenizer* tokenizer = nullptr;
};

int listeningCreate(void* context, const char** options, int count, Fts5Tokenizer** out) {
    // The context is the fts5_api that registerListeningTokenizer hands over, needed here to find
    // unicode61.
    auto* api = static_cast<fts5_api*>(context);
    auto made = std::make_unique<ListeningTokenizer>();
    void* innerContext = nullptr;
    int rc = api->xFindTokenizer(api, "unicode61", &innerContext, &made->inner);
    if (rc == SQLITE_OK) rc = made->inner.xCreate(innerContext, options, count, &made->tokenizer);
    if (rc != SQLITE_OK) return rc;
    *out = reinterpret_cast<Fts5Tokenizer*>(made.release());
    return SQLITE_OK;
}

void listeningDelete(Fts5Tokenizer* tokenizer) {
    auto* t = reinterpret_cast<ListeningTokenizer*>(tokenizer);
    // The inner tokenizer goes first: its xDelete is read from the struct freed next.
    if (t->tokenizer) t->inner.xDelete(t->tokenizer);
    delete t;
}

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

int listeningTokenize(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int bytes,
                      TokenCallback token) {
    auto* t = reinterpret_cast<ListeningTokenizer*>(tokenizer);
    // Query text comes without the document flag, so words merely searched for never reach the
    // terms.
    HeardWords* heard = (flags & FTS5_TOKENIZE_DOCUMENT) ? tHeard : nullptr;
    if (!heard) return t->inner.xTokenize(t->tokenizer, context, flags, text, bytes, token);
    struct Forward {
        void* context;
        TokenCallback token;
        HeardWords* heard;
    } forward{context, token, heard};
    auto call = [](void* f, int tflags, const char* word, int length, int start, int end) {
        auto* fw = static_cast<Forward*>(f);
        fw->heard->hear(std::string_view(word, static_cast<std::size_t>(length)));
        // FTS5's own result goes back to unicode61, so an error stops the text there.
        return fw->token(fw->context, tflags, word, length, start, end);
    };
    return t->inner.xTokenize(t->tokenizer, &forward, flags, text, bytes, call);
}

}  // namespace

HeardWords::HeardWords(Terms* known) : known_(known) {
    // Without a set nothing is listened to, and the recent slots stay unallocated.
    if (!known_) return;
    recent_.resize(kRecent);
    tHeard = this;
}

HeardWords::~HeardWords() {
    if (known_) tHeard = nullptr;
}

void HeardWords::hear(std::string_view word) {
    // The mask needs kRecent to be a power of two: of 4096 slots, hash 4097 picks slot 1. A
    // colliding word only replaces the slot's; known_ still decides what is new.
    std::string& slot = recent_[TermHash{}(word) & (kRecent - 1)];
    if (slot == word) return;
    slot.assign(word);
    if (known_->find(word) != known_->end()) return;
    known_->emplace(word);
    fresh_.emplace_back(word);
}

void registerListeningTokenizer(sqlite3* db) {
    fts5_api* api = ftsOf(db);
    fts5_tokenizer module{&listeningCreate, &listeningDelete, &listeningTokenize};
    // The api belongs to the connection, hence no destructor for the context.
    if (api->xCreateTokenizer(api, "morlevix", api, &module, nullptr) != SQLITE_OK)
        throw DatabaseError{SQLITE_ERROR, "FTS5 is missing"};
}

}  // namespace search

// The ranking function fieldrank(), the aggregate catalogcount() and
// lastname() of a path.
#include "search/SqlFunctions.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/Schema.h"

namespace search {

namespace {

// Relevance: the words table's own ranking function "fieldrank", lower is
// better. Like BM25 it weighs each field's hits by the field's length
// against its average, with the weights below; unlike FTS5's bm25() it
// leaves out how rare each word is, which bm25() learns by reading every
// match of every word before it ranks the first one. Weights in column
// order: title, keywords, file, description, owner.
constexpr double kFieldWeights[] = {10.0, 5.0, 5.0, 1.0, 2.0};
constexpr double kK1 = 1.2, kB = 0.75;

struct FieldAverages {
    double length[8] = {};
};

// The average length of each column, worked out once for each search; null
// when it cannot be kept.
const FieldAverages* averagesOf(const Fts5ExtensionApi* api, Fts5Context* fts, int columns) {
    auto* averages = static_cast<FieldAverages*>(api->xGetAuxdata(fts, 0));
    if (averages) return averages;
    averages = new FieldAverages;
    sqlite3_int64 rows = 0;
    api->xRowCount(fts, &rows);
    for (int c = 0; c < columns; ++c) {
        sqlite3_int64 tokens = 0;
        api->xColumnTotalSize(fts, c, &tokens);
        averages->length[c] = rows > 0 ? static_cast<double>(tokens) / static_cast<double>(rows) : 1.0;
    }
    if (api->xSetAuxdata(fts, averages, [](void* p) { delete static_cast<FieldAverages*>(p); }) != SQLITE_OK)
        return nullptr;
    return averages;
}

void fieldRank(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* ctx, int, sqlite3_value**) {
    const int columns = std::min(api->xColumnCount(fts), 8);
    const FieldAverages* averages = averagesOf(api, fts, columns);
    if (!averages) {
        sqlite3_result_error_code(ctx, SQLITE_NOMEM);
        return;
    }
    int hits = 0;
    if (api->xInstCount(fts, &hits) != SQLITE_OK) {
        sqlite3_result_double(ctx, 0);
        return;
    }
    double frequency[8] = {};
    for (int i = 0; i < hits; ++i) {
        int phrase = 0, column = 0, offset = 0;
        if (api->xInst(fts, i, &phrase, &column, &offset) == SQLITE_OK && column >= 0 && column < columns)
            frequency[column] += 1;
    }
    int length[8] = {};
    for (int c = 0; c < columns; ++c)
        if (frequency[c] != 0) api->xColumnSize(fts, c, &length[c]);
    sqlite3_result_double(ctx, fieldScore(frequency, length, averages->length, columns));
}

// fieldhits(words, n): the row's FieldHits, the hits of its first n phrases
// apart from the rest.
void fieldHits(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    FieldHits h;
    h.columns = std::min(api->xColumnCount(fts), 8);
    const FieldAverages* averages = averagesOf(api, fts, h.columns);
    if (!averages) {
        sqlite3_result_error_code(ctx, SQLITE_NOMEM);
        return;
    }
    const int first = argc > 0 ? sqlite3_value_int(argv[0]) : 0;
    int hits = 0;
    if (api->xInstCount(fts, &hits) != SQLITE_OK) {
        sqlite3_result_error_code(ctx, SQLITE_ERROR);
        return;
    }
    for (int i = 0; i < hits; ++i) {
        int phrase = 0, column = 0, offset = 0;
        if (api->xInst(fts, i, &phrase, &column, &offset) == SQLITE_OK && column >= 0 && column < h.columns)
            (phrase < first ? h.before : h.rest)[column] += 1;
    }
    for (int c = 0; c < h.columns; ++c) {
        api->xColumnSize(fts, c, &h.length[c]);
        h.average[c] = averages->length[c];
    }
    sqlite3_result_blob(ctx, &h, sizeof h, SQLITE_TRANSIENT);
}

// catalogcount(id): how many catalogs the entry ids name. Matches come
// in rising id order, a catalog's entries one run of them, so nearly every
// row is one comparison; count(DISTINCT) sorted every id into a table of
// its own, half the time of counting a frequent word's matches.
struct CatalogCount {
    long long last = -1;
    long long count = 0;
    std::vector<bool> seen;   // by catalog id, up to kNearCatalogs
    std::set<long long> far;  // the ids beyond
};
constexpr std::size_t kNearCatalogs = std::size_t{1} << 24;

void catalogCountStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto** state = static_cast<CatalogCount**>(sqlite3_aggregate_context(ctx, sizeof(CatalogCount*)));
    if (!state) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!*state) *state = new CatalogCount;
    CatalogCount& c = **state;
    const long long catalog = placeOfRow(sqlite3_value_int64(argv[0])).catalog;
    if (catalog == c.last || catalog < 0) return;
    c.last = catalog;
    const auto slot = static_cast<std::size_t>(catalog);
    if (slot >= kNearCatalogs) {
        if (c.far.insert(catalog).second) ++c.count;
        return;
    }
    if (slot >= c.seen.size()) c.seen.resize(std::min(kNearCatalogs, std::max(slot + 1, c.seen.size() * 2)));
    if (!c.seen[slot]) {
        c.seen[slot] = true;
        ++c.count;
    }
}

void catalogCountFinal(sqlite3_context* ctx) {
    auto** state = static_cast<CatalogCount**>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int64(ctx, state && *state ? (*state)->count : 0);
    if (state) delete *state;
}

// lastname(path): what follows the path's last '/'.
void lastName(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view path(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    const std::string_view name = path.substr(path.rfind('/') + 1);
    sqlite3_result_text(ctx, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
}

}  // namespace

double fieldScore(const double frequency[], const int length[], const double average[], int columns) {
    double score = 0;
    for (int c = 0; c < columns; ++c) {
        if (frequency[c] == 0) continue;
        const double mean = average[c] > 0 ? average[c] : 1.0;
        const double f = frequency[c];
        score += kFieldWeights[c] * f * (kK1 + 1) / (f + kK1 * (1 - kB + kB * length[c] / mean));
    }
    return -score;
}

void registerSqlFunctions(sqlite3* db) {
    fts5_api* api = ftsOf(db);
    if (api->xCreateFunction(api, "fieldrank", nullptr, &fieldRank, nullptr) != SQLITE_OK ||
        api->xCreateFunction(api, "fieldhits", nullptr, &fieldHits, nullptr) != SQLITE_OK)
        throw DatabaseError{SQLITE_ERROR, "FTS5 is missing"};
    if (sqlite3_create_function(db, "catalogcount", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                &catalogCountStep, &catalogCountFinal) != SQLITE_OK)
        throw DatabaseError{sqlite3_errcode(db), sqlite3_errmsg(db)};
    for (const auto& [name, function] : {std::pair{"lastname", &lastName}}) {
        if (sqlite3_create_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    function, nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError{sqlite3_errcode(db), sqlite3_errmsg(db)};
    }
}

}  // namespace search

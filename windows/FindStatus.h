#pragma once
// The Find window's status line without the window: the count of every
// match it waits for apart from the first results (which ticket, and what
// the count brought), and the wording of the line. No Qt here.
#include <cstdint>
#include <string>

#include "search/Concordance.h"

class FindStatus {
public:
    // What is known of the matches of the query shown.
    struct Tally {
        long total = 0, catalogs = 0;
        bool counted = true;     // false: the count is still to come
        std::string error;       // the count failed
        std::string queryError;  // a filter of the query is malformed: it was not run
    };
    // What the line tells besides the tally.
    struct Facts {
        bool directorySet = true;
        search::Status index;
        bool blankQuery = true;
        std::size_t shown = 0;   // results in the list
        std::string note;        // what the last attempt to open a result met
    };

    explicit FindStatus(search::Concordance& concordance) : concordance_(concordance) {}

    // The first results of query are shown. True when their count comes
    // apart and is to be polled for; a count awaited before is dropped.
    // While the concordance is built each refill would start a count anew: the
    // one after the pass counts.
    bool showing(const search::Results& found, const std::string& query);
    // Without polls the count would never be seen: it is taken at once.
    void countAtOnce(const std::string& query, search::Order order, bool reverse);
    // True once the awaited count has arrived; no more polls are needed then.
    bool poll();
    std::uint64_t awaited() const { return ticket_; }

    std::string line(const Facts& facts) const { return lineOf(facts, tally_); }
    static std::string lineOf(const Facts& facts, const Tally& tally);

private:
    void drop();

    search::Concordance& concordance_;
    Tally tally_;
    std::uint64_t ticket_ = 0;
};

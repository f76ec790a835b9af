// The Find window's count of every match, by ticket, and its status line.
#include "FindStatus.h"

#include <optional>

namespace {

// "1 234 567": groups of three digits with a space between them.
std::string grouped(long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever the digits left are a multiple of three: for "1234567" before i
        // = 1 (six left) and i = 4 (three left).
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string counted(long n, const char* one, const char* many) {
    return grouped(n) + " " + (n == 1 ? one : many);
}

// A catalog of fewer entries is written between two polls or nearly: its
// figures would only flicker.
constexpr long kEntriesWorthFollowing = 20000;

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Replaces the whole tally with the first results' figures, so an error of an earlier count goes
// too. A background count is started only when the figures are not final and no indexing runs; its
// ticket is what poll() asks for.
bool FindStatus::showing(const search::Results& found, const std::string& query) {
    tally_ = {found.total, found.catalogs, found.counted, "", found.queryError};
    if (found.counted || concordance_.status().indexing) {
        // An older count is of no use any more.
        drop();
        return false;
    }
    ticket_ = concordance_.countInBackground(query);
    return true;
}

// Ends a background count first and clears the ticket. Only the figures are replaced, so a query
// error that showing() stored still reaches the line.
void FindStatus::countAtOnce(const std::string& query, search::Order order, bool reverse) {
    concordance_.cancelCount();
    ticket_ = 0;
    const search::Results all = concordance_.find(query, order, reverse, 0);
    tally_.total = all.total;
    tally_.catalogs = all.catalogs;
    tally_.counted = true;
}

// Until the count arrives the tally stays as showing() left it. A failed count is also marked as
// counted, with its error beside it, so that the line stops saying it is still counting.
bool FindStatus::poll() {
    const std::optional<search::MatchCount> count = concordance_.finishedCount(ticket_);
    if (!count) return false;
    ticket_ = 0;
    tally_ = {count->total, count->catalogs, true, count->error, ""};
    return true;
}

void FindStatus::drop() {
    // Ticket 0 means no count is awaited, so there is nothing to cancel.
    if (ticket_ != 0) concordance_.cancelCount();
    ticket_ = 0;
}

// The first case that holds gives the main text, so the order matters: the directory and the index
// state come before the query, and the query's error before its figures. Notes and unreadable
// catalogs are appended whatever the case.
std::string FindStatus::lineOf(const Facts& facts, const Tally& tally) {
    const search::Status& now = facts.index;
    const long shown = long(facts.shown);
    std::string line;
    if (!facts.directorySet) {
        line = "No catalog directory is defined yet";
    } else if (now.waiting) {
        line = "Waiting for another viewer's pass over this folder\u2026";
    } else if (now.indexing && now.total == 0) {
        line = "Indexing catalogs\u2026";   // not yet counted
    } else if (now.indexing) {
        line = "Indexing " + grouped(now.done) + " of " + counted(now.total, "catalog", "catalogs") + "\u2026";
        if (now.entries >= kEntriesWorthFollowing)
            line += " (" + baseName(now.reading) + ": " + grouped(now.entriesWritten) + " of " +
                    counted(now.entries, "entry", "entries") + ")";
    } else if (facts.blankQuery) {
        line = "Type words to find them in every catalog";
    } else if (!tally.queryError.empty()) {
        line = "Nothing is listed: " + tally.queryError;
    } else if (!tally.counted) {
        line = "Counting matches\u2026 (the first " + grouped(shown) + " shown)";
    } else if (!tally.error.empty()) {
        line = "The matches could not be counted (the first " + grouped(shown) + " shown)";
    } else {
        line = counted(tally.total, "match", "matches") + " in " + counted(tally.catalogs, "catalog", "catalogs");
        // With 1234 matches in one catalog and 200 listed, the line reads "1 234 matches in 1
        // catalog (the first 200 shown)".
        if (tally.total > shown) line += " (the first " + grouped(shown) + " shown)";
    }
    if (!now.note.empty()) line += " \u2014 " + now.note;
    if (!now.unreadable.empty()) {
        line += " \u2014 Could not read: ";
        for (std::size_t i = 0; i < now.unreadable.size(); ++i) {
            // At most three names are written: five unreadable catalogs give three names and " and
            // 2 more", while exactly three end the loop before this test holds.
            if (i == 3) {
                line += " and " + grouped(long(now.unreadable.size() - 3)) + " more";
                break;
            }
            if (i != 0) line += ", ";
            line += baseName(now.unreadable[i]);
        }
    }
    if (!facts.note.empty()) line += " \u2014 " + facts.note;
    return line;
}

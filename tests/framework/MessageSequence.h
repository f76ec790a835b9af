#pragma once
// Expected message sequences as declared tables, compared whole against what
// the windows wrote to the journal. A line may be marked where the sequence
// may vary: optional, repeated, or with details not compared. A mismatch is
// reported at the first line that differs, with both sequences beside it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace layertest {

// What the windows of a test saw, one line each, in order: the window's name,
// what it received, then the details ("list size restored 198x98").
using Journal = std::vector<std::string>;

enum LineMarks : unsigned {
    kExact = 0,
    kAnyDetail = 1u << 0,   // the seen line may go on after these words
    kOptional = 1u << 1,    // the line may be missing
    kRepeated = 1u << 2,    // the line may come again, any number of times
};

struct ExpectedLine {
    ExpectedLine(const char* text, unsigned marks = kExact) : text(text), marks(marks) {}
    ExpectedLine(std::string text, unsigned marks = kExact) : text(std::move(text)), marks(marks) {}

    bool matches(const std::string& seen) const {
        if (marks & kAnyDetail)
            return seen.compare(0, text.size(), text) == 0 &&
                   (seen.size() == text.size() || seen[text.size()] == ' ');
        return seen == text;
    }
    std::string shown() const {
        std::string s = "\"" + text + ((marks & kAnyDetail) ? " ...\"" : "\"");
        if (marks & kOptional) s += " (optional)";
        if (marks & kRepeated) s += " (repeated)";
        return s;
    }

    std::string text;
    unsigned marks;
};

using Sequence = std::vector<ExpectedLine>;

// Whether the journal is the sequence, line by line from first to last.
// Lines are matched in order; an optional line that does not match the next
// seen line is passed over, as is a repeated line once it has matched.
inline ::testing::AssertionResult sequenceIs(const Journal& seen, const Sequence& expected) {
    std::size_t s = 0;
    std::string difference;
    for (std::size_t e = 0; e < expected.size() && difference.empty(); ++e) {
        const ExpectedLine& line = expected[e];
        if (s < seen.size() && line.matches(seen[s])) {
            ++s;
            if (line.marks & kRepeated)
                while (s < seen.size() && line.matches(seen[s])) ++s;
        } else if (!(line.marks & kOptional)) {
            difference = "expected " + line.shown() + ", " +
                         (s < seen.size() ? "seen \"" + seen[s] + "\"" : "the journal ended");
        }
    }
    if (difference.empty() && s < seen.size())
        difference = "nothing more expected, seen \"" + seen[s] + "\"";
    if (difference.empty()) return ::testing::AssertionSuccess();

    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the sequences differ at seen line " << s + 1 << ": " << difference << "\nseen:";
    for (std::size_t i = 0; i < seen.size(); ++i)
        failure << "\n  " << (i == s ? "> " : "  ") << i + 1 << " " << seen[i];
    if (seen.empty()) failure << " nothing";
    failure << "\nexpected:";
    for (const ExpectedLine& line : expected) failure << "\n      " << line.shown();
    if (expected.empty()) failure << " nothing";
    return failure;
}

}  // namespace layertest

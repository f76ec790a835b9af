#pragma once
// What the user typed into the Find field, taken apart into the pieces the
// index looks up. Every piece is a value to bind, never a text to put into
// SQL: the full-text expressions quote every word themselves.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

struct Query {
    // A limit on a number column: column op value.
    struct Bound {
        enum Column { Downloads, Bytes } column;
        enum Op { Less, LessOrEqual, Equal, GreaterOrEqual, Greater } op;
        long long value;
        bool operator==(const Bound&) const = default;
    };

    std::string words;           // FTS5 expression every match must meet, or ""
    // When words ends in the word being typed, a prefix: that word as typed
    // (prefix), its field ("" for all) and the expression of the words before
    // it (wordsBefore, or ""). The index may look the prefix up among the
    // words it holds and ask for those instead.
    std::string prefix, prefixColumn, wordsBefore;
    std::string excludedWords;   // FTS5 expression no match may meet, or ""
    // file: texts, each found anywhere in the file name: a LIKE decides; for
    // texts of three characters and more the trigram table finds the
    // candidates first (names: every piece of three characters, or "").
    std::string names;
    std::vector<std::string> nameLikes;           // LIKE patterns, wildcards escaped with '\'
    std::vector<std::string> excludedNameLikes;
    std::optional<long> after, before;            // sortable dates, yyyymmdd, both exclusive
    std::vector<Bound> bounds;

    // Nothing that picks entries: such a query matches nothing (a lone "-",
    // blanks, words without a letter or digit).
    bool selectsNothing() const {
        return words.empty() && names.empty() && nameLikes.empty() && !after && !before &&
               bounds.empty() && excludedWords.empty() && excludedNameLikes.empty();
    }
};

// Longer input is cut here (a pasted page of text): the rest is not looked at.
constexpr std::size_t kMaxQueryBytes = 1000;
constexpr std::size_t kMaxQueryTerms = 32;
// The last word is a prefix from this many letters on.
constexpr int kMinPrefixLetters = 2;

// Never fails: whatever the text, the result is a query the index can run.
// Words are separated by blanks; "a phrase" (an unbalanced quote runs to the
// end); -word or -"a phrase" excludes; title: file: kw: desc: owner: limit a
// word or phrase to one field; after:DATE before:DATE (yyyy, yyyy-mm or
// yyyy-mm-dd), count and bytes with < <= = >= > and a number filter. The last
// word, when it is a word of kMinPrefixLetters or more, matches as a prefix.
Query parseQuery(std::string_view text);

// A full-text phrase: the text in double quotes, its own quotes doubled, so
// nothing in it is ever read as an operator.
std::string phrase(std::string_view text);

}  // namespace search

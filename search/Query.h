#pragma once
// What the user typed into the Find field, taken apart into terms (text,
// field, phrase, negated, prefix) and filters. The index makes them into
// SQL of its own, every piece a value to bind, never a text put into SQL.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

struct Query {
    // A word or a phrase that matches must hold, or -word: may not hold.
    struct Term {
        enum class Field { All, Title, Keywords, Description, Owner, File };
        std::string text;            // as typed; of a phrase, what is inside its quotes
        Field field = Field::All;    // title: kw: desc: owner: file:
        bool phrase = false;
        bool negated = false;
        // The word being typed, the last word of kMinPrefixLetters or more,
        // or of one letter after other words: it matches every word it begins.
        bool prefix = false;
        bool operator==(const Term&) const = default;
    };

    // A limit on a number column: column op value.
    struct Bound {
        enum Column { Downloads, Bytes } column;
        enum Op { Less, LessOrEqual, Equal, GreaterOrEqual, Greater } op;
        long long value;
        bool operator==(const Bound&) const = default;
    };

    // have:yes have:no have:same, and -have:same: how an entry stands among
    // the user's own files (-have:yes is have:no and the other way round).
    enum class Own { Yes, No, Same, NotSame };

    // catalog:WORD or catalog:"some words": the text in the title or the
    // file name of the entry's catalog (-catalog: in neither).
    struct CatalogText {
        std::string text;
        bool negated = false;
        bool operator==(const CatalogText&) const = default;
    };

    // In the order typed. Words without a letter or digit are left out (an
    // empty phrase would match no entry at all), and so is an empty file:.
    std::vector<Term> terms;
    std::optional<long> after, before;            // sortable dates, yyyymmdd, both exclusive
    std::vector<Bound> bounds;
    std::vector<Own> own;
    std::vector<CatalogText> catalogs;
    // What is wrong with the first filter typed amiss (count>abc,
    // after:13-13, before:), or "". Such a query is not run: without the
    // filter it would list entries the user meant to leave out.
    std::string error;

    // Nothing that picks entries: such a query matches nothing (a lone "-",
    // blanks, words without a letter or digit).
    bool selectsNothing() const {
        return terms.empty() && !after && !before && bounds.empty() && own.empty() && catalogs.empty();
    }
};

// Longer input is cut here (a pasted page of text): the rest is not looked at.
constexpr std::size_t kMaxQueryBytes = 1000;
constexpr std::size_t kMaxQueryTerms = 32;
// The last word is a prefix from this many letters on; after other words
// from its first letter, since those words keep the matches few.
constexpr int kMinPrefixLetters = 2;

// Never fails: whatever the text, the result is a query the index can run,
// or one whose error says which filter is malformed.
// Words are separated by blanks; "a phrase" (an unbalanced quote runs to the
// end); -word or -"a phrase" excludes; title: file: kw: desc: owner: limit a
// word or phrase to one field; after:DATE before:DATE (yyyy, yyyy-mm or
// yyyy-mm-dd), count and bytes with < <= = >= > and a number filter;
// have:yes|no|same and catalog:TEXT (either negated with '-'). The last
// word, when it is a word of kMinPrefixLetters or more (one after other
// words), matches as a prefix.
Query parseQuery(std::string_view text);

}  // namespace search

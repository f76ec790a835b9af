// What the user typed taken apart into the terms of a query.
#include "search/Query.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "catalog/CatalogValues.h"
#include "support/DisplayText.h"

namespace search {

namespace {

using catalogvalue::isBlank;

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

// The code point of the UTF-8 sequence at s[i]; i moves past it. The text is
// valid UTF-8 here (it went through displayUtf8).
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

// Whether the full-text tokenizer finds a token in the text: ASCII letters
// and digits, and everything beyond ASCII but the common punctuation and
// symbols. A word without one would be an empty phrase, which matches no
// entry at all, so such words are left out.
bool hasTokenCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = nextCodePoint(text, i);
        if (cp < 0x80) {
            if (std::isalnum(static_cast<unsigned char>(cp))) return true;
            continue;
        }
        const bool latin1Sign = cp >= 0xA0 && cp <= 0xBF && cp != 0xAA && cp != 0xB5 && cp != 0xBA &&
                                cp != 0xB2 && cp != 0xB3 && cp != 0xB9 && cp != 0xBC && cp != 0xBD &&
                                cp != 0xBE;
        const bool punctuation = (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x20A0 && cp <= 0x20CF) ||
                                 (cp >= 0x3000 && cp <= 0x3003) || cp == 0xD7 || cp == 0xF7 ||
                                 (cp >= 0x80 && cp <= 0x9F);
        if (!latin1Sign && !punctuation) return true;
    }
    return false;
}

// How many characters of the text the tokenizer keeps, near enough: ASCII
// letters and digits and everything beyond ASCII.
int tokenCharacters(std::string_view text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = nextCodePoint(text, i);
        n += cp >= 0x80 || std::isalnum(static_cast<unsigned char>(cp));
    }
    return n;
}

// The query text as the index sees it: at most kMaxQueryBytes, decoded as
// the display decodes catalog texts, control characters (a NUL among them)
// as blanks.
std::string cleaned(std::string_view text) {
    std::string_view kept = text.substr(0, std::min(text.size(), kMaxQueryBytes));
    // A cut inside a UTF-8 sequence would make the whole text read as Windows-1252.
    if (kept.size() < text.size() && !isValidUtf8(kept)) {
        for (std::size_t back = 1; back <= 3 && back < kept.size(); ++back) {
            if (isValidUtf8(kept.substr(0, kept.size() - back))) {
                kept = kept.substr(0, kept.size() - back);
                break;
            }
        }
    }
    std::string out = displayUtf8(kept);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return out;
}

// yyyy, yyyy-mm or yyyy-mm-dd: the first and the last day of that period.
bool periodOf(std::string_view text, long& first, long& last) {
    auto number = [](std::string_view part, std::size_t width) {
        return part.size() == width ? static_cast<int>(catalogvalue::digits(part, width).value_or(-1)) : -1;
    };
    const int year = number(text.substr(0, 4), 4);
    if (year < 0) return false;
    if (text.size() == 4) {
        first = year * 10000L + 101;
        last = year * 10000L + 1231;
        return true;
    }
    if (text.size() < 7 || text[4] != '-') return false;
    const int month = number(text.substr(5, 2), 2);
    if (month < 1 || month > 12) return false;
    if (text.size() == 7) {
        first = year * 10000L + month * 100 + 1;
        last = year * 10000L + month * 100 + 31;
        return true;
    }
    if (text.size() != 10 || text[7] != '-') return false;
    const int day = number(text.substr(8, 2), 2);
    if (day < 1 || day > 31) return false;
    first = last = year * 10000L + month * 100 + day;
    return true;
}

using Field = Query::Term::Field;

struct FieldName {
    const char* prefix;
    Field field;
};
constexpr FieldName kFields[] = {{"title:", Field::Title}, {"kw:", Field::Keywords}, {"desc:", Field::Description},
                                 {"owner:", Field::Owner},  {"file:", Field::File}};

class Parser {
public:
    explicit Parser(std::string text) : text_(std::move(text)) {}

    Query run() {
        while (terms_ < kMaxQueryTerms) {
            while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
            if (at_ >= text_.size()) break;
            term();
        }
        finish();
        return query_;
    }

private:
    // Reads a run of characters up to a blank.
    std::string_view run(std::size_t& at) const {
        const std::size_t start = at;
        while (at < text_.size() && !isBlank(text_[at])) ++at;
        return std::string_view(text_).substr(start, at - start);
    }

    // Reads a phrase from an opening quote to its closing one or the end.
    std::string_view quoted(std::size_t& at) const {
        const std::size_t start = ++at;
        while (at < text_.size() && text_[at] != '"') ++at;
        const std::string_view inside = std::string_view(text_).substr(start, at - start);
        if (at < text_.size()) ++at;
        return inside;
    }

    void term() {
        ++terms_;
        bool negated = false;
        if (text_[at_] == '-') {
            negated = true;
            ++at_;
            if (at_ >= text_.size() || isBlank(text_[at_])) return;   // a lone "-"
        }
        if (text_[at_] == '"') {
            add(negated, Field::All, quoted(at_), true);
            return;
        }
        const std::string_view rest = std::string_view(text_).substr(at_);
        if (ownFilter(rest, negated)) return;
        if (startsWithNoCase(rest, "catalog:") && at_ + 8 < text_.size() && !isBlank(text_[at_ + 8])) {
            at_ += 8;
            const std::string_view value = text_[at_] == '"' ? quoted(at_) : run(at_);
            if (!value.empty()) query_.catalogs.push_back({std::string(value), negated});
            return;
        }
        for (const FieldName& field : kFields) {
            if (!startsWithNoCase(rest, field.prefix)) continue;
            const std::size_t afterPrefix = at_ + std::strlen(field.prefix);
            if (afterPrefix >= text_.size() || isBlank(text_[afterPrefix])) break;   // "title:" alone is a word
            at_ = afterPrefix;
            const bool isPhrase = text_[at_] == '"';
            const std::string_view value = isPhrase ? quoted(at_) : run(at_);
            add(negated, field.field, value, isPhrase);
            return;
        }
        const std::string_view word = run(at_);
        if (!negated && filter(word)) return;
        add(negated, Field::All, word, false);
    }

    // have:yes, have:no, have:same; false when the word at rest is none. A
    // have: with another value is a malformed filter; "have:" alone a word.
    bool ownFilter(std::string_view rest, bool negated) {
        if (!startsWithNoCase(rest, "have:")) return false;
        std::size_t end = 0;
        while (end < rest.size() && !isBlank(rest[end])) ++end;
        const std::string_view value = rest.substr(5, end - 5);
        static constexpr struct {
            const char* name;
            Query::Own own, negated;
        } kValues[] = {{"yes", Query::Own::Yes, Query::Own::No},
                       {"no", Query::Own::No, Query::Own::Yes},
                       {"same", Query::Own::Same, Query::Own::NotSame}};
        for (const auto& v : kValues) {
            if (value.size() != std::strlen(v.name) || !startsWithNoCase(value, v.name)) continue;
            query_.own.push_back(negated ? v.negated : v.own);
            at_ += end;
            return true;
        }
        if (value.empty()) return false;
        at_ += end;
        return malformed(rest.substr(0, end), " is none of have:yes, have:no and have:same");
    }

    // after:, before:, count and bytes limits; false when the word is none.
    // A word that begins as a filter and goes on amiss is a malformed
    // filter, not a word: the first one is the query's error.
    bool filter(std::string_view word) {
        long first = 0, last = 0;
        if (startsWithNoCase(word, "after:")) {
            if (!periodOf(word.substr(6), first, last)) return malformed(word, kNotADate);
            if (!query_.after || last > *query_.after) query_.after = last;
            return true;
        }
        if (startsWithNoCase(word, "before:")) {
            if (!periodOf(word.substr(7), first, last)) return malformed(word, kNotADate);
            if (!query_.before || first < *query_.before) query_.before = first;
            return true;
        }
        Query::Bound bound{};
        std::string_view rest;
        const char* notANumber = nullptr;
        if (startsWithNoCase(word, "count")) {
            bound.column = Query::Bound::Downloads;
            rest = word.substr(5);
            notANumber = " needs a whole number of downloads, as in count>100";
        } else if (startsWithNoCase(word, "bytes")) {
            bound.column = Query::Bound::Bytes;
            rest = word.substr(5);
            notANumber = " needs a whole number of bytes, as in bytes<50000";
        } else {
            return false;
        }
        static constexpr struct {
            const char* text;
            Query::Bound::Op op;
        } kOps[] = {{"<=", Query::Bound::LessOrEqual}, {">=", Query::Bound::GreaterOrEqual},
                    {"<", Query::Bound::Less},         {">", Query::Bound::Greater},
                    {"=", Query::Bound::Equal}};
        for (const auto& op : kOps) {
            const std::size_t n = std::strlen(op.text);
            if (rest.substr(0, n) != op.text) continue;
            const std::optional<long long> value = catalogvalue::digits(rest.substr(n), 18);
            if (!value) return malformed(word, notANumber);
            bound.op = op.op;
            bound.value = *value;
            query_.bounds.push_back(bound);
            return true;
        }
        return false;   // "countdown", "bytesize": words
    }

    static constexpr const char* kNotADate = " is not a date: write yyyy, yyyy-mm or yyyy-mm-dd";

    bool malformed(std::string_view word, const char* why) {
        if (query_.error.empty()) query_.error = std::string(word) + why;
        return true;
    }

    void add(bool negated, Field field, std::string_view value, bool isPhrase) {
        if (field == Field::File) {
            if (!value.empty()) query_.terms.push_back({std::string(value), field, isPhrase, negated, false});
            return;
        }
        if (!hasTokenCharacter(value)) return;
        query_.terms.push_back({std::string(value), field, isPhrase, negated, false});
        const bool word = !negated && !isPhrase;
        lastWord_ = word ? static_cast<int>(query_.terms.size()) - 1 : -1;
        lastLetters_ = word ? tokenCharacters(value) : 0;
    }

    void finish() {
        // Results follow the typing: the word being typed is a prefix, once
        // it has two letters. Alone, a one-letter prefix would match nearly
        // every entry and cost a search of the whole index for nothing; after
        // other words it only narrows their matches, as the next letter will.
        if (lastWord_ < 0 || lastLetters_ < 1) return;
        const bool othersFirst = std::any_of(query_.terms.begin(), query_.terms.begin() + lastWord_, [](const auto& t) {
            return !t.negated && t.field != Field::File;
        });
        if (lastLetters_ >= kMinPrefixLetters || othersFirst)
            query_.terms[static_cast<std::size_t>(lastWord_)].prefix = true;
    }

    std::string text_;
    std::size_t at_ = 0;
    std::size_t terms_ = 0;
    Query query_;
    // The last word or phrase of the full text, when it can be a prefix, and
    // the letters the index keeps of it.
    int lastWord_ = -1;
    int lastLetters_ = 0;
};

}  // namespace

Query parseQuery(std::string_view text) { return Parser(cleaned(text)).run(); }

}  // namespace search

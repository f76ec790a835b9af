/*
 * Checks a string type that keeps its length and capacity beside its text, partly through tables
 * whose rows run under a trace naming the one that failed. The tests cover construction, copying,
 * searching, cutting, joining, comparing, number conversion, streams, the length limit and buffers
 * supplied by the caller. Capacity is often checked with the text because it counts the
 * terminating zero and so shows how a result was sized. Each test builds its own strings, so none
 * depends on another having run.
 */
#include "support/Str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

std::string show(const Str& s) { return std::string(s.text(), static_cast<std::size_t>(s.length())); }

TEST(StrTest, ConstructionSizesTheBufferExactly) {
    struct Case {
        const char* name;
        Str value;
        int length;
        int capacity;
    };
    // Capacity is the room asked for plus one byte for the terminating zero, so Str(10) has length
    // 0 and capacity 11. A negative room counts as 0 and a null text as empty.
    const Case cases[] = {
        {"default", Str(), 0, 1},
        {"negative room", Str(-5), 0, 1},
        {"room for 10", Str(10), 0, 11},
        {"text", Str("abc"), 3, 4},
        {"null text", Str(static_cast<const char*>(nullptr)), 0, 1},
        {"empty text", Str(""), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.length(), c.length);
        EXPECT_EQ(c.value.capacity(), c.capacity);
        EXPECT_EQ(c.value.text()[c.length], '\0');
    }
}

TEST(StrTest, CopyKeepsCapacityAssignmentResizes) {
    Str spare(10);
    Str copy(spare);
    EXPECT_EQ(copy.capacity(), 11);
    EXPECT_EQ(copy.length(), 0);

    Str assigned("longer text");
    // The copy constructor above kept the spare room, but assignment sizes the buffer to the text
    // it takes: the empty spare gives 0 + 1 = 1 and not its own 11.
    assigned = spare;
    EXPECT_EQ(assigned.capacity(), 1);
    assigned = "xy";
    EXPECT_EQ(assigned.capacity(), 3);
    EXPECT_EQ(show(assigned), "xy");

    // The copy is deep: changing one leaves the other alone.
    Str original("abc");
    Str twin(original);
    twin += "d";
    EXPECT_EQ(show(original), "abc");
    EXPECT_EQ(show(twin), "abcd");

    assigned.clear();
    EXPECT_EQ(assigned.length(), 0);
    EXPECT_EQ(assigned.capacity(), 1);
}

TEST(StrTest, AssignmentFromItselfOrItsOwnText) {
    Str s("abcdef");
    const Str& same = s;
    s = same;
    EXPECT_EQ(show(s), "abcdef");

    // The source lies in the buffer being replaced, so its characters have to be copied before
    // that buffer is released or overwritten.
    s = s.text() + 2;   // a text inside the string's own buffer
    EXPECT_EQ(show(s), "cdef");

    s += s;
    EXPECT_EQ(show(s), "cdefcdef");
    s += s.text() + 6;
    EXPECT_EQ(show(s), "cdefcdefef");
}

TEST(StrTest, Find) {
    struct Case {
        const char* text;
        const char* pattern;
        int start;
        int expected;
    };
    // Positions count from 0 and the search includes start itself: from 2, "bc" in "abcabc" is
    // next met at 4; from 5 only one character is left, so the result is -1. An empty or null
    // pattern is not found, even at 0.
    const Case cases[] = {
        {"abcabc", "bc", 0, 1},
        {"abcabc", "bc", 2, 4},
        {"abcabc", "bc", 5, -1},
        {"abcabc", "bc", -1, 1},      // a failed earlier search as start runs from 0
        {"abcabc", "bc", -300, 1},
        {"abcabc", "", 0, -1},
        {"abcabc", nullptr, 0, -1},
        {"abcabc", "abcabcx", 0, -1},
        {"abcabc", "BC", 0, -1},
        {"abcabc", "abcabc", 0, 0},
        {"abcabc", "c", 5, 5},         // the last possible position
        {"abcabc", "c", 6, -1},
        {"abcabc", "c", 30000, -1},
        {"", "a", 0, -1},
        {"aaab", "aab", 0, 1},         // a partial match does not hide the next one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + (c.pattern ? c.pattern : "(null)") + " from " +
                     std::to_string(c.start));
        const Str s(c.text);
        EXPECT_EQ(s.find(c.pattern, c.start), c.expected);
        if (c.pattern) {
            EXPECT_EQ(s.find(Str(c.pattern), c.start), c.expected);
        }
    }
}

TEST(StrTest, MidClampsItsRange) {
    struct Case {
        const char* text;
        int from;
        int to;
        const char* expected;
    };
    // Both ends are inclusive, so 0..1 gives two characters. From is brought into the text, and to
    // then lies between from and the last character: for "abc", 5..9 becomes 2..2 and gives "c",
    // while -2..-5 becomes 0..0 and gives "a".
    const Case cases[] = {
        {"abc", 0, 1, "ab"},
        {"abc", 1, 0, "b"},      // to before from: one character
        {"abc", 1, 99, "bc"},
        {"abc", 5, 9, "c"},      // wholly past the end: the last character
        {"abc", 3, 3, "c"},
        {"abc", -2, 1, "ab"},    // a negative from counts as 0
        {"abc", -2, -5, "a"},
        {"abc", 0, 2, "abc"},
        {"", 0, 3, ""},
        {"", -1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.from) + ".." + std::to_string(c.to));
        const Str part = Str(c.text).mid(c.from, c.to);
        EXPECT_EQ(show(part), c.expected);
        EXPECT_EQ(part.capacity(), part.length() + 1);
    }
}

TEST(StrTest, AtOutsideTheTextIsZero) {
    const Str s("abc");
    EXPECT_EQ(s.at(0), 'a');
    EXPECT_EQ(s.at(2), 'c');
    EXPECT_EQ(s.at(3), '\0');
    EXPECT_EQ(s.at(-1), '\0');
    EXPECT_EQ(s.at(1000), '\0');
    // Room beyond the text holds no characters either.
    const Str roomy(10);
    EXPECT_EQ(roomy.at(5), '\0');
}

TEST(StrTest, ConcatenationRemovalAndExclusiveOr) {
    struct Case {
        const char* name;
        Str result;
        std::string expected;
        int capacity;
    };
    // Removal takes out the first occurrence only. The exclusive or repeats its key along the
    // text: with the key bytes 1 and 2, the hex bytes 61 62 63 64 become 60 60 62 66, which is
    // "``bf". A text equal to its key turns into zero bytes, so its length is 0 while the capacity
    // stays 3.
    const Case cases[] = {
        {"a + b", Str("abc") + Str("de"), "abcde", 6},
        {"a + text", Str("abc") + "de", "abcde", 6},
        {"text + b", "abc" + Str("de"), "abcde", 6},
        {"x + empty", Str("x") + "", "x", 2},
        {"x + null", Str("x") + static_cast<const char*>(nullptr), "x", 2},
        {"first occurrence out", Str("abcab") - "ab", "cab", 4},
        {"middle out", Str("abcab") - Str("ca"), "abb", 4},
        {"text - Str", "abcab" - Str("b"), "acab", 5},
        {"not found", Str("abc") - "x", "abc", 4},
        {"empty removed", Str("abc") - "", "abc", 4},
        {"longer removed", Str("abc") - "abcd", "abc", 4},
        {"whole removed", Str("abc") - "abc", "", 1},
        {"key equal to text", Str("AB") ^ Str("AB"), "", 3},
        {"empty key", Str("AB") ^ "", "AB", 3},
        {"cyclic key", Str("abcd") ^ "\x01\x02", "``bf", 5},
        {"text ^ Str", "ab" ^ Str("\x01"), "`c", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.result), c.expected);
        EXPECT_EQ(c.result.capacity(), c.capacity);
    }
}

TEST(StrTest, CompoundAssignments) {
    Str s;
    s += "x";
    EXPECT_EQ(show(s), "x");
    s += Str("yz");
    s += "1";
    EXPECT_EQ(show(s), "xyz1");
    EXPECT_EQ(s.capacity(), 5);
    s -= "yz";
    EXPECT_EQ(show(s), "x1");
    s -= Str("1");
    EXPECT_EQ(show(s), "x");
    s ^= "\x01";
    EXPECT_EQ(show(s), "y");
    s ^= Str("\x01");
    EXPECT_EQ(show(s), "x");
}

TEST(StrTest, ComparisonIsByteOrder) {
    struct Case {
        const char* a;
        const char* b;
        int sign;   // of strcmp(a, b)
    };
    // Bytes above 7F hex must order after ASCII even where char is signed: E9 counts as 233
    // against 122 for z, not as a negative number.
    const Case cases[] = {
        {"abc", "abd", -1},
        {"ab", "abc", -1},      // a prefix orders first
        {"B", "a", -1},         // case-sensitive: upper case first
        {"a", "A", 1},
        {"abc", "abc", 0},
        {"", "", 0},
        {"\xE9", "z", 1},       // bytes compare unsigned
        {"a\x80", "a\x7F", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const Str a(c.a), b(c.b);
        // The four arrays list the operators in one order, ==, !=, <, <=, >, >=, so the index in
        // the trace tells which operator failed.
        const int expected[] = {c.sign == 0, c.sign != 0, c.sign < 0, c.sign <= 0, c.sign > 0, c.sign >= 0};
        const int strStr[] = {a == b, a != b, a < b, a <= b, a > b, a >= b};
        const int strText[] = {a == c.b, a != c.b, a < c.b, a <= c.b, a > c.b, a >= c.b};
        const int textStr[] = {c.a == b, c.a != b, c.a < b, c.a <= b, c.a > b, c.a >= b};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("operator " + std::to_string(i));
            EXPECT_EQ(strStr[i], expected[i]);
            EXPECT_EQ(strText[i], expected[i]);
            EXPECT_EQ(textStr[i], expected[i]);
        }
    }
    EXPECT_EQ(Str("") == static_cast<const char*>(nullptr), 1);
}

TEST(StrTest, NumbersInAndOut) {
    EXPECT_EQ(show(Str::number(short{42})), "42");
    EXPECT_EQ(show(Str::number(3L)), "3");
    EXPECT_EQ(show(Str::number(1.5)), "1.500000");
    EXPECT_EQ(show(Str::number(short{7}, Str("%03d"))), "007");
    EXPECT_EQ(show(Str::number(-12L, "%i")), "-12");
    EXPECT_EQ(show(Str::number(2.5, Str("%.2f"))), "2.50");
    // Output longer than the 42-byte scratch buffer is cut, never written past it.
    EXPECT_EQ(Str::number(1e300).length(), 41);

    struct Case {
        const char* text;
        short asInt;
        long asLong;
        double asReal;
    };
    // Leading blanks are skipped, a sign is taken and reading stops at the first character that
    // does not fit; no number at all gives 0. So "2.5e3" is 2 as an integer but 2500 as a real.
    // The low 16 bits of 123456789 are 52501, which as a signed value is 52501 - 65536 = -13035.
    const Case cases[] = {
        {"  -12abc", -12, -12, -12.0},
        {"+7", 7, 7, 7.0},
        {"", 0, 0, 0.0},
        {"x1", 0, 0, 0.0},
        {"70000", 4464, 70000, 70000.0},        // 16 bits kept: 70000 - 65536
        {"2.5e3", 2, 2, 2500.0},
        {"123456789", -13035, 123456789, 123456789.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Str s(c.text);
        EXPECT_EQ(s.toint(), c.asInt);
        EXPECT_EQ(s.tolong(), c.asLong);
        EXPECT_DOUBLE_EQ(s.toreal(), c.asReal);
    }
}

TEST(StrTest, StreamRoundTrip) {
    Str s("ab");
    EXPECT_STREQ(s.classname(), "Str");
    std::ostringstream out;
    s.write(out);
    // The count 3 is needed: built from the literal alone, the expected string would lack the zero
    // byte that write puts after the text.
    EXPECT_EQ(out.str(), std::string("ab\0", 3));

    std::istringstream in(out.str() + "next");
    Str back("old value");
    back.read(in);
    EXPECT_EQ(show(back), "ab");
    EXPECT_EQ(in.get(), 'n');   // reading stopped at the zero byte
}

TEST(StrTest, StreamReadStopsAtEndOrLimit) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // Each read replaces "previous", even from an empty stream. The text ends at a zero byte, at
    // the end of the stream or after 1024 characters, whichever comes first.
    const Case cases[] = {
        {"ends before a zero byte", "xy", "xy"},
        {"empty stream", "", ""},
        {"1023 characters round trip", std::string(1023, 'q') + '\0', std::string(1023, 'q')},
        {"limit of 1024 characters", std::string(1100, 'r'), std::string(1024, 'r')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.bytes);
        Str s("previous");
        s.read(in);
        EXPECT_EQ(show(s), c.expected);
    }
}

TEST(StrTest, NeverHoldsMoreThanTheLimit) {
    const int limit = Str::maxLength;
    // More characters than the limit allows, so taking them in has to cut the text. The limit
    // leaves out the terminating zero, hence the capacity of limit + 1.
    const std::string big(40000, 'a');

    const Str fromText(big.c_str());
    EXPECT_EQ(fromText.length(), limit);
    EXPECT_EQ(fromText.capacity(), limit + 1);

    EXPECT_EQ(Str(100000).capacity(), limit + 1);

    Str half(std::string(20000, 'b').c_str());
    const Str joined = half + half;
    EXPECT_EQ(joined.length(), limit);
    EXPECT_EQ(joined.at(limit - 1), 'b');

    Str assigned;
    assigned = big.c_str();
    EXPECT_EQ(assigned.length(), limit);

    // Appending to a full string keeps the first characters.
    Str full(fromText);
    full += "zzz";
    EXPECT_EQ(full.length(), limit);
    EXPECT_EQ(full.find("z"), -1);

    Str grown;
    // 400 times 100 is 40000 again, now reached in small steps, so the limit has to hold across
    // repeated appends.
    for (int i = 0; i < 400; ++i) grown += std::string(100, 'c').c_str();
    EXPECT_EQ(grown.length(), limit);

    // Positions up to the limit stay exact in 16 bits.
    Str tail(std::string(limit - 1, 'a').c_str());
    // Fills the string exactly: after limit - 1 letters the z lands on the last position, limit -
    // 1, and nothing is cut.
    tail += "z";
    EXPECT_EQ(tail.find("z"), limit - 1);
    EXPECT_EQ(show(tail.mid(limit - 1, limit + 5)), "z");
    EXPECT_EQ((tail ^ "\x01").length(), limit);
    EXPECT_EQ((tail - "z").length(), limit - 1);
}

// A borrowed text is read in place and never freed or written by the Str;
// an adopted block is the Str's own. Copies and changes of value give
// buffers of their own, with the usual results.
TEST(StrTest, BorrowedAndAdoptedTexts) {
    char storage[] = "abc\0rest";
    {
        Str borrowed(storage, 3, Str::Borrowed{});
        EXPECT_EQ(borrowed.text(), storage);
        EXPECT_EQ(borrowed.length(), 3);
        EXPECT_EQ(borrowed.capacity(), 4);
        EXPECT_EQ(borrowed.find("c", 0), 2);
        EXPECT_EQ(borrowed.mid(1, 5), "bc");

        Str copy(borrowed);
        EXPECT_NE(copy.text(), storage);
        EXPECT_EQ(copy, "abc");
        EXPECT_EQ(copy.capacity(), 4);

        // Growing has to move the text to a new buffer, since writing on from storage + 3 would
        // run over "rest".
        borrowed += "de";
        EXPECT_EQ(borrowed, "abcde");
        EXPECT_NE(borrowed.text(), storage);
        Str cleared(storage, 3, Str::Borrowed{});
        cleared.clear();
        EXPECT_EQ(cleared.length(), 0);
        Str assigned(storage, 3, Str::Borrowed{});
        assigned = "xyz";
        EXPECT_EQ(assigned, "xyz");
    }
    // Compares all 9 bytes, both zeros included, after the borrowing strings are gone, so a write
    // made by a destructor would show as well.
    EXPECT_EQ(std::string(storage, sizeof storage), std::string("abc\0rest", 9));

    char* block = new char[16];
    std::memcpy(block, "hi\0behind", 10);
    // The block passes to the Str, so the test must not delete it. Capacity follows from the
    // length, 2 + 1 = 3, and not from the 16 bytes allocated.
    Str adopted(block, 2, Str::Adopted{});
    EXPECT_EQ(adopted, "hi");
    EXPECT_EQ(adopted.capacity(), 3);
    EXPECT_STREQ(adopted.text() + adopted.capacity(), "behind");
    adopted = "new";   // frees the block; a leak or a double free shows under the sanitizers
    EXPECT_EQ(adopted, "new");
}

}  // namespace

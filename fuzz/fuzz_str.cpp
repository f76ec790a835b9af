// Drives Str through a little script read from the input bytes and checks each
// result against a plain std::string model of the same operation.
//
// Script: a pool of four strings (Str and model side by side). Each step takes
// one opcode byte and its operands from the input; texts are taken as a length
// byte followed by that many bytes (a zero byte inside ends the C text there,
// exactly as Str sees it).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "support/Str.h"

namespace {

constexpr std::size_t kMax = Str::maxLength;

[[noreturn]] void fail(const char* what, const std::string& want, const char* got) {
    std::fprintf(stderr, "Str mismatch in %s\n  want (%zu): %.200s\n  got  (%zu): %.200s\n", what,
                 want.size(), want.c_str(), std::strlen(got), got);
    std::abort();
}

[[noreturn]] void failInt(const char* what, long want, long got) {
    std::fprintf(stderr, "Str mismatch in %s: want %ld, got %ld\n", what, want, got);
    std::abort();
}

// What Str keeps of a C text: everything before the first zero byte, at most
// maxLength characters.
std::string cut(std::string s) {
    auto z = s.find('\0');
    if (z != std::string::npos) s.resize(z);
    if (s.size() > kMax) s.resize(kMax);
    return s;
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool done() const { return p_ >= end_; }
    std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    std::int16_t pos() {
        std::uint16_t v = byte();
        v = std::uint16_t(v | (byte() << 8));
        return std::int16_t(v);
    }
    // Small positions most of the time, so the interesting clamping cases are hit.
    int position() {
        std::uint8_t kind = byte();
        if (kind & 0x80) return pos();
        return int(kind & 0x7F) - 16;
    }
    std::string text() {
        std::size_t n = byte();
        std::string s;
        while (n-- && p_ < end_) s.push_back(char(*p_++));
        return s;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Model of find: -1 for an empty or too long pattern, a negative start counts as 0.
int modelFind(const std::string& s, const std::string& pat, int start) {
    if (pat.size() > s.size() || pat.empty()) return -1;
    if (start < 0) start = 0;
    if (std::size_t(start) > s.size() - pat.size()) return -1;
    auto r = s.find(pat, std::size_t(start));
    return r == std::string::npos ? -1 : int(r);
}

std::string modelMid(const std::string& s, int from, int to) {
    int n = int(s.size());
    if (n == 0) return {};
    if (from < 0) from = 0;
    if (from >= n) from = n - 1;
    if (to < from) to = from;
    if (to >= n) to = n - 1;
    return s.substr(std::size_t(from), std::size_t(to - from + 1));
}

std::string modelMinus(const std::string& a, const std::string& b) {
    int at = modelFind(a, b, 0);
    if (at < 0) return a;
    return a.substr(0, std::size_t(at)) + a.substr(std::size_t(at) + b.size());
}

std::string modelXor(const std::string& a, const std::string& key) {
    std::string r = a;
    if (!key.empty())
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = char(r[i] ^ key[i % key.size()]);
    return cut(r);
}

int modelCompare(const std::string& a, const std::string& b) {
    int c = std::strcmp(a.c_str(), b.c_str());   // strcmp compares as unsigned char
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void same(const char* what, const Str& s, const std::string& model) {
    const char* t = s.text();
    if (t == nullptr) fail(what, model, "(null)");
    if (std::strlen(t) != model.size() || std::memcmp(t, model.data(), model.size()) != 0)
        fail(what, model, t);
    if (s.length() != Str::pos(model.size())) failInt(what, long(model.size()), s.length());
    if (s.capacity() < s.length() + 1) failInt("capacity below length + 1", s.length() + 1, s.capacity());
}

void checkCompare(const Str& a, const Str& b, const std::string& ma, const std::string& mb) {
    int c = modelCompare(ma, mb);
    const char* bt = mb.c_str();
    const char* at = ma.c_str();
    int got[6][3] = {
        {a == b, a == bt, at == b}, {a != b, a != bt, at != b}, {a < b, a < bt, at < b},
        {a <= b, a <= bt, at <= b}, {a > b, a > bt, at > b},    {a >= b, a >= bt, at >= b},
    };
    int want[6] = {c == 0, c != 0, c < 0, c <= 0, c > 0, c >= 0};
    static const char* names[6] = {"==", "!=", "<", "<=", ">", ">="};
    for (int op = 0; op < 6; ++op)
        for (int form = 0; form < 3; ++form)
            if (got[op][form] != want[op]) failInt(names[op], want[op], got[op][form]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    Str pool[4];
    std::string model[4];
    int steps = 0;
    while (!in.done() && steps++ < 64) {
        std::uint8_t op = in.byte();
        int d = (op >> 4) & 3;        // destination
        int s = (op >> 6) & 3;        // second operand
        Str& A = pool[d];
        std::string& MA = model[d];
        switch (op & 0x0F) {
            case 0: {   // assign a text
                std::string t = in.text();
                A = t.c_str();
                MA = cut(t);
                same("= text", A, MA);
                break;
            }
            case 1: {   // construct with a capacity
                int n = in.position();
                Str r(n);
                int want = n < 0 ? 1 : std::min<int>(n, int(kMax)) + 1;
                if (r.length() != 0 || r.capacity() != want) failInt("Str(n) capacity", want, r.capacity());
                break;
            }
            case 2: {   // find, both pattern forms
                std::string pat = cut(in.text());
                int start = in.position();
                int want = modelFind(MA, pat, start);
                Str p(pat.c_str());
                int got1 = A.find(p, start);
                int got2 = A.find(pat.c_str(), start);
                if (got1 != want) failInt("find(Str)", want, got1);
                if (got2 != want) failInt("find(text)", want, got2);
                break;
            }
            case 3: {   // find with another pool string as the pattern
                int start = in.position();
                int want = modelFind(MA, model[s], start);
                int got = A.find(pool[s], start);
                if (got != want) failInt("find(pool)", want, got);
                break;
            }
            case 4: {   // mid
                int from = in.position();
                int to = in.position();
                Str r = A.mid(from, to);
                std::string w = modelMid(MA, from, to);
                same("mid", r, w);
                if (r.capacity() != Str::pos(w.size() + 1) && !MA.empty())
                    failInt("mid capacity", long(w.size() + 1), r.capacity());
                break;
            }
            case 5: {   // + in all three forms, and +=
                const std::string& MB = model[s];
                std::string w = cut(MA + MB);
                same("Str + Str", A + pool[s], w);
                same("Str + text", A + MB.c_str(), w);
                same("text + Str", MA.c_str() + pool[s], w);
                Str sum = A + pool[s];
                if (sum.capacity() != Str::pos(w.size() + 1))
                    failInt("+ capacity", long(w.size() + 1), sum.capacity());
                A += pool[s];   // also covers a += a when s == d
                MA = w;
                same("+=", A, MA);
                break;
            }
            case 6: {   // + with a fresh text
                std::string t = in.text();
                A += t.c_str();
                MA = cut(MA + cut(t));
                same("+= text", A, MA);
                break;
            }
            case 7: {   // - in all three forms, and -=
                const std::string& MB = model[s];
                std::string w = modelMinus(MA, MB);
                same("Str - Str", A - pool[s], w);
                same("Str - text", A - MB.c_str(), w);
                same("text - Str", MA.c_str() - pool[s], w);
                A -= pool[s];
                MA = w;
                same("-=", A, MA);
                break;
            }
            case 8: {   // ^ with a fresh key, all forms, and ^=
                std::string key = cut(in.text());
                std::string w = modelXor(MA, key);
                Str k(key.c_str());
                same("Str ^ Str", A ^ k, w);
                same("Str ^ text", A ^ key.c_str(), w);
                same("text ^ Str", MA.c_str() ^ k, w);
                A ^= key.c_str();
                MA = w;
                same("^=", A, MA);
                break;
            }
            case 9:   // comparisons in every form
                checkCompare(A, pool[s], MA, model[s]);
                break;
            case 10: {   // copy construction and assignment, self-assignment included
                Str copy(pool[s]);
                same("copy", copy, model[s]);
                A = pool[s];
                MA = model[s];
                same("= Str", A, MA);
                Str& self = A;
                A = self;
                same("self =", A, MA);
                break;
            }
            case 11: {   // at
                int i = in.position();
                char want = (i < 0 || std::size_t(i) >= MA.size()) ? '\0' : MA[std::size_t(i)];
                if (A.at(i) != want) failInt("at", want, A.at(i));
                break;
            }
            case 12: {   // write then read back through a stream
                std::ostringstream out;
                A.write(out);
                std::string bytes = out.str();
                if (bytes != MA + std::string(1, '\0')) fail("write", MA, bytes.c_str());
                std::istringstream back(bytes);
                Str r;
                r.read(back);
                same("read after write", r, MA.size() <= 1024 ? MA : MA.substr(0, 1024));
                break;
            }
            case 13: {   // read from raw bytes: stops at a zero byte, 1024 characters or the end
                std::string raw = in.text() + in.text() + in.text() + in.text() + in.text();
                std::istringstream src(raw);
                A.read(src);
                std::string w = raw.substr(0, std::min<std::size_t>(raw.find('\0'), 1024));
                MA = w;
                same("read", A, MA);
                break;
            }
            case 14: {   // conversions against the C library
                std::string t = in.text();
                Str v(t.c_str());
                std::string c = cut(t);
                long l = std::strtol(c.c_str(), nullptr, 10);
                if (v.toint() != short(l)) failInt("toint", short(l), v.toint());
                if (l >= INT32_MIN && l <= INT32_MAX && v.tolong() != l) failInt("tolong", l, v.tolong());
                double dv = std::strtod(c.c_str(), nullptr);
                double got = v.toreal();
                if (!(got == dv || (got != got && dv != dv))) {
                    std::fprintf(stderr, "Str mismatch in toreal: want %g, got %g\n", dv, got);
                    std::abort();
                }
                break;
            }
            case 15: {   // number: never longer than its 41-character buffer, a prefix of the full text
                std::int16_t sv = in.pos();
                double dv;
                std::uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits = (bits << 8) | in.byte();
                std::memcpy(&dv, &bits, sizeof dv);
                char full[512];
                std::snprintf(full, sizeof full, "%f", dv);
                Str r = Str::number(dv);
                if (r.length() > 41 || std::strncmp(full, r.text(), std::size_t(r.length())) != 0 ||
                    r.length() < Str::pos(std::min<std::size_t>(41, std::strlen(full))))
                    fail("number(double)", full, r.text());
                std::snprintf(full, sizeof full, "%d", int(sv));
                same("number(short)", Str::number(short(sv)), full);
                std::snprintf(full, sizeof full, "%ld", long(sv) * 65537L);
                same("number(long)", Str::number(long(sv) * 65537L), full);
                break;
            }
        }
        same("pool", A, MA);
    }
    for (int i = 0; i < 4; ++i) same("pool at end", pool[i], model[i]);
    return 0;
}

/*
 * Turns JSON text into a tree of values that a JsonDocument owns. parse() and readFile() put the
 * text into the document's own buffer with a NUL behind it, and JsonParser goes through it once,
 * using that NUL in place of bounds checks. Values hold pointers into the buffer or into the
 * document's blocks, so they and the views taken from them last only as long as the document.
 * Failures are thrown as std::runtime_error: the parser's give line and column, while the
 * accessors' begin with a verb ("is not a list") so that a caller can put a name in front.
 */
#include "engine/json_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

std::string quoted(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 2);
    out += '"';
    out += key;
    out += '"';
    return out;
}

// What a byte can be where the parser stands.
enum CharClass : std::uint8_t { kOther, kSpace, kPlain };

// Bytes not set here stay kOther, among them the NUL that ends the text, so a loop that runs over
// one class stops there by itself.
constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[static_cast<std::size_t>(c)] = kPlain;  // a string's own characters
    t['"'] = kOther;
    t['\\'] = kOther;
    t[' '] = kSpace;
    t['\t'] = kSpace;
    t['\n'] = kSpace;
    t['\r'] = kSpace;
    return t;
}
constexpr std::array<std::uint8_t, 256> kClass = makeClasses();

// Storage the reader fills at once (make_unique would clear it first; the browser's library has no
// make_unique_for_overwrite).
template <typename T>
std::unique_ptr<T[]> uninitialized(std::size_t n) {
    return std::unique_ptr<T[]>(new T[n]);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool continuation(unsigned char c, unsigned char lo = 0x80, unsigned char hi = 0xBF) { return c >= lo && c <= hi; }

// The length of the UTF-8 sequence at s (RFC 3629: no overlong forms, no surrogates, nothing past
// U+10FFFF), 0 when it is not one. The text ends in a NUL, which is no continuation byte, so a
// sequence cut short by the end is refused without reading past it.
int utf8Length(const unsigned char* s) {
    const unsigned char c = s[0];
    // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) return continuation(s[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte's range does the checking: E0 80 80 would be an overlong zero and ED A0
        // 80 the surrogate U+D800, and both fall outside it.
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return continuation(s[1], lo, hi) && continuation(s[2]) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // In the same way F0 needs at least 90 after it to be past U+FFFF, and F4 90 80 80 would
        // be U+110000, one past the last character.
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return continuation(s[1], lo, hi) && continuation(s[2]) && continuation(s[3]) ? 4 : 0;
    }
    return 0;
}

// Takes a code point that escape() has already cleared of lone surrogates. U+20AC takes the third
// branch: 2 goes into E2, the next six bits (02) into 82 and the last six (2C) into AC.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Builds a document's tree without recursion (a deep text cannot overflow the stack): the items of
// the lists and objects still open wait on two stacks and move into the document's blocks, each
// list's or object's together, when it closes.
class JsonParser {
public:
    explicit JsonParser(JsonDocument& doc) : doc_(doc), begin_(doc.text_.get()), p_(begin_), end_(begin_ + doc.length_) {
        // A byte order mark is passed over, but begin_ stays in front of it, so columns on the
        // first line count its three bytes.
        if (doc.length_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        // Blocks are at least as long as the text, so that a long text is not scattered over many
        // small ones.
        blockSize_ = std::max<std::size_t>(4096, doc.length_);
    }

    // The outer loop starts a value, the inner one puts finished values away. For [1,{"a":2}] the
    // list opens, 1 goes on items_, and the comma leads back to the outer loop; the object opens,
    // key() pushes "a", and 2 fills it. The brace closes the object, which becomes v and goes on
    // items_ in the same inner loop; the bracket then closes a list of two, and with nothing open
    // that is the root.
    void run() {
        JsonValue v;
        for (;;) {
            skipSpace();
            // A value begins here.
            if (*p_ == '{') {
                ++p_;
                skipSpace();
                if (*p_ == '}') {
                    ++p_;
                    v = container(JsonValue::Type::Object, nullptr, 0);
                } else {
                    // The base is taken before key() pushes the first member, so it marks where
                    // this object's members begin above those of the objects around it.
                    open_.push_back({true, members_.size()});
                    key();
                    continue;
                }
            } else if (*p_ == '[') {
                ++p_;
                skipSpace();
                if (*p_ == ']') {
                    ++p_;
                    v = container(JsonValue::Type::Array, nullptr, 0);
                } else {
                    open_.push_back({false, items_.size()});
                    continue;
                }
            } else {
                v = scalar();
            }
            // A value ends here: it goes into the list or object it is in, which may end with it.
            for (;;) {
                if (open_.empty()) {
                    doc_.root_ = v;
                    skipSpace();
                    // A NUL inside the text stops the parser as the final one does; comparing with
                    // end_ tells them apart.
                    if (p_ != end_) fail(p_, "more after the end of the text");
                    return;
                }
                const Open top = open_.back();
                // The last member is the one key() pushed for this value: objects nested in the
                // value have already cut their own members off the stack.
                if (top.object) members_.back().value = v;
                else items_.push_back(v);
                skipSpace();
                // A comma must be followed by something: in a list the outer loop asks for a
                // value, so [1,] fails at the bracket, and in an object key() asks for a quote.
                if (*p_ == ',') {
                    ++p_;
                    if (top.object) {
                        skipSpace();
                        key();
                    }
                    break;
                }
                if (*p_ != (top.object ? '}' : ']')) fail(p_, top.object ? "expected ',' or '}'" : "expected ',' or ']'");
                ++p_;
                open_.pop_back();
                if (top.object) {
                    // At least one member is here, since {} was dealt with on opening. They are
                    // copied out before the stack is cut back to the base, and v becomes the
                    // closed object for the next turn of this loop.
                    const std::size_t n = members_.size() - top.base;
                    auto* m = static_cast<JsonMember*>(allocate(n * sizeof(JsonMember)));
                    std::uninitialized_copy(members_.begin() + static_cast<std::ptrdiff_t>(top.base), members_.end(), m);
                    members_.resize(top.base);
                    v = container(JsonValue::Type::Object, m, n);
                } else {
                    const std::size_t n = items_.size() - top.base;
                    auto* items = static_cast<JsonValue*>(allocate(n * sizeof(JsonValue)));
                    std::uninitialized_copy(items_.begin() + static_cast<std::ptrdiff_t>(top.base), items_.end(), items);
                    items_.resize(top.base);
                    v = container(JsonValue::Type::Array, items, n);
                }
            }
        }
    }

private:
    struct Open {
        bool object;
        std::size_t base;  // where its members or items begin on their stack
    };

    [[noreturn]] void fail(const char* at, const std::string& what) const {
        int line = 1;
        const char* lineStart = begin_;
        for (const char* c = begin_; c < at; ++c)
            if (*c == '\n') {
                ++line;
                lineStart = c + 1;
            }
        const auto c = static_cast<unsigned char>(*at);
        std::string found = "the end of the text";
        if (at < end_) found = c >= 0x20 && c < 0x7F ? "'" + std::string(1, *at) + "'" : "byte " + std::to_string(c);
        throw std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
                                 ": " + what + " (found " + found + ")");
    }

    void skipSpace() {
        while (kClass[static_cast<unsigned char>(*p_)] == kSpace) ++p_;
    }

    void* allocate(std::size_t bytes) {
        // Sizes are rounded up to a multiple of 8 (13 becomes 16), so that each piece starts where
        // members and items may be placed.
        bytes = (bytes + 7) & ~std::size_t{7};
        // What is left of the old block is given up. A request larger than the usual block gets
        // one of its own size; earlier blocks do not move, so pointers into them hold.
        if (bytes > left_) {
            const std::size_t size = std::max(blockSize_, bytes);
            doc_.blocks_.push_back(uninitialized<std::byte>(size));
            free_ = doc_.blocks_.back().get();
            left_ = size;
        }
        void* at = free_;
        free_ += bytes;
        left_ -= bytes;
        return at;
    }

    static JsonValue container(JsonValue::Type type, const void* first, std::size_t n) {
        JsonValue v;
        v.type_ = type;
        // The count fits in 32 bits: each item takes at least one byte of the text, whose length
        // parse() and readFile() keep below that limit.
        v.size_ = static_cast<std::uint32_t>(n);
        if (type == JsonValue::Type::Object) v.members_ = static_cast<const JsonMember*>(first);
        else v.items_ = static_cast<const JsonValue*>(first);
        return v;
    }

    // Reads a key and its colon and leaves p_ before the value. The member goes on the stack with
    // an empty value, which run() fills in once it has been read. Repeated keys are all kept;
    // find() and membersByKey() settle which one counts.
    void key() {
        if (*p_ != '"') fail(p_, "expected a key in quotes");
        const std::string_view k = string();
        skipSpace();
        if (*p_ != ':') fail(p_, "expected ':' after a key");
        ++p_;
        members_.push_back({k, JsonValue{}});
    }

    JsonValue scalar() {
        JsonValue v;
        const char c = *p_;
        if (c == '"') {
            const std::string_view s = string();
            v.type_ = JsonValue::Type::String;
            v.chars_ = s.data();
            v.size_ = static_cast<std::uint32_t>(s.size());
        } else if (c == '-' || isDigit(c)) {
            number(v);
        } else if (word("true")) {
            v.type_ = JsonValue::Type::Boolean;
            v.flag_ = true;
        } else if (word("false")) {
            v.type_ = JsonValue::Type::Boolean;
        } else if (word("null")) {
            v.type_ = JsonValue::Type::Null;
        } else {
            fail(p_, "expected a value");
        }
        return v;
    }

    // Moves p_ only when the whole word matches, so that scalar() can try the next word from the
    // same place. What follows is not looked at here: in "truex" the word is taken and run() then
    // refuses the x.
    bool word(const char* w) {
        const char* q = p_;
        for (; *w; ++w, ++q)
            if (*q != *w) return false;  // the text's NUL stops this at its end
        p_ = q;
        return true;
    }

    void number(JsonValue& v) {
        const char* s = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        unsigned long long magnitude = 0;
        const char* digits = p_;
        // A leading zero ends the whole part, so in 012 the number is 0 and run() refuses the 1
        // after it.
        if (*p_ == '0') ++p_;
        else if (isDigit(*p_))
            for (; isDigit(*p_); ++p_) magnitude = magnitude * 10 + static_cast<unsigned long long>(*p_ - '0');
        else fail(p_, "expected a digit");
        // Eighteen digits are within a long long whatever they are; more are told apart when asked for.
        const bool held = p_ - digits <= 18;
        bool whole = true;
        if (*p_ == '.') {
            whole = false;
            ++p_;
            if (!isDigit(*p_)) fail(p_, "expected a digit after the point");
            while (isDigit(*p_)) ++p_;
        }
        // An exponent makes the literal count as not whole, even in 1e3; such a value goes through
        // a double when a whole number is asked for.
        if (*p_ == 'e' || *p_ == 'E') {
            whole = false;
            ++p_;
            if (*p_ == '+' || *p_ == '-') ++p_;
            if (!isDigit(*p_)) fail(p_, "expected a digit in the exponent");
            while (isDigit(*p_)) ++p_;
        }
        v.type_ = JsonValue::Type::Number;
        v.size_ = static_cast<std::uint32_t>(p_ - s);
        // whole_ tells a reader which field was set: integer_ when the value is held, otherwise
        // chars_, the digits where they stand in the text. With more than eighteen digits the
        // magnitude may have wrapped round, and it is dropped.
        if (whole && held) {
            v.whole_ = JsonValue::Whole::Held;
            v.integer_ = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        } else {
            v.whole_ = whole ? JsonValue::Whole::TooLong : JsonValue::Whole::No;
            v.chars_ = s;
        }
    }

    // p_ is at the opening quote; leaves it past the closing one.
    std::string_view string() {
        // A string without escapes is not copied: the view returned lies in the document's text.
        // The first backslash hands the string over to unescape(), which copies from s what has
        // been passed so far.
        const char* s = ++p_;
        for (;;) {
            const auto c = static_cast<unsigned char>(*p_);
            if (kClass[c] == kPlain) {
                ++p_;
            } else if (c == '"') {
                const std::string_view out(s, static_cast<std::size_t>(p_ - s));
                ++p_;
                return out;
            } else if (c == '\\') {
                return unescape(s);
            } else {
                character();
            }
        }
    }

    // A character that is neither plain nor a quote nor an escape: UTF-8 past ASCII, or an error.
    void character() {
        const auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20) {
            // The closing NUL is a control character too; only its place tells a string cut off by
            // the end from a stray one.
            if (p_ >= end_) fail(p_, "a string without its closing quote");
            fail(p_, "a control character in a string (it must be escaped)");
        }
        const int n = utf8Length(reinterpret_cast<const unsigned char*>(p_));
        if (n == 0) fail(p_, "a string that is not UTF-8");
        p_ += n;
    }

    // The rest of a string that holds escapes, from its start s: its characters are copied out.
    std::string_view unescape(const char* s) {
        unescaped_.assign(s, p_);
        for (;;) {
            const auto c = static_cast<unsigned char>(*p_);
            if (kClass[c] == kPlain) {
                unescaped_ += static_cast<char>(c);
                ++p_;
            } else if (c == '"') {
                ++p_;
                break;
            } else if (c == '\\') {
                escape();
            } else {
                // character() checks the whole sequence and moves p_ past it, so its bytes are
                // copied together.
                const char* from = p_;
                character();
                unescaped_.append(from, p_);
            }
        }
        // unescaped_ is used again for the next string, so the result moves to a block that lives
        // with the document. No NUL is added; the view carries the length.
        char* out = static_cast<char*>(allocate(unescaped_.size()));
        std::memcpy(out, unescaped_.data(), unescaped_.size());
        return {out, unescaped_.size()};
    }

    void escape() {
        // The backslash's place is kept for the error messages. If the text ends right after it,
        // the NUL falls to the default case, and fail() works from `at`, not from p_, which is
        // past the end by then.
        const char* at = p_++;
        switch (*p_++) {
            case '"': unescaped_ += '"'; return;
            case '\\': unescaped_ += '\\'; return;
            case '/': unescaped_ += '/'; return;
            case 'b': unescaped_ += '\b'; return;
            case 'f': unescaped_ += '\f'; return;
            case 'n': unescaped_ += '\n'; return;
            case 'r': unescaped_ += '\r'; return;
            case 't': unescaped_ += '\t'; return;
            case 'u': break;
            default: fail(at, "an unknown escape");
        }
        std::uint32_t code = hex4(at);
        if (code >= 0xDC00 && code <= 0xDFFF) fail(at, "a low surrogate without a high one before it");
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The second character is looked at only when the first is a backslash, so the check
            // does not read beyond the NUL.
            if (p_[0] != '\\' || p_[1] != 'u') fail(at, "a high surrogate without a low one after it");
            const char* low = p_;
            p_ += 2;
            const std::uint32_t second = hex4(low);
            if (second < 0xDC00 || second > 0xDFFF) fail(low, "a high surrogate without a low one after it");
            code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
        }
        appendUtf8(unescaped_, code);
    }

    std::uint32_t hex4(const char* at) {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(*p_);  // the text's NUL is no digit
            if (d < 0) fail(at, "\\u without four hexadecimal digits");
            code = code * 16 + static_cast<std::uint32_t>(d);
            ++p_;
        }
        return code;
    }

    JsonDocument& doc_;
    const char* begin_;
    const char* p_;
    const char* end_;
    std::vector<Open> open_;
    // Members, and below them list items, of everything still open, the outer ones first; each
    // Open's base marks where its own begin.
    std::vector<JsonMember> members_;
    std::vector<JsonValue> items_;
    std::string unescaped_;
    // The unused rest of the newest block and its length in bytes.
    std::byte* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t blockSize_ = 4096;
};

JsonDocument JsonDocument::parse(std::string_view text) {
    // Lengths and counts are kept in 32 bits, so a longer text is refused before anything is
    // copied.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::runtime_error("the text is too long");
    JsonDocument doc;
    doc.length_ = text.size();
    doc.text_ = uninitialized<char>(text.size() + 1);
    std::memcpy(doc.text_.get(), text.data(), text.size());
    // The parser reads on until a byte stops it, so without this NUL it would run past the buffer.
    doc.text_[text.size()] = '\0';
    JsonParser(doc).run();
    return doc;
}

JsonDocument JsonDocument::readFile(const std::string& file) {
    // Straight through the system's calls (five a file), without a stream's buffer: the game reads
    // a hundred files at start-up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(file + ": cannot be opened");
    // Closes the file on every way out, the throwing ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Read whole, straight into the document's own buffer; the size is only a first guess, as a
    // file may grow or shrink while it is read.
    JsonDocument doc;
    std::size_t capacity = 0;
    struct stat st {};
    // Anything but a regular file with a size starts from a capacity of 0 and is read through the
    // growing steps below.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) capacity = static_cast<std::size_t>(st.st_size);
    doc.text_ = uninitialized<char>(capacity + 1);
    // Reads once and returns the number of bytes, 0 at the end of the file; a read broken off by a
    // signal is tried again.
    auto readSome = [&](char* into, std::size_t most) {
        for (;;) {
            const ssize_t n = ::read(fd, into, most);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) throw std::runtime_error(file + ": cannot be read");
        }
    };
    std::size_t length = 0;
    for (;;) {
        if (length < capacity) {
            const std::size_t n = readSome(doc.text_.get() + length, capacity - length);
            if (n == 0) break;
            length += n;
            continue;
        }
        // Full: the end of the file, or more than the size said (the rest in doubling steps).
        char more = 0;
        // Asking for one byte on the side finds the end without growing the buffer when the size
        // was right.
        if (readSome(&more, 1) == 0) break;
        // A full buffer of 100 bytes grows to 65536, one of 65536 to 131072. The byte already read
        // belongs to the file and goes in right behind the old contents.
        capacity = std::max<std::size_t>(capacity * 2, 65536);
        auto grown = uninitialized<char>(capacity + 1);
        std::memcpy(grown.get(), doc.text_.get(), length);
        grown[length++] = more;
        doc.text_ = std::move(grown);
    }
    if (length >= std::numeric_limits<std::uint32_t>::max()) throw std::runtime_error(file + ": is too large");
    doc.text_[length] = '\0';
    doc.length_ = length;
    try {
        JsonParser(doc).run();
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    return doc;
}

bool JsonValue::boolean() const {
    if (type_ != Type::Boolean) throw std::runtime_error("is not true or false");
    return flag_;
}

double JsonValue::number() const {
    if (type_ != Type::Number) throw std::runtime_error("is not a number");
    // A long long turns into the nearest double, as its digits would.
    if (whole_ == Whole::Held) return static_cast<double>(integer_);
    double d = 0;
#if defined(__cpp_lib_to_chars)
    // Succeeds only if the whole literal was used; a result out of range goes on to strtod below,
    // which gives infinity for 1e999, and that is refused.
    const auto [end, ec] = std::from_chars(chars_, chars_ + size_, d);
    if (ec == std::errc() && end == chars_ + size_) return d;
#endif
    // Out of a double's range (one too small is as near zero as strtod takes it, one too large is
    // no number the game can use), or a library without from_chars for doubles (the browser's).
    const std::string copy(chars_, size_);
    d = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(d)) throw std::runtime_error("is too large a number (" + copy + ")");
    return d;
}

// Gives false, leaving out as it was, for a literal with a point or exponent and for one past a
// long long; only a value that is no number throws.
bool JsonValue::integer(long long& out) const {
    if (type_ != Type::Number) throw std::runtime_error("is not a number");
    if (whole_ == Whole::Held) {
        out = integer_;
        return true;
    }
    if (whole_ == Whole::No) return false;
    const char* c = chars_;
    const char* end = chars_ + size_;
    const bool negative = *c == '-';
    if (negative) ++c;
    unsigned long long magnitude = 0;
    constexpr unsigned long long kMost = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    for (; c < end; ++c) {
        const auto digit = static_cast<unsigned long long>(*c - '0');
        // Lets the magnitude reach 2^63 and no further: before the last digit of
        // 9223372036854775808 the limit is 922337203685477580, which just passes, while a last 9
        // lowers it by one and fails.
        if (magnitude > (kMost + 1 - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative && magnitude > kMost) return false;
    // -2^63 has no positive counterpart in a long long, so the sign is applied while the number is
    // still unsigned, where 0 - 2^63 is 2^63 again and converts to the smallest long long.
    out = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

std::string_view JsonValue::text() const {
    if (type_ != Type::String) throw std::runtime_error("is not a string");
    return {chars_, size_};
}

std::span<const JsonValue> JsonValue::items() const {
    if (type_ != Type::Array) throw std::runtime_error("is not a list");
    return {items_, size_};
}

std::span<const JsonMember> JsonValue::members() const {
    if (type_ != Type::Object) throw std::runtime_error("is not an object");
    return {members_, size_};
}

const JsonValue& JsonValue::at(std::size_t index) const {
    const auto list = items();
    // Indexes start at 0 but the message counts from 1: at(2) on a list of two says "has no item
    // #3".
    if (index >= list.size()) throw std::runtime_error("has no item #" + std::to_string(index + 1));
    return list[index];
}

// Searches from the back, so that the last of several members with one key is found, the same one
// membersByKey() keeps. On anything but an object it gives null, so the ...Or functions fall back
// there too.
const JsonValue* JsonValue::find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    for (std::uint32_t i = size_; i-- > 0;)
        if (members_[i].key == key) return &members_[i].value;
    return nullptr;
}

const JsonValue& JsonValue::at(std::string_view key) const {
    const JsonValue* v = find(key);
    // find() gives null both for a missing key and for a value that is no object; the type decides
    // which is reported.
    if (!v) throw std::runtime_error(type_ == Type::Object ? "has no " + quoted(key) : "is not an object");
    return *v;
}

double JsonValue::numberAt(std::string_view key) const {
    const JsonValue& v = at(key);
    if (!v.isNumber()) throw std::runtime_error(quoted(key) + " is not a number");
    return v.number();
}

std::string_view JsonValue::textAt(std::string_view key) const {
    const JsonValue& v = at(key);
    if (!v.isString()) throw std::runtime_error(quoted(key) + " is not a string");
    return v.text();
}

// The fallback is for a missing key only: a key that is there with null or another type throws.
// booleanOr() and textOr() do the same.
double JsonValue::numberOr(std::string_view key, double fallback) const {
    const JsonValue* v = find(key);
    if (!v) return fallback;
    if (!v->isNumber()) throw std::runtime_error(quoted(key) + " is not a number");
    return v->number();
}

bool JsonValue::booleanOr(std::string_view key, bool fallback) const {
    const JsonValue* v = find(key);
    if (!v) return fallback;
    if (!v->isBoolean()) throw std::runtime_error(quoted(key) + " is not true or false");
    return v->flag_;
}

std::string_view JsonValue::textOr(std::string_view key, std::string_view fallback) const {
    const JsonValue* v = find(key);
    if (!v) return fallback;
    if (!v->isString()) throw std::runtime_error(quoted(key) + " is not a string");
    return v->text();
}

std::vector<const JsonMember*> JsonValue::membersByKey() const {
    const auto all = members();
    std::vector<const JsonMember*> sorted;
    sorted.reserve(all.size());
    for (const auto& m : all) sorted.push_back(&m);
    // The sort has to be stable: equal keys stay in file order, so the last of each run is the
    // last in the file. From b, a:1, a:2 come a:2 and b. The pointers lead into the document.
    std::stable_sort(sorted.begin(), sorted.end(), [](const JsonMember* a, const JsonMember* b) { return a->key < b->key; });
    // Of members with one key, the last in the file stands.
    std::vector<const JsonMember*> out;
    out.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (i + 1 == sorted.size() || sorted[i + 1]->key != sorted[i]->key) out.push_back(sorted[i]);
    return out;
}

namespace {

std::runtime_error outOfRange(std::string_view what, long long min, long long max) {
    return std::runtime_error(std::string(what) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
}

}  // namespace

// The range is checked before the conversion, because converting a double that does not fit a long
// long is undefined. It also comes before the test for wholeness, so 0.5 with a minimum of 1 is
// reported as out of range.
long long wholeNumber(double d, long long min, long long max, std::string_view what) {
    // 2^63 is where long long ends; as a double the largest long long rounds up to it.
    if (!std::isfinite(d) || d < static_cast<double>(min) || d > static_cast<double>(max) || d >= 0x1p63)
        throw outOfRange(what, min, max);
    if (d != std::floor(d)) throw std::runtime_error(std::string(what) + " is not a whole number");
    const auto i = static_cast<long long>(d);
    // The limits were rounded when turned into doubles: a max of 9007199254740995 becomes ...996,
    // so a d of ...996 passes above and is caught here.
    if (i < min || i > max) throw outOfRange(what, min, max);
    return i;
}

long long wholeNumber(const JsonValue& value, long long min, long long max, std::string_view what) {
    if (!value.isNumber()) throw std::runtime_error(std::string(what) + " is not a number");
    // Whole literals are compared as integers, so 9007199254740993 keeps its last digit, which a
    // double would lose.
    if (value.isWholeLiteral()) {
        // A whole literal past a long long is past any range asked for.
        long long i = 0;
        if (!value.integer(i) || i < min || i > max) throw outOfRange(what, min, max);
        return i;
    }
    double d = 0;
    try {
        d = value.number();
    } catch (const std::runtime_error&) {
        // The type was checked above, so what number() throws here is a literal too large for a
        // double, reported like any other value out of range.
        throw outOfRange(what, min, max);
    }
    return wholeNumber(d, min, max, what);
}

// The fallback is returned as it is, without a check against min and max, when the key is missing
// or row is no object.
long long wholeNumber(const JsonValue& row, std::string_view key, long long fallback, long long min, long long max) {
    const JsonValue* v = row.find(key);
    return v ? wholeNumber(*v, min, max, quoted(key)) : fallback;
}

}  // namespace engine

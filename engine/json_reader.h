// The reader of the game's data files (rooms, paths, schedules, picture lists): a JSON text parsed
// in one pass into a small read-only tree that points into the text. Strings are copied only where
// they hold escapes, and numbers are converted when they are asked for, so the megabyte of data the
// game checks at start-up costs a few instructions a byte and a handful of allocations a file.
//
// The tree answers a data file's questions: is it there, is it of the right type. A wrong type
// throws std::runtime_error saying what was asked ("\"x\" is not a number"), for the caller to put
// the file and the object in front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonMember;

class JsonValue {
public:
    enum class Type : std::uint8_t { Null, Boolean, Number, String, Array, Object };

    [[nodiscard]] Type type() const { return type_; }
    [[nodiscard]] bool isNull() const { return type_ == Type::Null; }
    [[nodiscard]] bool isBoolean() const { return type_ == Type::Boolean; }
    [[nodiscard]] bool isNumber() const { return type_ == Type::Number; }
    [[nodiscard]] bool isString() const { return type_ == Type::String; }
    [[nodiscard]] bool isArray() const { return type_ == Type::Array; }
    [[nodiscard]] bool isObject() const { return type_ == Type::Object; }
    // A number written without a fraction or an exponent (5, -12; not 5.0 nor 5e0).
    [[nodiscard]] bool isWholeLiteral() const { return type_ == Type::Number && whole_ != Whole::No; }

    // The value as each type; each throws when the value is of another type.
    [[nodiscard]] bool boolean() const;
    [[nodiscard]] double number() const;  // the nearest double, as strtod gives it
    // A whole literal as it is written; false when it does not fit a long long.
    [[nodiscard]] bool integer(long long& out) const;
    [[nodiscard]] std::string_view text() const;
    [[nodiscard]] std::span<const JsonValue> items() const;    // an array's, in order
    [[nodiscard]] std::span<const JsonMember> members() const; // an object's, in the file's order

    // An array's item; throws when this is not an array or has no such item.
    [[nodiscard]] const JsonValue& at(std::size_t index) const;
    // An object's member by key (the last of that key, as a later one replaces an earlier one),
    // nullptr when it is absent or this is not an object.
    [[nodiscard]] const JsonValue* find(std::string_view key) const;
    [[nodiscard]] bool contains(std::string_view key) const { return find(key) != nullptr; }
    // An object's member by key; throws naming the key when it is absent (or not of the type).
    [[nodiscard]] const JsonValue& at(std::string_view key) const;
    [[nodiscard]] double numberAt(std::string_view key) const;
    [[nodiscard]] std::string_view textAt(std::string_view key) const;
    // An optional member of an object: the fallback when absent, otherwise it must be of the type
    // (throws naming the key).
    [[nodiscard]] double numberOr(std::string_view key, double fallback) const;
    [[nodiscard]] bool booleanOr(std::string_view key, bool fallback) const;
    [[nodiscard]] std::string_view textOr(std::string_view key, std::string_view fallback) const;

    // An object's members by key in key order, each key once (its last value), as a table keyed
    // by name reads them.
    [[nodiscard]] std::vector<const JsonMember*> membersByKey() const;

private:
    friend class JsonDocument;
    friend class JsonParser;

    // How a Number is written: with a fraction or an exponent (its text kept, converted when asked
    // for), or as a whole number that a long long holds (its value kept) or does not (its text).
    enum class Whole : std::uint8_t { No, Held, TooLong };

    Type type_ = Type::Null;
    bool flag_ = false;  // a Boolean's value
    Whole whole_ = Whole::No;
    std::uint32_t size_ = 0;  // a String's or Number's length in chars, an Array's or Object's count
    union {
        const char* chars_ = nullptr;
        long long integer_;  // a Number of Whole::Held
        const JsonValue* items_;
        const JsonMember* members_;
    };
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

// A parsed text and the tree over it. Moving a document keeps its values where they are.
class JsonDocument {
public:
    // Parses a JSON text (RFC 8259; a byte-order mark at the start is skipped). Throws
    // std::runtime_error with the line, the column and what is wrong when it is not JSON.
    static JsonDocument parse(std::string_view text);
    // Reads a file whole and parses it; throws std::runtime_error naming the file when it cannot be
    // opened or read ("cannot be opened") or is not JSON ("not valid JSON: ...").
    static JsonDocument readFile(const std::string& file);

    [[nodiscard]] const JsonValue& root() const { return root_; }

private:
    friend class JsonParser;
    JsonDocument() = default;

    std::unique_ptr<char[]> text_;  // the text, with a NUL after it
    std::size_t length_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;  // the tree's arrays, objects and unescaped strings
    JsonValue root_;
};

// A number of a data file as a whole number in [min, max], however the file writes it (5 or 5.0),
// without an out-of-range conversion (1e300 into a frame count would give any value at all); throws
// std::runtime_error naming `what` otherwise.
long long wholeNumber(const JsonValue& value, long long min, long long max, std::string_view what);
// The same for an optional member `key` of `row`, `fallback` when it is absent.
long long wholeNumber(const JsonValue& row, std::string_view key, long long fallback, long long min, long long max);
// The same for a number already read as a double.
long long wholeNumber(double value, long long min, long long max, std::string_view what);

}  // namespace engine

// The data files' JSON reader: the game's own data reads exactly as a general JSON library reads
// it, texts that are not JSON are refused with where and why, and numbers keep their exact values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include <sys/stat.h>

#include "engine/json_reader.h"
#include "fixture.h"

namespace {

using engine::JsonDocument;
using engine::JsonValue;

// The same tree as the library's: types, strings, the numbers' values, lists in order, and the
// members by key (the library keeps an object sorted by key, the last of a key standing).
void expectSameTree(const JsonValue& ours, const nlohmann::json& theirs, const std::string& where) {
    // Our type picks the branch, and each branch first asserts that the library sees the same
    // type. A failed ASSERT returns from this call only, so the caller goes on comparing the
    // siblings and one run can report several differences.
    switch (ours.type()) {
        case JsonValue::Type::Null: EXPECT_TRUE(theirs.is_null()) << where; return;
        case JsonValue::Type::Boolean:
            ASSERT_TRUE(theirs.is_boolean()) << where;
            EXPECT_EQ(ours.boolean(), theirs.get<bool>()) << where;
            return;
        case JsonValue::Type::Number:
            ASSERT_TRUE(theirs.is_number()) << where;
            // The comparison is exact: both readers must round the same digits to the same double.
            EXPECT_EQ(ours.number(), theirs.get<double>()) << where;
            // The library calls a number an integer only when it is written without a point or
            // exponent, so integer() has to accept it too and give the same value, with no detour
            // through a double.
            if (theirs.is_number_integer()) {
                long long i = 0;
                ASSERT_TRUE(ours.integer(i)) << where;
                EXPECT_EQ(i, theirs.get<long long>()) << where;
            }
            return;
        case JsonValue::Type::String:
            ASSERT_TRUE(theirs.is_string()) << where;
            EXPECT_EQ(ours.text(), theirs.get<std::string>()) << where;
            return;
        case JsonValue::Type::Array: {
            ASSERT_TRUE(theirs.is_array()) << where;
            // The sizes must agree before the loop, which indexes both lists by one counter.
            ASSERT_EQ(ours.items().size(), theirs.size()) << where;
            for (std::size_t i = 0; i < theirs.size(); ++i) expectSameTree(ours.items()[i], theirs[i], where + "/" + std::to_string(i));
            return;
        }
        case JsonValue::Type::Object: {
            ASSERT_TRUE(theirs.is_object()) << where;
            const auto members = ours.membersByKey();
            // The iterator below moves in step with our members, so an unequal count has to stop
            // here; with more members on our side it would run past the library's end.
            ASSERT_EQ(members.size(), theirs.size()) << where;
            auto it = theirs.begin();
            for (const engine::JsonMember* m : members) {
                EXPECT_EQ(m->key, it.key()) << where;
                // Addresses are compared, not values: find must lead to the very member that
                // membersByKey lists, which for a repeated key is the one that stands.
                EXPECT_EQ(ours.find(m->key), &m->value) << where;
                expectSameTree(m->value, it.value(), where + "/" + it.key());
                ++it;
            }
            return;
        }
    }
}

TEST(JsonReader, EveryDataFileOfTheGameReadsAsTheLibraryReadsIt) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"/data", "/assets/art"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(KESTRAVA_SOURCE_DIR) + folder))
            if (e.is_regular_file() && (e.path().extension() == ".json" || e.path().extension() == ".tmj")) files.push_back(e.path());
    // Without a floor on the count, a walk that matched few files or none would pass having
    // compared almost nothing.
    ASSERT_GT(files.size(), 40u);
    for (const auto& f : files) {
        const JsonDocument ours = JsonDocument::readFile(f.string());
        std::ifstream in(f);
        // The file's path starts the trail that expectSameTree lengthens with "/key" or "/index"
        // at each level, so a failure names both the file and the place in it.
        expectSameTree(ours.root(), nlohmann::json::parse(in), f.string());
    }
}

TEST(JsonReader, ReadsEveryFormOfTheGrammar) {
    // The text opens with a UTF-8 byte order mark and each kind of JSON whitespace, all of which
    // must be skipped. The members then cover the number forms, the words, empty values, the
    // escapes, raw UTF-8 and nesting.
    const JsonDocument doc = JsonDocument::parse(
        "\xEF\xBB\xBF \t\r\n{\"list\": [1, -0, 2.5e2, -1E-2, 0.125, true, false, null, \"\", [], {}],"
        " \"escapes\": \"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u00e9\\u20ac\\ud83d\\ude00\","
        " \"utf8\": \"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\", \"nested\": [[[{\"deep\": [7]}]]]}  ");
    const JsonValue& root = doc.root();
    const auto list = root.at("list").items();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0].number(), 1);
    EXPECT_TRUE(list[0].isWholeLiteral());
    EXPECT_FALSE(std::signbit(list[1].number()));  // -0 is the whole number 0
    EXPECT_EQ(list[2].number(), 250);
    EXPECT_FALSE(list[2].isWholeLiteral());
    EXPECT_EQ(list[3].number(), -0.01);
    EXPECT_EQ(list[4].number(), 0.125);
    EXPECT_TRUE(list[5].boolean());
    EXPECT_FALSE(list[6].boolean());
    EXPECT_TRUE(list[7].isNull());
    EXPECT_EQ(list[8].text(), "");
    EXPECT_TRUE(list[9].items().empty());
    EXPECT_TRUE(list[10].members().empty());
    // Unicode escapes come out as UTF-8. The last two form a surrogate pair: 0xD83D gives 0x3D and
    // 0xDE00 gives 0x200, so the character is 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, written in
    // the four bytes F0 9F 98 80.
    EXPECT_EQ(root.textAt("escapes"), "a\"b\\c/d\b\f\n\r\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(root.textAt("utf8"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(root.at("nested").at(0).at(0).at(0).at("deep").at(0).number(), 7);
}

TEST(JsonReader, ALaterMemberOfOneKeyStandsAndTheKeysComeInOrder) {
    const JsonDocument doc = JsonDocument::parse(R"({"b": 1, "a": 2, "b": 3, "10": 4, "9": 5})");
    EXPECT_EQ(doc.root().numberAt("b"), 3);
    std::vector<std::string> keys;
    for (const engine::JsonMember* m : doc.root().membersByKey()) keys.emplace_back(m->key);
    // Keys are ordered as text, not as numbers: "10" comes before "9" because '1' sorts before
    // '9'. The repeated "b" is listed once.
    EXPECT_EQ(keys, (std::vector<std::string>{"10", "9", "a", "b"}));
    EXPECT_EQ(doc.root().membersByKey()[3]->value.number(), 3);
}

// The text is a std::string rather than a C string so that it can hold a zero byte, as RawNul
// does, and be built at length, as Deep is.
struct NotJson {
    const char* name;
    std::string text;
    const char* where;  // the line and column told
};

class JsonReaderRefuses : public ::testing::TestWithParam<NotJson> {};

TEST_P(JsonReaderRefuses, TellingTheLineAndColumn) {
    try {
        (void)JsonDocument::parse(GetParam().text);
        // Reached only if the text was accepted; without it, a parse that threw nothing would pass
        // unnoticed.
        ADD_FAILURE() << "read " << GetParam().text;
    } catch (const std::runtime_error& e) {
        // Only the start of the message is compared, which leaves the wording after the position
        // free to change.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().where, 0), 0u) << e.what();
    }
}

// Lines and columns count from 1. An input that ends too soon is told one past its last byte:
// Unclosed has 12 bytes and reports column 13. A bad escape or bad UTF-8 is told where the
// sequence begins, so the backslash in UnknownEscape, after the bracket and the quote, is column
// 3. RawNul passes its length of 6 because a plain C string would stop at the zero byte. Deep must
// get through all 200000 brackets and fail only at the missing end.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaderRefuses,
    ::testing::Values(NotJson{"Empty", "", "line 1, column 1"}, NotJson{"Unclosed", "{\"a\": [1, 2]", "line 1, column 13"},
                      NotJson{"TrailingComma", "[1,\n2,\n]", "line 3, column 1"},
                      NotJson{"TrailingMemberComma", "{\"a\": 1,}", "line 1, column 9"},
                      NotJson{"BareKey", "{a: 1}", "line 1, column 2"}, NotJson{"NoColon", "{\"a\" 1}", "line 1, column 6"},
                      NotJson{"LeadingZero", "[01]", "line 1, column 3"}, NotJson{"BarePoint", "[1.]", "line 1, column 4"},
                      NotJson{"BareExponent", "[1e]", "line 1, column 4"}, NotJson{"Plus", "[+1]", "line 1, column 2"},
                      NotJson{"CutWord", "[tru]", "line 1, column 2"}, NotJson{"CutText", "tr", "line 1, column 1"},
                      NotJson{"UnclosedString", "[\"abc", "line 1, column 6"},
                      NotJson{"RawControl", std::string("[\"a\x01\"]"), "line 1, column 4"},
                      NotJson{"RawNul", std::string("[\"a\0\"]", 6), "line 1, column 4"},
                      NotJson{"UnknownEscape", "[\"\\x\"]", "line 1, column 3"},
                      NotJson{"ShortUnicode", "[\"\\u12\"]", "line 1, column 3"},
                      NotJson{"LoneHighSurrogate", "[\"\\ud800x\"]", "line 1, column 3"},
                      NotJson{"LoneLowSurrogate", "[\"\\udc00\"]", "line 1, column 3"},
                      NotJson{"BadUtf8", "[\"\xC3\x28\"]", "line 1, column 3"},
                      NotJson{"OverlongUtf8", "[\"\xC0\xAF\"]", "line 1, column 3"},
                      NotJson{"Utf8Surrogate", "[\"\xED\xA0\x80\"]", "line 1, column 3"},
                      NotJson{"CutUtf8", "[\"\xE2\x82", "line 1, column 3"},
                      NotJson{"MoreAfterTheEnd", "{} {}", "line 1, column 4"},
                      // Deeper than any stack would take by recursion.
                      NotJson{"Deep", std::string(200000, '['), "line 1, column 200001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, WholeNumbersAreExactToTheEndsOfALongLong) {
    const JsonDocument doc = JsonDocument::parse(
        "[9223372036854775807, -9223372036854775808, 9223372036854775808, -9223372036854775809, 5.0, 9007199254740993]");
    const auto n = doc.root().items();
    long long i = 0;
    ASSERT_TRUE(n[0].integer(i));
    EXPECT_EQ(i, std::numeric_limits<long long>::max());
    ASSERT_TRUE(n[1].integer(i));
    EXPECT_EQ(i, std::numeric_limits<long long>::min());
    // One past either end of the range is refused, not wrapped or clamped.
    EXPECT_FALSE(n[2].integer(i));
    EXPECT_FALSE(n[3].integer(i));
    EXPECT_FALSE(n[4].integer(i));  // written with a point: a whole number only to wholeNumber
    EXPECT_EQ(engine::wholeNumber(n[4], 0, 10, "five"), 5);
    // This is 2^53 + 1, halfway between the doubles 2^53 and 2^53 + 2; the tie goes to the even
    // one, 2^53.
    EXPECT_EQ(n[5].number(), 9007199254740992.0);  // the nearest double, as the digits round
    // The upper bound is 2^63 - 1, which becomes 2^63 when turned into a double. A range check
    // made in doubles would therefore let 2^63 through, and this case holds wholeNumber to
    // refusing it.
    EXPECT_THROW((void)engine::wholeNumber(n[2], 0, std::numeric_limits<long long>::max(), "big"), std::runtime_error);
}

TEST(JsonReader, NumbersPastADoublesRange) {
    // Parsing accepts all four, since they are valid JSON; the two that are too large are refused
    // only when number() is asked for them. One too small for a double reads as 0 without a fault.
    const JsonDocument doc = JsonDocument::parse("[1e400, -1e400, 1e-400, 0.1]");
    const auto n = doc.root().items();
    EXPECT_THROW((void)n[0].number(), std::runtime_error);
    EXPECT_THROW((void)n[1].number(), std::runtime_error);
    EXPECT_EQ(n[2].number(), 0.0);
    EXPECT_EQ(n[3].number(), std::strtod("0.1", nullptr));
}

TEST(JsonReader, AFieldOfTheWrongTypeIsNamed) {
    const JsonDocument doc = JsonDocument::parse(R"({"x": "ten", "flag": 1, "name": 3})");
    // Runs one read and gives back the message it threw, or an empty text if it threw nothing, so
    // a read that wrongly succeeds fails the comparison.
    auto messageOf = [](auto&& read) -> std::string {
        try {
            read();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    };
    const JsonValue& o = doc.root();
    EXPECT_EQ(messageOf([&] { (void)o.numberOr("x", 0); }), "\"x\" is not a number");
    EXPECT_EQ(messageOf([&] { (void)o.booleanOr("flag", false); }), "\"flag\" is not true or false");
    EXPECT_EQ(messageOf([&] { (void)o.textAt("name"); }), "\"name\" is not a string");
    EXPECT_EQ(messageOf([&] { (void)o.at("y"); }), "has no \"y\"");
    // The fallback is for an absent member only; "x" above is present with the wrong type and
    // throws, although a fallback was given there too.
    EXPECT_EQ(o.numberOr("y", 4), 4);
    EXPECT_EQ(o.find("y"), nullptr);
}

TEST(JsonReader, AFileIsReadWholeOrNamedInTheFault) {
    const auto folder = enginetest::freshFolder("json-reader");
    const std::string big = (folder / "big.json").string();
    {
        // Past the first read's 64 KB.
        std::ofstream out(big);
        // The stream lives in its own block so that it is flushed and closed before the file is
        // read.
        out << "[";
        for (int i = 0; i < 30000; ++i) out << i << ",";
        // The closing -1 follows the loop's last comma, which keeps the list valid and makes 30001
        // items of the 30000 numbers, about 169 KB in all.
        out << "-1]";
    }
    const JsonDocument doc = JsonDocument::readFile(big);
    ASSERT_EQ(doc.root().items().size(), 30001u);
    // Each number equals its index, so a block lost or read twice between two reads would shift
    // this one.
    EXPECT_EQ(doc.root().at(29999).number(), 29999);

    const std::string broken = (folder / "broken.json").string();
    std::ofstream(broken) << "{\n  \"a\": [1, 2,]\n}";
    try {
        (void)JsonDocument::readFile(broken);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        // The comma before the bracket is at column 13 of the second line, and the fault is told
        // at the bracket itself, column 14. The file's name comes before the parser's own message.
        EXPECT_EQ(std::string(e.what()).rfind(broken + ": not valid JSON: line 2, column 14", 0), 0u) << e.what();
    }
    try {
        (void)JsonDocument::readFile((folder / "missing.json").string());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), (folder / "missing.json").string() + ": cannot be opened");
    }
    // A folder can be opened but not read, so its message has to differ from the missing file's.
    try {
        (void)JsonDocument::readFile(folder.string());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), folder.string() + ": cannot be read");
    }
    std::filesystem::remove_all(folder);
}

// A file whose size is no guide (a pipe says none) is read to its end all the same, in steps.
TEST(JsonReader, AFileIsReadToItsEndWhateverItsSizeSaid) {
    const auto folder = enginetest::freshFolder("json-reader-pipe");
    const std::string pipe = (folder / "pipe.json").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string text = "[";
    for (int i = 0; i < 40000; ++i) text += std::to_string(i) + ",";
    text += "-1]";
    // Opening a pipe waits for the other end, so the writer needs its own thread; on this one it
    // would wait forever for a reader. The temporary stream closes once the text is written, and
    // that is what tells the reader it has reached the end.
    std::thread writer([&] { std::ofstream(pipe) << text; });
    const JsonDocument doc = JsonDocument::readFile(pipe);
    // The join comes before the assertions because a failed ASSERT returns at once, and destroying
    // a thread that is still joinable ends the program.
    writer.join();
    ASSERT_EQ(doc.root().items().size(), 40001u);
    EXPECT_EQ(doc.root().at(39999).number(), 39999);
    EXPECT_EQ(doc.root().at(40000).number(), -1);
    std::filesystem::remove_all(folder);
}

}  // namespace

/*
 * Tests the preference helpers over json values: lookup and put by PreferenceKey name, integer
 * reading, parsing that never throws, and writing that replaces invalid UTF-8. None and the
 * out-of-range value 41 name no member, so lookups with them find nothing and puts with them
 * change nothing.
 */
#include "common/PreferenceKey.h"

#include <gtest/gtest.h>

#include <string>

TEST(PreferenceKey, FindRefusesKeysOutsideTheVocabulary)
{
    // The object holds a member literally named "None", yet lookup with PreferenceKey::None still
    // finds nothing.
    const json in = {{"None", 1}, {"MajorVersion", 2}};
    EXPECT_EQ(findPreferenceKey(in, PreferenceKey::None), in.cend());
    EXPECT_EQ(findPreferenceKey(in, static_cast<PreferenceKey>(41)), in.cend());
    EXPECT_EQ(findPreferenceKey(in, PreferenceKey::MinorVersion), in.cend());
    ASSERT_NE(findPreferenceKey(in, PreferenceKey::MajorVersion), in.cend());
    EXPECT_EQ(*findPreferenceKey(in, PreferenceKey::MajorVersion), 2);

    // A non-object input yields its own end iterator.
    const json array = json::array({1, 2});
    EXPECT_EQ(findPreferenceKey(array, PreferenceKey::MajorVersion), array.cend());
    EXPECT_EQ(preferenceKeyNames().size(), 41u);
    EXPECT_EQ(preferenceKeyNames().at(PreferenceKey::MacroToRun), "MacroToRun");
}

TEST(PreferenceKey, PutReplacesAndIgnoresBadKeysAndNonObjects)
{
    // Repeated puts keep the last value, -7 stays an integer, and the bad keys add nothing.
    json out; // null becomes an object on the first put
    putInt(out, PreferenceKey::StartDelay, -1);
    putInt(out, PreferenceKey::StartDelay, -7);
    putInt(out, PreferenceKey::None, 1);
    putString(out, static_cast<PreferenceKey>(41), "x");
    putBool(out, PreferenceKey::UseAlt, true);
    EXPECT_EQ(out, json::parse(R"({"StartDelay": -7, "UseAlt": true})"));
    EXPECT_TRUE(out["StartDelay"].is_number_integer());

    json array = json::array();
    // A put on an array is ignored rather than throwing.
    putString(array, PreferenceKey::Name, "x"); // must neither throw nor change it
    EXPECT_EQ(array, json::array());
}

TEST(PreferenceKey, IntegerMembersCountOnlyAsIntegers)
{
    struct Case {
        const char* member;
        bool counts;
        int value;
    };
    // Only integer json numbers count, and values wider than 32 bits keep their low 32 bits.
    // 4294967301 is 2^32 + 5, giving 5; -4294967291 is −2^32 + 5, also 5; 4294967295 is all ones,
    // giving -1. Floats such as 75.0 and 1e2, strings, booleans and null return false and leave
    // value at 0.
    const Case cases[] = {
        {"75", true, 75},
        {"-5", true, -5},
        {"4294967295", true, -1},      // unsigned, low 32 bits
        {"4294967301", true, 5},       // wider than 32 bits: the low 32 bits
        {"-4294967291", true, 5},
        {"75.0", false, 0},
        {"1e2", false, 0},
        {"\"75\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
    };
    for (const Case& c : cases) {
        const json in = json::parse(std::string(R"({"Repeat": )") + c.member + "}");
        int value = 0;
        EXPECT_EQ(readInt(in, PreferenceKey::Repeat, value), c.counts) << c.member;
        EXPECT_EQ(value, c.value) << c.member;
    }
}

TEST(PreferenceKey, ParsingNeverThrowsAndRejectsTrailingText)
{
    struct Case {
        std::string text;
        bool accepted;
    };
    // Rejected input comes back as a discarded value instead of an exception. Trailing whitespace
    // is allowed, but any other trailing text, truncated input, empty input or unclosed brackets
    // are refused.
    const Case cases[] = {
        {R"({"a": 1})", true},
        {"{\"a\": 1}\r\n\t ", true},
        {"\xEF\xBB\xBF{\"a\": 1}", true},   // byte-order mark
        {"\xEF\xBB{\"a\": 1}", false},      // incomplete byte-order mark
        {R"({"a": 1} x)", false},
        {R"({"a": 1}{})", false},
        {R"({"a": )", false},
        {"{\"a\": \"\xC3\x28\"}", false},   // invalid UTF-8
        {"", false},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", false},
    };
    for (const Case& c : cases) {
        json value;
        ASSERT_NO_THROW(value = parseJsonText(c.text));
        EXPECT_EQ(!value.is_discarded(), c.accepted) << c.text;
    }
}

TEST(PreferenceKey, WritingReplacesInvalidUtf8InsteadOfThrowing)
{
    // Writing with indent -1 gives compact text with the invalid byte replaced rather than
    // throwing; indent 4 gives indented output with keys in sorted order.
    const json value = {{"Name", std::string("caf\xC3\xA9 \xFF")}};
    std::string text;
    ASSERT_NO_THROW(text = jsonToText(value, -1));
    EXPECT_EQ(text, "{\"Name\":\"caf\xC3\xA9 \xEF\xBF\xBD\"}");
    EXPECT_EQ(jsonToText(json::parse(R"({"b":[],"a":1})"), 4), "{\n    \"a\": 1,\n    \"b\": []\n}");
}

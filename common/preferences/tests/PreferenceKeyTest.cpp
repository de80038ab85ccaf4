/*
 * Tests for the preference key vocabulary. findPreferenceKey finds only names inside the
 * vocabulary, and only in objects. The put helpers write into objects, turning null into one, and
 * leave other values alone. PreferenceMembers reads typed members from a parsed JsonTree and
 * counts a member only when its JSON type matches.
 */
#include "common/preferences/JsonTree.h"
#include "common/preferences/PreferenceKey.h"

#include <gtest/gtest.h>

#include <string>

TEST(PreferenceKey, FindRefusesKeysOutsideTheVocabulary)
{
    // The object has a member literally named "None", yet the lookup for PreferenceKey::None must
    // still miss.
    const json in = {{"None", 1}, {"MajorVersion", 2}};
    EXPECT_EQ(findPreferenceKey(in, PreferenceKey::None), in.cend());
    // preferenceKeyNames() has 41 entries, checked below, so 41 is one past the last key and must
    // not be found.
    EXPECT_EQ(findPreferenceKey(in, static_cast<PreferenceKey>(41)), in.cend());
    // MinorVersion is in the vocabulary but absent from the object, so end() is expected.
    EXPECT_EQ(findPreferenceKey(in, PreferenceKey::MinorVersion), in.cend());
    ASSERT_NE(findPreferenceKey(in, PreferenceKey::MajorVersion), in.cend());
    EXPECT_EQ(*findPreferenceKey(in, PreferenceKey::MajorVersion), 2);

    const json array = json::array({1, 2});
    // An array has no members, so the lookup returns array.cend() instead of throwing.
    EXPECT_EQ(findPreferenceKey(array, PreferenceKey::MajorVersion), array.cend());
    EXPECT_EQ(preferenceKeyNames().size(), 41u);
    EXPECT_EQ(preferenceKeyNames().at(PreferenceKey::MacroToRun), "MacroToRun");
}

TEST(PreferenceKey, PutReplacesAndIgnoresBadKeysAndNonObjects)
{
    json out; // null becomes an object on the first put
    // The second putInt replaces the first. The puts with None and with key 41 add nothing, as the
    // expected object shows.
    putInt(out, PreferenceKey::StartDelay, -1);
    putInt(out, PreferenceKey::StartDelay, -7);
    putInt(out, PreferenceKey::None, 1);
    putString(out, static_cast<PreferenceKey>(41), "x");
    putBool(out, PreferenceKey::UseAlt, true);
    EXPECT_EQ(out, json::parse(R"({"StartDelay": -7, "UseAlt": true})"));
    EXPECT_TRUE(out["StartDelay"].is_number_integer());

    json array = json::array();
    putString(array, PreferenceKey::Name, "x"); // must neither throw nor change it
    EXPECT_EQ(array, json::array());
}

TEST(PreferenceKey, MembersCountOnlyWithTheirJsonType)
{
    struct Case {
        const char* member;
        bool countsAsInt;
        int value;
        bool countsAsString;
    };
    // Floats never count as ints, even with an integral value such as 75.0 or 1e2. 4294967301 is
    // 2^32+5, so its low 32 bits give 5. -4294967291 is -2^32+5, which also gives 5.
    const Case cases[] = {
        {"75", true, 75, false},
        {"-5", true, -5, false},
        {"4294967295", true, -1, false},     // unsigned, low 32 bits
        {"4294967301", true, 5, false},      // wider than 32 bits: the low 32 bits
        {"-4294967291", true, 5, false},
        {"75.0", false, 0, false},
        {"1e2", false, 0, false},
        {"\"75\"", false, 0, true},
        {"true", false, 0, false},
        {"null", false, 0, false},
        {"[75]", false, 0, false},
    };
    for (const Case& c : cases) {
        const auto tree = JsonTree::parse(std::string(R"({"Repeat": )") + c.member + "}");
        ASSERT_TRUE(tree) << c.member;
        const PreferenceMembers members(*tree, tree->root());
        int value = 0;
        EXPECT_EQ(members.readInt(PreferenceKey::Repeat, value), c.countsAsInt) << c.member;
        // Every refused case expects 0, which is the value the read started from.
        EXPECT_EQ(value, c.value) << c.member;
        std::string text = "unchanged";
        EXPECT_EQ(members.readString(PreferenceKey::Repeat, text), c.countsAsString) << c.member;
        bool flag = false;
        // Only the literal true counts as a boolean; "true" as a string does not.
        EXPECT_EQ(members.readBool(PreferenceKey::Repeat, flag), std::string(c.member) == "true");
    }

    // Of a repeated name the last counts; names outside the vocabulary are not members.
    const auto tree = JsonTree::parse(R"({"Repeat": 1, "None": 3, "Repeat": 2, "repeat": 4})");
    const PreferenceMembers members(*tree, tree->root());
    int value = 0;
    EXPECT_TRUE(members.readInt(PreferenceKey::Repeat, value));
    EXPECT_EQ(value, 2);
    // Even though the text holds "None", operator[] answers JsonTree::kNone for keys outside the
    // vocabulary.
    EXPECT_EQ(members[PreferenceKey::None], JsonTree::kNone);
    EXPECT_EQ(members[static_cast<PreferenceKey>(41)], JsonTree::kNone);
    // A PreferenceMembers can be built over a missing node; it then reports that it is not an
    // object.
    EXPECT_FALSE(PreferenceMembers(*tree, JsonTree::kNone).isObject());
}

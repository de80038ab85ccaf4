// The compact JSON tree reads exactly what the JSON library's strict parser reads, as the same
// values, and writes the bytes of the library's dump.
#include "common/preferences/JsonTree.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using json = nlohmann::json;

namespace {

// The JSON library's verdict and value for a text.
json reference(const std::string& text)
{
    return json::parse(text, nullptr, false);
}

// Accepted by both or refused by both, and read as the same value.
void expectSameVerdict(const std::string& text)
{
    const json expected = reference(text);
    const auto tree = JsonTree::parse(text);
    ASSERT_EQ(tree.has_value(), !expected.is_discarded()) << "text: " << text;
    if (tree) {
        EXPECT_EQ(tree->toJson(tree->root()), expected) << "text: " << text;
    }
}

// The same verdict, the same number kinds, and the same text written.
void expectSameAsLibrary(const std::string& text)
{
    expectSameVerdict(text);
    const json expected = reference(text);
    const auto tree = JsonTree::parse(text);
    if (!tree)
        return;
    EXPECT_EQ(tree->toJson(tree->root()).dump(), expected.dump()) << "text: " << text;
    for (const int indent : {-1, 0, 4}) {
        std::string written;
        tree->write(tree->root(), written, indent);
        EXPECT_EQ(written, expected.dump(indent, ' ', false, json::error_handler_t::replace))
            << "text: " << text << " indent " << indent;
    }
}

} // namespace

TEST(JsonTree, ReadsWhatTheLibraryReads)
{
    const std::string cases[] = {
        // Structure and white space.
        "{}", "[]", " \t\r\n{ } ", "[1,[2,[3,{}]]]", "{\"a\":{\"b\":[]}}", "[1 2]", "[1,]", "{\"a\":1,}",
        "{\"a\" 1}", "{a:1}", "{\"a\":1}}", "[", "]", "", " ", "{\"a\":1} x", "{}{}", "[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]",
        "[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]", "\xEF\xBB\xBF[1]", "\xEF\xBB[1]", "\xEF[1]", "[1]\xEF\xBB\xBF",
        std::string("\0[1]", 4), std::string("[1]\0", 4), "/*c*/[1]", "[1]//c",
        // Literals.
        "true", "false", "null", "[tru]", "[nul]", "[True]", "[truex]", "[NaN]", "[Infinity]",
        // Numbers and their kinds.
        "[0]", "[-0]", "[-0.0]", "[1.5]", "[1e5]", "[1E+5]", "[1e-5]", "[01]", "[-]", "[1.]", "[.5]", "[1e]",
        "[+1]", "[0x10]", "[9223372036854775807]", "[9223372036854775808]", "[-9223372036854775808]",
        "[-9223372036854775809]", "[18446744073709551615]", "[18446744073709551616]",
        "[123456789012345678901234567890]", "[1e308]", "[1e309]", "[-1e400]", "[1e-400]", "[4.9e-324]",
        "[2.2250738585072014e-308]", "[0.1]", "[3.141592653589793]", "[1.7976931348623157e308]",
        // Strings, escapes and UTF-8.
        R"(["a\"b\\c\/d\b\f\n\r\t"])", R"(["\u0041\u00e9\u20AC"])", R"(["\ud83d\ude00"])", R"(["\ud83d"])",
        R"(["\ude00"])", R"(["\ud83dx"])", R"(["\ud83d\u0041"])", R"(["\u00"])", R"(["\x"])", R"(["\u0000"])",
        "[\"tab\there\"]", "[\"nl\nhere\"]", "[\"\x1f\"]", "[\"\x7f\"]", "[\"caf\xC3\xA9\"]",
        "[\"\xE2\x80\x93\"]", "[\"\xF0\x9F\x98\x80\"]", "[\"\xC3\"]", "[\"\xC3\x28\"]", "[\"\xC0\xAF\"]",
        "[\"\xE0\x80\xAF\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xF5\x80\x80\x80\"]",
        "[\"\xFF\"]", "[\"\x80\"]", "[\"unterminated]", "[\"a\"\"b\"]",
        // Members: repeated names (the last counts), names needing escapes, order.
        R"({"b":1,"a":2,"b":3})", R"({"":1,"\n":2,"é":3,"Z":4,"a":5})", R"({"x":[{"y":{"z":[true,false,null]}}]})",
    };
    for (const std::string& text : cases)
        expectSameAsLibrary(text);
}

TEST(JsonTree, MutatedDocumentsAreJudgedAsTheLibraryJudgesThem)
{
    // Every single-byte change of a real document at a spread of places: deletions, insertions of
    // the characters that matter to the grammar, and replacements.
    const std::string original = testsupport::readFile(testsupport::testDataDir() / "rich/velmora_default.json");
    ASSERT_FALSE(original.empty());
    const std::string alphabet = std::string("{}[]\",:\\ \t\nu0e.-+1tfn") + '\x80' + '\xC3' + '\x00';
    for (std::size_t at = 0; at < original.size(); at += 11) {
        for (std::size_t i = 0; i < alphabet.size(); i += 5) {
            std::string replaced = original;
            replaced[at] = alphabet[(i + at) % alphabet.size()];
            expectSameVerdict(replaced);
        }
        std::string inserted = original;
        inserted.insert(at, 1, alphabet[at % alphabet.size()]);
        expectSameVerdict(inserted);
        std::string erased = original;
        erased.erase(at, 1);
        expectSameVerdict(erased);
    }
}

TEST(JsonTree, WritesBuiltValuesAsTheLibraryDoes)
{
    JsonTree tree;
    const auto root = tree.makeObject();
    tree.addMember(root, "zeta", tree.makeInteger(-1));
    tree.addMember(root, "Alpha", tree.makeUnsigned(4294967295u));
    const auto list = tree.makeArray();
    tree.append(list, tree.makeString("caf\xC3\xA9 \xFF broken"));
    tree.append(list, tree.makeString(std::string("nul\0 and \x01", 10)));
    tree.append(list, tree.makeBoolean(false));
    tree.append(list, tree.makeObject());
    tree.addMember(root, "list", list);
    tree.setMember(root, "zeta", tree.makeString("replaced"));
    tree.addMember(root, "empty", tree.makeArray());

    const json expected = tree.toJson(root);
    EXPECT_EQ(expected["zeta"], "replaced");
    EXPECT_TRUE(expected["Alpha"].is_number_unsigned());
    for (const int indent : {-1, 4}) {
        std::string written;
        tree.write(root, written, indent);
        EXPECT_EQ(written, expected.dump(indent, ' ', false, json::error_handler_t::replace));
    }
    std::string crlf;
    tree.write(root, crlf, 4, "\r\n");
    std::string lf = expected.dump(4, ' ', false, json::error_handler_t::replace);
    std::string converted;
    for (char c : lf)
        converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(crlf, converted);

    // And a value of the library comes back unchanged.
    const JsonTree copy = JsonTree::fromJson(expected);
    EXPECT_EQ(copy.toJson(copy.root()), expected);
}

/*
 * Tests the process-wide table that maps key names such as "KEY_A" to key codes, and the reverse
 * lookup from code to name. The table starts empty, so both lookups return their fall-backs (0 and
 * "") until fillKeyCodeByName fills it. Filling twice must leave it at 193 rows. The KeyNames
 * fixture fills it once per suite, and its tests then check exact-match lookups and
 * first-name-wins reverse lookups.
 */
#include "common/catalogue/KeyCatalogue.h"

#include <gtest/gtest.h>

TEST(KeyCatalogue, EmptyUntilFilledThenFilledOnce)
{
    // The table is shared by the whole test process, so if an earlier suite has filled it the
    // empty-state checks cannot hold and are skipped.
    if (!keyCodeByName().empty())
        GTEST_SKIP() << "another test of this process has filled the table already";
    EXPECT_EQ(keyCodeForName("KEY_A"), 0);
    EXPECT_EQ(keyNameForCode(0x41), "");

    fillKeyCodeByName();
    // A second fill must not add rows; the count stays 193.
    fillKeyCodeByName();
    EXPECT_EQ(keyCodeByName().size(), 193u);
    EXPECT_EQ(keyCodeForName("KEY_A"), 0x41);
}

class KeyNames : public testing::Test {
protected:
    static void SetUpTestSuite() { fillKeyCodeByName(); }
};

TEST_F(KeyNames, CodeForName)
{
    // Names match exactly, with no trimming or case folding, and anything unknown gives 0. The
    // table holds "KEY_SUBSTRACT", not "KEY_SUBTRACT".
    const struct {
        const char* name;
        std::int32_t code;
    } cases[] = {
        {"KEY_A", 0x41},
        {"KEY_a", 0x61},           // one-character names carry the character's own code
        {"KEY_!", 0x21},
        {"KEY_~", 0x7E},
        {" KEY_A", 0},             // matched exactly: no trimming,
        {"key_a", 0},              // no case folding
        {"KEY_F1", 0x70},
        {"KEY_F24", 0x87},
        {"KEY_F25", 0},
        {"KEY_NUMPAD0", 0x90},     // as stored files have them, not the keypad codes 0x60..0x69
        {"KEY_NUMPAD5", 0x95},
        {"KEY_NUMPAD9", 0x99},
        {"KEY_NUMPADENTER", 0x0A},
        {"KEY_ENTER", 0x0D},
        {"KEY_SUBSTRACT", 0x6D},
        {"KEY_SUBTRACT", 0},
        {"KEY_CLEAR", 0x0C},
        {"KEY_BACK", 0x08},
        {"KEY_PA1", 0xFD},
        {"KEY_", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyCodeForName(c.name), c.code) << c.name;
}

// The reverse lookup returns the first name in table order that has the code, so the order of rows
// decides which spelling gets written. Codes without a name give "".
TEST_F(KeyNames, NameForCodeIsTheFirstNameWithThatCode)
{
    const struct {
        std::int32_t code;
        const char* name;
    } cases[] = {
        {0x0C, "KEY_CLEAR"},
        {0xFA, "KEY_PLAY"},
        {0x90, "KEY_NUMLOCK"},
        {0x91, "KEY_NUMPAD1"}, // scroll lock is written as "KEY_NUMPAD1"
        {0x60, "KEY_`"},
        {0x87, "KEY_F24"},
        {0x0A, "KEY_NUMPADENTER"},
        {0x0D, "KEY_ENTER"},
        {0x21, "KEY_!"},       // page up
        {0x25, "KEY_%"},       // left
        {0x2E, "KEY_."},       // delete
        {0x5D, "KEY_APPS"},    // ahead of "KEY_]"
        {0x6A, "KEY_MULTIPLY"},
        {0x6F, "KEY_DIVIDE"},
        {0x70, "KEY_F1"},
        {0x7E, "KEY_F15"},
        {0x7F, "KEY_F16"},
        {0x88, ""},
        {0xBA, "KEY_OEM_1"},   // the punctuation keys
        {0xBC, "KEY_OEM_COMMA"},
        {0xC0, "KEY_OEM_3"},
        {0xDB, "KEY_OEM_4"},
        {0xDE, "KEY_OEM_7"},
        {0xC1, ""},
        {0x01, ""},
        {0, ""},
        {0xFF, ""},
        {-1, ""},
        {0x141, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyNameForCode(c.code), c.name) << std::hex << c.code;
}

TEST_F(KeyNames, EveryWrittenNameReadsBackToItsCode)
{
    // The checks run both ways: every name written for a code must parse back to that code, and
    // every code in the table must have some name.
    for (std::int32_t code = 1; code <= 255; ++code) {
        const std::string& name = keyNameForCode(code);
        if (!name.empty()) {
            EXPECT_EQ(keyCodeForName(name), code) << name;
        }
    }
    // And every code of the table has a name to be written under.
    for (const auto& [name, code] : keyCodeByName())
        EXPECT_FALSE(keyNameForCode(code).empty()) << name;
}

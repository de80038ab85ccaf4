// Key codes between the views (Qt keys) and the records (virtual keys): all 256 codes both ways
// against the table, the keys that share a Qt key, the punctuation keys, and what no key is.

#include "common/catalogue/KeyCatalogue.h"
#include "platform/input/KeyPlaces.h"
#include "ui/buttons/KeyCodeConversion.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include <map>

using namespace keycodes;

namespace {

// The Qt key of each virtual key that has one; the letters and digits pass through; 146, 149,
// 150, 223 and 255 mean nothing to the views; every other code has no Qt key.
const std::map<int, int> kNamedQtKeys = {
    {3, Qt::Key_Cancel},        {8, Qt::Key_Backspace},     {9, Qt::Key_Tab},
    {12, Qt::Key_Clear},        {13, Qt::Key_Return},       {16, Qt::Key_Shift},
    {17, Qt::Key_Control},      {18, Qt::Key_Alt},          {19, Qt::Key_Pause},
    {20, Qt::Key_CapsLock},     {27, Qt::Key_Escape},       {31, Qt::Key_Mode_switch},
    {32, Qt::Key_Space},        {33, Qt::Key_PageUp},       {34, Qt::Key_PageDown},
    {35, Qt::Key_End},          {36, Qt::Key_Home},         {37, Qt::Key_Left},
    {38, Qt::Key_Up},           {39, Qt::Key_Right},        {40, Qt::Key_Down},
    {41, Qt::Key_Select},       {42, Qt::Key_Printer},      {43, Qt::Key_Execute},
    {44, Qt::Key_Print},        {45, Qt::Key_Insert},       {46, Qt::Key_Delete},
    {47, Qt::Key_Help},         {91, Qt::Key_Meta},         {92, Qt::Key_Meta},
    {93, Qt::Key_Menu},         {95, Qt::Key_Sleep},        {96, Qt::Key_0},
    {97, Qt::Key_1},            {98, Qt::Key_2},            {99, Qt::Key_3},
    {100, Qt::Key_4},           {101, Qt::Key_5},           {102, Qt::Key_6},
    {103, Qt::Key_7},           {104, Qt::Key_8},           {105, Qt::Key_9},
    {106, Qt::Key_Asterisk},    {107, Qt::Key_Plus},        {109, Qt::Key_Minus},
    {111, Qt::Key_Slash},       {144, Qt::Key_NumLock},     {145, Qt::Key_ScrollLock},
    {147, Qt::Key_Massyo},      {148, Qt::Key_Touroku},     {160, Qt::Key_Shift},
    {161, Qt::Key_Shift},       {162, Qt::Key_Control},     {163, Qt::Key_Control},
    {164, Qt::Key_Alt},         {165, Qt::Key_Alt},         {166, Qt::Key_Back},
    {167, Qt::Key_Forward},     {168, Qt::Key_Refresh},     {169, Qt::Key_Stop},
    {170, Qt::Key_Search},      {171, Qt::Key_Favorites},   {172, Qt::Key_HomePage},
    {173, Qt::Key_VolumeMute},  {174, Qt::Key_VolumeDown},  {175, Qt::Key_VolumeUp},
    {176, Qt::Key_MediaNext},   {177, Qt::Key_MediaPrevious}, {178, Qt::Key_MediaStop},
    {179, Qt::Key_MediaPlay},   {180, Qt::Key_LaunchMail},  {181, Qt::Key_LaunchMedia},
    {182, Qt::Key_Launch0},     {183, Qt::Key_Launch1},     {186, Qt::Key_Semicolon},
    {187, Qt::Key_Equal},       {188, Qt::Key_Comma},       {189, Qt::Key_Minus},
    {190, Qt::Key_Period},      {191, Qt::Key_Slash},       {192, Qt::Key_QuoteLeft},
    {219, Qt::Key_BracketLeft}, {220, Qt::Key_Backslash},   {221, Qt::Key_BracketRight},
    {222, Qt::Key_Apostrophe},  {250, Qt::Key_Play},        {251, Qt::Key_Zoom},
    {254, Qt::Key_Clear},
};

// The named ones and F1 (112) to F24 (135).
const std::map<int, int> kExpectedQtKeys = [] {
    std::map<int, int> keys = kNamedQtKeys;
    for (int n = 0; n < 24; ++n)
        keys.emplace(112 + n, Qt::Key_F1 + n);
    return keys;
}();

bool passesThrough(int code)
{
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
}

bool meansNothing(int code)
{
    return code == 146 || code == 149 || code == 150 || code == 223 || code == 255;
}

} // namespace

TEST(KeyCodeConversion, EveryVirtualKeyBothWays)
{
    for (int code = 0; code < kVirtualKeyCount; ++code) {
        SCOPED_TRACE(code);
        const auto named = kExpectedQtKeys.find(code);
        int qt = 0;
        if (passesThrough(code))
            qt = code;
        else if (named != kExpectedQtKeys.end())
            qt = named->second;
        else if (code != 0 && !meansNothing(code))
            qt = kVirtualKeyOffset + code;
        EXPECT_EQ(qtKeyFromVirtualKey(code), qt);

        // Back: letters and digits as they are; a Qt key that several codes share gives the
        // lowest of them (the numeric pad's digits come back as the digits).
        int back = code;
        if (qt == 0 || passesThrough(qt)) {
            back = qt;
        } else if (named != kExpectedQtKeys.end()) {
            for (const auto& [other, key] : kExpectedQtKeys)
                if (key == qt) {
                    back = other;
                    break;
                }
        }
        EXPECT_EQ(virtualKeyFromQtKey(qt), back);
    }
}

TEST(KeyCodeConversion, SharedAndPunctuationKeys)
{
    struct Case {
        int virtualKey;
        int qtKey;
        int backTo;
    };
    const Case cases[] = {
        {112, Qt::Key_F1, 112},
        {135, Qt::Key_F24, 135},
        {92, Qt::Key_Meta, 91},         // the right Windows key comes back as the left one
        {96, Qt::Key_0, 48},            // the numeric pad's 0 as the digit
        {189, Qt::Key_Minus, 109},      // the minus key as the numeric pad's
        {191, Qt::Key_Slash, 111},
        {108, kVirtualKeyOffset + 108, 108}, // no Qt key: carried through
        {186, Qt::Key_Semicolon, 186},
        {188, Qt::Key_Comma, 188},
        {222, Qt::Key_Apostrophe, 222},
        {254, Qt::Key_Clear, 12},
        {0x41, Qt::Key_A, 0x41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        EXPECT_EQ(qtKeyFromVirtualKey(c.virtualKey), c.qtKey);
        EXPECT_EQ(virtualKeyFromQtKey(c.qtKey), c.backTo);
    }
}

// What no key is, and what cannot be a stored key.
TEST(KeyCodeConversion, NoKey)
{
    EXPECT_EQ(virtualKeyFromQtKey(0), 0); // "just modifiers" stores no key
    EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_unknown), 0);
    EXPECT_EQ(virtualKeyFromQtKey(-5), 0);
    EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_Dead_Grave), 0); // a Qt key no virtual key has
    EXPECT_EQ(virtualKeyFromQtKey(kVirtualKeyOffset), 0);
    EXPECT_EQ(virtualKeyFromQtKey(kVirtualKeyOffset + 256), 0);
    EXPECT_EQ(virtualKeyFromQtKey(kVirtualKeyOffset + 255), 255);
    // A key combination, modifier bits included, is never a stored code.
    EXPECT_EQ(virtualKeyFromQtKey((Qt::CTRL | Qt::Key_A).toCombined()), 0);
    EXPECT_EQ(virtualKeyFromQtKey((Qt::CTRL | Qt::Key_Comma).toCombined()), 0);

    EXPECT_EQ(qtKeyFromVirtualKey(-1), 0);
    EXPECT_EQ(qtKeyFromVirtualKey(256), 0);
    EXPECT_EQ(qtKeyFromVirtualKey(0x1'0000'0041LL), 0); // beyond 32 bits
}

// The punctuation keys survive a save: each converts to a code that the key table names, and the
// name reads back as that code.
TEST(KeyCodeConversion, PunctuationKeysHaveStoredNames)
{
    fillKeyCodeByName();
    const int keys[] = {Qt::Key_Semicolon,   Qt::Key_Equal,     Qt::Key_Comma,       Qt::Key_Period,
                        Qt::Key_QuoteLeft,   Qt::Key_BracketLeft, Qt::Key_Backslash, Qt::Key_BracketRight,
                        Qt::Key_Apostrophe};
    for (const int key : keys) {
        const int code = virtualKeyFromQtKey(key);
        SCOPED_TRACE(code);
        const std::string& name = keyNameForCode(code);
        EXPECT_EQ(name.rfind("KEY_OEM_", 0), 0u);
        EXPECT_EQ(keyCodeForName(name), code);
        EXPECT_EQ(qtKeyFromVirtualKey(keyCodeForName(name)), key);
    }
}

// Keys a record can keep: the files store a key by its name, so a key without one would be saved
// as no key. No key is kept as none; a key the conversion gives no code is no key to store.
TEST(KeyCodeConversion, StorableKeysAreTheKeyTablesNamedOnes)
{
    fillKeyCodeByName();
    const struct {
        int qtKey;
        bool storable;
    } cases[] = {
        {Qt::Key_A, true},          {Qt::Key_5, true},         {Qt::Key_F1, true},
        {Qt::Key_F24, true},        {Qt::Key_Space, true},     {Qt::Key_Semicolon, true},
        {Qt::Key_Meta, true},       {Qt::Key_LaunchMail, true}, {kVirtualKeyOffset + 96, true},
        {Qt::Key_Shift, false},     {Qt::Key_Control, false},  {Qt::Key_Alt, false},
        {Qt::Key_Cancel, false},    {Qt::Key_Mode_switch, false}, {Qt::Key_LaunchMedia, false},
        {Qt::Key_Launch0, false},   {Qt::Key_Launch1, false},  {Qt::Key_Massyo, true}, // as "KEY_NUMPAD3"
        {Qt::Key_AltGr, false},     {0, false},                {Qt::Key_unknown, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(storableQtKey(c.qtKey), c.storable);
    }
    EXPECT_TRUE(storableVirtualKey(0));
    EXPECT_FALSE(storableVirtualKey(16));
    EXPECT_FALSE(storableVirtualKey(-1));
    EXPECT_FALSE(storableVirtualKey(256));
    // Every code the table names reads back as itself.
    for (int code = 1; code < kVirtualKeyCount; ++code)
        EXPECT_EQ(storableVirtualKey(code), keyCodeForName(keyNameForCode(code)) == code) << code;
}

// A key press is the key pressed, whatever character the layout's Shift or AltGr level made of
// it: the field gets the event's Qt key and scan code (an xkb key code: the kernel's + 8) as X11
// gives them, and keeps the key at that place when the character is not a key the files store.
TEST(KeyCodeConversion, APressIsTheKeyAtItsPlaceWhateverItsCharacter)
{
    fillKeyCodeByName();
    const struct {
        const char* what;
        int qtKey;         // as the event names it
        std::uint32_t xkb; // the event's native scan code
        bool levelShifted; // Shift or AltGr held
        bool keypad;
        int expected;
    } cases[] = {
        {"Ctrl+A", Qt::Key_A, 38, false, false, Qt::Key_A},
        {"Ctrl+Shift+A", Qt::Key_A, 38, true, false, Qt::Key_A},
        {"Shift+1 (US)", Qt::Key_Exclam, 10, true, false, Qt::Key_1},
        {"Shift+= is =, not the pad's +", Qt::Key_Plus, 21, true, false, Qt::Key_Equal},
        {"Shift+; (US)", Qt::Key_Colon, 47, true, false, Qt::Key_Semicolon},
        {"Shift+7 (German: /)", Qt::Key_Slash, 16, true, false, Qt::Key_7},
        {"AltGr+Q (German: @)", Qt::Key_At, 24, true, false, Qt::Key_Q},
        {"AltGr+7 (German: {)", Qt::Key_BraceLeft, 16, true, false, Qt::Key_7},
        {"AltGr+E (German: euro sign)", 0x20AC, 26, true, false, Qt::Key_E},
        {"Win+E", Qt::Key_E, 26, false, false, Qt::Key_E},
        {"1 (French: &)", Qt::Key_Ampersand, 10, false, false, Qt::Key_1},
        {"the German sharp s key", Qt::Key_ssharp, 20, false, false, Qt::Key_Minus},
        {"Shift+F5", Qt::Key_F5, 71, true, false, Qt::Key_F5},
        {"Shift+Home", Qt::Key_Home, 110, true, false, Qt::Key_Home},
        {"a plain ;", Qt::Key_Semicolon, 47, false, false, Qt::Key_Semicolon},
        {"the pad's + (Shift held)", Qt::Key_Plus, 86, true, true, Qt::Key_Plus},
        {"the pad's End (Shift on pad 1)", Qt::Key_End, 87, true, true, Qt::Key_End},
        // No place known (a test's event, another platform's code): the event's key, which the
        // field then refuses when the files cannot store it.
        {"Shift+1 without a place", Qt::Key_Exclam, 0, true, false, Qt::Key_Exclam},
        {"a code beyond the keys", Qt::Key_Exclam, 300, true, false, Qt::Key_Exclam},
        {"Launch media, refused", Qt::Key_LaunchMedia, 234, false, false, Qt::Key_LaunchMedia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pressedKey(c.qtKey, platform::virtualKeyAtKeyCode(c.xkb), c.levelShifted, c.keypad), c.expected);
    }
    EXPECT_FALSE(storableQtKey(Qt::Key_LaunchMedia));
    EXPECT_EQ(platform::virtualKeyAtKeyCode(7), 0) << "below the first key code";
}

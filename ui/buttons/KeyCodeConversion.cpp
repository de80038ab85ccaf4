#include "ui/buttons/KeyCodeConversion.h"

#include "common/catalogue/KeyCatalogue.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace keycodes {

namespace {

// Virtual keys with a Qt key. Codes listed twice (the left and right forms of Shift, Control and
// Alt, the two Windows keys, Clear) share their Qt key; a Qt key converts back to its lowest code.
constexpr std::pair<int, Qt::Key> kNamedKeys[] = {
    {3, Qt::Key_Cancel},       {8, Qt::Key_Backspace},   {9, Qt::Key_Tab},
    {12, Qt::Key_Clear},       {13, Qt::Key_Return},     {16, Qt::Key_Shift},
    {17, Qt::Key_Control},     {18, Qt::Key_Alt},        {19, Qt::Key_Pause},
    {20, Qt::Key_CapsLock},    {27, Qt::Key_Escape},     {31, Qt::Key_Mode_switch},
    {32, Qt::Key_Space},       {33, Qt::Key_PageUp},     {34, Qt::Key_PageDown},
    {35, Qt::Key_End},         {36, Qt::Key_Home},       {37, Qt::Key_Left},
    {38, Qt::Key_Up},          {39, Qt::Key_Right},      {40, Qt::Key_Down},
    {41, Qt::Key_Select},      {42, Qt::Key_Printer},    {43, Qt::Key_Execute},
    {44, Qt::Key_Print},       {45, Qt::Key_Insert},     {46, Qt::Key_Delete},
    {47, Qt::Key_Help},        {91, Qt::Key_Meta},       {92, Qt::Key_Meta},
    {93, Qt::Key_Menu},        {95, Qt::Key_Sleep},
    // The numeric pad's digits are the digits.
    {96, Qt::Key_0},           {97, Qt::Key_1},          {98, Qt::Key_2},
    {99, Qt::Key_3},           {100, Qt::Key_4},         {101, Qt::Key_5},
    {102, Qt::Key_6},          {103, Qt::Key_7},         {104, Qt::Key_8},
    {105, Qt::Key_9},          {106, Qt::Key_Asterisk},  {107, Qt::Key_Plus},
    {109, Qt::Key_Minus},      {111, Qt::Key_Slash},
    {144, Qt::Key_NumLock},    {145, Qt::Key_ScrollLock}, {147, Qt::Key_Massyo},
    {148, Qt::Key_Touroku},    {160, Qt::Key_Shift},     {161, Qt::Key_Shift},
    {162, Qt::Key_Control},    {163, Qt::Key_Control},   {164, Qt::Key_Alt},
    {165, Qt::Key_Alt},        {166, Qt::Key_Back},      {167, Qt::Key_Forward},
    {168, Qt::Key_Refresh},    {169, Qt::Key_Stop},      {170, Qt::Key_Search},
    {171, Qt::Key_Favorites},  {172, Qt::Key_HomePage},  {173, Qt::Key_VolumeMute},
    {174, Qt::Key_VolumeDown}, {175, Qt::Key_VolumeUp},  {176, Qt::Key_MediaNext},
    {177, Qt::Key_MediaPrevious}, {178, Qt::Key_MediaStop}, {179, Qt::Key_MediaPlay},
    {180, Qt::Key_LaunchMail}, {181, Qt::Key_LaunchMedia}, {182, Qt::Key_Launch0},
    {183, Qt::Key_Launch1},
    // The punctuation keys as the US layout labels them: ; = , - . / ` [ \ ] '
    // (the numeric pad's - and / keep Key_Minus and Key_Slash, being the lower codes).
    {186, Qt::Key_Semicolon},  {187, Qt::Key_Equal},     {188, Qt::Key_Comma},
    {189, Qt::Key_Minus},      {190, Qt::Key_Period},    {191, Qt::Key_Slash},
    {192, Qt::Key_QuoteLeft},  {219, Qt::Key_BracketLeft}, {220, Qt::Key_Backslash},
    {221, Qt::Key_BracketRight}, {222, Qt::Key_Apostrophe},
    {250, Qt::Key_Play},       {251, Qt::Key_Zoom},      {254, Qt::Key_Clear},
};

// F1 to F24, in order in both numberings.
constexpr int kF1 = 112;
constexpr int kFunctionKeys = 24;

// Codes that hold no key for the views: the letters and digits, which the conversions pass
// through, and a few keys of other layouts.
constexpr std::pair<int, int> kNoKeyRanges[] = {
    {48, 57}, {65, 90}, {146, 146}, {149, 150}, {223, 223}, {255, 255},
};

struct KeyTables {
    std::array<int, kVirtualKeyCount> qtByVirtual {};
    // (Qt key, lowest virtual-key code with it), sorted by Qt key.
    std::vector<std::pair<int, int>> virtualByQt;
};

KeyTables buildKeyTables()
{
    KeyTables t;
    t.qtByVirtual.fill(Qt::Key_unknown);
    for (const auto& [first, last] : kNoKeyRanges)
        std::fill(t.qtByVirtual.begin() + first, t.qtByVirtual.begin() + last + 1, 0);
    for (const auto& [code, key] : kNamedKeys)
        t.qtByVirtual[static_cast<std::size_t>(code)] = key;
    for (int n = 0; n < kFunctionKeys; ++n)
        t.qtByVirtual[static_cast<std::size_t>(kF1 + n)] = Qt::Key_F1 + n;

    for (int code = 0; code < kVirtualKeyCount; ++code) {
        const int key = t.qtByVirtual[static_cast<std::size_t>(code)];
        if (key != 0 && key != Qt::Key_unknown)
            t.virtualByQt.emplace_back(key, code);
    }
    // Stable: of the codes sharing a key, the lowest stays first.
    std::stable_sort(t.virtualByQt.begin(), t.virtualByQt.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    t.virtualByQt.erase(std::unique(t.virtualByQt.begin(), t.virtualByQt.end(),
                                    [](const auto& a, const auto& b) { return a.first == b.first; }),
                        t.virtualByQt.end());
    return t;
}

const KeyTables& keyTables()
{
    static const KeyTables tables = buildKeyTables();
    return tables;
}

bool passesThrough(std::int64_t code)
{
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
}

} // namespace

const std::array<int, kVirtualKeyCount>& qtKeyByVirtualKey()
{
    return keyTables().qtByVirtual;
}

int qtKeyFromVirtualKey(std::int64_t virtualKey)
{
    if (passesThrough(virtualKey))
        return static_cast<int>(virtualKey);
    if (virtualKey < 1 || virtualKey >= kVirtualKeyCount)
        return 0;
    const int key = keyTables().qtByVirtual[static_cast<std::size_t>(virtualKey)];
    return key == Qt::Key_unknown ? kVirtualKeyOffset + static_cast<int>(virtualKey) : key;
}

int virtualKeyFromQtKey(int qtKey)
{
    if (passesThrough(qtKey))
        return qtKey;
    if (qtKey == 0 || qtKey == Qt::Key_unknown)
        return 0;
    if (qtKey > kVirtualKeyOffset) {
        const int code = qtKey - kVirtualKeyOffset;
        return code < kVirtualKeyCount ? code : 0;
    }
    const auto& byQt = keyTables().virtualByQt;
    const auto it = std::lower_bound(byQt.begin(), byQt.end(), qtKey,
                                     [](const auto& entry, int key) { return entry.first < key; });
    return it != byQt.end() && it->first == qtKey ? it->second : 0;
}

int pressedKey(int qtKey, int virtualKeyAtPlace, bool levelShifted, bool keypad)
{
    if ((qtKey >= 'A' && qtKey <= 'Z') || keypad)
        return qtKey;
    if (!levelShifted && storableQtKey(qtKey))
        return qtKey;
    return virtualKeyAtPlace > 0 ? qtKeyFromVirtualKey(virtualKeyAtPlace) : qtKey;
}

bool storableVirtualKey(std::int64_t virtualKey)
{
    if (virtualKey == 0)
        return true;
    return virtualKey > 0 && virtualKey < kVirtualKeyCount && !keyNameForCode(static_cast<std::int32_t>(virtualKey)).empty();
}

bool storableQtKey(int qtKey)
{
    const int virtualKey = virtualKeyFromQtKey(qtKey);
    return virtualKey != 0 && storableVirtualKey(virtualKey);
}

} // namespace keycodes

#include "common/catalogue/ActionCatalogue.h"

#include <iterator>

const std::map<ActionType, std::string>& actionTypeNames()
{
    static const std::map<ActionType, std::string> table = [] {
        static constexpr const char* names[] = {
            "disabled", "click", "right_click", "middle_click", "fourth_click", "fifth_click", "double_click",
            "right_double_click", "click_lock", "right_click_lock", "command", "copy", "paste", "undo", "keypress",
            "showdesktop", "volume", "volume_up", "volume_down", "mute", "OpenCalculator", "scroll", "scroll_up",
            "scroll_down", "pan", "Default", "MuteMic", "PrevTrack", "NextTrack", "Play", "TaskView", "Search",
            "Preferences", "ClearEntry", "NegativeNumToggle", "LockComputer", "OpenCopilot",
            "PasteWithoutFormatting", "BrightnessUp", "BrightnessDown", "Cut", "Redo", "SelectAll", "Save",
            "SaveAs", "Print", "Find", "FindAndReplace", "Forward", "Back", "ScrollLock", "Home", "End", "PageUp",
            "PageDown", "Insert", "Delete", "Backspace", "ContextMenu", "SwitchWindows", "SwitchTabs", "ZoomIn",
            "ZoomOut", "SnippingTool", "Close", "New", "NewBrowserTab", "CloseBrowserTab", "Refresh", "Emojis",
            "ChangeKeyboardLayout", "Maximize", "Minimise", "OpenActionCenter", "OpenOutlook", "OpenPowerPoint",
            "OpenExcel", "OpenWord", "OpenOneNote", "OpenTeams", "OpenOneDrive", "OpenMicrosoft365",
            "OpenFileExplorer", "OpenVoiceDictation", "OpenFile", "OpenFolder", "OpenSettings", "RunMacro",
        };
        static_assert(std::size(names) == static_cast<std::size_t>(ActionType::Count));
        std::map<ActionType, std::string> t;
        for (std::size_t i = 0; i < std::size(names); ++i)
            t.emplace(static_cast<ActionType>(i), names[i]);
        return t;
    }();
    return table;
}

const std::map<std::int32_t, RepetitionTriple>& repeatTypes()
{
    static const std::map<std::int32_t, RepetitionTriple> table{
        {0, {0, 0, 0}},   {1, {0, 1, 0}},   {2, {-1, 1, 0}},  {4, {-2, 1, 0}},  {5, {0, 60, 1}},
        {6, {0, 45, 1}},  {7, {0, 30, 1}},  {8, {0, 15, 1}},  {9, {0, 10, 1}},  {10, {0, 5, 1}},
        {11, {0, 2, 1}},  {12, {0, 1, 1}},  {13, {0, 1, 2}},  {14, {0, 1, 3}},  {15, {0, 2, 0}},
        {16, {0, 3, 0}},  {17, {0, 4, 0}},  {18, {0, 5, 0}},  {19, {0, 6, 0}},  {20, {0, 7, 0}},
    };
    return table;
}

const std::map<std::int32_t, RepetitionTriple>& macroWaitTimes()
{
    static const std::map<std::int32_t, RepetitionTriple> table = [] {
        static constexpr std::int32_t waitsMs[] = {0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
        std::map<std::int32_t, RepetitionTriple> t;
        for (std::size_t i = 0; i < std::size(waitsMs); ++i)
            t.emplace(static_cast<std::int32_t>(i), RepetitionTriple{0, 1, waitsMs[i]});
        return t;
    }();
    return table;
}

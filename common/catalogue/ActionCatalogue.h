#pragma once
// The vocabulary of button actions: the action types with their names in preference files, the
// named repetition presets of an action and the wait times of a macro's wait step.
//
// The tables are built on first use and never change afterwards; they may be read on any thread
// without locking.

#include <cstdint>
#include <map>
#include <string>

enum class ActionType : std::int32_t {
    Disabled = 0,
    Click,
    RightClick,
    MiddleClick,
    FourthClick,
    FifthClick,
    DoubleClick,
    RightDoubleClick,
    ClickLock,
    RightClickLock,
    Command = 10,
    Copy,
    Paste,
    Undo,
    Keypress,
    ShowDesktop,
    Volume,
    VolumeUp,
    VolumeDown,
    Mute,
    OpenCalculator = 20,
    Scroll,
    ScrollUp,
    ScrollDown,
    Pan,
    Default,
    MuteMic,
    PrevTrack,
    NextTrack,
    Play,
    TaskView = 30,
    Search,
    Preferences,
    ClearEntry,
    NegativeNumToggle,
    LockComputer,
    OpenCopilot,
    PasteWithoutFormatting,
    BrightnessUp,
    BrightnessDown,
    Cut = 40,
    Redo,
    SelectAll,
    Save,
    SaveAs,
    Print,
    Find,
    FindAndReplace,
    Forward,
    Back,
    ScrollLock = 50,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Backspace,
    ContextMenu,
    SwitchWindows,
    SwitchTabs = 60,
    ZoomIn,
    ZoomOut,
    SnippingTool,
    Close,
    New,
    NewBrowserTab,
    CloseBrowserTab,
    Refresh,
    Emojis,
    ChangeKeyboardLayout = 70,
    Maximize,
    Minimise,
    OpenActionCenter,
    OpenOutlook,
    OpenPowerPoint,
    OpenExcel,
    OpenWord,
    OpenOneNote,
    OpenTeams,
    OpenOneDrive = 80,
    OpenMicrosoft365,
    OpenFileExplorer,
    OpenVoiceDictation,
    OpenFile,
    OpenFolder,
    OpenSettings,
    RunMacro = 87, // runs one of the user's macros
    Count = 88,    // no action chosen
};

// Name of every action type as preference files carry it (action records write it lower-cased
// and read it without regard to case).
const std::map<ActionType, std::string>& actionTypeNames();

// The three repetition values of an action record: the delay in milliseconds before the first
// execution (negative: none), the number of executions, and the time in milliseconds between
// executions (for a macro's wait step, the length of the wait).
struct RepetitionTriple {
    std::int32_t startDelay = 0;
    std::int32_t repeat = 0;
    std::int32_t delayRepeat = 0;

    friend bool operator==(const RepetitionTriple&, const RepetitionTriple&) = default;
};

// Repetition presets by repeat type number. There is no row for 3; rows 1, 2 and 4 differ only
// in their start delay. Stored preference files rely on these exact values.
const std::map<std::int32_t, RepetitionTriple>& repeatTypes();

// Wait times of a macro's wait step by wait index 0 to 13.
const std::map<std::int32_t, RepetitionTriple>& macroWaitTimes();

#pragma once
// Button actions that send a fixed list of keys, generated from one table. They ignore the
// modifier flags: each sends exactly its list.
//
//   tap:  on press, the keys down in list order, then up in reverse order (two batches); nothing
//         on release.
//   hold: on press, the keys down in list order; on release, up in reverse order.
//
// Each row is: effect, class name, action type, the keys (virtual-key codes of platform::vk;
// vk::key('C') is the C key). Rows name the codes they send and no other: some use the left-hand
// Ctrl and Shift, others the general Ctrl and Alt. OpenMicrosoft365 sends what OpenOutlook sends
// and OpenCopilot what OpenVoiceDictation sends; ClearEntry is a tap of the key Delete holds.

#include "executive/actions/WindowsAction.h"

#include "common/catalogue/ActionCatalogue.h"

#include <cstdint>
#include <memory>
#include <span>

// clang-format off
#define VELMORA_KEY_LIST_ACTIONS(X)                                                                      \
    X(Tap,  CopyClipboard,                   Copy,                   vk::LControl, vk::key('C'))         \
    X(Tap,  PasteClipboard,                  Paste,                  vk::LControl, vk::key('V'))         \
    X(Tap,  Undo,                            Undo,                   vk::LControl, vk::key('Z'))         \
    X(Tap,  ShowDesktop,                     ShowDesktop,            vk::LWin, vk::key('D'))             \
    X(Tap,  VolumeUp,                        VolumeUp,               vk::VolumeUp)                       \
    X(Tap,  VolumeDown,                      VolumeDown,             vk::VolumeDown)                     \
    X(Tap,  VolumeMute,                      Mute,                   vk::VolumeMute)                     \
    X(Tap,  MuteMic,                         MuteMic,                vk::LWin, vk::Menu, vk::key('K'))   \
    X(Tap,  PrevTrack,                       PrevTrack,              vk::MediaPrevTrack)                 \
    X(Tap,  NextTrack,                       NextTrack,              vk::MediaNextTrack)                 \
    X(Tap,  Play,                            Play,                   vk::MediaPlayPause)                 \
    X(Tap,  TaskView,                        TaskView,               vk::LWin, vk::Tab)                  \
    X(Tap,  ClearEntry,                      ClearEntry,             vk::Delete)                         \
    X(Tap,  NegativeNumToggle,               NegativeNumToggle,      vk::F9)                             \
    X(Tap,  OpenCopilot,                     OpenCopilot,            vk::LWin, vk::key('H'))             \
    X(Tap,  PasteWithoutFormattingClipboard, PasteWithoutFormatting, vk::LControl, vk::LShift, vk::key('V')) \
    X(Tap,  CutClipboard,                    Cut,                    vk::LControl, vk::key('X'))         \
    X(Tap,  Redo,                            Redo,                   vk::LControl, vk::key('Y'))         \
    X(Tap,  SelectAll,                       SelectAll,              vk::LControl, vk::key('A'))         \
    X(Tap,  Save,                            Save,                   vk::LControl, vk::key('S'))         \
    X(Tap,  SaveAs,                          SaveAs,                 vk::LControl, vk::LShift, vk::key('S')) \
    X(Tap,  Print,                           Print,                  vk::LControl, vk::key('P'))         \
    X(Tap,  Find,                            Find,                   vk::LControl, vk::key('F'))         \
    X(Tap,  FindAndReplace,                  FindAndReplace,         vk::LControl, vk::key('H'))         \
    X(Tap,  ContextMenu,                     ContextMenu,            vk::Apps)                           \
    X(Tap,  SwitchWindows,                   SwitchWindows,          vk::Menu, vk::Tab)                  \
    X(Tap,  SwitchTabs,                      SwitchTabs,             vk::Control, vk::Tab)               \
    X(Tap,  ZoomIn,                          ZoomIn,                 vk::LControl, vk::OemPlus)          \
    X(Tap,  ZoomOut,                         ZoomOut,                vk::LControl, vk::OemMinus)         \
    X(Tap,  SnippingTool,                    SnippingTool,           vk::LWin, vk::LShift, vk::key('S')) \
    X(Tap,  CloseWindowAction,               Close,                  vk::Menu, vk::F4)                   \
    X(Tap,  NewWindow,                       New,                    vk::Control, vk::key('N'))          \
    X(Tap,  NewBrowserTab,                   NewBrowserTab,          vk::Control, vk::key('T'))          \
    X(Tap,  CloseBrowserTab,                 CloseBrowserTab,        vk::Control, vk::key('W'))          \
    X(Tap,  Refresh,                         Refresh,                vk::Control, vk::key('R'))          \
    X(Tap,  Emojis,                          Emojis,                 vk::LWin, vk::OemPeriod)            \
    X(Tap,  ChangeKeyboardLayout,            ChangeKeyboardLayout,   vk::LWin, vk::Space)                \
    X(Tap,  Maximize,                        Maximize,               vk::LWin, vk::Up)                   \
    X(Tap,  Minimise,                        Minimise,               vk::LWin, vk::Down)                 \
    X(Tap,  OpenActionCenter,                OpenActionCenter,       vk::LWin, vk::key('A'))             \
    X(Tap,  OpenOutlook,                     OpenOutlook,            VELMORA_OFFICE_CHORD, vk::key('O')) \
    X(Tap,  OpenPowerPoint,                  OpenPowerPoint,         VELMORA_OFFICE_CHORD, vk::key('P')) \
    X(Tap,  OpenExcel,                       OpenExcel,              VELMORA_OFFICE_CHORD, vk::key('X')) \
    X(Tap,  OpenWord,                        OpenWord,               VELMORA_OFFICE_CHORD, vk::key('W')) \
    X(Tap,  OpenOneNote,                     OpenOneNote,            VELMORA_OFFICE_CHORD, vk::key('N')) \
    X(Tap,  OpenTeams,                       OpenTeams,              VELMORA_OFFICE_CHORD, vk::key('T')) \
    X(Tap,  OpenOneDrive,                    OpenOneDrive,           VELMORA_OFFICE_CHORD, vk::key('D')) \
    X(Tap,  OpenMicrosoft365,                OpenMicrosoft365,       VELMORA_OFFICE_CHORD, vk::key('O')) \
    X(Tap,  OpenFileExplorer,                OpenFileExplorer,       vk::LWin, vk::key('E'))             \
    X(Tap,  OpenVoiceDictation,              OpenVoiceDictation,     vk::LWin, vk::key('H'))             \
    X(Tap,  OpenSettings,                    OpenSettings,           vk::LWin, vk::key('I'))             \
    X(Hold, Forward,                         Forward,                vk::Menu, vk::Right)                \
    X(Hold, Back,                            Back,                   vk::Menu, vk::Left)                 \
    X(Hold, ScrollLock,                      ScrollLock,             vk::Scroll)                         \
    X(Hold, Home,                            Home,                   vk::Home)                           \
    X(Hold, End,                             End,                    vk::End)                            \
    X(Hold, PageUp,                          PageUp,                 vk::Prior)                          \
    X(Hold, PageDown,                        PageDown,               vk::Next)                           \
    X(Hold, Insert,                          Insert,                 vk::Insert)                         \
    X(Hold, Delete,                          Delete,                 vk::Delete)                         \
    X(Hold, Backspace,                       Backspace,              vk::Back)
// clang-format on

// The shortcut chord of the office programs: Ctrl, left Shift, Alt, left Windows key.
#define VELMORA_OFFICE_CHORD vk::Control, vk::LShift, vk::Menu, vk::LWin

enum class KeyEffect { Tap, Hold };

class KeyListAction : public WindowsAction {
public:
    // A tap on press, or the hold's down on press and up on release.
    void execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }

    virtual KeyEffect effect() const = 0;
    virtual std::span<const std::int32_t> keys() const = 0;
};

#define VELMORA_DECLARE_KEY_LIST_ACTION(Effect, Name, Type, ...)                     \
    class Name final : public VelmoraGeneric::ClonableAction<Name, KeyListAction> { \
    public:                                                                          \
        KeyEffect effect() const override { return KeyEffect::Effect; }              \
        std::span<const std::int32_t> keys() const override;                        \
    };
VELMORA_KEY_LIST_ACTIONS(VELMORA_DECLARE_KEY_LIST_ACTION)
#undef VELMORA_DECLARE_KEY_LIST_ACTION

// A new key-list action of the type, or null when no class of the table has it.
std::unique_ptr<KeyListAction> makeKeyListAction(ActionType type);

#pragma once
// Mouse-button actions: the five clicks, the two double clicks, the two click locks and the
// disabled key. Only the clicks and double clicks read the modifier flags, and only the clicks
// report a native code that depends on their flags.

#include "executive/actions/ActionServices.h"
#include "executive/actions/InputSenders.h"
#include "executive/actions/WindowsAction.h"

#include "platform/input/InputSink.h"

// A click: mods down and button down on press; button up and mods up on release. The driver
// performs the click itself (native code OwnCode) unless a modifier or the software-click flag is
// set. XButton 0 is a plain button; 1 or 2 a side button sent with that data.
template <class Derived, std::uint32_t DownFlag, std::uint32_t UpFlag, std::int32_t XButton, std::uint8_t OwnCode>
class ClickAction : public WindowsLeaf<Derived> {
public:
    explicit ClickAction(bool softwareClick) : WindowsLeaf<Derived>(softwareClick) {}

    void execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices& services) override
    {
        if (this->isPressed()) {
            this->sendModifiers(services.input, false);
            sendButton(services.input, DownFlag);
        } else {
            sendButton(services.input, UpFlag);
            this->sendModifiers(services.input, true);
        }
    }

    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override
    {
        return this->hasModifiers() || this->softwareClick() ? nativecode::kReport : OwnCode;
    }

private:
    static void sendButton(platform::InputSink& sink, std::uint32_t flag)
    {
        const std::uint32_t flags[] = {flag};
        if constexpr (XButton == 0) {
            VelmoraGeneric::sendMouseEvents(sink, flags);
        } else {
            const std::int32_t data[] = {XButton};
            VelmoraGeneric::sendMouseEventsWithData(sink, data, flags);
        }
    }
};

// A double click: mods down, then button down, up, down, up in one batch, then mods up, all on
// press; nothing on release.
template <class Derived, std::uint32_t DownFlag, std::uint32_t UpFlag>
class DoubleClickAction : public WindowsLeaf<Derived> {
public:
    void execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices& services) override
    {
        if (!this->isPressed())
            return;
        static constexpr std::uint32_t flags[] = {DownFlag, UpFlag, DownFlag, UpFlag};
        this->sendModifiers(services.input, false);
        VelmoraGeneric::sendMouseEvents(services.input, flags);
        this->sendModifiers(services.input, true);
    }

    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }
};

// An action the driver performs alone: the executive injects nothing.
template <class Derived, std::uint8_t Code>
class DriverOnlyAction : public WindowsLeaf<Derived> {
public:
    void execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices&) override {}
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return Code; }
};

namespace mousebuttons {
using namespace platform::mouseevent;
// The driver passes the button on as system button n (native code kFirstSystemButton + n).
constexpr std::uint8_t systemButton(int n) { return static_cast<std::uint8_t>(nativecode::kFirstSystemButton + n); }
} // namespace mousebuttons

class LeftClick final
    : public ClickAction<LeftClick, mousebuttons::LeftDown, mousebuttons::LeftUp, 0, mousebuttons::systemButton(0)> {
public:
    using ClickAction::ClickAction;
};

class RightClick final
    : public ClickAction<RightClick, mousebuttons::RightDown, mousebuttons::RightUp, 0, mousebuttons::systemButton(1)> {
public:
    using ClickAction::ClickAction;
};

class MiddleClick final
    : public ClickAction<MiddleClick, mousebuttons::MiddleDown, mousebuttons::MiddleUp, 0, mousebuttons::systemButton(2)> {
public:
    using ClickAction::ClickAction;
};

class FourthClick final : public ClickAction<FourthClick, mousebuttons::XDown, mousebuttons::XUp, platform::kXButton1,
                                             mousebuttons::systemButton(3)> {
public:
    using ClickAction::ClickAction;
};

class FifthClick final : public ClickAction<FifthClick, mousebuttons::XDown, mousebuttons::XUp, platform::kXButton2,
                                            mousebuttons::systemButton(4)> {
public:
    using ClickAction::ClickAction;
};

class LeftDoubleClick final : public DoubleClickAction<LeftDoubleClick, mousebuttons::LeftDown, mousebuttons::LeftUp> {};

// Reported to the executive like LeftDoubleClick: the filter drivers neither perform nor report
// a button with any other code a double click could take.
class RightDoubleClick final
    : public DoubleClickAction<RightDoubleClick, mousebuttons::RightDown, mousebuttons::RightUp> {};

// The driver's latching left and right buttons.
class LeftClickLock final : public DriverOnlyAction<LeftClickLock, nativecode::kLeftClickLock> {};

class RightClickLock final : public DriverOnlyAction<RightClickLock, nativecode::kRightClickLock> {};

// A keyboard key bound to nothing: the driver swallows it.
class DisabledAction final : public DriverOnlyAction<DisabledAction, nativecode::kSwallow> {};

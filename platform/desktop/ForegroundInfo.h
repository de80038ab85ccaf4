#pragma once
// Whether the foreground window's program has a thread that takes input, in place of
// GetForegroundWindow, GetAncestor (root owner), GetWindowThreadProcessId and GetGUIThreadInfo.
// The scroll actions send their wheel event only then.

namespace platform {

class ForegroundInfo {
public:
    virtual ~ForegroundInfo() = default;

    // True when there is a foreground window whose root owner's thread answers for its input.
    virtual bool hasForegroundGuiThread() = 0;
};

// On this system injected input goes to the injected-input journal, which stands for the
// session's input stream and always has a receiver: there is always a foreground thread.
class JournalForegroundInfo final : public ForegroundInfo {
public:
    bool hasForegroundGuiThread() override { return true; }
};

} // namespace platform

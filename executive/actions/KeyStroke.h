#pragma once
// A stored key with the action's modifiers: on press the modifiers and the key go down, on
// release the key and the modifiers come up, each as one batch.

#include "executive/actions/WindowsAction.h"

#include <cstdint>

class KeyStroke final : public WindowsLeaf<KeyStroke> {
public:
    // `keyCode`: a virtual-key code (the low 32 bits of a key preference's KeyCode; 0 when the
    // preference names no key, which still sends its modifiers and one input with key 0).
    explicit KeyStroke(std::int32_t keyCode) : keyCode_(keyCode) {}

    // Press: left Ctrl, left Alt, left Shift, left Windows key (those whose flags are set) and the
    // key down, in that order; release: the same keys up in reverse order.
    void execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }

    std::int32_t keyCode() const { return keyCode_; }

private:
    std::int32_t keyCode_;
};

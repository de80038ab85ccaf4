#pragma once
// The key filter of the keyboard class filter driver. It sees every batch of keyboard packets on
// their way to the keyboard class driver, recognises the key chords that the devices' special
// keys produce, takes the chord's final key out of the stream (its make code becomes 0) and
// reports the chord state to the executive. On mice it blanks every packet of the collection.
//
// The object is the per-device state; filter() runs in the port driver's service callback.

#include "drivers/framework/KeyboardClass.h"
#include "drivers/translators/TranslatorHost.h"

#include <cstdint>

class KeyboardClassFilter {
public:
    static constexpr unsigned kHistorySize = 10;

    // Changes the packets of [first, end) in place and may post records.
    void filter(TranslatorHost& host, KEYBOARD_INPUT_DATA* first, KEYBOARD_INPUT_DATA* end);

private:
    void push(const KEYBOARD_INPUT_DATA& packet);
    // The packet `back` places before the last pushed one (0 the last one itself).
    const KEYBOARD_INPUT_DATA& history(unsigned back) const;

    KEYBOARD_INPUT_DATA history_[kHistorySize] = {};
    unsigned historyIndex_ = 0;
    // Chords whose final key was taken at its make and stays taken until its break.
    std::uint32_t takenChords_ = 0;
    DEVICE_EVENT lastPosted_{};
};

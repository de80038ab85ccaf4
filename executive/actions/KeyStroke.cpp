/*
 * Builds a KeyStroke's key list on the stack from up to four left-hand modifiers, chosen by the
 * action's flags, then the stored key. It sends that list down on press, or up in reverse on
 * release.
 */
#include "executive/actions/KeyStroke.h"
#include "executive/actions/ActionServices.h"
#include "executive/actions/InputSenders.h"

#include "platform/input/VirtualKeys.h"

#include <array>

void KeyStroke::execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices& services)
{
    // Five slots fit all four modifiers plus the key.
    std::array<std::int32_t, 5> keys{};
    std::size_t n = 0;
    if (ctrl())
        keys[n++] = platform::vk::LControl;
    if (alt())
        keys[n++] = platform::vk::LMenu;
    if (shift())
        keys[n++] = platform::vk::LShift;
    if (win())
        keys[n++] = platform::vk::LWin;
    keys[n++] = keyCode_;
    VelmoraGeneric::sendKeys(services.input, std::span(keys.data(), n), !isPressed());
}

static_assert(sizeof(KeyStroke) <= VelmoraGeneric::Action::kPooledSize, "copies of KeyStroke come from the action pool");

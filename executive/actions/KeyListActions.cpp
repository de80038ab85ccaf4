/*
 * Implements the table's key-list actions: one execute serves every row, and the table macro is
 * expanded twice more. One expansion gives each class its constant key array, the other makes the
 * factory's switch cases. A Hold row sends down on press and up on release; a Tap row sends both
 * batches on press and nothing on release.
 */
#include "executive/actions/KeyListActions.h"
#include "executive/actions/ActionServices.h"
#include "executive/actions/InputSenders.h"

#include "platform/input/VirtualKeys.h"

namespace {
namespace vk = platform::vk;
} // namespace

void KeyListAction::execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices& services)
{
    const std::span<const std::int32_t> list = keys();
    if (effect() == KeyEffect::Hold) {
        // A release sends the up batch, which sendKeys reverses.
        VelmoraGeneric::sendKeys(services.input, list, !isPressed());
    } else if (isPressed()) {
        VelmoraGeneric::sendKeys(services.input, list, false);
        VelmoraGeneric::sendKeys(services.input, list, true);
    }
}

#define VELMORA_DEFINE_KEY_LIST(Effect, Name, Type, ...)                 \
    std::span<const std::int32_t> Name::keys() const                     \
    {                                                                    \
        static constexpr std::int32_t list[] = {__VA_ARGS__};            \
        return list;                                                     \
    }
VELMORA_KEY_LIST_ACTIONS(VELMORA_DEFINE_KEY_LIST)
#undef VELMORA_DEFINE_KEY_LIST

std::unique_ptr<KeyListAction> makeKeyListAction(ActionType type)
{
    switch (type) {
#define VELMORA_MAKE_KEY_LIST_ACTION(Effect, Name, Type, ...) \
    case ActionType::Type:                                    \
        return std::make_unique<Name>();
        VELMORA_KEY_LIST_ACTIONS(VELMORA_MAKE_KEY_LIST_ACTION)
#undef VELMORA_MAKE_KEY_LIST_ACTION
    default:
        // Types without a row, such as the mouse-button types, give null.
        return nullptr;
    }
}

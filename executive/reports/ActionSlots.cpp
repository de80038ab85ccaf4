/*
 * Keeps one button-to-slot table per device family or model variant and picks one by family and
 * model. All tables live in a single SlotMaps built on the first call to maps(). actionSlotMap
 * hands out pointers into it that stay valid for the rest of the program. actionSlotFor looks the
 * button up in the chosen table, and a missing table or an unlisted button gives no slot.
 */
#include "executive/reports/ActionSlots.h"

namespace VelmoraGeneric {
namespace {

using B = DeviceButton;
using SlotMap = std::map<DeviceButton, std::size_t>;

// Built on first use, so that no static initialiser can see them empty.
struct SlotMaps {
    // Buttons 1 to 3 take slots 0 to 2, but button 4 takes 7, button 5 takes 4 and button 6 takes
    // 3; slots 5 and 6 stay free in this map.
    const SlotMap ferrando{{B::MouseButton_1, 0}, {B::MouseButton_2, 1}, {B::MouseButton_3, 2},
                           {B::MouseButton_4, 7}, {B::MouseButton_5, 4}, {B::MouseButton_6, 3}};
    // The rolling-bar mice: the bar's press, the copy and paste buttons.
    const SlotMap drevano{{B::MouseButton_1, 0},        {B::MouseButton_2, 1},    {B::MouseButton_3, 2},
                          {B::MouseButton_4, 7},        {B::MouseButton_Drevabar, 8}, {B::MouseButton_Copy, 5},
                          {B::MouseButton_Paste, 6}};
    // Model 4 adds two custom buttons.
    const SlotMap drevanoCustom{{B::MouseButton_1, 0},     {B::MouseButton_2, 1},        {B::MouseButton_3, 2},
                                {B::MouseButton_4, 7},     {B::MouseButton_Drevabar, 8}, {B::MouseButton_Copy, 5},
                                {B::MouseButton_Paste, 6}, {B::MouseButton_Custom1, 3},  {B::MouseButton_Custom2, 4}};
    // Models 6 and 9 lack the fourth button.
    const SlotMap drevanoThreeButtons{{B::MouseButton_1, 0},        {B::MouseButton_2, 1},    {B::MouseButton_3, 2},
                                      {B::MouseButton_Drevabar, 8}, {B::MouseButton_Copy, 5}, {B::MouseButton_Paste, 6}};
    // There is no button 2 or 3 here: buttons 5 and 6 take slots 1 and 2, while copy and paste
    // keep the same slots 5 and 6 as the rolling-bar mice.
    const SlotMap touchpad{{B::MouseButton_1, 0}, {B::MouseButton_5, 1}, {B::MouseButton_6, 2},
                           {B::MouseButton_Copy, 5}, {B::MouseButton_Paste, 6}};
    // Slots 0 to 4 follow button order, skipping button 3.
    const SlotMap quarnel{{B::MouseButton_1, 0}, {B::MouseButton_2, 1}, {B::MouseButton_4, 2},
                          {B::MouseButton_5, 3}, {B::MouseButton_6, 4}};
    // The mid-size keyboard: F10, F11 and F12 take slots 12, 10 and 11; its custom key has no
    // slot and slot 9 stays unused.
    const SlotMap keyboardMid{{B::Keyboard_F1, 0},   {B::Keyboard_F2, 1},  {B::Keyboard_F3, 2},  {B::Keyboard_F4, 3},
                              {B::Keyboard_F5, 4},   {B::Keyboard_F6, 5},  {B::Keyboard_F7, 6},  {B::Keyboard_F8, 7},
                              {B::Keyboard_F9, 8},   {B::Keyboard_F10, 12}, {B::Keyboard_F11, 10}, {B::Keyboard_F12, 11},
                              {B::Keyboard_Calc, 13}, {B::Keyboard_CE, 14}, {B::Keyboard_PlusMinus, 15},
                              {B::Keyboard_Lock, 16}, {B::Keyboard_AI, 17}};
    // The full-size keyboard: keys 24 to 41 in slots 0 to 17.
    const SlotMap keyboardFull = [] {
        // This relies on Keyboard_F1 through Keyboard_AI being consecutive in DeviceButton. Each
        // key's slot is its distance from F1, so F1 gives 0 and AI gives 17.
        SlotMap map;
        for (int key = static_cast<int>(B::Keyboard_F1); key <= static_cast<int>(B::Keyboard_AI); ++key)
            map.emplace(static_cast<DeviceButton>(key), static_cast<std::size_t>(key - static_cast<int>(B::Keyboard_F1)));
        return map;
    }();
};

const SlotMaps& maps()
{
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe.
    static const SlotMaps tables;
    return tables;
}

} // namespace

const std::map<DeviceButton, std::size_t>* actionSlotMap(DeviceType type, DeviceModel model)
{
    using M = DeviceModel;
    const SlotMaps& m = maps();
    switch (type) {
    case DeviceType::Ferrando:
        return &m.ferrando;
    case DeviceType::Drevano:
        // Any Drevano model not listed gets null, so none of its buttons have a slot.
        switch (model) {
        case M::DrevanoVesker:
        case M::DrevanoKelvo3:
        case M::DrevanoKelvo:
        case M::DrevanoSolvane:
        case M::SkelvanoKelvo:
            return &m.drevano;
        case M::DrevanoTarnel3:
            return &m.drevanoCustom;
        case M::DrevanoLyrane:
        case M::DrevanoZippel:
            return &m.drevanoThreeButtons;
        default:
            return nullptr;
        }
    case DeviceType::TouchPad:
        // Only this touchpad model has a map; other touchpads get null.
        return model == M::OstrelTouchpadMouse ? &m.touchpad : nullptr;
    case DeviceType::QUARNEL:
        return &m.quarnel;
    case DeviceType::Keyboard:
        // Keyboards other than the two layouts get null.
        return model == M::TobrennaKeyboardMidLayout    ? &m.keyboardMid
               : model == M::TobrennaKeyboardFullLayout ? &m.keyboardFull
                                                        : nullptr;
    default:
        return nullptr;
    }
}

std::optional<std::size_t> actionSlotFor(DeviceType type, DeviceModel model, DeviceButton button)
{
    const SlotMap* map = actionSlotMap(type, model);
    if (map == nullptr)
        return std::nullopt;
    const auto slot = map->find(button);
    // For example, Ferrando's MouseButton_4 gives 7, the mid keyboard's F10 gives 12, and
    // Ferrando's MouseButton_Custom1 gives nothing because its map does not list it.
    return slot == map->end() ? std::nullopt : std::optional<std::size_t>(slot->second);
}

} // namespace VelmoraGeneric

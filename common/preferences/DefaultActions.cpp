/*
 * Builds the table of built-in actions for each supported model once, on first request. A few
 * shared lists of button and action-type pairs are turned into full ActionPreference records and
 * filed by model and then button, each record taking its model's device family from the catalogue.
 * The keyboard lists are generated by a loop rather than written out. After building, the table is
 * only handed out by const reference.
 */
#include "common/preferences/DefaultActions.h"

#include "common/catalogue/DeviceCatalogue.h"

#include <initializer_list>
#include <vector>
#include <utility>

namespace {

// Action types of the defaults.
constexpr int kClick = 1;
constexpr int kRightClick = 2;
constexpr int kMiddleClick = 3;
constexpr int kFourthClick = 4;
constexpr int kFifthClick = 5;
constexpr int kDoubleClick = 6;
constexpr int kCopy = 11;
constexpr int kPaste = 12;
constexpr int kScroll = 21;
constexpr int kDefault = 25;

using ButtonActions = std::initializer_list<std::pair<int, int>>;

std::map<int, std::map<int, ActionPreference>> buildDefaults()
{
    std::map<int, std::map<int, ActionPreference>> table;
    const auto add = [&table](int model, ButtonActions rows) {
        const auto& families = modelDeviceTypes();
        const auto familyIt = families.find(static_cast<DeviceModel>(model));
        // A model missing from the catalogue's family map gets family 0 rather than failing.
        const int family = familyIt != families.end() ? static_cast<int>(familyIt->second) : 0;
        // table[model] creates the model's entry on first use, so several calls for one model add
        // to the same map.
        auto& buttons = table[model];
        // try_emplace keeps the first action of a button: a button listed twice for one model, in
        // one call or across calls, keeps its earlier row.
        for (const auto& [button, actionType] : rows) {
            // Every default: built-in, global, no key or modifiers, no command, every program,
            // and the repetition of a plain click (StartDelay -1, Repeat 1, DelayRepeat 0).
            buttons.try_emplace(button, family, model, true, true, std::string(), actionType,
                                button, 0, false, false, false, false, std::string(),
                                std::string(), std::string(), 1, -1, 0, std::string());
        }
    };

    // Ferrando and Velmora mice: button 4 gives the fifth click, button 5 the fourth.
    const ButtonActions verticalMouse = {{0, kClick},       {1, kRightClick},  {2, kMiddleClick},
                                         {3, kMiddleClick}, {4, kFifthClick},  {5, kFourthClick},
                                         {16, kScroll}};
    // This list lacks button 2, so these models have no default for it and defaultFor gives them
    // the fresh record.
    const ButtonActions velmoraMouse = {{0, kClick},       {1, kRightClick},
                                        {3, kMiddleClick}, {4, kFifthClick},
                                        {5, kFourthClick}, {16, kScroll}};
    const ButtonActions rollingBar = {{0, kClick},  {1, kRightClick}, {2, kMiddleClick},
                                      {3, kDoubleClick}, {17, kCopy}, {18, kPaste},
                                      {15, kClick}, {16, kScroll}};
    // rollingBar with buttons 19 and 20 added for the fourth and fifth clicks.
    const ButtonActions rollingBarTarnel = {{0, kClick},         {1, kRightClick}, {2, kMiddleClick},
                                            {3, kDoubleClick},   {17, kCopy},      {18, kPaste},
                                            {19, kFourthClick},  {20, kFifthClick}, {15, kClick},
                                            {16, kScroll}};
    // rollingBar without button 3's double click.
    const ButtonActions rollingBarSmall = {{0, kClick}, {1, kRightClick}, {2, kMiddleClick},
                                           {17, kCopy}, {18, kPaste},     {15, kClick},
                                           {16, kScroll}};
    // The touchpad the other way round: button 4 the fourth click, button 5 the fifth.
    const ButtonActions touchpad = {{0, kClick}, {4, kFourthClick}, {5, kFifthClick},
                                    {17, kCopy}, {18, kPaste}};

    // Models sharing a list get equal rows apart from DeviceModel and, from the catalogue,
    // DeviceType.
    add(1, verticalMouse);
    add(2, verticalMouse);
    add(11, velmoraMouse);
    add(12, velmoraMouse);
    add(3, rollingBar);
    add(5, rollingBar);
    add(4, rollingBarTarnel);
    add(6, rollingBarSmall);
    add(7, rollingBar);
    add(8, rollingBar);
    add(9, rollingBarSmall);
    add(10, rollingBar);

    // Keyboards: every special key keeps its own function. The full layout has keys 24 to 41, the
    // mid-size one lacks key 36.
    std::vector<std::pair<int, int>> fullKeys;
    std::vector<std::pair<int, int>> midKeys;
    for (int button = 24; button <= 41; ++button) {
        fullKeys.emplace_back(button, kDefault);
        if (button != 36)
            midKeys.emplace_back(button, kDefault);
    }
    // Passes each row alone as a one-element initializer list, since add takes an initializer_list
    // and these rows sit in a vector.
    const auto addList = [&add](int model, const std::vector<std::pair<int, int>>& rows) {
        for (const auto& row : rows)
            add(model, {row});
    };
    addList(17, fullKeys);
    addList(16, midKeys);

    add(18, touchpad);
    return table;
}

} // namespace

const std::map<int, std::map<int, ActionPreference>>& defaultActionsByModel()
{
    // A function-local static is built on the first call, with initialisation the language makes
    // thread-safe; every later call returns the same table.
    static const auto table = buildDefaults();
    return table;
}

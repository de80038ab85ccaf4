/*
 * Checks the built-in default actions against the device catalogue. SpotChecks calls defaultFor on
 * chosen model and button pairs, including out-of-range ones. The other two tests walk the whole
 * defaultActionsByModel table: one checks that every entry carries the neutral built-in fields,
 * the other that the table covers the catalogue's buttons for each model, with one exclusion, in
 * 130 entries in all.
 */
#include "common/preferences/DefaultActions.h"

#include "common/catalogue/DeviceCatalogue.h"

#include <gtest/gtest.h>

#include <set>

TEST(DefaultActions, SpotChecks)
{
    struct Case {
        int model;
        int button;
        int actionType; // 88: a fresh record, with no button
    };
    // Models outside the catalogue (0, -1, 19, and 13 to 15) and buttons outside it (17 on model
    // 1, 42, -1) all expect a fresh record, as do listed buttons that have no default.
    const Case cases[] = {
        {1, 4, 5}, {1, 5, 4}, {2, 4, 5}, {12, 4, 5}, {12, 5, 4}, // vertical mice: 4 and 5 swapped
        {18, 4, 4}, {18, 5, 5},                                  // the touchpad the other way
        {3, 15, 1}, {3, 3, 6}, {10, 17, 11}, {8, 18, 12},        // rolling-bar press is a click
        {4, 19, 4}, {4, 20, 5}, {6, 3, 88}, {9, 16, 21},
        {11, 2, 88},                                             // listed button without a default
        {11, 0, 1}, {16, 36, 88}, {17, 36, 25}, {16, 41, 25}, {17, 24, 25},
        {13, 0, 88}, {14, 0, 88}, {15, 0, 88}, {0, 0, 88}, {19, 0, 88}, {-1, 0, 88},
        {1, 17, 88}, {1, 42, 88}, {1, -1, 88},
    };
    for (const Case& c : cases) {
        const ActionPreference action = ActionPreference::defaultFor(c.model, c.button);
        EXPECT_EQ(action.getActionType(), c.actionType) << c.model << "/" << c.button;
        // A fresh record carries button 42 and equals a default-constructed ActionPreference.
        if (c.actionType == 88) {
            EXPECT_EQ(action.getDeviceButton(), 42);
            EXPECT_TRUE(action == ActionPreference());
        } else {
            EXPECT_EQ(action.getDeviceButton(), c.button);
        }
    }
}

TEST(DefaultActions, EveryEntryIsABuiltInGlobalPlainAction)
{
    for (const auto& [model, buttons] : defaultActionsByModel()) {
        for (const auto& [button, action] : buttons) {
            SCOPED_TRACE(std::to_string(model) + "/" + std::to_string(button));
            // The entry's family must be the one the catalogue gives its model, so the two tables
            // cannot drift apart.
            EXPECT_EQ(action.getDeviceType(),
                      static_cast<int>(modelDeviceTypes().at(static_cast<DeviceModel>(model))));
            EXPECT_EQ(action.getDeviceModel(), model);
            EXPECT_EQ(action.getDeviceButton(), button);
            EXPECT_TRUE(action.isBuiltInDefault());
            EXPECT_TRUE(action.isGlobal());
            EXPECT_TRUE(action.isValid());
            EXPECT_EQ(action.getComment(), "");
            EXPECT_EQ(action.getKeyCode(), 0);
            EXPECT_FALSE(action.getUseCtrl() || action.getUseAlt() || action.getUseShift()
                         || action.getUseSpecial());
            EXPECT_EQ(action.getCommand() + action.getCommandArgs() + action.getAppWindowName(), "");
            EXPECT_EQ(action.getContext(), ApplicationContextConfiguration());
            EXPECT_EQ(action.getMacroKey(), "");
            // These fixed values make every default a single, immediate action with no key or
            // macro attached.
            EXPECT_EQ(action.getStartDelay(), -1);
            EXPECT_EQ(action.getRepeat(), 1);
            EXPECT_EQ(action.getDelayRepeat(), 0);
            EXPECT_EQ(action.getRepeatType(), 2);
        }
    }
}

TEST(DefaultActions, CoverExactlyEachModelsButtonsButButton2OfTheVelmoraMice)
{
    std::set<int> modelsWithButtons;
    for (const auto& [model, buttons] : modelButtons()) {
        modelsWithButtons.insert(static_cast<int>(model));
        std::set<int> expected;
        for (DeviceButton button : buttons) {
            // Both QUARNEL models list MouseButton_3 but have no default for it, so it is left out
            // of the expected set.
            if (!((model == DeviceModel::QUARNELLeft || model == DeviceModel::QUARNELRight)
                  && button == DeviceButton::MouseButton_3))
                expected.insert(static_cast<int>(button));
        }
        std::set<int> actual;
        // A model with buttons but no table entry yields an empty set, which fails unless every
        // one of its buttons was excluded.
        const auto it = defaultActionsByModel().find(static_cast<int>(model));
        if (it != defaultActionsByModel().end()) {
            for (const auto& entry : it->second)
                actual.insert(entry.first);
        }
        EXPECT_EQ(actual, expected) << "model " << static_cast<int>(model);
    }
    std::set<int> modelsWithDefaults;
    std::size_t entries = 0;
    for (const auto& [model, buttons] : defaultActionsByModel()) {
        modelsWithDefaults.insert(model);
        entries += buttons.size();
    }
    // Checks the reverse direction as well: the table holds no model that the catalogue lists
    // without buttons.
    EXPECT_EQ(modelsWithDefaults, modelsWithButtons);
    // The total pins the table size, so an added or dropped default shows up here even when it
    // matches the catalogue.
    EXPECT_EQ(entries, 130u);
}

#include "common/catalogue/ActionCatalogue.h"

#include "common/util/Utilities.h"

#include <gtest/gtest.h>
#include <set>

TEST(ActionCatalogue, ActionTypeNames)
{
    const auto& names = actionTypeNames();
    EXPECT_EQ(names.size(), 88u);
    EXPECT_EQ(names.count(ActionType::Count), 0u);

    const struct {
        ActionType type;
        const char* name;
    } cases[] = {
        {ActionType::Disabled, "disabled"},
        {ActionType::RightDoubleClick, "right_double_click"},
        {ActionType::ShowDesktop, "showdesktop"},
        {ActionType::OpenCalculator, "OpenCalculator"},
        {ActionType::Pan, "pan"},
        {ActionType::Default, "Default"},
        {ActionType::Preferences, "Preferences"},
        {ActionType::Maximize, "Maximize"},
        {ActionType::Minimise, "Minimise"},
        {ActionType::OpenMicrosoft365, "OpenMicrosoft365"},
        {ActionType::RunMacro, "RunMacro"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.at(c.type), c.name);

    // Records read the name back without regard to case, so no two names may fold alike.
    for (auto a = names.begin(); a != names.end(); ++a)
        for (auto b = std::next(a); b != names.end(); ++b)
            EXPECT_FALSE(iequals(a->second, b->second)) << a->second;
}

TEST(ActionCatalogue, RepeatTypes)
{
    const auto& types = repeatTypes();
    EXPECT_EQ(types.size(), 20u);
    EXPECT_EQ(types.count(3), 0u);

    const struct {
        std::int32_t type;
        RepetitionTriple values;
    } cases[] = {
        {0, {0, 0, 0}},  {1, {0, 1, 0}},  {2, {-1, 1, 0}}, {4, {-2, 1, 0}},  {5, {0, 60, 1}},
        {10, {0, 5, 1}}, {11, {0, 2, 1}}, {14, {0, 1, 3}}, {15, {0, 2, 0}}, {20, {0, 7, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(types.at(c.type), c.values) << c.type;

    // A record's repeat type is found again from its three values, so every row must differ.
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& [type, v] : types)
        EXPECT_TRUE(seen.emplace(v.startDelay, v.repeat, v.delayRepeat).second) << type;
}

TEST(ActionCatalogue, MacroWaitTimes)
{
    const auto& waits = macroWaitTimes();
    ASSERT_EQ(waits.size(), 14u);
    EXPECT_EQ(waits.at(0), (RepetitionTriple{0, 1, 0}));
    EXPECT_EQ(waits.at(7), (RepetitionTriple{0, 1, 100}));
    EXPECT_EQ(waits.at(13), (RepetitionTriple{0, 1, 10000}));
    // Indexes 0 to 13 in order of growing waits, so a step's wait index is found again.
    for (std::int32_t i = 1; i < 14; ++i) {
        EXPECT_EQ(waits.at(i).startDelay, 0);
        EXPECT_EQ(waits.at(i).repeat, 1);
        EXPECT_GT(waits.at(i).delayRepeat, waits.at(i - 1).delayRepeat) << i;
    }
}

// The button -> action slot maps of every family and model, against tests/data/slot_maps.txt.

#include "executive/reports/ActionSlots.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace VelmoraGeneric;

TEST(ActionSlots, EveryFamilyAndModelMapsItsButtonsAsTheTableSays)
{
    // (family, model) -> button -> slot
    std::map<std::pair<int, int>, std::map<int, std::size_t>> expected;
    // Each row reads "family model... => button:slot ...", all as integers. A "*" in place of
    // models means every model of that family.
    std::ifstream in(testsupport::testDataDir() / "slot_maps.txt");
    ASSERT_TRUE(in.is_open());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t arrow = line.find(" => ");
        ASSERT_NE(arrow, std::string::npos) << line;
        std::istringstream left(line.substr(0, arrow));
        std::istringstream right(line.substr(arrow + 4));
        int family = 0;
        left >> family;
        std::map<int, std::size_t> slots;
        for (std::string pair; right >> pair;)
            slots[std::stoi(pair.substr(0, pair.find(':')))] = std::stoul(pair.substr(pair.find(':') + 1));
        for (std::string model; left >> model;) {
            // "*" covers models 0 through Count inclusive, the same range the check loop walks.
            if (model == "*") {
                for (int m = 0; m <= static_cast<int>(DeviceModel::Count); ++m)
                    expected[{family, m}] = slots;
            } else {
                expected[{family, std::stoi(model)}] = slots;
            }
        }
    }
    // An empty table would let every lookup pass as having no map, so it is refused.
    ASSERT_FALSE(expected.empty());

    // The loops run through Count for families and models, and from -1 to Count for buttons, so
    // values outside the enums must have no map and no slot.
    for (int family = 0; family <= static_cast<int>(DeviceType::Count); ++family) {
        for (int model = 0; model <= static_cast<int>(DeviceModel::Count); ++model) {
            const auto row = expected.find({family, model});
            const auto type = static_cast<DeviceType>(family);
            const auto deviceModel = static_cast<DeviceModel>(model);
            // A map must exist exactly for the listed pairs; a listed pair with no buttons still
            // needs a non-null map.
            EXPECT_EQ(actionSlotMap(type, deviceModel) != nullptr, row != expected.end()) << family << " " << model;
            for (int button = -1; button <= static_cast<int>(DeviceButton::Count); ++button) {
                std::optional<std::size_t> slot;
                if (row != expected.end() && row->second.count(button) != 0)
                    slot = row->second.at(button);
                EXPECT_EQ(actionSlotFor(type, deviceModel, static_cast<DeviceButton>(button)), slot)
                    << "family " << family << " model " << model << " button " << button;
            }
        }
    }
}

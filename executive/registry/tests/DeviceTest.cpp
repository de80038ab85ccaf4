// The device base: display names by family and model, and the link lists.

#include "FakeDeviceLayer.h"

#include <gtest/gtest.h>

using fakes::FakeDevice;
using fakes::FakeDeviceLayer;

// One device is reused for every case, and type and model are set before each call, so displayName
// is read afresh from the current pair each time.
TEST(Device, DisplayNameFallsBackToTheFamilyThenToTheGenericName)
{
    struct Case {
        std::int32_t type, model;
        const char* name;
    };
    // Model 11 names "Drevano" in family 2 but "QUARNEL (Left)" in family 4, so the name depends
    // on the pair; models 13 and 14 outside their families, and 0/0, fall back to the generic
    // name.
    const Case cases[] = {
        {1, 2, "Ferrando (Right)"}, {1, 0, "Ferrando"},        {2, 10, "Skelvano Kelvo"},
        {2, 11, "Drevano"},         {3, 18, "Velmora Touch"},  {4, 11, "QUARNEL (Left)"},
        {4, 0, "QUARNEL"},          {5, 17, "Halvern Full-Size Keyboard"},
        {5, 13, "Generic Device"},  {6, 14, "Generic Device"}, {0, 0, "Generic Device"},
    };
    FakeDeviceLayer layer;
    FakeDevice device(layer, "/d", 19);
    for (const Case& c : cases) {
        device.type = c.type;
        device.model = c.model;
        // The type/model pair is streamed so a failure names its case.
        EXPECT_EQ(device.displayName(), c.name) << c.type << "/" << c.model;
    }
}

TEST(Device, LinksAreKeptOnceAndUnlinkedTogether)
{
    FakeDeviceLayer layer;
    FakeDevice receiver(layer, "/r", 34), child(layer, "/c", 19), other(layer, "/o", 19);
    // Linking the same device twice keeps it once, so the receiver ends with two links, child and
    // other; partners behave alike.
    receiver.addLinked(&child);
    receiver.addLinked(&child);
    receiver.addLinked(&other);
    child.setParent(&receiver);
    child.addPartner(&receiver);
    child.addPartner(&receiver);
    EXPECT_EQ(receiver.linkedDevices().size(), 2u);
    EXPECT_EQ(child.partners().size(), 1u);

    {
        // A list taken from linkedDevices pins each device it holds, moving the list keeps the
        // pin, and the pin goes only when no list remains.
        VelmoraGeneric::DeviceList list = receiver.linkedDevices();
        EXPECT_TRUE(child.isPinned());
        VelmoraGeneric::DeviceList moved = std::move(list);
        EXPECT_TRUE(child.isPinned());
    }
    EXPECT_FALSE(child.isPinned());

    // Unlinking from both sides clears the parent and partner and leaves the receiver's other link
    // in place.
    child.unlink(&receiver);
    receiver.unlink(&child);
    EXPECT_FALSE(child.hasParent());
    EXPECT_TRUE(child.partners().empty());
    ASSERT_EQ(receiver.linkedDevices().size(), 1u);
    EXPECT_EQ(receiver.linkedDevices()[0], &other);
}

TEST(Device, ListsOfAnyLengthKeepTheirOrderAndPinUntilTheyGo)
{
    // Short lists are held in place, longer ones in a heap block: both read and move alike.
    FakeDeviceLayer layer;
    FakeDevice receiver(layer, "/r", 34);
    std::vector<std::unique_ptr<FakeDevice>> children;
    // Growing to six children covers both the in-place and the heap-held list storage.
    for (int n = 1; n <= 6; ++n) {
        children.push_back(std::make_unique<FakeDevice>(layer, "/c" + std::to_string(n), 19));
        receiver.addLinked(children.back().get());
        EXPECT_TRUE(receiver.hasLinkedDevices());
        VelmoraGeneric::DeviceList list = receiver.linkedDevices();
        VelmoraGeneric::DeviceList moved;
        moved = std::move(list);
        // The moved-from list is left empty.
        EXPECT_TRUE(list.empty());
        ASSERT_EQ(moved.size(), children.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(moved[i], children[i].get());
            EXPECT_TRUE(children[i]->isPinned());
        }
        EXPECT_EQ(std::vector<VelmoraGeneric::Device*>(moved.begin(), moved.end()).size(), children.size());
    }
    // Once each iteration's lists are gone, no child stays pinned.
    for (const auto& child : children)
        EXPECT_FALSE(child->isPinned());
    for (const auto& child : children)
        receiver.unlink(child.get());
    EXPECT_FALSE(receiver.hasLinkedDevices());
}

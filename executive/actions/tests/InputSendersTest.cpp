// The input senders and the modifier sender against the recording sink.

#include "executive/actions/InputSenders.h"

#include "ActionTestSupport.h"
#include "platform/input/VirtualKeys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using VelmoraGeneric::sendKeys;
using VelmoraGeneric::sendMouseEvents;
using VelmoraGeneric::sendMouseEventsWithData;
using Batches = std::vector<std::string>;
namespace vk = platform::vk;

// The same two-key list is sent twice. The down call emits the keys in list order, and the up call
// reverses them, so C is released before the control key. Each call produces exactly one batch, so
// two batch texts are expected.
TEST(InputSenders, KeysGoDownInListOrderAndUpInReverseOrderOneBatchPerCall)
{
    platform::FakeInputSink sink;
    const std::int32_t keys[] = {vk::LControl, vk::key('C')};

    EXPECT_TRUE(sendKeys(sink, keys, false));
    EXPECT_TRUE(sendKeys(sink, keys, true));

    EXPECT_EQ(sink.batchTexts(), (Batches{"key down 0xa2 lctrl; key down 0x43 C", "key up 0x43 C; key up 0xa2 lctrl"}));
}

TEST(InputSenders, KeyCodesAreSentAsTheirLow16Bits)
{
    platform::FakeInputSink sink;
    // 0x10041 keeps 0x0041, and -1 (all bits set) keeps 0xFFFF. Higher bits are dropped rather
    // than the key being refused.
    const std::int32_t keys[] = {0x10041, -1};

    EXPECT_TRUE(sendKeys(sink, keys, false));

    const auto batches = sink.batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0][0], platform::InjectedInput::key(0x0041, false));
    EXPECT_EQ(batches[0][1], platform::InjectedInput::key(0xFFFF, false));
}

TEST(InputSenders, MouseEventsCarryTheirFlagsAndDataInOneBatch)
{
    platform::FakeInputSink sink;
    // The four flags become four events in one batch. The data list is paired with the flag list
    // by index, so 2 goes with 0x80 and 1 with 0x100, as the x2 and x1 in the expected text show.
    const std::uint32_t doubleClick[] = {0x2, 0x4, 0x2, 0x4};
    const std::int32_t data[] = {2, 1};
    const std::uint32_t sideButtons[] = {0x80, 0x100};

    EXPECT_TRUE(sendMouseEvents(sink, doubleClick));
    EXPECT_TRUE(sendMouseEventsWithData(sink, data, sideButtons));

    EXPECT_EQ(sink.batchTexts(), (Batches{"mouse left down; mouse left up; mouse left down; mouse left up",
                                          "mouse x2 down; mouse x1 up"}));
}

// An empty list, or a data list whose length differs from the flag list, makes the sender return
// false before the sink sees anything, so no batch is recorded at all.
TEST(InputSenders, EmptyOrMismatchedListsSendNothing)
{
    platform::FakeInputSink sink;
    const std::int32_t oneData[] = {1};
    const std::uint32_t twoFlags[] = {0x80, 0x100};

    EXPECT_FALSE(sendKeys(sink, {}, false));
    EXPECT_FALSE(sendMouseEvents(sink, {}));
    EXPECT_FALSE(sendMouseEventsWithData(sink, oneData, twoFlags));
    EXPECT_FALSE(sendMouseEventsWithData(sink, {}, {}));

    EXPECT_TRUE(sink.batches().empty());
}

TEST(InputSenders, ABatchTheSinkTakesOnlyPartOfReportsFailure)
{
    platform::FakeInputSink sink;
    // The fake takes at most one event per batch. The single-key batch fits and succeeds. The
    // two-event batches are still offered, so three are recorded, but they return false because
    // only part was taken.
    sink.acceptAtMost(1);
    const std::int32_t one[] = {vk::Tab};
    const std::int32_t two[] = {vk::Menu, vk::Tab};
    const std::uint32_t flags[] = {0x2, 0x4};

    EXPECT_TRUE(sendKeys(sink, one, false));
    EXPECT_FALSE(sendKeys(sink, two, false));
    EXPECT_FALSE(sendMouseEvents(sink, flags));
    EXPECT_EQ(sink.batches().size(), 3u);
}

TEST(InputSenders, ListsLongerThanTheUsualChordStillGoInOneBatch)
{
    platform::FakeInputSink sink;
    std::vector<std::int32_t> keys;
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.push_back(vk::key(c));

    // Twenty-six keys still form a single batch. With up set the order is reversed, so Z comes
    // first and A last.
    EXPECT_TRUE(sendKeys(sink, keys, true));

    const auto batches = sink.batches();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 26u);
    EXPECT_EQ(batches[0].front(), platform::InjectedInput::key(vk::key('Z'), true));
    EXPECT_EQ(batches[0].back(), platform::InjectedInput::key(vk::key('A'), true));
}

namespace {

// An action that reads nothing but its modifier flags.
class Plain final : public WindowsLeaf<Plain> {
public:
    void execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices&) override {}
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return 0; }
};

} // namespace

// The down order is always ctrl, alt, shift, win, unlike the shift, ctrl, alt, win order of
// setModifiers' arguments. The up order is the reverse, and flags that are not set are skipped.
TEST(InputSenders, ModifiersGoDownAsCtrlAltShiftWinAndUpInReverse)
{
    struct Case {
        bool shift, ctrl, alt, win;
        const char* down;
        const char* up;
    };
    const Case cases[] = {
        {true, true, true, true, "key down 0xa2 lctrl; key down 0xa4 lalt; key down 0xa0 lshift; key down 0x5b lwin",
         "key up 0x5b lwin; key up 0xa0 lshift; key up 0xa4 lalt; key up 0xa2 lctrl"},
        {true, true, false, false, "key down 0xa2 lctrl; key down 0xa0 lshift", "key up 0xa0 lshift; key up 0xa2 lctrl"},
        {false, false, true, true, "key down 0xa4 lalt; key down 0x5b lwin", "key up 0x5b lwin; key up 0xa4 lalt"},
        {false, false, false, true, "key down 0x5b lwin", "key up 0x5b lwin"},
    };
    for (const Case& c : cases) {
        // A fresh sink and action per case mean batchTexts holds only this case's down and up
        // batches.
        platform::FakeInputSink sink;
        Plain action;
        action.setModifiers(c.shift, c.ctrl, c.alt, c.win);
        EXPECT_TRUE(action.sendModifiers(sink, false));
        EXPECT_TRUE(action.sendModifiers(sink, true));
        EXPECT_EQ(sink.batchTexts(), (Batches{c.down, c.up}));
    }

    platform::FakeInputSink sink;
    // A default action has no modifier set, so sendModifiers returns false and sends no empty
    // batch.
    EXPECT_FALSE(Plain().sendModifiers(sink, false));
    EXPECT_TRUE(sink.batches().empty());
}

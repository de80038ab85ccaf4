/*
 * Tests the ring buffer by running scripted write and read sequences against a deque that models
 * what the ring should hold. Each scenario uses a fresh ring of 32 elements of 57 bytes, created
 * under a driver loaded into a fresh fake system. Every written element is filled with a one-byte
 * tag, so a read is matched to the write that produced it by its first and last bytes. A second
 * test checks that a write shorter than an element zero-fills the rest of the slot it reuses.
 */
#include "drivers/core/RingBuffer.h"
#include "drivers/framework/Driver.h"
#include "drivers/framework/FakeTimerService.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kElement = 57;
constexpr std::uint32_t kCapacity = 32;

// A device-add callback that does nothing is enough for WdfDriverCreate to yield a driver object
// to parent the ring.
NTSTATUS emptyDriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath)
{
    WDF_DRIVER_CONFIG config;
    config.EvtDriverDeviceAdd = [](WDFDRIVER, PWDFDEVICE_INIT) { return STATUS_SUCCESS; };
    WDFDRIVER driver;
    return WdfDriverCreate(driverObject, registryPath, nullptr, &config, &driver);
}

// A ring of 32 elements of 57 bytes under a driver of a fresh system.
class RingFixture {
public:
    RingFixture()
    {
        WDFDRIVER driver;
        EXPECT_EQ(system_.loadDriver(emptyDriverEntry, u"ring", &driver), STATUS_SUCCESS);
        WDF_OBJECT_ATTRIBUTES attributes;
        attributes.ParentObject = driver;
        EXPECT_EQ(RingBufferCreate(&attributes, kCapacity, kElement, &ring), STATUS_SUCCESS);
    }

    WDFOBJECT ring = nullptr;

private:
    // Declared before system_, which takes it by reference, so it is constructed first and
    // destroyed last.
    wdf::FakeTimerService timers_;
    wdf::System system_{timers_};
};

enum class Op { Write, WriteKeepingNewest, Read };

// `count` operations of one kind; writes store elements tagged 1, 2, 3, ... in order of writing.
struct Step {
    Op op;
    int count;
    NTSTATUS expected;
    // Scenarios pass kElement - 1 for a short read destination, or kElement + 1 for an oversize
    // write.
    std::size_t length = kElement; // bytes written, or the destination's size
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

} // namespace

// Runs each scenario against a model of what the ring must hold: a successful read returns the
// oldest element held, a keep-newest write into a full ring drops the oldest.
TEST(RingBuffer, Scenarios)
{
    // In the second scenario, three keep-newest writes into the full ring drop tags 1 to 3, so the
    // 32 reads return tags 4 through 35.
    const Scenario scenarios[] = {
        {"fill, refuse the 33rd, read back in order",
         {{Op::Write, 32, STATUS_SUCCESS}, {Op::Write, 1, STATUS_NO_MORE_ENTRIES}, {Op::Read, 32, STATUS_SUCCESS},
          {Op::Read, 1, STATUS_NO_MORE_ENTRIES}}},
        {"full ring keeps the newest",
         {{Op::Write, 32, STATUS_SUCCESS}, {Op::WriteKeepingNewest, 3, STATUS_SUCCESS}, {Op::Read, 32, STATUS_SUCCESS},
          {Op::Read, 1, STATUS_NO_MORE_ENTRIES}}},
        {"32 writes across the wrap, then refused",
         {{Op::Write, 20, STATUS_SUCCESS}, {Op::Read, 20, STATUS_SUCCESS}, {Op::Write, 32, STATUS_SUCCESS},
          {Op::Write, 1, STATUS_NO_MORE_ENTRIES}, {Op::Read, 32, STATUS_SUCCESS}}},
        {"read index 5, write index 4: full",
         {{Op::Write, 32, STATUS_SUCCESS}, {Op::Read, 5, STATUS_SUCCESS}, {Op::Write, 5, STATUS_SUCCESS},
          {Op::Write, 1, STATUS_NO_MORE_ENTRIES}, {Op::WriteKeepingNewest, 1, STATUS_SUCCESS},
          {Op::Read, 32, STATUS_SUCCESS}}},
        {"empty ring",
         {{Op::Read, 1, STATUS_NO_MORE_ENTRIES}, {Op::Write, 1, STATUS_SUCCESS}, {Op::Read, 1, STATUS_SUCCESS}}},
        {"short destination takes nothing",
         {{Op::Write, 1, STATUS_SUCCESS}, {Op::Read, 1, STATUS_BUFFER_TOO_SMALL, kElement - 1},
          {Op::Read, 1, STATUS_SUCCESS}}},
        {"oversize write is refused, full or not",
         {{Op::Write, 1, STATUS_BUFFER_OVERFLOW, kElement + 1}, {Op::Write, 32, STATUS_SUCCESS},
          {Op::WriteKeepingNewest, 1, STATUS_BUFFER_OVERFLOW, kElement + 1}, {Op::Read, 32, STATUS_SUCCESS}}},
    };

    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        RingFixture fixture;
        std::deque<std::uint8_t> held;
        // The largest scenario writes 53 elements, so the one-byte tags stay distinct.
        std::uint8_t nextTag = 1;
        for (const Step& step : scenario.steps) {
            for (int i = 0; i < step.count; ++i) {
                std::vector<std::uint8_t> buffer(step.length, 0);
                NTSTATUS status;
                if (step.op == Op::Read) {
                    status = RingBufferRead(fixture.ring, buffer.data(), buffer.size());
                    if (status == STATUS_SUCCESS) {
                        ASSERT_FALSE(held.empty());
                        EXPECT_EQ(buffer[0], held.front());
                        // Checking the last byte as well as the first catches an element copied
                        // back only in part.
                        EXPECT_EQ(buffer[kElement - 1], held.front());
                        held.pop_front();
                    }
                } else {
                    buffer.assign(step.length, nextTag);
                    status = step.op == Op::Write
                                 ? RingBufferWrite(fixture.ring, buffer.data(), buffer.size())
                                 : RingBufferWriteKeepingNewest(fixture.ring, buffer.data(), buffer.size());
                    if (status == STATUS_SUCCESS) {
                        // Plain writes into a full ring are expected to fail, so in practice the
                        // model drops its oldest tag only for a successful keep-newest write.
                        if (held.size() == kCapacity)
                            held.pop_front();
                        held.push_back(nextTag);
                    }
                    // The tag advances even on a refused write, so a refused element's tag never
                    // shows up in a later read; in the first scenario the 33rd write uses tag 33,
                    // and the reads return 1 to 32.
                    ++nextTag;
                }
                // ASSERT ends the whole test at the first status mismatch, because later steps
                // would check against a model that no longer matches the ring.
                ASSERT_EQ(status, step.expected) << "step op " << static_cast<int>(step.op) << " #" << i;
            }
        }
        // The ring's own emptiness must agree with the model once all steps have run.
        EXPECT_EQ(RingBufferIsEmpty(fixture.ring), held.empty());
    }
}

TEST(RingBuffer, ShortWriteZeroFillsTheSlot)
{
    RingFixture fixture;
    const std::vector<std::uint8_t> full(kElement, 0xFF);
    const std::vector<std::uint8_t> shortElement(10, 0xAB);
    std::vector<std::uint8_t> out(kElement);
    // Write through every slot once with full elements, so the short one lands on old contents.
    for (std::uint32_t i = 0; i < kCapacity + 1; ++i) {
        ASSERT_EQ(RingBufferWrite(fixture.ring, full.data(), full.size()), STATUS_SUCCESS);
        ASSERT_EQ(RingBufferRead(fixture.ring, out.data(), out.size()), STATUS_SUCCESS);
    }
    // After 33 write-read pairs, every slot has held 0xFF bytes, so any byte the short write
    // failed to clear would read back as 0xFF instead of 0.
    ASSERT_EQ(RingBufferWrite(fixture.ring, shortElement.data(), shortElement.size()), STATUS_SUCCESS);
    ASSERT_EQ(RingBufferRead(fixture.ring, out.data(), out.size()), STATUS_SUCCESS);

    // The first 10 bytes are 0xAB and the remaining 47 are zero.
    std::vector<std::uint8_t> expected(kElement, 0);
    std::fill(expected.begin(), expected.begin() + 10, 0xAB);
    EXPECT_EQ(out, expected);
}

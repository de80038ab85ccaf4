#pragma once
// One request object carrying read after read, as a device's reader keeps it: checked on the
// device bus and on the fake channel, which must behave alike.

#include "platform/devices/DriverChannel.h"
#include "platform/errors/Win32Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::channeltest {

// `handle` reads from a device whose next read `post` completes with the record (posting after
// the read has started); `other` is another open handle.
inline void checkRequestReuse(ChannelHandle& handle, ChannelHandle& other,
                              const std::function<void(std::vector<std::uint8_t>)>& post)
{
    constexpr std::uint32_t kRecord = 57;
    const auto record = [](std::uint8_t fill) { return std::vector<std::uint8_t>(kRecord, fill); };

    const auto read = handle.newRequest();
    EXPECT_TRUE(read->wait(std::chrono::milliseconds(0))) << "a request never started has nothing to wait for";

    for (std::uint8_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(handle.issueRead(*read, kRecord), ERROR_SUCCESS);
        EXPECT_EQ(handle.issueRead(*read, kRecord), ERROR_INVALID_PARAMETER) << "still in flight";
        EXPECT_EQ(other.issueRead(*read, kRecord), ERROR_INVALID_PARAMETER) << "a request of another handle";
        post(record(i));
        ASSERT_TRUE(read->wait(kWaitWithoutLimit));
        // The record goes to the caller's buffer; what lies beyond it is left as it was.
        std::vector<std::uint8_t> buffer(kRecord + 3, 0xEE);
        const ChannelStatus status = read->resultInto(buffer);
        EXPECT_EQ(status.error, ERROR_SUCCESS);
        EXPECT_EQ(status.bytes, kRecord);
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + kRecord), record(i));
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin() + kRecord, buffer.end()), std::vector<std::uint8_t>(3, 0xEE));
        // A short buffer takes what fits; the count stays the record's.
        std::vector<std::uint8_t> shortBuffer(10, 0);
        EXPECT_EQ(read->resultInto(shortBuffer).bytes, kRecord);
        EXPECT_EQ(shortBuffer, std::vector<std::uint8_t>(10, i));
        EXPECT_EQ(read->result().output, record(i));
    }

    // A cancelled read ends aborted; the same request then carries the next one.
    ASSERT_EQ(handle.issueRead(*read, kRecord), ERROR_SUCCESS);
    read->cancel();
    ASSERT_TRUE(read->wait(kWaitWithoutLimit));
    std::vector<std::uint8_t> buffer(kRecord, 0);
    EXPECT_EQ(read->resultInto(buffer).error, ERROR_OPERATION_ABORTED);
    ASSERT_EQ(handle.issueRead(*read, kRecord), ERROR_SUCCESS);
    post(record(9));
    ASSERT_TRUE(read->wait(kWaitWithoutLimit));
    EXPECT_EQ(read->resultInto(buffer).error, ERROR_SUCCESS);
    EXPECT_EQ(buffer, record(9));

    // After the close nothing starts on it.
    handle.close();
    EXPECT_EQ(handle.issueRead(*read, kRecord), ERROR_INVALID_HANDLE);
}

} // namespace platform::channeltest

/*
 * Loads the filter driver on a simulated system with fake timers and lets tests add filter
 * devices, open their raw children and build or read channel byte buffers. The constructor hands
 * FilterDriverEntry and the profile to the system and keeps the resulting driver handle for every
 * later addDevice. Each Device owns its simulated HID collection and its device node, and the
 * harness owns each Device through devices_, so returned references stay valid for the harness's
 * lifetime. openChannel goes from the device's extension to its raw child and opens that child's
 * first interface on the bus. Failures are recorded with EXPECT_EQ, so a test keeps running after
 * one.
 */
#include "DriverHarness.h"

#include "drivers/channel/ByteOrder.h"
#include "drivers/channel/ChannelIds.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/core/FilterDevice.h"

#include <gtest/gtest.h>

namespace drivertest {

// The product and address are spliced into a fixed template, and the collection becomes one
// character, '0' + collection, so only 0 to 9 yield a digit; collection 2 gives "&Col02".
std::u16string instanceId(std::u16string_view product, std::u16string_view address, int collection)
{
    std::u16string id = u"HID\\{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&02";
    id += product;
    id += u"_REV&0001_";
    id += address;
    id += u"&Col0";
    id += static_cast<char16_t>(u'0' + collection);
    id += u"\\9&2c6b1a0&0&0000";
    return id;
}

DEVICE_EXTENSION& DriverHarness::Device::extension() const
{
    // Requires a successful add(), since the extension is the context data of the filter device
    // that the node created.
    return *FilterGetData(node->device());
}

WDFDEVICE DriverHarness::Device::rawChild() const
{
    // The driver publishes the child handle atomically; it stays null until a child exists, which
    // openChannel checks.
    return extension().rawChild.load();
}

// timers_ is declared before system_, so it is constructed first and can be handed to the system
// here.
DriverHarness::DriverHarness(const DriverProfile& profile) : system_(timers_)
{
    const NTSTATUS status = system_.loadDriver(
        [&profile](PDRIVER_OBJECT driverObject, std::u16string_view registryPath) {
            return FilterDriverEntry(driverObject, registryPath, profile);
        },
        u"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\test", &driver_);
    EXPECT_EQ(status, STATUS_SUCCESS);
}

DriverHarness::~DriverHarness() = default;

DriverHarness::Device& DriverHarness::addDevice(std::u16string id, bool start)
{
    // Held by unique_ptr so the Device keeps its address when devices_ grows; node is declared
    // after lower, so it is destroyed before the collection it sits on.
    auto device = std::make_unique<Device>();
    device->node = std::make_unique<wdf::DeviceNode>(driver_, device->lower, std::move(id));
    EXPECT_EQ(device->node->add(), STATUS_SUCCESS);
    if (start) {
        EXPECT_EQ(device->node->start(), STATUS_SUCCESS);
    }
    devices_.push_back(std::move(device));
    return *devices_.back();
}

std::unique_ptr<wdf::DeviceHandle> DriverHarness::openChannel(const Device& device, const wdf::AccessToken& token)
{
    const WDFDEVICE child = device.rawChild();
    if (!child || child->descriptor().interfaces.empty())
        return nullptr;
    std::unique_ptr<wdf::DeviceHandle> handle;
    // The open status is ignored: on failure the handle simply stays null.
    system_.bus().open(child->descriptor().interfaces.front().path, token, &handle);
    return handle;
}

std::unique_ptr<wdf::DeviceHandle> DriverHarness::openActiveChannel(const Device& device)
{
    auto handle = openChannel(device);
    if (handle) {
        // Sends no input and asks for a 4-byte output.
        EXPECT_EQ(handle->deviceIoControl(IOCTL_GET_DEVICE_ID, {}, 4)->status(), STATUS_SUCCESS);
    }
    return handle;
}

wdf::AccessToken DriverHarness::signedInUser()
{
    wdf::AccessToken token;
    token.interactive = true;
    return token;
}

std::vector<std::uint8_t> u32Bytes(std::uint32_t value)
{
    std::vector<std::uint8_t> bytes(4);
    byteorder::storeU32(bytes.data(), value);
    return bytes;
}

std::vector<std::uint8_t> configurationBytes(const DEVICE_CONFIGURATION& config)
{
    std::vector<std::uint8_t> bytes(DEVICE_CONFIGURATION::kSize);
    config.encode(std::span<std::uint8_t, DEVICE_CONFIGURATION::kSize>(bytes.data(), bytes.size()));
    return bytes;
}

DEVICE_EVENT recordWithBits(std::uint32_t bits)
{
    DEVICE_EVENT record{};
    record.bits = bits;
    return record;
}

DEVICE_EVENT recordFrom(const wdf::IoOperation& read)
{
    const std::vector<std::uint8_t> bytes = read.output();
    EXPECT_EQ(bytes.size(), DEVICE_EVENT::kSize);
    // After a size mismatch, return an empty record rather than decoding a buffer of the wrong
    // length.
    if (bytes.size() != DEVICE_EVENT::kSize)
        return {};
    return DEVICE_EVENT::decode(std::span<const std::uint8_t, DEVICE_EVENT::kSize>(bytes.data(), bytes.size()));
}

} // namespace drivertest

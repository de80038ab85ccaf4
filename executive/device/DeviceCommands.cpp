/*
 * Finds the HID interface that carries device commands for a product and sends one command through
 * it. sendDeviceCommandTo maps the driver model code to a product id and opens that product's
 * interface with openHidInterface, falling back to a receiver's interface. It then picks the
 * transfer kind with commandTransferFor, lays out the bytes with commandBytes, and sends once.
 * openHidInterface walks every present HID interface in enumeration order. It opens each one and
 * drops it, by letting its unique_ptr go, unless the attributes, preparsed data, caps and path all
 * pass.
 */
#include "executive/device/DeviceCommands.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "drivers/channel/ByteOrder.h"
#include "executive/device/DevicePath.h"

#include <algorithm>
#include <cstdio>

namespace VelmoraGeneric {
namespace {

constexpr std::size_t kReportSize = 16;
constexpr std::size_t kReportCommandBytes = 12;
constexpr std::size_t kWriteSize = 33;
constexpr std::size_t kWriteCommandBytes = 29;
// Tried in this order, only for a device not on Bluetooth whose own interface was not found.
constexpr std::uint16_t kReceiverProductIds[] = {0x2000, 0x2001};

bool contains(const std::string& lowerPath, const char* text)
{
    return lowerPath.find(text) != std::string::npos;
}

// The collection or interface a product takes its commands on.
bool isCommandInterface(const std::string& lowerPath, std::uint16_t productId)
{
    // Computed first, but the receiver and 0x2105/0x2106 cases below are tested before it, so they
    // win even for a product flashed with DfuSe.
    const bool dfuse = flashToolForProduct(productId) == FlashTool::DfuSe;
    // Matching is by substring of the lower-cased path, so "mi_03" anywhere in it qualifies.
    if (productId == 0x2000 || productId == 0x2001)
        return contains(lowerPath, "mi_03");
    if (productId == 0x2105 || productId == 0x2106)
        return contains(lowerPath, "&col04");
    if (dfuse)
        return contains(lowerPath, "&mi_01");
    return contains(lowerPath, "&col03");
}

void print(const char* line)
{
    std::fputs(line, stdout);
    // Flushed at once so each line appears even when standard output is a file or pipe.
    std::fflush(stdout);
}

} // namespace

std::unique_ptr<platform::HidHandle> openHidInterface(DeviceServices& services, std::uint16_t productId)
{
    std::vector<std::string> paths;
    services.interfaces.presentInterfaces(platform::kHidInterfaceClass, paths);
    char productText[8];
    // Four lower-case hex digits to match the lower-cased path: 0x00ab gives "00ab". Eight bytes
    // leave room for the terminator.
    std::snprintf(productText, sizeof productText, "%04x", static_cast<unsigned>(productId));
    const std::string searchTexts[] = {std::string("pid_") + productText, std::string("_pid&") + productText};

    for (const std::string& path : paths) {
        std::uint32_t error = 0;
        // Interfaces that fail to open are skipped without a message; the error code is not read.
        std::unique_ptr<platform::HidHandle> hid = services.hidBus.open(path, error);
        if (!hid)
            continue;
        platform::HidAttributes attributes;
        if (!hid->getAttributes(attributes)) {
            print("Error: HidD_GetAttributes failed \n");
            continue;
        }
        if (attributes.vendorId != kMakerVendorId || attributes.productId != productId) {
            print("Device attributes doesn't match the sample \n");
            continue;
        }
        // The preparsed data and caps serve only as checks that the interface answers; nothing
        // from the caps is used afterwards.
        platform::HidPreparsedData data;
        if (!hid->getPreparsedData(data)) {
            print("Error: HidD_GetPreparsedData failed \n");
            continue;
        }
        platform::HidCaps caps;
        if (!platform::hidGetCaps(data, caps)) {
            print("Error: HidP_GetCaps failed \n");
            continue;
        }
        const std::string lowerPath = toLowerAscii(path);
        // For productId 0x2105, a path holding "pid_2105" or "_pid&2105" passes this test.
        const bool named = std::any_of(std::begin(searchTexts), std::end(searchTexts),
                                       [&](const std::string& text) { return contains(lowerPath, text.c_str()); });
        // The first interface that passes in enumeration order is returned; any later match is
        // never opened.
        if (named && isCommandInterface(lowerPath, productId))
            return hid;
    }
    return nullptr;
}

CommandTransfer commandTransferFor(std::int32_t productId)
{
    if (productId == 0x1101 || productId == 0x1102 || productId == 0x2106)
        return CommandTransfer::OutputReport;
    if (flashToolForProduct(productId) == FlashTool::DfuSe)
        return CommandTransfer::Write;
    return CommandTransfer::Feature;
}

std::vector<std::uint8_t> commandBytes(CommandTransfer transfer, std::int32_t productId,
                                       std::span<const std::uint8_t> command)
{
    if (transfer == CommandTransfer::Write) {
        std::vector<std::uint8_t> block(kWriteSize, 0);
        // A longer command is cut to 29 bytes and a shorter one is padded with zeros. For example,
        // a 3-byte command fills bytes 0..2, followed by 30 zero bytes.
        std::copy_n(command.begin(), std::min(command.size(), kWriteCommandBytes), block.begin());
        return block;
    }
    std::vector<std::uint8_t> report(kReportSize, 0);
    std::copy_n(command.begin(), std::min(command.size(), kReportCommandBytes), report.begin());
    // Bytes 12..15 always hold the product id. Since the command is cut at 12 bytes, it never
    // overlaps them.
    byteorder::storeU32(&report[kReportCommandBytes], static_cast<std::uint32_t>(productId));
    return report;
}

void sendDeviceCommandTo(DeviceServices& services, std::uint32_t driverModelCode, bool bluetooth,
                         std::span<const std::uint8_t> command)
{
    const std::int32_t productId = productIdForDriverDeviceId(driverModelCode);
    // Zero or negative means the code has no product. Above 0xFFFF is no 16-bit product id, so the
    // cast below never truncates.
    if (productId <= 0 || productId > 0xFFFF)
        return;
    std::unique_ptr<platform::HidHandle> hid = openHidInterface(services, static_cast<std::uint16_t>(productId));
    // The loop stops at the first receiver that opens and never runs for a Bluetooth device.
    for (std::size_t i = 0; !hid && !bluetooth && i < std::size(kReceiverProductIds); ++i)
        hid = openHidInterface(services, kReceiverProductIds[i]);
    if (!hid)
        return;

    // Both the transfer and the bytes use the device's own product id, even when a receiver's
    // interface carries them. So the id in bytes 12..15 names the device, not the receiver.
    const CommandTransfer transfer = commandTransferFor(productId);
    const std::vector<std::uint8_t> bytes = commandBytes(transfer, productId, command);
    switch (transfer) {
    case CommandTransfer::OutputReport:
        hid->setOutputReport(bytes);
        break;
    case CommandTransfer::Feature:
        hid->setFeature(bytes);
        break;
    case CommandTransfer::Write: {
        std::uint32_t written = 0;
        // The byte count and the result of every send are dropped; a failed send leaves no trace.
        hid->write(bytes, written);
        break;
    }
    }
}

} // namespace VelmoraGeneric

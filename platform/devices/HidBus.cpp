/*
 * Turns each HID handle operation into one call on the device-bus client: a control frame carrying
 * one of the HID class codes, or a write frame for write. An operation succeeds only when the bus
 * reports ERROR_SUCCESS. The hidbus encoders build the bytes a publishing side returns for
 * collection information and for the collection descriptor, and the handle side decodes the same
 * layouts, so both sides must change together. Preparsed data passes through the handle untouched;
 * only hidGetCaps looks inside it.
 */
#include "platform/devices/HidBus.h"

#include "platform/devices/DeviceBusClient.h"
#include "platform/errors/Win32Error.h"

#include <cstring>

namespace platform {
namespace {

using devicebus::BusClient;
using devicebus::FrameType;
using devicebus::RequestState;

// Every preparsed data block of this bus starts with these four bytes. encodePreparsedData writes
// them, and hidGetCaps rejects data without them.
constexpr char kPreparsedMagic[4] = {'V', 'H', 'P', 'D'};

// Low byte first: 0x7E3A is stored as 0x3A, 0x7E.
void putU16(std::uint8_t* out, std::uint16_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

// The bytes are promoted to int before the shift, so in[1] << 8 cannot lose bits before the cast
// back to 16 bits.
std::uint16_t getU16(const std::uint8_t* in)
{
    return static_cast<std::uint16_t>(in[0] | in[1] << 8);
}

class BusHidHandle final : public HidHandle {
public:
    explicit BusHidHandle(std::shared_ptr<BusClient> client) : client_(std::move(client)) {}
    // Closing the shared bus client here is what ends the interface's connection when the handle
    // is destroyed.
    ~BusHidHandle() override { client_->close(); }

    bool getAttributes(HidAttributes& attributes) override
    {
        const RequestState state = control(hidbus::IOCTL_HID_GET_COLLECTION_INFORMATION, {},
                                           hidbus::kCollectionInformationSize);
        // Fails on a bus error and also on output that is not exactly kCollectionInformationSize
        // bytes. In both cases `attributes` is left unchanged.
        return state.error == ERROR_SUCCESS && hidbus::decodeCollectionInformation(state.output, attributes);
    }

    bool getPreparsedData(HidPreparsedData& data) override
    {
        // Asks for the largest transfer so any descriptor fits. The output is handed over
        // unchecked, and hidGetCaps validates it later.
        RequestState state = control(hidbus::IOCTL_HID_GET_COLLECTION_DESCRIPTOR, {}, devicebus::kMaxTransfer);
        if (state.error != ERROR_SUCCESS)
            return false;
        data = std::move(state.output);
        return true;
    }

    bool setOutputReport(std::span<const std::uint8_t> report) override
    {
        return control(hidbus::IOCTL_HID_SET_OUTPUT_REPORT, report, 0).error == ERROR_SUCCESS;
    }

    bool setFeature(std::span<const std::uint8_t> report) override
    {
        return control(hidbus::IOCTL_HID_SET_FEATURE, report, 0).error == ERROR_SUCCESS;
    }

    std::uint32_t write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override
    {
        const RequestState state = client_->call(FrameType::Write, 0, bytes, 0);
        // On failure `written` is zero, so the caller never sees a count left over from an earlier
        // call.
        written = state.error == ERROR_SUCCESS ? state.bytes : 0;
        return state.error;
    }

private:
    RequestState control(std::uint32_t code, std::span<const std::uint8_t> input, std::uint32_t outputLength)
    {
        return client_->call(FrameType::Control, code, input, static_cast<std::uint32_t>(outputLength));
    }

    std::shared_ptr<BusClient> client_;
};

} // namespace

bool hidGetCaps(const HidPreparsedData& data, HidCaps& caps)
{
    // Checking the size first keeps every read below, at offsets 4 through 13, inside the 14
    // bytes.
    if (data.size() != hidbus::kPreparsedDataSize || std::memcmp(data.data(), kPreparsedMagic, 4) != 0)
        return false;
    const std::uint8_t* at = data.data() + 4;
    caps.usage = getU16(at);
    caps.usagePage = getU16(at + 2);
    caps.inputReportByteLength = getU16(at + 4);
    caps.outputReportByteLength = getU16(at + 6);
    caps.featureReportByteLength = getU16(at + 8);
    return true;
}

PosixHidBus::PosixHidBus(std::string busFolder) : busFolder_(std::move(busFolder)) {}

std::unique_ptr<HidHandle> PosixHidBus::open(const std::string& path, std::uint32_t& error)
{
    // When this is null, BusClient::open has already set `error`, and it is passed back unchanged.
    std::shared_ptr<BusClient> client = BusClient::open(busFolder_, path, systemLocalSocketLayer(), error);
    if (!client)
        return nullptr;
    return std::make_unique<BusHidHandle>(std::move(client));
}

namespace hidbus {

std::vector<std::uint8_t> encodeCollectionInformation(const HidAttributes& attributes, std::uint32_t descriptorSize)
{
    // Zero-filled, so the polled and reserved bytes (offsets 4 and 5) stay zero.
    std::vector<std::uint8_t> bytes(kCollectionInformationSize, 0);
    // The descriptor size is stored low byte first: 14 becomes 0E 00 00 00.
    bytes[0] = static_cast<std::uint8_t>(descriptorSize);
    bytes[1] = static_cast<std::uint8_t>(descriptorSize >> 8);
    bytes[2] = static_cast<std::uint8_t>(descriptorSize >> 16);
    bytes[3] = static_cast<std::uint8_t>(descriptorSize >> 24);
    putU16(&bytes[6], attributes.vendorId);
    putU16(&bytes[8], attributes.productId);
    putU16(&bytes[10], attributes.versionNumber);
    return bytes;
}

bool decodeCollectionInformation(std::span<const std::uint8_t> bytes, HidAttributes& attributes)
{
    // Only the three ids are read. The descriptor size and the polled flag are ignored.
    if (bytes.size() != kCollectionInformationSize)
        return false;
    attributes.vendorId = getU16(&bytes[6]);
    attributes.productId = getU16(&bytes[8]);
    attributes.versionNumber = getU16(&bytes[10]);
    return true;
}

HidPreparsedData encodePreparsedData(const HidCaps& caps)
{
    HidPreparsedData data(kPreparsedDataSize, 0);
    std::memcpy(data.data(), kPreparsedMagic, 4);
    std::uint8_t* at = data.data() + 4;
    putU16(at, caps.usage);
    putU16(at + 2, caps.usagePage);
    putU16(at + 4, caps.inputReportByteLength);
    putU16(at + 6, caps.outputReportByteLength);
    putU16(at + 8, caps.featureReportByteLength);
    return data;
}

} // namespace hidbus
} // namespace platform

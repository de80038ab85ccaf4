#pragma once
// The HID interfaces of the devices, through which the executive sends device commands (DPI
// level, firmware-update mode), in place of opening a HID interface path with CreateFile and
// HidD_GetAttributes, HidD_GetPreparsedData, HidP_GetCaps, HidD_SetOutputReport, HidD_SetFeature
// and WriteFile. The interfaces present are listed with DeviceInterfaceEnumerator and the HID
// interface class:
//
//     std::vector<std::string> paths;
//     enumerator.presentInterfaces(kHidInterfaceClass, paths);
//     for (const std::string& path : paths) {
//         auto hid = hidBus.open(path, error);                 // skip it when null
//         HidAttributes attributes;                            // "Error: HidD_GetAttributes failed"
//         if (!hid->getAttributes(attributes)) continue;
//         HidPreparsedData data;                               // "Error: HidD_GetPreparsedData failed"
//         HidCaps caps;                                        // "Error: HidP_GetCaps failed"
//         if (!hid->getPreparsedData(data) || !hidGetCaps(data, caps)) continue;
//         hid->setFeature(report16);
//     }
//
// Interface paths have the system's form, e.g.
// "\\?\hid#vid_7e3a&pid_2106&col04#8&2d3e5f1&0&0003#{4d1e55b2-f16f-11cf-88cb-001111000030}".

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The device-interface class of HID collections.
constexpr const char* kHidInterfaceClass = "{4d1e55b2-f16f-11cf-88cb-001111000030}";

struct HidAttributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0;

    friend bool operator==(const HidAttributes&, const HidAttributes&) = default;
};

struct HidCaps {
    std::uint16_t usage = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t inputReportByteLength = 0;
    std::uint16_t outputReportByteLength = 0;
    std::uint16_t featureReportByteLength = 0;

    friend bool operator==(const HidCaps&, const HidCaps&) = default;
};

// A collection's preparsed data, as HidD_GetPreparsedData returns it; only hidGetCaps reads it.
using HidPreparsedData = std::vector<std::uint8_t>;

// HidP_GetCaps: false when the data is not preparsed data.
bool hidGetCaps(const HidPreparsedData& data, HidCaps& caps);

// An open HID interface (opened for reading and writing, without overlapped I/O).
class HidHandle {
public:
    virtual ~HidHandle() = default; // closes it

    virtual bool getAttributes(HidAttributes& attributes) = 0;
    virtual bool getPreparsedData(HidPreparsedData& data) = 0;
    // The report as it is, its report ID first.
    virtual bool setOutputReport(std::span<const std::uint8_t> report) = 0;
    virtual bool setFeature(std::span<const std::uint8_t> report) = 0;
    // WriteFile, waiting for it: ERROR_SUCCESS with the bytes written, or the error.
    virtual std::uint32_t write(std::span<const std::uint8_t> bytes, std::uint32_t& written) = 0;
};

class HidBus {
public:
    virtual ~HidBus() = default;
    // Null with the error (ERROR_FILE_NOT_FOUND when no such interface is present).
    virtual std::unique_ptr<HidHandle> open(const std::string& path, std::uint32_t& error) = 0;
};

// The HID interfaces the driver host publishes on the device bus (DeviceBusProtocol.h).
class PosixHidBus final : public HidBus {
public:
    explicit PosixHidBus(std::string busFolder);
    std::unique_ptr<HidHandle> open(const std::string& path, std::uint32_t& error) override;

private:
    std::string busFolder_;
};

// How a HID interface answers on the device bus: the control codes of the HID class and the
// bytes they carry. For the side that publishes HID interfaces.
namespace hidbus {

constexpr std::uint32_t IOCTL_HID_SET_FEATURE = 0x000B0191;
constexpr std::uint32_t IOCTL_HID_GET_COLLECTION_DESCRIPTOR = 0x000B0193; // output: preparsed data
constexpr std::uint32_t IOCTL_HID_SET_OUTPUT_REPORT = 0x000B0195;
constexpr std::uint32_t IOCTL_HID_GET_COLLECTION_INFORMATION = 0x000B01A8; // output: attributes

// Collection information: u32 descriptor size, u8 polled, u8 reserved, u16 vendor id,
// u16 product id, u16 version number.
constexpr std::size_t kCollectionInformationSize = 12;
std::vector<std::uint8_t> encodeCollectionInformation(const HidAttributes& attributes, std::uint32_t descriptorSize);
bool decodeCollectionInformation(std::span<const std::uint8_t> bytes, HidAttributes& attributes);

// Preparsed data of this bus: "VHPD", then the five u16 fields of HidCaps in declaration order.
constexpr std::size_t kPreparsedDataSize = 14;
HidPreparsedData encodePreparsedData(const HidCaps& caps);

} // namespace hidbus

} // namespace platform

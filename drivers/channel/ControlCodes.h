#pragma once
// Device types and the control codes of the drivers' raw child devices. Every code is
// CTL_CODE(FILE_DEVICE_UNKNOWN, function, METHOD_BUFFERED, FILE_ANY_ACCESS).

#include <cstdint>

using DEVICE_TYPE = std::uint32_t;

constexpr DEVICE_TYPE FILE_DEVICE_KEYBOARD = 0x0000000B;
constexpr DEVICE_TYPE FILE_DEVICE_MOUSE = 0x0000000F;
constexpr DEVICE_TYPE FILE_DEVICE_UNKNOWN = 0x00000022;

constexpr std::uint32_t METHOD_BUFFERED = 0;
constexpr std::uint32_t METHOD_NEITHER = 3;
constexpr std::uint32_t FILE_ANY_ACCESS = 0;

constexpr std::uint32_t CTL_CODE(DEVICE_TYPE deviceType, std::uint32_t function, std::uint32_t method,
                                 std::uint32_t access)
{
    return (deviceType << 16) | (access << 14) | (function << 2) | method;
}

// Copies a 45-byte DEVICE_CONFIGURATION over the device's configuration. No output.
constexpr std::uint32_t IOCTL_SET_CONFIGURATION = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x801, METHOD_BUFFERED, FILE_ANY_ACCESS);
// Answered with STATUS_NOT_IMPLEMENTED.
constexpr std::uint32_t IOCTL_RESERVED = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x802, METHOD_BUFFERED, FILE_ANY_ACCESS);
// Returns the u32 driver model code and lets records flow to the client.
constexpr std::uint32_t IOCTL_GET_DEVICE_ID = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x803, METHOD_BUFFERED, FILE_ANY_ACCESS);
// Sets the u32 report mode of the mouse translator.
constexpr std::uint32_t IOCTL_SET_MODE = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x804, METHOD_BUFFERED, FILE_ANY_ACCESS);
// Returns the u32 channel version and lets records flow to the client.
constexpr std::uint32_t IOCTL_GET_INTERFACE_VERSION =
    CTL_CODE(FILE_DEVICE_UNKNOWN, 0x805, METHOD_BUFFERED, FILE_ANY_ACCESS);

static_assert(IOCTL_SET_CONFIGURATION == 0x222004);
static_assert(IOCTL_RESERVED == 0x222008);
static_assert(IOCTL_GET_DEVICE_ID == 0x22200C);
static_assert(IOCTL_SET_MODE == 0x222010);
static_assert(IOCTL_GET_INTERFACE_VERSION == 0x222014);

// The version IOCTL_GET_INTERFACE_VERSION answers.
constexpr std::uint32_t DRIVER_CHANNEL_INTERFACE_VERSION = 3;

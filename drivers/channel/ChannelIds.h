#pragma once
// How the drivers' raw child devices are identified and found: device-interface class, setup
// class, device IDs, texts and the security descriptor. The executive finds the channels by the
// interface class and tells the drivers apart by the device-ID suffix in the interface path.

#include "drivers/channel/Guid.h"

#include <cstdint>

// {940DB7B1-7470-4F79-ACC2-38E2698B9D5E}: registered on every raw child, without a reference string.
constexpr GUID GUID_DEVINTERFACE_MOUSE_FILTER_CHANNEL = {
    0x940DB7B1, 0x7470, 0x4F79, {0xAC, 0xC2, 0x38, 0xE2, 0x69, 0x8B, 0x9D, 0x5E}};

// {4D36E97E-E325-11CE-BFC1-08002BE10318}: the mouse setup class, which the raw children belong to.
constexpr GUID GUID_DEVCLASS_MOUSE = {0x4D36E97E, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// Device IDs of the raw children, one per driver.
constexpr const char16_t* VLM_CHILD_DEVICE_ID_MOU_INTERNAL_BT = u"{716F58A6-F57C-48d2-86B7-D27A268A8D62}\\VLMMOU_BTM";
constexpr const char16_t* VLM_CHILD_DEVICE_ID_MOU_HID_BT = u"{716F58A6-F57C-48d2-86B7-D27A268A8D62}\\VLMMOUBT_H";
constexpr const char16_t* VLM_CHILD_DEVICE_ID_MOU_KEY_INTERNAL_BT = u"{716F58A6-F57C-48d2-86B7-D27A268A8D62}\\VLMMOU_BTMK";

// The device-ID suffixes as they appear, lower-cased, in interface paths, in the order a client
// must test them ("vlmmou_btm" is a prefix of "vlmmou_btmk").
constexpr const char* VLM_CHANNEL_PATH_SUFFIXES[] = {"vlmmou_btmk", "vlmmoubt_h", "vlmmou_btm"};

// Instance IDs of the raw children: "BTSER_" address "_" model "_" M|S "_" instance number.
constexpr const char16_t* VLM_CHILD_INSTANCE_ID_PREFIX = u"BTSER_";

constexpr const char16_t* VLM_CHILD_DEVICE_DESCRIPTION = u"Velmora Mouse";
constexpr const char16_t* VLM_CHILD_DEVICE_LOCATION = u"Velmora Mouse Driver";
constexpr std::uint32_t VLM_CHILD_DEVICE_LOCALE = 0x409;

// Who may open a raw child: full access for the system and administrators, read and write for the
// signed-in (interactive) user whose executive drives the buttons. Other accounts get nothing, so
// they can neither read another user's buttons and keys nor change their mapping.
constexpr const char16_t* VLM_CHILD_SECURITY_DESCRIPTOR = u"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GRGW;;;IU)";

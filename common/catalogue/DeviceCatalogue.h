#pragma once
// The fixed vocabulary both programs use to speak about devices: device families, models,
// buttons, interface languages and firmware tools, with their names in preference files, the
// button list of every model, and the product tables keyed by USB product id or by the filter
// driver's model code.
//
// Every table is an ordered map reached through an accessor that builds it on first use, so no
// static initialiser anywhere can see it empty. The tables never change once built, so every
// lookup may run on any thread without locking. Apart from buttonsOfModel(), which returns a
// copy, no lookup allocates: names are returned as references into the tables (or to a shared
// empty string), valid for the life of the program.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Device family.
enum class DeviceType : std::int32_t {
    All = 0,       // any family: a record that applies to every family
    Ferrando = 1,  // the Ferrando vertical mice
    Drevano = 2,   // the Drevano rolling-bar mice and the Skelvano sliding-bar mouse
    TouchPad = 3,  // the Ostrel touchpad
    QUARNEL = 4,   // the Velmora mice
    Keyboard = 5,  // the keyboards
    Dongle = 6,    // the USB receivers
    Count = 7,     // no family
};

enum class DeviceModel : std::int32_t {
    None = 0, // any model
    FerrandoLeft = 1,
    FerrandoRight = 2,
    DrevanoVesker = 3,
    DrevanoTarnel3 = 4,
    DrevanoKelvo3 = 5,
    DrevanoLyrane = 6,
    DrevanoKelvo = 7,
    DrevanoSolvane = 8,
    DrevanoZippel = 9,
    SkelvanoKelvo = 10,
    QUARNELLeft = 11,
    QUARNELRight = 12,
    HalvernKeyboard = 13,
    Receiver = 14,
    ReceiverUSBC = 15,
    TobrennaKeyboardMidLayout = 16,
    TobrennaKeyboardFullLayout = 17,
    OstrelTouchpadMouse = 18,
    Count = 19, // no model
};

// Button index; MouseButton_1 is the primary button.
enum class DeviceButton : std::int32_t {
    MouseButton_1 = 0,
    MouseButton_2,
    MouseButton_3,
    MouseButton_4,
    MouseButton_5,
    MouseButton_6,
    MouseButton_7,
    MouseButton_8,
    MouseButton_9,
    MouseButton_10,
    MouseButton_11,
    MouseButton_12,
    MouseButton_13,
    MouseButton_14,
    MouseButton_15,
    MouseButton_Drevabar = 15,    // press of the rolling bar
    MouseButton_ScrollWheel = 16,
    MouseButton_Copy = 17,
    MouseButton_Paste = 18,
    MouseButton_Custom1 = 19,
    MouseButton_Custom2,
    MouseButton_Custom3,
    MouseButton_Custom4,
    MouseButton_Custom5,
    Keyboard_F1 = 24,
    Keyboard_F2,
    Keyboard_F3,
    Keyboard_F4,
    Keyboard_F5,
    Keyboard_F6,
    Keyboard_F7,
    Keyboard_F8,
    Keyboard_F9,
    Keyboard_F10,
    Keyboard_F11,
    Keyboard_F12,
    Keyboard_Custom1 = 36,
    Keyboard_Calc = 37,
    Keyboard_CE = 38,
    Keyboard_PlusMinus = 39,
    Keyboard_Lock = 40,
    Keyboard_AI = 41,
    Count = 42, // no button
};

// Interface language.
enum class Language : std::int32_t {
    English = 0,
    French,
    German,
    Italian,
    Japanese,
    Dutch,
    Portuguese,
    Spanish,
    Norwegian,
    Swedish,
    Finnish,
    Danish,
    Count = 12, // no language
};

// The firmware tool a product's updates need.
enum class FlashTool : std::int32_t {
    Nrfutil = 0,
    Mcumgr = 1,
    DfuSe = 2,
    None = 3, // the product cannot be flashed
};

// ---- Definition tables ----------------------------------------------------------------------

const std::map<DeviceType, std::string>& deviceTypeNames();
const std::map<DeviceModel, std::string>& deviceModelNames();
// The family of each model.
const std::map<DeviceModel, DeviceType>& modelDeviceTypes();
// Position of each model (1 to 18) in the configuration program's device list; several models
// share a position. Read a position with modelSortPosition() unless an out-of-range error for a
// missing model is wanted.
const std::map<DeviceModel, std::int32_t>& modelSortOrder();
const std::map<DeviceButton, std::string>& deviceButtonNames();
// The buttons of each model, in list order.
const std::map<DeviceModel, std::vector<DeviceButton>>& modelButtons();
const std::map<Language, std::string>& languageCodes();
// Program path of each firmware tool, relative to the program's folder.
const std::map<FlashTool, std::string>& flashToolPaths();
// Driver model code -> USB product id.
const std::map<std::uint32_t, std::int32_t>& driverDeviceProductIds();
// USB product id -> the tool that flashes it.
const std::map<std::int32_t, FlashTool>& productFlashTools();
// USB product ids of the products with a rechargeable battery.
const std::map<std::int32_t, bool>& rechargeableProductIds();
// USB product ids the periodic firmware check never flags for an unrecognised version.
const std::map<std::int32_t, bool>& firmwareCheckExemptProductIds();

// ---- Lookups ----------------------------------------------------------------------------------
// Every lookup answers a fixed fall-back for a key without a row. Name matching ignores ASCII
// letter case and nothing else: the name is not trimmed.

const std::string& languageCode(Language language);          // "en" without a row
Language languageFromCode(std::string_view code);            // English without a match
const std::string& deviceTypeName(DeviceType type);          // "" without a row
DeviceType deviceTypeFromName(std::string_view name);        // All without a match
const std::string& deviceModelName(DeviceModel model);       // "" without a row
DeviceModel deviceModelFromName(std::string_view name);      // None without a match
const std::string& deviceButtonName(DeviceButton button);    // "" without a row
DeviceButton deviceButtonFromName(std::string_view name);    // Count without a match

// A copy of the model's button list; empty for a model without one.
std::vector<DeviceButton> buttonsOfModel(DeviceModel model);
bool modelHasButton(DeviceModel model, DeviceButton button);

// Range checks, comparing unsigned so that negative values are invalid.
bool isValidDeviceButton(std::int32_t button); // 0 to 41
bool isValidDeviceModel(std::int32_t model);   // 0 to 18
bool isValidDeviceType(std::int32_t type);     // 0 to 6

// Whether a device of `model` can be of family `type`. Model None may be of any concrete family
// except Drevano; type All, or values out of range, give false.
bool isModelOfType(DeviceType type, DeviceModel model);

// The device-list position of a model; a model without a row sorts after every model that has one.
std::int32_t modelSortPosition(DeviceModel model);

bool isFlashableProduct(std::int32_t productId);
FlashTool flashToolForProduct(std::int32_t productId);      // None without a row
const std::string& flashToolPath(FlashTool tool);           // "" for None
bool isRechargeableProduct(std::int32_t productId);
bool isFirmwareCheckExemptProduct(std::int32_t productId);
std::int32_t productIdForDriverDeviceId(std::uint32_t driverModelCode); // 0 without a row

/*
 * Defines the catalogue's constant tables and the lookups over them. Each table is a
 * function-local static built on the first call of its accessor. Each lookup reads one table
 * through valueOr, keyOfName or findRow and gives a fixed fall-back when the key has no row. The
 * product tables are keyed by the product id that productIdForDriverDeviceId returns, so a driver
 * model code can be turned into a product id and then tested for flashing tool, battery or
 * firmware-check exemption. modelHasButton and isModelOfType check ranges before reading the
 * tables, and modelSortPosition derives its fall-back from modelSortOrder.
 */
#include "common/catalogue/DeviceCatalogue.h"

#include "common/util/TableLookup.h"

#include <algorithm>

using namespace tablelookup;

namespace {

using DT = DeviceType;
using DM = DeviceModel;
using DB = DeviceButton;

// Program files carry no suffix on this system.
#ifdef _WIN32
constexpr const char* kExecutableSuffix = ".exe";
#else
constexpr const char* kExecutableSuffix = "";
#endif

// Returns every value from first to last inclusive, so the list holds any enumerator in between.
// For example, buttonRange(Keyboard_F1, Keyboard_F12) gives values 24 to 35, twelve buttons. If
// last is below first, the list is empty.
std::vector<DeviceButton> buttonRange(DeviceButton first, DeviceButton last)
{
    std::vector<DeviceButton> buttons;
    for (auto b = static_cast<std::int32_t>(first); b <= static_cast<std::int32_t>(last); ++b)
        buttons.push_back(static_cast<DeviceButton>(b));
    return buttons;
}

} // namespace

// Dongle has no row, so deviceTypeName(DeviceType::Dongle) gives "" and no name reads back as
// Dongle; an unmatched name falls back to All.
const std::map<DeviceType, std::string>& deviceTypeNames()
{
    static const std::map<DeviceType, std::string> table{
        {DT::All, "all"},
        {DT::Ferrando, "ferrando"},
        {DT::Drevano, "drevano"},
        {DT::TouchPad, "touchpad"},
        {DT::QUARNEL, "velmoramouse"},
        {DT::Keyboard, "velmorakeyboard"},
    };
    return table;
}

// HalvernKeyboard, Receiver and ReceiverUSBC have no row, so their name is "" and no name reads
// back as them. "ferrando" and "velmoramouse" also appear in deviceTypeNames, but the two tables
// are searched separately.
const std::map<DeviceModel, std::string>& deviceModelNames()
{
    static const std::map<DeviceModel, std::string> table{
        {DM::None, "all"},
        {DM::FerrandoLeft, "ferrandoleft"},
        {DM::FerrandoRight, "ferrando"},
        {DM::DrevanoVesker, "drevanovesker"},
        {DM::DrevanoTarnel3, "drevanotarnel3"},
        {DM::DrevanoKelvo3, "drevanokelvo3"},
        {DM::DrevanoLyrane, "drevanolyrane"},
        {DM::DrevanoKelvo, "drevanokelvo"},
        {DM::DrevanoSolvane, "drevanosolvane"},
        {DM::DrevanoZippel, "drevanozippel"},
        {DM::SkelvanoKelvo, "skelvanokelvo"},
        {DM::QUARNELLeft, "velmoramouseleft"},
        {DM::QUARNELRight, "velmoramouse"},
        {DM::TobrennaKeyboardMidLayout, "velmorakeyboardmid"},
        {DM::TobrennaKeyboardFullLayout, "velmorakeyboardfull"},
        {DM::OstrelTouchpadMouse, "velmoratouchpad"},
    };
    return table;
}

// None and HalvernKeyboard have no row, so isModelOfType answers false for HalvernKeyboard with
// every family; isModelOfType handles None before it reads this table.
const std::map<DeviceModel, DeviceType>& modelDeviceTypes()
{
    static const std::map<DeviceModel, DeviceType> table{
        {DM::FerrandoLeft, DT::Ferrando},
        {DM::FerrandoRight, DT::Ferrando},
        {DM::DrevanoVesker, DT::Drevano},
        {DM::DrevanoTarnel3, DT::Drevano},
        {DM::DrevanoKelvo3, DT::Drevano},
        {DM::DrevanoLyrane, DT::Drevano},
        {DM::DrevanoKelvo, DT::Drevano},
        {DM::DrevanoSolvane, DT::Drevano},
        {DM::DrevanoZippel, DT::Drevano},
        {DM::SkelvanoKelvo, DT::Drevano},
        {DM::QUARNELLeft, DT::QUARNEL},
        {DM::QUARNELRight, DT::QUARNEL},
        {DM::Receiver, DT::Dongle},
        {DM::ReceiverUSBC, DT::Dongle},
        {DM::TobrennaKeyboardMidLayout, DT::Keyboard},
        {DM::TobrennaKeyboardFullLayout, DT::Keyboard},
        {DM::OstrelTouchpadMouse, DT::TouchPad},
    };
    return table;
}

// Every model except None has a row, and several share a position, e.g. DrevanoSolvane and
// DrevanoZippel both at 2. The highest position here, 12, sets modelSortPosition's fall-back at
// 13.
const std::map<DeviceModel, std::int32_t>& modelSortOrder()
{
    static const std::map<DeviceModel, std::int32_t> table{
        {DM::FerrandoLeft, 5},
        {DM::FerrandoRight, 5},
        {DM::DrevanoVesker, 0},
        {DM::DrevanoTarnel3, 7},
        {DM::DrevanoKelvo3, 3},
        {DM::DrevanoLyrane, 6},
        {DM::DrevanoKelvo, 1},
        {DM::DrevanoSolvane, 2},
        {DM::DrevanoZippel, 2},
        {DM::SkelvanoKelvo, 4},
        {DM::QUARNELLeft, 8},
        {DM::QUARNELRight, 8},
        {DM::HalvernKeyboard, 9},
        {DM::Receiver, 11},
        {DM::ReceiverUSBC, 12},
        {DM::TobrennaKeyboardMidLayout, 9},
        {DM::TobrennaKeyboardFullLayout, 9},
        {DM::OstrelTouchpadMouse, 10},
    };
    return table;
}

// A lambda builds this table so the numbered runs can be generated. Together the runs and single
// rows name each of the 42 values 0 to 41, so deviceButtonName gives "" only for Count or an
// out-of-range value.
const std::map<DeviceButton, std::string>& deviceButtonNames()
{
    static const std::map<DeviceButton, std::string> table = [] {
        std::map<DeviceButton, std::string> t;
        // Value i gets the one-based name, e.g. value 0 becomes "MOUSEBUTTON_1" and value 14
        // "MOUSEBUTTON_15"; the loop stops before 15, which is MouseButton_Drevabar.
        for (int i = 0; i < 15; ++i)
            t.emplace(static_cast<DeviceButton>(i), "MOUSEBUTTON_" + std::to_string(i + 1));
        t.emplace(DB::MouseButton_Drevabar, "MOUSEBUTTON_Drevabar");
        t.emplace(DB::MouseButton_ScrollWheel, "MOUSEBUTTON_ScrollWheel");
        t.emplace(DB::MouseButton_Copy, "MOUSEBUTTON_Copy");
        t.emplace(DB::MouseButton_Paste, "MOUSEBUTTON_Paste");
        // Custom1 is 19, so i from 0 to 4 names values 19 to 23, the last as
        // "MOUSEBUTTON_Custom5".
        for (int i = 0; i < 5; ++i)
            t.emplace(static_cast<DeviceButton>(static_cast<int>(DB::MouseButton_Custom1) + i),
                      "MOUSEBUTTON_Custom" + std::to_string(i + 1));
        for (int i = 0; i < 12; ++i)
            t.emplace(static_cast<DeviceButton>(static_cast<int>(DB::Keyboard_F1) + i),
                      "Keyboard_F" + std::to_string(i + 1));
        t.emplace(DB::Keyboard_Custom1, "Keyboard_Custom1");
        t.emplace(DB::Keyboard_Calc, "Keyboard_Calc");
        t.emplace(DB::Keyboard_CE, "Keyboard_CE");
        t.emplace(DB::Keyboard_PlusMinus, "Keyboard_PlusMinus");
        t.emplace(DB::Keyboard_Lock, "Keyboard_Lock");
        t.emplace(DB::Keyboard_AI, "Keyboard_AI");
        return t;
    }();
    return table;
}

const std::map<DeviceModel, std::vector<DeviceButton>>& modelButtons()
{
    // Each shared layout is declared once and copied into every row that uses it. None,
    // HalvernKeyboard, Receiver and ReceiverUSBC have no row, so buttonsOfModel gives them an
    // empty list and modelHasButton gives false.
    static const std::map<DeviceModel, std::vector<DeviceButton>> table = [] {
        const std::vector<DeviceButton> sideButtonMouse{DB::MouseButton_1, DB::MouseButton_2, DB::MouseButton_3,
                                                        DB::MouseButton_4, DB::MouseButton_5, DB::MouseButton_6,
                                                        DB::MouseButton_ScrollWheel};
        const std::vector<DeviceButton> rollingBar{DB::MouseButton_1, DB::MouseButton_2, DB::MouseButton_3,
                                                   DB::MouseButton_4, DB::MouseButton_Copy, DB::MouseButton_Paste,
                                                   DB::MouseButton_Drevabar, DB::MouseButton_ScrollWheel};
        const std::vector<DeviceButton> rollingBarCustom{
            DB::MouseButton_1, DB::MouseButton_2, DB::MouseButton_3, DB::MouseButton_4, DB::MouseButton_Copy,
            DB::MouseButton_Paste, DB::MouseButton_Custom1, DB::MouseButton_Custom2, DB::MouseButton_Drevabar,
            DB::MouseButton_ScrollWheel};
        const std::vector<DeviceButton> rollingBarThree{DB::MouseButton_1, DB::MouseButton_2, DB::MouseButton_3,
                                                        DB::MouseButton_Copy, DB::MouseButton_Paste,
                                                        DB::MouseButton_Drevabar, DB::MouseButton_ScrollWheel};
        // The mid layout is F1 to F12 (24 to 35) followed by Calc to AI (37 to 41), which leaves
        // out Keyboard_Custom1 (36). That makes 17 buttons, against 18 for the full layout built
        // from F1 to AI in one range.
        std::vector<DeviceButton> midKeyboard = buttonRange(DB::Keyboard_F1, DB::Keyboard_F12);
        const std::vector<DeviceButton> keyboardKeys = buttonRange(DB::Keyboard_Calc, DB::Keyboard_AI);
        midKeyboard.insert(midKeyboard.end(), keyboardKeys.begin(), keyboardKeys.end());

        return std::map<DeviceModel, std::vector<DeviceButton>>{
            {DM::FerrandoLeft, sideButtonMouse},
            {DM::FerrandoRight, sideButtonMouse},
            {DM::QUARNELLeft, sideButtonMouse},
            {DM::QUARNELRight, sideButtonMouse},
            {DM::DrevanoVesker, rollingBar},
            {DM::DrevanoKelvo3, rollingBar},
            {DM::DrevanoKelvo, rollingBar},
            {DM::DrevanoSolvane, rollingBar},
            {DM::SkelvanoKelvo, rollingBar},
            {DM::DrevanoTarnel3, rollingBarCustom},
            {DM::DrevanoLyrane, rollingBarThree},
            {DM::DrevanoZippel, rollingBarThree},
            {DM::TobrennaKeyboardMidLayout, midKeyboard},
            {DM::TobrennaKeyboardFullLayout, buttonRange(DB::Keyboard_F1, DB::Keyboard_AI)},
            {DM::OstrelTouchpadMouse,
             {DB::MouseButton_1, DB::MouseButton_5, DB::MouseButton_6, DB::MouseButton_Copy, DB::MouseButton_Paste}},
        };
    }();
    return table;
}

// All twelve languages have a row, so languageCode's "en" fall-back is reached only by Count or an
// out-of-range value.
const std::map<Language, std::string>& languageCodes()
{
    static const std::map<Language, std::string> table{
        {Language::English, "en"},  {Language::French, "fr"},  {Language::German, "de"},
        {Language::Italian, "it"},  {Language::Japanese, "ja"}, {Language::Dutch, "nl"},
        {Language::Portuguese, "pt"}, {Language::Spanish, "es"}, {Language::Norwegian, "no"},
        {Language::Swedish, "se"},  {Language::Finnish, "fi"}, {Language::Danish, "da"},
    };
    return table;
}

// None has no row, so flashToolPath(FlashTool::None) gives "". The suffix is joined once when the
// table is built, giving e.g. "firmware/nrfutil/nrfutil.exe" on Windows.
const std::map<FlashTool, std::string>& flashToolPaths()
{
    static const std::map<FlashTool, std::string> table{
        {FlashTool::Nrfutil, std::string("firmware/nrfutil/nrfutil") + kExecutableSuffix},
        {FlashTool::Mcumgr, std::string("firmware/mcumgr/mcumgr-client") + kExecutableSuffix},
        {FlashTool::DfuSe, std::string("firmware/dfusecommand/DfuSeCommand") + kExecutableSuffix},
    };
    return table;
}

// Not every code has a row (20 to 25 have none, for instance). Codes 38 and 39 both give 0x3000,
// so the table cannot be inverted to one code per product id.
const std::map<std::uint32_t, std::int32_t>& driverDeviceProductIds()
{
    static const std::map<std::uint32_t, std::int32_t> table{
        {19, 0x08A1}, {26, 0x1004}, {27, 0x0404}, {28, 0x0703}, {31, 0x1003}, {32, 0x0403}, {33, 0x0704},
        {34, 0x2000}, {35, 0x08A5}, {38, 0x3000}, {39, 0x3000}, {40, 0x3021}, {41, 0x3022}, {42, 0x3031},
        {43, 0x3032}, {44, 0x1005}, {45, 0x3001}, {47, 0x08B5}, {49, 0x1065}, {50, 0x1066}, {51, 0x1055},
        {52, 0x1056}, {53, 0x1086}, {54, 0x1076}, {55, 0x1006}, {56, 0x2001}, {57, 0x2107}, {58, 0x2106},
        {59, 0x2105}, {60, 0x1100}, {61, 0x1101}, {62, 0x1102}, {63, 0x2108}, {64, 0x210A}, {65, 0x2109},
    };
    return table;
}

// isFlashableProduct and flashToolForProduct both read this table, so a product id is flashable
// exactly when its tool is not None.
const std::map<std::int32_t, FlashTool>& productFlashTools()
{
    static const std::map<std::int32_t, FlashTool> table{
        {0x1006, FlashTool::Nrfutil}, {0x3021, FlashTool::Nrfutil}, {0x3031, FlashTool::Nrfutil},
        {0x1076, FlashTool::Nrfutil}, {0x1086, FlashTool::Nrfutil}, {0x3000, FlashTool::Nrfutil},
        {0x3001, FlashTool::Nrfutil}, {0x2000, FlashTool::Nrfutil}, {0x2001, FlashTool::Nrfutil},
        {0x210A, FlashTool::Nrfutil}, {0x2106, FlashTool::Nrfutil}, {0x2105, FlashTool::Nrfutil},
        {0x1101, FlashTool::Nrfutil}, {0x1102, FlashTool::Mcumgr},  {0x2107, FlashTool::DfuSe},
        {0x2108, FlashTool::DfuSe},   {0x2109, FlashTool::DfuSe},   {0x1004, FlashTool::DfuSe},
        {0x1100, FlashTool::DfuSe},   {0x1005, FlashTool::DfuSe},
    };
    return table;
}

// Every value is true, so only membership counts; an absent id reads as false through
// isRechargeableProduct.
const std::map<std::int32_t, bool>& rechargeableProductIds()
{
    static const std::map<std::int32_t, bool> table{
        {0x08A1, true}, {0x08B5, true}, {0x08A5, true}, {0x1076, true}, {0x1086, true}, {0x1056, true},
        {0x1055, true}, {0x3000, true}, {0x3001, true}, {0x3032, true}, {0x0404, true}, {0x0703, true},
        {0x1004, true}, {0x2106, true}, {0x2105, true}, {0x1101, true}, {0x1102, true},
    };
    return table;
}

// Only membership counts here too; these four ids also have rows in the rechargeable and
// flash-tool tables.
const std::map<std::int32_t, bool>& firmwareCheckExemptProductIds()
{
    static const std::map<std::int32_t, bool> table{
        {0x2106, true}, {0x2105, true}, {0x1101, true}, {0x1102, true},
    };
    return table;
}

// The fall-back is a static so the returned reference outlives the call; a temporary "en" would
// leave the caller a dangling reference.
const std::string& languageCode(Language language)
{
    static const std::string english = "en";
    return valueOr(languageCodes(), language, english);
}

// An unknown code such as "xx" gives English, so languageCode(languageFromCode("xx")) is "en".
Language languageFromCode(std::string_view code)
{
    return keyOfName(languageCodes(), code, Language::English);
}

const std::string& deviceTypeName(DeviceType type)
{
    return valueOr(deviceTypeNames(), type, emptyString());
}

DeviceType deviceTypeFromName(std::string_view name)
{
    return keyOfName(deviceTypeNames(), name, DT::All);
}

const std::string& deviceModelName(DeviceModel model)
{
    return valueOr(deviceModelNames(), model, emptyString());
}

DeviceModel deviceModelFromName(std::string_view name)
{
    return keyOfName(deviceModelNames(), name, DM::None);
}

const std::string& deviceButtonName(DeviceButton button)
{
    return valueOr(deviceButtonNames(), button, emptyString());
}

// Count marks no match, and isValidDeviceButton rejects it.
DeviceButton deviceButtonFromName(std::string_view name)
{
    return keyOfName(deviceButtonNames(), name, DB::Count);
}

// No range check is needed here: an out-of-range model has no row and gets an empty list.
std::vector<DeviceButton> buttonsOfModel(DeviceModel model)
{
    const auto* buttons = findRow(modelButtons(), model);
    return buttons ? *buttons : std::vector<DeviceButton>{};
}

// An out-of-range model answers false before any lookup. The button is not range-checked; a value
// outside the list is not found by the linear search over at most 18 buttons.
bool modelHasButton(DeviceModel model, DeviceButton button)
{
    if (!isValidDeviceModel(static_cast<std::int32_t>(model)))
        return false;
    const auto* buttons = findRow(modelButtons(), model);
    return buttons && std::find(buttons->begin(), buttons->end(), button) != buttons->end();
}

// The unsigned cast turns a negative value into a large one, so -1 becomes 4294967295, which is
// not below 42 and gives false.
bool isValidDeviceButton(std::int32_t button)
{
    return static_cast<std::uint32_t>(button) < static_cast<std::uint32_t>(DB::Count);
}

bool isValidDeviceModel(std::int32_t model)
{
    return static_cast<std::uint32_t>(model) < static_cast<std::uint32_t>(DM::Count);
}

bool isValidDeviceType(std::int32_t type)
{
    return static_cast<std::uint32_t>(type) < static_cast<std::uint32_t>(DT::Count);
}

// The checks run in order. All or an out-of-range value gives false. None then gives true for
// every family from Ferrando to Dongle except Drevano. Any other model must have a row naming
// exactly this family, e.g. (Keyboard, TobrennaKeyboardFullLayout) gives true and (Keyboard,
// HalvernKeyboard) gives false for want of a row.
bool isModelOfType(DeviceType type, DeviceModel model)
{
    if (type == DT::All || !isValidDeviceType(static_cast<std::int32_t>(type))
        || !isValidDeviceModel(static_cast<std::int32_t>(model)))
        return false;
    if (model == DM::None)
        return type != DT::Drevano;
    const DeviceType* family = findRow(modelDeviceTypes(), model);
    return family && *family == type;
}

// The fall-back is computed once from the table: the highest position, 12, plus one gives 13, so
// None sorts after every other model. Models that share a position give equal values.
std::int32_t modelSortPosition(DeviceModel model)
{
    static const std::int32_t last = [] {
        std::int32_t highest = 0;
        for (const auto& [m, position] : modelSortOrder())
            highest = std::max(highest, position);
        return highest + 1;
    }();
    return valueOr(modelSortOrder(), model, last);
}

bool isFlashableProduct(std::int32_t productId)
{
    return findRow(productFlashTools(), productId) != nullptr;
}

FlashTool flashToolForProduct(std::int32_t productId)
{
    return valueOr(productFlashTools(), productId, FlashTool::None);
}

const std::string& flashToolPath(FlashTool tool)
{
    return valueOr(flashToolPaths(), tool, emptyString());
}

bool isRechargeableProduct(std::int32_t productId)
{
    return valueOr(rechargeableProductIds(), productId, false);
}

bool isFirmwareCheckExemptProduct(std::int32_t productId)
{
    return valueOr(firmwareCheckExemptProductIds(), productId, false);
}

// 0 is the fall-back; no row maps to 0, so 0 marks an unknown code.
std::int32_t productIdForDriverDeviceId(std::uint32_t driverModelCode)
{
    return valueOr(driverDeviceProductIds(), driverModelCode, 0);
}

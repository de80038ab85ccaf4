/*
 * Tests the device catalogue's lookup tables and the functions built on them. It pins the row
 * count of each table and checks name and code parsing, including each parser's fall-back value.
 * It also checks value-to-name spelling, the round trip of every stored name, the button list of
 * each model, range checks and family membership. Sort positions and the per-product tables close
 * it. Raw integers are turned into enum values with `as`, so values outside the named ones, such
 * as -1 or 19, reach the same functions as real values.
 */
#include "common/catalogue/DeviceCatalogue.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A plain static_cast, so it can build enum values that have no enumerator, which the tests need
// to reach each fall-back branch.
template <typename E>
E as(std::int32_t value)
{
    return static_cast<E>(value);
}

using DT = DeviceType;
using DM = DeviceModel;
using DB = DeviceButton;

} // namespace

// The counts fail as soon as a row is added or removed without updating the test. They differ from
// table to table (16 model names, 17 model families, 18 sort positions), so not every model that
// has a family or a position also has a name.
TEST(DeviceCatalogue, TablesHoldTheirRows)
{
    EXPECT_EQ(deviceTypeNames().size(), 6u);
    EXPECT_EQ(deviceModelNames().size(), 16u);
    EXPECT_EQ(modelDeviceTypes().size(), 17u);
    EXPECT_EQ(modelSortOrder().size(), 18u);
    EXPECT_EQ(deviceButtonNames().size(), 42u);
    EXPECT_EQ(modelButtons().size(), 15u);
    EXPECT_EQ(languageCodes().size(), 12u);
    EXPECT_EQ(driverDeviceProductIds().size(), 35u);
    EXPECT_EQ(productFlashTools().size(), 20u);
    EXPECT_EQ(rechargeableProductIds().size(), 17u);
    EXPECT_EQ(firmwareCheckExemptProductIds().size(), 4u);
}

TEST(DeviceCatalogue, NameToValue)
{
    // Matching ignores letter case but not whitespace: "FERRANDO" matches while "ferrando " with
    // its trailing space falls back. Each parser has its own fall-back: DM::None, DT::All,
    // DB::Count, and Language::English for language codes.
    EXPECT_EQ(deviceModelFromName("FERRANDO"), DM::FerrandoRight);
    EXPECT_EQ(deviceTypeFromName("FERRANDO"), DT::Ferrando);
    EXPECT_EQ(deviceModelFromName("ferrando "), DM::None);
    EXPECT_EQ(deviceTypeFromName("ferrando "), DT::All);
    // A name resolves to whatever model its table row holds, not to an enumerator spelled like it.
    EXPECT_EQ(deviceModelFromName("VelmoraMouseLeft"), DM::QUARNELLeft);
    EXPECT_EQ(deviceTypeFromName("velmoramouse"), DT::QUARNEL);
    EXPECT_EQ(deviceModelFromName(""), DM::None);
    EXPECT_EQ(deviceTypeFromName(""), DT::All);
    EXPECT_EQ(deviceButtonFromName(""), DB::Count);
    EXPECT_EQ(deviceButtonFromName("mousebutton_drevabar"), DB::MouseButton_Drevabar);
    EXPECT_EQ(deviceButtonFromName("MOUSEBUTTON_1"), DB::MouseButton_1);
    EXPECT_EQ(deviceButtonFromName("Keyboard_F12"), DB::Keyboard_F12);
    EXPECT_EQ(deviceButtonFromName("Keyboard_F13"), DB::Count);
    // "SE" finds Swedish because case is ignored, while "sv" is not in the table and gives the
    // English fall-back rather than an error.
    EXPECT_EQ(languageFromCode("SE"), Language::Swedish);
    EXPECT_EQ(languageFromCode("sv"), Language::English);
    EXPECT_EQ(languageFromCode(""), Language::English);
    EXPECT_EQ(languageFromCode("da"), Language::Danish);
}

TEST(DeviceCatalogue, ValueToName)
{
    // Names come back exactly as stored, with their mixed case, as in "MOUSEBUTTON_15" and
    // "MOUSEBUTTON_Custom5".
    EXPECT_EQ(deviceTypeName(DT::Keyboard), "velmorakeyboard");
    EXPECT_EQ(deviceModelName(DM::TobrennaKeyboardFullLayout), "velmorakeyboardfull");
    EXPECT_EQ(deviceButtonName(DB::MouseButton_15), "MOUSEBUTTON_15");
    EXPECT_EQ(deviceButtonName(DB::MouseButton_Custom5), "MOUSEBUTTON_Custom5");
    EXPECT_EQ(deviceButtonName(DB::Keyboard_PlusMinus), "Keyboard_PlusMinus");
    EXPECT_EQ(languageCode(Language::Japanese), "ja");

    // Values without a name give the fall-back.
    for (int model : {13, 14, 15, 19, -1})
        EXPECT_EQ(deviceModelName(as<DM>(model)), "") << model;
    // Type 6 passes the range check further down but has no name, so being valid does not mean
    // being named. For buttons, 42 is the first value past the last one in range.
    for (int type : {6, 7, -1})
        EXPECT_EQ(deviceTypeName(as<DT>(type)), "") << type;
    for (int button : {42, 43, -1})
        EXPECT_EQ(deviceButtonName(as<DB>(button)), "") << button;
    // so a record of such a model or family is written with an empty name and reads back as "any".
    EXPECT_EQ(deviceModelFromName(deviceModelName(DM::Receiver)), DM::None);
    // An unnamed value gives "", and "" parses back to the wildcard, so the round trip widens the
    // value instead of failing.
    EXPECT_EQ(deviceTypeFromName(deviceTypeName(DT::Dongle)), DT::All);
    // The language code falls back to "en" for Count and for negative values alike.
    EXPECT_EQ(languageCode(Language::Count), "en");
    EXPECT_EQ(languageCode(as<Language>(-1)), "en");
}

// Each row must parse back to its own value. Two rows sharing a name under the case-insensitive
// match would fail here, since one name can give only one value.
TEST(DeviceCatalogue, EveryNameReadsBackToItsValue)
{
    for (const auto& [type, name] : deviceTypeNames())
        EXPECT_EQ(deviceTypeFromName(name), type) << name;
    for (const auto& [model, name] : deviceModelNames())
        EXPECT_EQ(deviceModelFromName(name), model) << name;
    for (const auto& [button, name] : deviceButtonNames())
        EXPECT_EQ(deviceButtonFromName(name), button) << name;
    for (const auto& [language, code] : languageCodes())
        EXPECT_EQ(languageFromCode(code), language) << code;
}

TEST(DeviceCatalogue, ButtonsOfModels)
{
    // Whole vectors are compared, so the order of a model's buttons is part of what is checked.
    EXPECT_EQ(buttonsOfModel(DM::DrevanoTarnel3),
              (std::vector<DB>{DB::MouseButton_1, DB::MouseButton_2, DB::MouseButton_3, DB::MouseButton_4,
                               DB::MouseButton_Copy, DB::MouseButton_Paste, DB::MouseButton_Custom1,
                               DB::MouseButton_Custom2, DB::MouseButton_Drevabar, DB::MouseButton_ScrollWheel}));
    EXPECT_EQ(buttonsOfModel(DM::OstrelTouchpadMouse),
              (std::vector<DB>{DB::MouseButton_1, DB::MouseButton_5, DB::MouseButton_6, DB::MouseButton_Copy,
                               DB::MouseButton_Paste}));
    EXPECT_EQ(buttonsOfModel(DM::TobrennaKeyboardMidLayout).size(), 17u);
    EXPECT_EQ(buttonsOfModel(DM::TobrennaKeyboardFullLayout).size(), 18u);
    // Models 0, 13, 14 and 15 have no button list, and neither do the out-of-range values 19 and
    // -1; each gives an empty vector.
    for (int model : {0, 13, 14, 15, 19, -1})
        EXPECT_TRUE(buttonsOfModel(as<DM>(model)).empty()) << model;

    // Each row is a raw model number, a raw button number and the expected answer. For example,
    // model 16 has buttons 35 and 37 but not 36, so its list has a gap. Button 42 is past the
    // range and is never found.
    const struct {
        int model, button;
        bool has;
    } cases[] = {
        {16, 36, false}, {16, 35, true}, {16, 37, true}, {17, 36, true}, {19, 0, false},  {-1, 0, false},
        {0, 0, false},   {13, 24, false}, {11, 2, true},  {2, 16, true},  {2, 15, false}, {18, 1, false},
        {4, 20, true},   {6, 3, false},   {9, 15, true},  {3, 42, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modelHasButton(as<DM>(c.model), as<DB>(c.button)), c.has) << c.model << "/" << c.button;
}

// The rows sit on the edges of each range: buttons 0..41, models 0..18, types 0..6. Negative
// values, INT32_MIN among them, are rejected.
TEST(DeviceCatalogue, RangeChecks)
{
    const struct {
        std::int32_t value;
        bool button, model, type;
    } cases[] = {
        {-1, false, false, false},
        {0, true, true, true},
        {6, true, true, true},
        {7, true, true, false},
        {18, true, true, false},
        {19, true, false, false},
        {41, true, false, false},
        {42, false, false, false},
        {INT32_MIN, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidDeviceButton(c.value), c.button) << c.value;
        EXPECT_EQ(isValidDeviceModel(c.value), c.model) << c.value;
        EXPECT_EQ(isValidDeviceType(c.value), c.type) << c.value;
    }
}

// Model 0 belongs to families 1, 4 and 6 but not to 0 or 2. Out-of-range families (7, -1) and
// models (19, -1) always give false.
TEST(DeviceCatalogue, IsModelOfType)
{
    const struct {
        int type, model;
        bool result;
    } cases[] = {
        {2, 0, false}, // any model may be of any family but the Drevano family
        {4, 0, true},  {1, 0, true},  {6, 0, true},   {0, 3, false}, {0, 0, false}, {5, 13, false},
        {2, 3, true},  {2, 10, true}, {1, 3, false},  {6, 14, true}, {3, 18, true}, {5, 16, true},
        {7, 0, false}, {-1, 1, false}, {1, 19, false}, {1, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isModelOfType(as<DT>(c.type), as<DM>(c.model)), c.result) << c.type << "/" << c.model;
}

TEST(DeviceCatalogue, ModelSortOrder)
{
    // at() throws for None and Count, so the position map holds no entry for either.
    EXPECT_THROW(modelSortOrder().at(DM::None), std::out_of_range);
    EXPECT_THROW(modelSortOrder().at(DM::Count), std::out_of_range);

    EXPECT_EQ(modelSortPosition(DM::DrevanoVesker), 0);
    // Two models can share a position, so sorting by position alone is not a total order.
    EXPECT_EQ(modelSortPosition(DM::DrevanoSolvane), modelSortPosition(DM::DrevanoZippel));
    EXPECT_EQ(modelSortPosition(DM::ReceiverUSBC), 12);
    // A model without a position sorts after every model that has one.
    for (int model : {0, 19, -5}) {
        // Every model without an entry, whether 0, 19 or -5, gets a position above every stored
        // position, so it sorts last.
        for (const auto& [known, position] : modelSortOrder())
            EXPECT_GT(modelSortPosition(as<DM>(model)), position) << model;
    }
}

// Each product id is checked against the flash-tool, rechargeable and exempt tables at once.
// isFlashableProduct must agree with a tool other than None, and ids 0 and -1 have no row in any
// table.
TEST(DeviceCatalogue, ProductTables)
{
    const struct {
        std::int32_t productId;
        FlashTool tool;
        bool rechargeable, exempt;
    } products[] = {
        {0x1102, FlashTool::Mcumgr, true, true},
        {0x1101, FlashTool::Nrfutil, true, true},
        {0x1006, FlashTool::Nrfutil, false, false},
        {0x1004, FlashTool::DfuSe, true, false},
        {0x3001, FlashTool::Nrfutil, true, false},
        {0x3032, FlashTool::None, true, false},
        {0x1003, FlashTool::None, false, false},
        {0, FlashTool::None, false, false},
        {-1, FlashTool::None, false, false},
    };
    for (const auto& p : products) {
        EXPECT_EQ(flashToolForProduct(p.productId), p.tool) << std::hex << p.productId;
        EXPECT_EQ(isFlashableProduct(p.productId), p.tool != FlashTool::None) << std::hex << p.productId;
        EXPECT_EQ(isRechargeableProduct(p.productId), p.rechargeable) << std::hex << p.productId;
        EXPECT_EQ(isFirmwareCheckExemptProduct(p.productId), p.exempt) << std::hex << p.productId;
    }

    // Several driver codes can map to one product (38 and 39 both give 0x3000). Any code without a
    // row, up to 0xFFFFFFFF, gives 0.
    const struct {
        std::uint32_t code;
        std::int32_t productId;
    } drivers[] = {
        {19, 0x08A1}, {38, 0x3000}, {39, 0x3000}, {55, 0x1006}, {65, 0x2109},
        {29, 0},      {36, 0},      {46, 0},      {0, 0},       {0xFFFFFFFFu, 0},
    };
    for (const auto& d : drivers)
        EXPECT_EQ(productIdForDriverDeviceId(d.code), d.productId) << d.code;

    // The tool path is relative, and it is empty for FlashTool::None.
    EXPECT_EQ(flashToolPath(FlashTool::Mcumgr), "firmware/mcumgr/mcumgr-client");
    EXPECT_EQ(flashToolPath(FlashTool::None), "");
}

// The setting, context, action and macro records: reading, writing and reading back, keys,
// specificity and the editing helpers.
#include "common/preferences/ActionPreference.h"
#include "common/preferences/ApplicationContextConfiguration.h"
#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/MacroGroupPreference.h"
#include "common/preferences/MacroPreference.h"
#include "common/preferences/PreferenceKey.h"
#include "common/preferences/SettingPreference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the logger printed while `fn` ran.
std::string loggedBy(const std::function<void()>& fn)
{
    // CaptureStdout redirects stdout while fn runs, and the captured text is returned so tests can
    // count log messages in it.
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// The search resumes one past each match, so overlapping occurrences count as well: "aaa" searched
// for "aa" gives 2.
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// Uses the throwing json::parse, so a malformed test literal fails the test instead of yielding a
// discarded value.
json object(const char* text)
{
    return json::parse(text);
}

// Writes into an empty object and expects toJson to succeed. On failure the test is marked, and
// whatever was written is still returned.
json written(const PreferenceJsonInterface& record)
{
    json out = json::object();
    EXPECT_TRUE(record.toJson(out));
    return out;
}

class Records : public testing::Test {
protected:
    // fillKeyCodeByName runs before every test here. The tests below then expect key names such as
    // "KEY_A" to read as codes.
    void SetUp() override { fillKeyCodeByName(); }
};

} // namespace

// --- Base fields ---------------------------------------------------------------------------------

TEST_F(Records, DeviceTypeNamesAreCheckedOnlyWhereAFamilyIsRequired)
{
    // The expected model is compared only for accepted elements. The expected family is compared
    // for every element.
    struct Case {
        const char* element;
        bool acceptedAsSetting;
        int type;
        int model;
    };
    // Family names match case-insensitively: "touchpad" and "TouchPad" both give 3. "all", an
    // empty name and an unknown name are refused, each with one "Invalid parsed device type" line.
    // A non-string DeviceType or an unknown model leaves the default 0.
    const Case cases[] = {
        {R"({"DeviceType": "touchpad"})", true, 3, 0},
        {R"({"DeviceType": "TouchPad", "DeviceModel": "VELMORATOUCHPAD"})", true, 3, 18},
        {R"({"DeviceType": "all"})", false, 0, 0},
        {R"({"DeviceType": "ALL"})", false, 0, 0},
        {R"({"DeviceType": ""})", false, 0, 0},
        {R"({"DeviceType": "nosuchfamily"})", false, 0, 0},
        {R"({"DeviceType": 2})", true, 0, 0},                         // not a string: any family
        {R"({"DeviceModel": "nosuchmodel"})", true, 0, 0},           // unknown model: any model
        {R"({"DeviceType": "drevano", "DeviceModel": "ferrando"})", true, 2, 2},
        {R"({})", true, 0, 0},
    };
    for (const Case& c : cases) {
        const json in = object(c.element);
        SettingPreference setting;
        bool accepted = false;
        // The log is captured so that the refusal message can be counted below.
        const std::string log = loggedBy([&] { accepted = setting.readJson(in); });
        EXPECT_EQ(accepted, c.acceptedAsSetting) << c.element;
        EXPECT_EQ(count(log, "Invalid parsed device type"), c.acceptedAsSetting ? 0u : 1u) << c.element;
        EXPECT_EQ(setting.getDeviceType(), c.type) << c.element;
        if (c.acceptedAsSetting) {
            EXPECT_EQ(setting.getDeviceModel(), c.model) << c.element;
        }

        ActionPreference action;
        // Actions apply the same family check as settings, through fromJson.
        EXPECT_EQ(action.fromJson(in, false), c.acceptedAsSetting) << c.element;

        // Macros and their groups take any family name.
        auto macro = std::make_shared<MacroPreference>();
        // Macros accept every row, including "all" and unknown names, yet still take the family
        // given by each row.
        EXPECT_TRUE(macro->readJson(in)) << c.element;
        EXPECT_EQ(macro->getDeviceType(), c.type) << c.element;
        MacroGroupPreference group(1);
        EXPECT_TRUE(group.readJson(in)) << c.element;
    }
}

TEST_F(Records, CommentAndNonObjects)
{
    SettingPreference setting;
    setting.setComment("kept");
    // A Comment of the wrong JSON type keeps the existing comment, while an empty string replaces
    // it.
    EXPECT_TRUE(setting.readJson(object(R"({"Comment": 5})")));
    EXPECT_EQ(setting.getComment(), "kept");
    EXPECT_TRUE(setting.readJson(object(R"({"Comment": ""})")));
    EXPECT_EQ(setting.getComment(), "");

    // fromJson accepts any non-object and leaves the action equal to a default one. toJson refuses
    // to write into an array and leaves it empty.
    for (const char* text : {"[1, 2]", "7", "null", "\"x\""}) {
        ActionPreference action;
        EXPECT_TRUE(action.fromJson(object(text), false)) << text;
        EXPECT_TRUE(action == ActionPreference()) << text;
        json array = json::array();
        EXPECT_FALSE(action.toJson(array));
        EXPECT_EQ(array, json::array());
    }
}

TEST_F(Records, KeysAndSpecificity)
{
    SettingPreference setting;
    setting.setDeviceType(3);
    // The key has the form Setting#custom-or-global#family#model. Model 0 is spelled "all".
    EXPECT_EQ(setting.key(), "Setting#custom#touchpad#all");
    EXPECT_EQ(setting.specificity(), 10);
    setting.setGlobal(true);
    setting.setDeviceModel(18);
    EXPECT_EQ(setting.key(), "Setting#global#touchpad#velmoratouchpad");
    // Family alone gives specificity 10. Making the setting global and setting model 18 raises it
    // to 110.
    EXPECT_EQ(setting.specificity(), 110);

    // For button 0, the custom action's key ends in the button name MOUSEBUTTON_1.
    const ActionPreference custom(3, 0, false, false, "", 1, 0, 0, false, false, false, false, "", "",
                                  "", 1, -1, 0, "");
    EXPECT_EQ(custom.key(), "Action#custom#touchpad#all###MOUSEBUTTON_1");
    // The global action has button 42, the value ActionMembers shows when no button is read. Its
    // key carries the window name "Title" and leaves the button part empty.
    const ActionPreference global(3, 0, false, true, "", 1, 42, 0, false, false, false, false, "", "",
                                  "Title", 1, -1, 0, "");
    EXPECT_EQ(global.key(), "Action#global#touchpad#all##Title#");
    EXPECT_EQ(global.specificity(), 1010);
    // moreSpecific is strict: the global action, at 1010, beats the custom one, and no record
    // beats itself.
    EXPECT_TRUE(ActionPreference::moreSpecific(global, custom));
    EXPECT_FALSE(ActionPreference::moreSpecific(custom, global));
    EXPECT_FALSE(ActionPreference::moreSpecific(custom, custom));
}

// --- Settings and contexts --------------------------------------------------------------------

TEST_F(Records, SettingMembersCountOnlyWithTheirJsonType)
{
    struct Case {
        const char* element;
        int sensitivity;
        bool invertX;
        int drift;
    };
    // Each case starts from a record with CursorDrift 2 (fast) so that "unchanged" shows.
    const Case cases[] = {
        {R"({"Sensitivity": 75})", 75, false, 2},
        {R"({"Sensitivity": 75.0})", 50, false, 2},
        {R"({"Sensitivity": -5})", -5, false, 2},
        {R"({"Sensitivity": 500})", 500, false, 2},
        {R"({"InvertX": 1})", 50, false, 2},
        {R"({"InvertX": "true"})", 50, false, 2},
        {R"({"InvertX": true})", 50, true, 2},
        {R"({"CursorDrift": "iMMEDIATE"})", 50, false, 3},
        {R"({"CursorDrift": "Slow"})", 50, false, 1},
        {R"({"CursorDrift": "sideways"})", 50, false, 0},
        {R"({"CursorDrift": ""})", 50, false, 0},
        {R"({"CursorDrift": 1})", 50, false, 2},
    };
    for (const Case& c : cases) {
        SettingPreference setting;
        setting.setCursorDrift(2);
        ASSERT_TRUE(setting.readJson(object(c.element))) << c.element;
        EXPECT_EQ(setting.getSensitivity(), c.sensitivity) << c.element;
        EXPECT_EQ(setting.getInvertX(), c.invertX) << c.element;
        EXPECT_EQ(setting.getCursorDrift(), c.drift) << c.element;
        // Members absent from the element keep their defaults: scroll speed 10 and acceleration
        // 50.
        EXPECT_EQ(setting.getScrollSpeed(), 10) << c.element;
        EXPECT_EQ(setting.getAcceleration(), 50) << c.element;
    }
}

TEST_F(Records, SettingsReadBackEqual)
{
    const char* elements[] = {
        R"({"DeviceType": "drevano", "DeviceModel": "drevanokelvo", "Comment": "c", "Sensitivity": 80,
            "ScrollSpeed": 3, "Acceleration": 0, "InvertX": true, "InvertY": true,
            "InvertScroll": true, "CursorDrift": "IMMEDIATE"})",
        R"({"DeviceModel": "velmoramouse", "Sensitivity": 4294967295})", // any family
        R"({})",
    };
    // Read, write, read again. The two records must be equal and the second write identical, so
    // one pass reaches a stable document.
    for (const char* element : elements) {
        SettingPreference first;
        ASSERT_TRUE(first.readJson(object(element))) << element;
        const json out = written(first);
        SettingPreference second;
        ASSERT_TRUE(second.readJson(out)) << out.dump();
        EXPECT_TRUE(first == second) << out.dump();
        EXPECT_EQ(written(second), out);
    }

    SettingPreference touchpad;
    touchpad.setDeviceType(3);
    touchpad.setCursorDrift(3);
    // The members come out sorted by name. Drift 3 is written as "Immediate" and model 0 as "all".
    EXPECT_EQ(written(touchpad).dump(),
              R"({"Acceleration":50,"Comment":"","CursorDrift":"Immediate","DeviceModel":"all",)"
              R"("DeviceType":"touchpad","InvertScroll":false,"InvertX":false,"InvertY":false,)"
              R"("ScrollSpeed":10,"Sensitivity":50})");
    // Family 0 leaves "DeviceType" out, which reads back as family 0.
    EXPECT_FALSE(written(SettingPreference()).contains("DeviceType"));

    SettingPreference unknownDrift;
    // Drift 7 has no name and is written as an empty string, which by the earlier cases reads back
    // as 0.
    unknownDrift.setCursorDrift(7);
    EXPECT_EQ(written(unknownDrift)["CursorDrift"], "");
}

TEST_F(Records, RecordsWithoutANameForTheirFamilyOrModelAreNotWritten)
{
    // Family 6 and models 13 to 15 have no name: written, they would read back as "any".
    for (const auto& [type, model] : std::vector<std::pair<int, int>>{{6, 0}, {2, 13}, {0, 15}, {9, 0}}) {
        SettingPreference setting;
        setting.setDeviceType(type);
        setting.setDeviceModel(model);
        json out = json::object();
        bool writtenOk = true;
        const std::string log = loggedBy([&] { writtenOk = setting.toJson(out); });
        EXPECT_FALSE(writtenOk) << type << "/" << model;
        EXPECT_EQ(out, json::object());
        EXPECT_NE(log.find("not written"), std::string::npos);

        auto macro = std::make_shared<MacroPreference>();
        macro->setDeviceType(type);
        macro->setDeviceModel(model);
        macro->setName("m");
        json macroOut = json::object();
        // The macro's log is captured only to keep it off the test output.
        loggedBy([&] { EXPECT_FALSE(macro->toJson(macroOut)); });
    }
}

TEST_F(Records, Contexts)
{
    struct Case {
        const char* element;
        const char* name;
        const char* path;
    };
    // Name and path are taken only from strings. Non-string members, and a non-object element,
    // leave both empty while fromJson still returns true.
    const Case cases[] = {
        {R"({"ConfigName": "Word", "ProgramContextPath": "C:/Office/WINWORD.EXE"})", "Word", "C:/Office/WINWORD.EXE"},
        {R"({"ProgramContextPath": "/usr/bin/x"})", "", "/usr/bin/x"},
        {R"({"ConfigName": "Word"})", "Word", ""},
        {R"({"ConfigName": 3, "ProgramContextPath": true})", "", ""},
        {R"([1])", "", ""},
    };
    for (const Case& c : cases) {
        ApplicationContextConfiguration context;
        EXPECT_TRUE(context.fromJson(object(c.element), false));
        EXPECT_EQ(context.getConfigName(), c.name);
        EXPECT_EQ(context.getProgramContextPath(), c.path);
        ApplicationContextConfiguration back;
        // The written context must read back equal to the original.
        back.fromJson(written(context), false);
        EXPECT_TRUE(back == context);
    }
}

// --- Actions -----------------------------------------------------------------------------------

TEST_F(Records, ActionMembers)
{
    struct Case {
        const char* element;
        int actionType;
        int button;
        bool valid;
    };
    // Button names match case-insensitively. DeviceButton wins over MouseButton. MouseButton is
    // used only when DeviceButton is absent; a non-string or unknown DeviceButton leaves 42. Empty
    // or unknown ActionType names give 0 and stay valid, while a non-string or missing ActionType
    // leaves 88 and makes the action invalid.
    const Case cases[] = {
        {R"({"ActionType": "click", "DeviceButton": "mousebutton_1"})", 1, 0, true},
        {R"({"ActionType": "click", "MouseButton": "MOUSEBUTTON_3"})", 1, 2, true},
        {R"({"ActionType": "click", "DeviceButton": "MOUSEBUTTON_2", "MouseButton": "MOUSEBUTTON_3"})", 1, 1, true},
        {R"({"ActionType": "click", "DeviceButton": 1, "MouseButton": "MOUSEBUTTON_3"})", 1, 42, true},
        {R"({"ActionType": "click", "DeviceButton": "nosuchbutton"})", 1, 42, true},
        {R"({"ActionType": "RuNmAcRo"})", 87, 42, true},
        {R"({"ActionType": "OPENFILE"})", 84, 42, true},
        {R"({"ActionType": ""})", 0, 42, true},
        {R"({"ActionType": "nosuchaction"})", 0, 42, true},
        {R"({"ActionType": 1})", 88, 42, false},
        {R"({"DeviceButton": "MOUSEBUTTON_1"})", 88, 0, false},
    };
    for (const Case& c : cases) {
        ActionPreference action;
        // fromJson succeeds for every row, even for rows that leave the action invalid.
        ASSERT_TRUE(action.fromJson(object(c.element), false)) << c.element;
        EXPECT_EQ(action.getActionType(), c.actionType) << c.element;
        EXPECT_EQ(action.getDeviceButton(), c.button) << c.element;
        EXPECT_EQ(action.isValid(), c.valid) << c.element;
    }
}

TEST_F(Records, ActionsReadBackEqual)
{
    const char* elements[] = {
        R"({"DeviceType": "velmorakeyboard", "DeviceModel": "velmorakeyboardfull", "Comment": "k",
            "ActionType": "KEYPRESS", "DeviceButton": "keyboard_f1", "KeyCode": "KEY_A",
            "UseCtrl": true, "UseAlt": true, "UseShift": true, "UseSpecial": true,
            "Command": "/usr/bin/tool", "CommandArgs": "--x \"y\"", "Repeat": -1,
            "DelayRepeat": 20, "StartDelay": 4294967295, "AppWindowName": "Inbox – Mail"})",
        R"({"ActionType": "scroll", "DeviceButton": "MOUSEBUTTON_ScrollWheel", "KeyCode": "KEY_NUMPAD1"})",
        R"({"ActionType": "fifth_click", "MacroToRun": "ignored"})",
    };
    for (const char* element : elements) {
        ActionPreference first;
        // The first read passes true and the re-read passes false; the equality check shows both
        // give the same record for these elements.
        ASSERT_TRUE(first.fromJson(object(element), true)) << element;
        const json out = written(first);
        ActionPreference second;
        ASSERT_TRUE(second.fromJson(out, false)) << out.dump();
        EXPECT_TRUE(first == second) << out.dump();
        EXPECT_EQ(written(second), out);
        // Every element writes an empty MacroToRun and sets no macro key, including the one whose
        // text supplied "ignored".
        EXPECT_EQ(out["MacroToRun"], "");
        EXPECT_TRUE(first.getMacroKey().empty());
    }

    // Run-macro without a macro: stays 87 and writes an empty "MacroToRun".
    ActionPreference runNothing;
    runNothing.fromJson(object(R"({"ActionType": "RunMacro"})"), false);
    EXPECT_EQ(runNothing.getActionType(), 87);
    // The type name is read case-insensitively but written in lower case.
    EXPECT_EQ(written(runNothing)["ActionType"], "runmacro");
    EXPECT_EQ(written(runNothing)["MacroToRun"], "");

    ActionPreference keys;
    // Repeat 2.0 is a float and does not count, so Repeat stays at its default 1.
    keys.fromJson(object(R"({"ActionType": "keypress", "KeyCode": "KEY_A", "StartDelay": -1, "Repeat": 2.0})"), false);
    EXPECT_EQ(keys.getKeyCode(), 0x41);
    EXPECT_EQ(keys.getRepeat(), 1);
    const json out = written(keys);
    EXPECT_EQ(out["KeyCode"], "KEY_A");
    EXPECT_EQ(out["StartDelay"], -1);
    EXPECT_EQ(out["ActionType"], "keypress");
    // Family 0 omits DeviceType, and no MouseButton member is written.
    EXPECT_FALSE(out.contains("DeviceType"));
    EXPECT_FALSE(out.contains("MouseButton"));
}

TEST_F(Records, ActionsWithoutAValidTypeAreNotWritten)
{
    // ActionType 88 (nothing chosen) would come back as 0 (disabled).
    for (int type : {88, 89, -1}) {
        ActionPreference action;
        action.setActionType(type);
        json out = json::object();
        EXPECT_FALSE(action.toJson(out)) << type;
        EXPECT_EQ(out, json::object());
    }
    EXPECT_EQ(ActionPreference::actionTypeName(87), "runmacro");
    EXPECT_EQ(ActionPreference::actionTypeName(20), "opencalculator");
    EXPECT_EQ(ActionPreference::actionTypeName(88), "");
    EXPECT_EQ(ActionPreference::actionTypeName(-1), "");
}

TEST_F(Records, ActionEditingHelpers)
{
    // The 15th argument is the window name. hasSameAction ignores it while == compares it, and a
    // different key code makes the actions differ.
    ActionPreference action(2, 3, false, false, "", 14, 3, 0x41, true, false, true, false, "cmd", "",
                            "Window", 5, 0, 1, "args");
    ActionPreference other = action;
    ActionPreference elsewhere(2, 3, false, false, "", 14, 3, 0x41, true, false, true, false, "cmd",
                               "", "Other window", 5, 0, 1, "args");
    EXPECT_TRUE(action.hasSameAction(elsewhere));
    EXPECT_FALSE(action == elsewhere);
    other.setKeyCode(0x42);
    EXPECT_FALSE(action.hasSameAction(other));

    // clearAction resets the type to 88 and clears the key code, modifiers and command. It keeps
    // the command args, window name, device button and repeat type.
    action.clearAction();
    EXPECT_EQ(action.getActionType(), 88);
    EXPECT_EQ(action.getKeyCode(), 0);
    EXPECT_FALSE(action.getUseCtrl() || action.getUseShift());
    EXPECT_EQ(action.getCommand(), "");
    EXPECT_EQ(action.getCommandArgs(), "args");
    EXPECT_EQ(action.getAppWindowName(), "Window");
    EXPECT_EQ(action.getDeviceButton(), 3);
    EXPECT_EQ(action.getRepeatType(), 2);

    ActionPreference fresh;
    // A fresh action has repeat type 2 and wait index 14.
    EXPECT_EQ(fresh.getRepeatType(), 2);
    EXPECT_EQ(fresh.getWaitTimeIndex(), 14);
    fresh.setRepeatType(21);
    fresh.setRepeatType(3); // no row
    fresh.setWaitTimeIndex(14);
    fresh.setWaitTimeIndex(-1);
    // After the calls above, start delay, repeat and delay repeat read -1, 1 and 0.
    EXPECT_EQ(fresh.getStartDelay(), -1);
    EXPECT_EQ(fresh.getRepeat(), 1);
    EXPECT_EQ(fresh.getDelayRepeat(), 0);
    fresh.setRepeatType(7);
    EXPECT_EQ(fresh.getRepeatType(), 7);
    // Repeat type 7 sets Repeat to 30, so the setter fills the derived field from its row.
    EXPECT_EQ(fresh.getRepeat(), 30);
    fresh.setWaitTimeIndex(13);
    EXPECT_EQ(fresh.getWaitTimeIndex(), 13);
    // Wait index 13 likewise sets DelayRepeat to 10000.
    EXPECT_EQ(fresh.getDelayRepeat(), 10000);

    // copyFrom: every field from an action, only the base fields from another record.
    ActionPreference copy;
    copy.copyFrom(&elsewhere);
    EXPECT_TRUE(copy == elsewhere);
    SettingPreference setting;
    setting.setDeviceType(5);
    ActionPreference fromSetting;
    // Copying from a setting takes only the base fields. The kind is copied too, so this action
    // reports Setting, while its type stays 88.
    fromSetting.copyFrom(&setting);
    EXPECT_EQ(fromSetting.getDeviceType(), 5);
    EXPECT_EQ(fromSetting.getKind(), PreferenceKind::Setting);
    EXPECT_EQ(fromSetting.getActionType(), 88);
}

// --- Macros ------------------------------------------------------------------------------------

TEST_F(Records, MacroKeysStayWhenRenamed)
{
    auto macro = std::make_shared<MacroPreference>();
    macro->setName("");
    // An empty name gives an empty key, and such a macro is invalid.
    EXPECT_EQ(macro->key(), "");
    EXPECT_FALSE(macro->isValid());
    macro->setName("First");
    EXPECT_EQ(macro->key(), "#custom#all#all#First");
    macro->setDeviceType(2);
    macro->setName("Second");
    // The key is fixed by the first non-empty name. Later changes to family and name leave it as
    // it was.
    EXPECT_EQ(macro->key(), "#custom#all#all#First");
    EXPECT_EQ(macro->getName(), "Second");

    auto read = std::make_shared<MacroPreference>();
    ASSERT_TRUE(read->readJson(object(R"({"DeviceType": "drevano", "DeviceModel": "drevanokelvo", "Name": "M"})")));
    // A macro read from JSON builds its key from the family, model and name it read.
    EXPECT_EQ(read->key(), "#custom#drevano#drevanokelvo#M");
}

TEST_F(Records, MacroGroups)
{
    struct Case {
        const char* groupId;
        bool kept;
        std::uint32_t id;
    };
    // MacroGroupID must be a non-zero integer number. -1 is stored as 4294967295. 12.5, 0 and a
    // string each drop the group.
    const Case cases[] = {
        {"7", true, 7},
        {"-1", true, 4294967295u},
        {"4294967295", true, 4294967295u},
        {"12.5", false, 0},
        {"0", false, 0},
        {"\"7\"", false, 0},
    };
    for (const Case& c : cases) {
        auto macro = std::make_shared<MacroPreference>();
        const std::string text = std::string(R"({"Name": "M", "MacroGroups": [{"MacroGroupID": )") + c.groupId
            + R"(, "Actions": []}]})";
        ASSERT_TRUE(macro->readJson(object(text.c_str())));
        ASSERT_EQ(macro->getGroups().size(), c.kept ? 1u : 0u) << c.groupId;
        if (!c.kept)
            continue;
        const auto group = macro->getGroups()[0];
        EXPECT_EQ(group->getMacroGroupID(), c.id);
        EXPECT_EQ(group->getParent(), macro);
        // A group's key is its macro's key followed by '#' and the group id.
        EXPECT_EQ(group->key(), "#custom#all#all#M#" + std::to_string(c.id));
        const json out = written(*group);
        // The id is written as an unsigned number.
        EXPECT_TRUE(out["MacroGroupID"].is_number_unsigned());
        EXPECT_EQ(out["MacroGroupID"].get<std::uint64_t>(), c.id);
    }

    // A group's key follows its macro's current Name; without a macro it is not valid.
    auto macro = std::make_shared<MacroPreference>();
    macro->setName("Old");
    auto group = std::make_shared<MacroGroupPreference>(5);
    // A group without a macro puts "none_macro" in its key and is invalid. Once added, its key
    // follows the macro's current name, unlike the macro's own key.
    EXPECT_EQ(group->key(), "#custom#all#all#none_macro#5");
    EXPECT_FALSE(group->isValid());
    macro->addGroup(group);
    macro->setName("New");
    EXPECT_EQ(group->key(), "#custom#all#all#New#5");
    EXPECT_TRUE(group->isValid());

    // An empty macro and an empty group still write their arrays.
    const json out = written(*macro);
    // Group records write their family and model as "all", whereas settings leave DeviceType out
    // for family 0.
    EXPECT_EQ(out["MacroGroups"], json::parse(R"([{"Actions": [], "Comment": "", "DeviceModel": "all",
        "DeviceType": "all", "MacroGroupID": 5}])"));
    EXPECT_EQ(written(MacroPreference())["MacroGroups"], json::array());

    // "MacroGroups" or "Actions" of the wrong type: the macro or group stays, empty.
    auto wrong = std::make_shared<MacroPreference>();
    // An "Actions" member of the wrong type keeps the group but gives it no steps.
    ASSERT_TRUE(wrong->readJson(object(R"({"Name": "W", "MacroGroups": [{"MacroGroupID": 3, "Actions": {}}]})")));
    ASSERT_EQ(wrong->getGroups().size(), 1u);
    EXPECT_TRUE(wrong->getGroups()[0]->getActions().empty());
}

TEST_F(Records, MacroStepsAndBackPointersNeverDangle)
{
    auto macro = std::make_shared<MacroPreference>();
    // Inside a macro group a step may carry DeviceType "all", which a setting or action refuses.
    ASSERT_TRUE(macro->readJson(object(R"({"Name": "M", "DeviceType": "drevano", "MacroGroups": [
        {"MacroGroupID": 1, "Actions": [
            {"ActionType": "keypress", "KeyCode": "KEY_B", "DeviceType": "all"},
            {"KeyCode": "KEY_C"},
            {"ActionType": "disabled", "DelayRepeat": 500, "StartDelay": 0}]}]})")));
    ASSERT_EQ(macro->getGroups().size(), 1u);
    auto group = macro->getGroups()[0];
    const auto steps = group->getActions();
    ASSERT_EQ(steps.size(), 2u); // the step without "ActionType" is dropped
    EXPECT_EQ(steps[0]->getKeyCode(), 'B');
    EXPECT_EQ(steps[0]->getParentGroup(), group);
    // A DelayRepeat of 500 with StartDelay 0 reads as wait index 9.
    EXPECT_EQ(steps[1]->getWaitTimeIndex(), 9);

    // Written and read back: the same document.
    const json out = written(*macro);
    auto again = std::make_shared<MacroPreference>();
    ASSERT_TRUE(again->readJson(out));
    EXPECT_EQ(written(*again), out);
    // The key survives the round trip, since it is rebuilt from the same family, model and name.
    EXPECT_EQ(again->key(), macro->key());

    // The owners go: the back pointers read "no parent" and nothing dangles.
    const ActionPreference stepCopy = *steps[0];
    macro.reset();
    // With the macro gone, the group's back pointer reads null and its key falls back to
    // "none_macro".
    EXPECT_EQ(group->getParent(), nullptr);
    EXPECT_FALSE(group->isValid());
    EXPECT_EQ(group->key(), "#custom#all#all#none_macro#1");
    group.reset();
    again.reset();
    // The step's back pointer reads null once its group is released, and so does the back pointer
    // of the copy made earlier.
    EXPECT_EQ(steps[0]->getParentGroup(), nullptr);
    EXPECT_EQ(stepCopy.getParentGroup(), nullptr);
}

TEST_F(Records, MovingInsideAList)
{
    struct Case {
        int from;
        int to;
        const char* result;
    };
    const Case cases[] = {
        {0, 2, "BCAD"}, {3, 1, "ADBC"}, {0, 3, "BCDA"}, {3, 0, "DABC"}, {1, 2, "ACBD"},
        {1, 1, "ABCD"}, {-1, 0, "ABCD"}, {0, 4, "ABCD"}, {4, 0, "ABCD"},
    };
    for (const Case& c : cases) {
        auto macro = std::make_shared<MacroPreference>();
        auto group = std::make_shared<MacroGroupPreference>(1);
        std::vector<std::shared_ptr<MacroGroupPreference>> groups;
        // Ids and key codes run from 'A' to 'D', so each order reads as letters.
        for (std::uint32_t id = 'A'; id <= 'D'; ++id) {
            groups.push_back(std::make_shared<MacroGroupPreference>(id));
            macro->addGroup(groups.back());
            auto step = std::make_shared<ActionPreference>();
            step->setKeyCode(id);
            group->addAction(step);
        }
        macro->moveGroup(c.from, c.to);
        group->moveAction(c.from, c.to);
        std::string groupOrder;
        for (const auto& g : macro->getGroups())
            groupOrder += static_cast<char>(g->getMacroGroupID());
        std::string stepOrder;
        for (const auto& s : group->getActions())
            stepOrder += static_cast<char>(s->getKeyCode());
        EXPECT_EQ(groupOrder, c.result) << c.from << "->" << c.to;
        EXPECT_EQ(stepOrder, c.result) << c.from << "->" << c.to;
    }

    auto macro = std::make_shared<MacroPreference>();
    auto a = std::make_shared<MacroGroupPreference>(1);
    macro->addGroup(a);
    // Adding nullptr adds nothing; the size stays 1.
    macro->addGroup(nullptr);
    // removeGroup matches by object, not by id, so a new group with the same id removes nothing.
    macro->removeGroup(std::make_shared<MacroGroupPreference>(1)); // another object: nothing
    EXPECT_EQ(macro->getGroups().size(), 1u);
    macro->removeGroup(a);
    EXPECT_TRUE(macro->getGroups().empty());
}

// Actions from preferences: the class every action type builds as a prototype and as a macro
// step (tests/data/prototypes.txt), what a prototype takes from its preference (repeat fields,
// modifiers, key code, command), the wheel actions and the macros' steps.

#include "executive/reports/ActionFactory.h"

#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/PreferencesManager.h"
#include "executive/actions/KeyStroke.h"
#include "executive/actions/MouseButtonActions.h"
#include "executive/actions/RunCommand.h"
#include "executive/actions/ScrollActions.h"
#include "platform/files/fakes/FakeKnownFolders.h"

#include "TempDir.h"

#include <cxxabi.h>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <typeinfo>

using namespace VelmoraGeneric;

namespace {

// Gives the dynamic class name as the data table spells it, or "-" for null, so a missing action
// compares like any other class.
std::string className(const WindowsAction* action)
{
    if (action == nullptr)
        return "-";
    int status = 0;
    // If demangling fails, status is nonzero and name is null, so the mangled typeid name is used
    // instead; freeing null does nothing.
    char* name = abi::__cxa_demangle(typeid(*action).name(), nullptr, nullptr, &status);
    std::string result = status == 0 ? name : typeid(*action).name();
    std::free(name);
    return result;
}

// An action preference of the type for button 0, with the repeat fields and flags given.
ActionPreference preference(int type, int repeat = 1, int startDelay = -1, int delayRepeat = 0, bool shift = true,
                            bool ctrl = true, bool alt = true, bool win = true, std::int64_t keyCode = 0x41,
                            std::string command = {}, std::string args = {})
{
    // The constructor takes ctrl and alt before shift, while this helper lists shift first. The
    // default start delay of -1 checks the clamp to 0.
    return ActionPreference(2, 7, false, false, "", type, 0, keyCode, ctrl, alt, shift, win, std::move(command), "", "",
                            repeat, startDelay, delayRepeat, std::move(args));
}

// The three targets differ in softwareClick: the mouse gives false, while the keyboard proxy and
// the touchpad give true.
const ActionTarget kMouse{DeviceType::Drevano, false};
const ActionTarget kKeyboard{DeviceType::Keyboard, true};
const ActionTarget kTouchpad{DeviceType::TouchPad, false};

struct StoreFixture {
    StoreFixture()
    {
        // This runs before the store is built, so the key names table is ready before any document
        // is applied.
        fillKeyCodeByName();
        PreferencesManager::Services services;
        services.folders = &folders;
        store = std::make_unique<PreferencesManager>(services);
    }
    // folders is declared before store, so it is built first and destroyed after the store that
    // holds its address.
    platform::FakeKnownFolders folders; // no default program contexts
    std::unique_ptr<PreferencesManager> store;
};

} // namespace

TEST(ActionFactory, EveryActionTypeBuildsTheClassOfTheTable)
{
    // Each row reads "type -> mouse keyboard stepMouse stepKeyboard modifiers": the prototype
    // class on each target, the step class on each target, then yes or no.
    std::ifstream in(testsupport::testDataDir() / "prototypes.txt");
    ASSERT_TRUE(in.is_open());
    StoreFixture fixture;
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        int type = 0;
        std::string arrow, mouse, keyboard, stepMouse, stepKeyboard, modifiers;
        words >> type >> arrow >> mouse >> keyboard >> stepMouse >> stepKeyboard >> modifiers;
        // Rows must list the types from 0 with no gaps, so row n tests type n.
        ASSERT_EQ(type, rows) << line;
        ++rows;

        // The helper's defaults set all four flags and repeat 1, so a prototype shows every flag
        // exactly when its type takes modifiers.
        const ActionPreference action = preference(type);
        const auto onMouse = createPrototype(kMouse, action, *fixture.store);
        const auto onKeyboard = createPrototype(kKeyboard, action, *fixture.store);
        EXPECT_EQ(className(onMouse.get()), mouse) << line;
        EXPECT_EQ(className(onKeyboard.get()), keyboard) << line;
        // Steps are built without the store, so a run-macro row expects "-" in both step columns.
        EXPECT_EQ(className(createActionFromPreference(kMouse, action).get()), stepMouse) << line;
        EXPECT_EQ(className(createActionFromPreference(kKeyboard, action).get()), stepKeyboard) << line;
        // This pins the table's last column to prototypeTakesModifiers itself, not only to the
        // built objects.
        EXPECT_EQ(prototypeTakesModifiers(type), modifiers == "yes") << line;
        for (const WindowsAction* prototype : {onMouse.get(), onKeyboard.get()}) {
            if (prototype == nullptr)
                continue;
            // All four flags must appear together, or none, because the preference sets them all.
            const bool all = prototype->shift() && prototype->ctrl() && prototype->alt() && prototype->win();
            EXPECT_EQ(all, modifiers == "yes") << line;
            EXPECT_EQ(prototype->hasModifiers(), modifiers == "yes") << line;
        }
        // A step keeps its constructor's repeat fields and takes no modifiers here.
        if (const auto step = createActionFromPreference(kKeyboard, preference(type, 5, 100, 30))) {
            EXPECT_EQ(step->repeatCount(), 1) << line;
            EXPECT_EQ(step->startDelay(), 0) << line;
            EXPECT_EQ(step->repeatDelay(), 0u) << line;
            EXPECT_FALSE(step->hasModifiers()) << line;
        }
    }
    // 89 rows cover types 0 through 88; the loop below checks values just outside and far outside
    // that range.
    EXPECT_EQ(rows, 89);
    // Outside the types: nothing.
    for (const int type : {-1, 89, 1000})
        EXPECT_EQ(createPrototype(kKeyboard, preference(type), *fixture.store), nullptr) << type;
}

// Type 11 builds a prototype on a mouse, as the assertion below requires, so each case's repeat
// fields can be read back from it.
TEST(ActionFactory, PrototypesTakeTheirPreferencesRepeatFieldsWithNegativeOnesHeld)
{
    // Using INT_MIN for all three fields checks that the clamps hold at the lowest int: the repeat
    // becomes -1 and both delays become 0.
    const int min = std::numeric_limits<int>::min();
    const struct {
        int repeat, startDelay, delayRepeat;
        RepeatFields fields;
    } cases[] = {
        {1, -1, 0, {1, 0, 0}},      // the defaults of a new preference
        {-5, -1, 0, {-1, 0, 0}},    // until stopped
        {0, 0, 0, {0, 0, 0}},
        {3, 100, 30, {3, 100, 30}},
        {-1, 250, 1000, {-1, 250, 1000}},
        // A negative DelayRepeat would wait 49 days as an unsigned delay.
        {3, 0, -30, {3, 0, 0}},
        {min, min, min, {-1, 0, 0}},
    };
    // The fixture supplies the store that createPrototype needs, though no macro is involved in
    // these cases.
    StoreFixture fixture;
    for (const auto& c : cases) {
        const ActionPreference action = preference(11, c.repeat, c.startDelay, c.delayRepeat);
        EXPECT_EQ(repeatFieldsOf(action), c.fields) << c.repeat << " " << c.startDelay << " " << c.delayRepeat;
        // The prototype must carry exactly the fields repeatFieldsOf gives, which shows that
        // applyRepeatFields uses no other values.
        const auto prototype = createPrototype(kMouse, action, *fixture.store);
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->repeatCount(), c.fields.repeatCount);
        EXPECT_EQ(prototype->startDelay(), c.fields.startDelay);
        EXPECT_EQ(prototype->repeatDelay(), c.fields.repeatDelay);
        EXPECT_TRUE(prototype->isPressed());
    }
}

TEST(ActionFactory, PrototypesCarryTheirKeyCommandAndClickMode)
{
    StoreFixture fixture;
    // The key stroke takes the low 32 bits of the KeyCode and only the flags that are set.
    const auto stroke = createPrototype(kMouse, preference(14, 1, -1, 0, false, true, false, false, 0x100000041), *fixture.store);
    // The key code 0x100000041 keeps only its low 32 bits, 0x41. Only ctrl was set, and a key
    // stroke takes modifiers, so ctrl is the only flag that shows.
    ASSERT_NE(dynamic_cast<KeyStroke*>(stroke.get()), nullptr);
    EXPECT_EQ(static_cast<KeyStroke&>(*stroke).keyCode(), 0x41);
    EXPECT_TRUE(stroke->ctrl());
    EXPECT_FALSE(stroke->shift() || stroke->alt() || stroke->win());

    // The command and its arguments pass through unchanged as the RunCommand constructor's two
    // arguments.
    const auto command =
        createPrototype(kMouse, preference(10, 1, -1, 0, false, false, false, false, 0, "/opt/tool", "-x 1"), *fixture.store);
    ASSERT_NE(dynamic_cast<RunCommand*>(command.get()), nullptr);
    EXPECT_EQ(static_cast<RunCommand&>(*command).command(), "/opt/tool");
    EXPECT_EQ(static_cast<RunCommand&>(*command).commandArgs(), "-x 1");

    // Clicks are injected by the executive on keyboards and the touchpad only.
    const ActionPreference plainClick = preference(1, 1, -1, 0, false, false, false, false);
    // Only a target that has no keyboard proxy and is not a touchpad gives a driver click. QUARNEL
    // with keyboardProxy set therefore gives a software click.
    EXPECT_FALSE(createPrototype(kMouse, plainClick, *fixture.store)->softwareClick());
    EXPECT_TRUE(createPrototype(kKeyboard, plainClick, *fixture.store)->softwareClick());
    EXPECT_TRUE(createPrototype(kTouchpad, plainClick, *fixture.store)->softwareClick());
    EXPECT_TRUE(createPrototype(ActionTarget{DeviceType::QUARNEL, true}, plainClick, *fixture.store)->softwareClick());

    // The wheel: volume and scroll only, at speed 1 and not inverted.
    EXPECT_NE(dynamic_cast<VolumeAction*>(createWheelAction(16).get()), nullptr);
    // Type 21 must be the Scroll type, the only one createWheelAction turns into a ScrollAction.
    const auto scroll = createWheelAction(21);
    ASSERT_NE(dynamic_cast<ScrollAction*>(scroll.get()), nullptr);
    EXPECT_EQ(scroll->speed(), 1);
    EXPECT_FALSE(scroll->invert());
    // Any other type, including a negative one, gives no wheel action.
    for (const int type : {0, 1, 22, 23, 87, 88, -1})
        EXPECT_EQ(createWheelAction(type), nullptr) << type;
}

TEST(ActionFactory, AMacroBecomesItsStepsWithTheirWaitCodesKeepingStepsWithoutAnAction)
{
    StoreFixture fixture;
    // Builds one macro step as JSON, with the key given by name and every delay and repeat field
    // spelled out.
    const auto step = [](const char* type, int startDelay, int repeat, int delayRepeat, bool ctrl = false) {
        return json{{"ActionType", type}, {"KeyCode", "KEY_A"},       {"UseCtrl", ctrl},
                    {"StartDelay", startDelay}, {"Repeat", repeat}, {"DelayRepeat", delayRepeat}};
    };
    // Two macros share the Name "Edit": the drevano one has two groups of three steps, and the
    // keyboard one has none. The custom preference binds MouseButton_1 of a DrevanoKelvo to that
    // macro with repeat 3 and delay 50.
    const json document = {
        {"MajorVersion", 1},
        {"MinorVersion", 2},
        {"Macros",
         {{{"Name", "Edit"},
           {"DeviceType", "drevano"},
           {"MacroGroups",
            {{{"MacroGroupID", 1},
              {"Actions", {step("copy", 0, 1, 100), step("click", 0, 1, 0, true), step("ContextMenu", 0, 1, 5)}}},
             {{"MacroGroupID", 2},
              {"Actions", {step("RunMacro", 0, 1, 10), step("keypress", 7, 2, 3, true), step("Back", 0, 1, 10000)}}}}}},
          {{"Name", "Edit"}, {"DeviceType", "keyboard"}, {"MacroGroups", json::array()}}}},
        {"CustomPreferences",
         {{"Actions",
           {{{"DeviceType", "drevano"}, {"DeviceModel", "DrevanoKelvo"}, {"DeviceButton", "MouseButton_1"},
             {"ActionType", "RunMacro"}, {"MacroToRun", "Edit"}, {"Repeat", 3}, {"DelayRepeat", 50}}}}}},
    };
    ASSERT_TRUE(fixture.store->applyRoot(document));
    // The button's preference is stored under the same (2, 7) key that the preference helper uses.
    const ActionPreference button = fixture.store->getActions(2, 7, "", "").at(0);
    // "RunMacro" in the document must read back as type 87.
    ASSERT_EQ(button.getActionType(), 87);

    const auto prototype = createPrototype(kMouse, button, *fixture.store);
    const auto* macro = dynamic_cast<RunMacro*>(prototype.get());
    ASSERT_NE(macro, nullptr);
    // The macro's repeat comes from the button's preference, not from any of its steps.
    EXPECT_EQ(macro->repeatCount(), 3) << "the button's own repeat fields";
    EXPECT_EQ(macro->repeatDelay(), 50u);
    EXPECT_FALSE(macro->hasModifiers());

    const struct {
        const char* action;
        std::int32_t waitCode;
        bool ctrl;
    } expected[] = {
        {"CopyClipboard", 7, false}, {"LeftClick", 0, true}, {"-", 3, false}, // ContextMenu: no action
        {"-", 4, false},                                                       // another macro: no action
        {"KeyStroke", 14, true},                                               // no wait row matches
        {"Back", 13, false},
    };
    // There are six steps, one per JSON action in group order, including the ContextMenu and
    // RunMacro steps, whose action is null.
    ASSERT_EQ(macro->steps().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const MacroStep& s = macro->steps()[i];
        EXPECT_EQ(className(s.action.get()), expected[i].action) << i;
        // Each expected code is what getWaitTimeIndex gives for that step's fields, and steps
        // without an action keep theirs.
        EXPECT_EQ(s.waitCode, expected[i].waitCode) << i;
        // Built step actions show their step's ctrl flag, but their repeat stays at the
        // constructor's 1 and 0, because buildRunMacro applies only the flags.
        if (s.action) {
            EXPECT_EQ(s.action->ctrl(), expected[i].ctrl) << i;
            EXPECT_EQ(s.action->repeatCount(), 1) << i;
            EXPECT_EQ(s.action->repeatDelay(), 0u) << i;
        }
    }
    // A step's click is the device's kind of click.
    EXPECT_FALSE(macro->steps()[1].action->softwareClick());

    // The macro is looked up for the device's family: the keyboard's macro of that Name is empty,
    // and a family without one gets a macro without steps that still takes the repeat fields.
    const auto onKeyboard = createPrototype(kKeyboard, button, *fixture.store);
    // The keyboard family's "Edit" has no groups, so its RunMacro has no steps.
    ASSERT_NE(dynamic_cast<RunMacro*>(onKeyboard.get()), nullptr);
    EXPECT_TRUE(static_cast<RunMacro&>(*onKeyboard).steps().empty());
    // QUARNEL has no "Edit" macro, yet a RunMacro is still built, and it takes the button's repeat
    // of 3.
    const auto nowhere = createPrototype(ActionTarget{DeviceType::QUARNEL, false}, button, *fixture.store);
    ASSERT_NE(dynamic_cast<RunMacro*>(nowhere.get()), nullptr);
    EXPECT_TRUE(static_cast<RunMacro&>(*nowhere).steps().empty());
    EXPECT_EQ(nowhere->repeatCount(), 3);
    // Passing a null macro directly also gives an empty step list.
    EXPECT_TRUE(buildRunMacro(kMouse, nullptr)->steps().empty());
}

// Every button action class against the table in tests/data/action_classes.txt: what a press and
// a release send and which native code the class reports.

#include "executive/actions/ActionClasses.h"

#include "ActionTestSupport.h"
#include "TempDir.h"

#include <cxxabi.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace actiontest;

namespace {

// Returns the readable name of the action's dynamic type, as the table's name column writes it. If
// demangling fails (status not 0), the raw type name is used instead.
std::string className(const WindowsAction& action)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(action).name(), nullptr, nullptr, &status);
    std::string result = status == 0 ? name : typeid(action).name();
    std::free(name);
    return result;
}

// One table case. Each field keeps its default until a line sets it, so a case without a code line
// is compared against -1, and one without press or release lines expects empty text.
struct ClassCase {
    int line = 0;
    int type = 0;
    std::string name;
    bool soft = false, shift = false, ctrl = false, alt = false, win = false;
    bool modifiersIgnored = false;
    int code = -1;
    std::string press;
    std::string release;
};

// Skips the blanks after the verb and returns the rest of the line unsplit, so the expected input
// text may hold spaces and semicolons.
std::string restOfLine(std::istringstream& words)
{
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

// Reads the table line by line. Blank and '#' lines are skipped, 'modifiers' sets a mode that
// every later case inherits until the next 'modifiers' line, and 'case' opens a case. 'code',
// 'press' and 'release' fill in the most recent case. An unknown verb, a detail line before the
// first case, or an unknown flag adds a failure, and parsing goes on.
std::vector<ClassCase> loadCases()
{
    std::ifstream in(testsupport::testDataDir() / "action_classes.txt");
    EXPECT_TRUE(in) << "cannot read action_classes.txt";
    std::vector<ClassCase> cases;
    bool modifiersIgnored = false;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::istringstream words(text);
        std::string verb;
        // verb is non-empty here because the extraction succeeded, so verb[0] is in range.
        if (!(words >> verb) || verb[0] == '#')
            continue;
        if (verb == "modifiers") {
            // Only the exact text 'ignored' turns the mode on; any other rest of line turns it
            // off.
            modifiersIgnored = restOfLine(words) == "ignored";
        } else if (verb == "case") {
            ClassCase c;
            c.line = number;
            c.modifiersIgnored = modifiersIgnored;
            words >> c.type >> c.name;
            for (std::string flag; words >> flag;) {
                bool* field = flag == "soft" ? &c.soft : flag == "shift" ? &c.shift : flag == "ctrl" ? &c.ctrl
                            : flag == "alt"  ? &c.alt  : flag == "win"   ? &c.win   : nullptr;
                EXPECT_NE(field, nullptr) << "unknown flag " << flag << " at line " << number;
                if (field)
                    *field = true;
            }
            cases.push_back(c);
        } else if (cases.empty()) {
            ADD_FAILURE() << "line " << number << " outside a case";
        } else if (verb == "code") {
            words >> cases.back().code;
        } else if (verb == "press") {
            cases.back().press = restOfLine(words);
        } else if (verb == "release") {
            cases.back().release = restOfLine(words);
        } else {
            ADD_FAILURE() << "unknown verb " << verb << " at line " << number;
        }
    }
    return cases;
}

// The batches the sink saw, as the table writes them.
std::string sent(platform::FakeInputSink& sink)
{
    std::string text;
    for (const std::string& batch : sink.batchTexts())
        text += (text.empty() ? "" : " | ") + batch;
    sink.clear();
    return text;
}

struct Outcome {
    std::string press;
    std::string release;
    int code;
};

// Runs a press copy and a release copy of the prototype once each.
Outcome perform(const WindowsAction& prototype)
{
    Services fake;
    FakeDevice device;
    Outcome outcome;
    prototype.pressCopy()->execute(device, fake.services);
    outcome.press = sent(fake.sink);
    prototype.releaseCopy()->execute(device, fake.services);
    outcome.release = sent(fake.sink);
    outcome.code = prototype.nativeCode(device);
    return outcome;
}

} // namespace

TEST(ActionClasses, EachClassSendsAndReportsWhatTheTableSays)
{
    const std::vector<ClassCase> cases = loadCases();
    ASSERT_FALSE(cases.empty());
    std::set<std::string> tested;
    for (const ClassCase& c : cases) {
        SCOPED_TRACE("action_classes.txt:" + std::to_string(c.line) + " " + c.name);
        // The soft flag goes to the factory and is checked back through softwareClick; the row's
        // modifiers are set only after that check.
        std::unique_ptr<WindowsAction> prototype = makeButtonAction(static_cast<ActionType>(c.type), c.soft);
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(className(*prototype), c.name);
        EXPECT_EQ(prototype->softwareClick(), c.soft);
        prototype->setModifiers(c.shift, c.ctrl, c.alt, c.win);
        tested.insert(className(*prototype));

        const Outcome outcome = perform(*prototype);
        EXPECT_EQ(outcome.press, c.press);
        EXPECT_EQ(outcome.release, c.release);
        EXPECT_EQ(outcome.code, c.code);

        // For cases under 'modifiers ignored', all four modifiers are set, and press, release and
        // code must stay as the row says.
        if (c.modifiersIgnored) {
            prototype->setModifiers(true, true, true, true);
            const Outcome withModifiers = perform(*prototype);
            EXPECT_EQ(withModifiers.press, c.press) << "with modifiers";
            EXPECT_EQ(withModifiers.release, c.release) << "with modifiers";
            EXPECT_EQ(withModifiers.code, c.code) << "with modifiers";
        }
    }

    // Every class that an action type makes has its case.
    std::set<std::string> classes;
    // The loop includes the Count value itself; types for which the factory returns null are
    // skipped.
    for (int type = 0; type <= static_cast<int>(ActionType::Count); ++type)
        if (const auto action = makeButtonAction(static_cast<ActionType>(type), false))
            classes.insert(className(*action));
    // Equal sets mean no made class lacks a case, and no case names a class outside what the types
    // make with the soft flag off.
    EXPECT_EQ(tested, classes);
    EXPECT_EQ(classes.size(), 71u);
}

TEST(ActionClasses, TypesWithoutAFixedClassMakeNothing)
{
    // Wheel actions, types without an action, and the classes that carry data of their own.
    for (const int type : {10, 14, 16, 20, 21, 22, 23, 24, 25, 31, 32, 35, 38, 39, 84, 85, 87, 88, -1})
        EXPECT_EQ(makeButtonAction(static_cast<ActionType>(type), true), nullptr) << type;
}

TEST(ActionClasses, AClickWhoseButtonFailsStillLetsItsModifiersGo)
{
    Services fake;
    FakeDevice device;
    LeftClick click(true);
    click.setModifiers(false, true, false, false);
    // With acceptAtMost(0) the sink accepts none of the inputs. The expected text still lists
    // every batch the actions tried, ending with Ctrl going up after the button's sends.
    fake.sink.acceptAtMost(0);

    click.pressCopy()->execute(device, fake.services);
    click.releaseCopy()->execute(device, fake.services);

    EXPECT_EQ(sent(fake.sink), "key down 0xa2 lctrl | mouse left down | mouse left up | key up 0xa2 lctrl");
}

// Queries and edits of the configuration program: settings, actions by program, contexts, macros.
#include "common/preferences/PreferencesManager.h"

#include "platform/time/fakes/FakeClock.h"

#include "PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace prefstest;
using namespace std::chrono_literals;

namespace {

class Edits : public StoreTest {
protected:
    Edits()
    {
        PreferencesManager::Services s = services();
        s.clock = &clock;
        store = std::make_unique<PreferencesManager>(s);
        store->subscribe(&subscriber);
    }
    ~Edits() override { store->unsubscribe(&subscriber); }

    bool saved() const { return std::filesystem::exists(defaultPath()); }
    void forgetSave() { std::filesystem::remove(defaultPath()); }

    platform::FakeClock clock;
    CountingSubscriber subscriber;
    std::unique_ptr<PreferencesManager> store;
};

SettingPreference setting(int type, int model, int sensitivity, bool global = false)
{
    SettingPreference s;
    s.setDeviceType(type);
    s.setDeviceModel(model);
    s.setSensitivity(sensitivity);
    s.setGlobal(global);
    return s;
}

} // namespace

TEST_F(Edits, SettingsQueries)
{
    EXPECT_TRUE(store->getSettings(1, 2).front().isBuiltInDefault());
    ASSERT_EQ(store->getSettings(1, 2).size(), 1u);

    for (const SettingPreference& s : {setting(0, 0, 1), setting(1, 0, 2), setting(1, 2, 3),
                                       setting(1, 2, 4, true), setting(2, 0, 5), setting(0, 1, 6)})
        store->updateSetting(SettingPreference(), s, false);

    const auto sensitivities = [](const std::vector<SettingPreference>& list) {
        std::vector<int> result;
        for (const auto& s : list)
            result.push_back(s.isBuiltInDefault() ? 0 : s.getSensitivity());
        return result;
    };
    // Most specific first; the built-in default before the setting for every device, the custom
    // setting before the global one.
    EXPECT_EQ(sensitivities(store->getSettings(1, 2)), (std::vector<int>{3, 4, 2, 0, 1}));
    EXPECT_EQ(store->getSettingsFor(1, 0).getSensitivity(), 3); // model 0 of a Ferrando is model 2
    EXPECT_EQ(store->getSettingsFor(1, 1).getSensitivity(), 3);
    EXPECT_EQ(store->getSettingsFor(0, 1).getSensitivity(), 6);
    // Only the setting for every device applies: the built-in default comes first.
    EXPECT_TRUE(store->getSettingsFor(4, 11).isBuiltInDefault());
    EXPECT_EQ(sensitivities(store->getSettingsOfType(1)), (std::vector<int>{3, 4, 2, 0}));
    EXPECT_EQ(sensitivities(store->getSettingsOfType(0)), (std::vector<int>{3, 4, 6, 5, 2, 0, 1}));
}

TEST_F(Edits, UpdateSettingAndActionKeyRules)
{
    const ActionPreference custom = makeAction(2, 3, 0, 1);
    const ActionPreference global = makeAction(2, 3, 0, 1, "", true);
    const ActionPreference otherButton = makeAction(2, 3, 1, 2);
    ActionPreference builtIn = ActionPreference::defaultFor(3, 0);
    ActionPreference edited = custom;
    edited.setActionType(14);

    struct Case {
        const char* name;
        std::vector<ActionPreference> stored;
        ActionPreference old;
        ActionPreference updated;
        bool accepted;
        std::size_t storedAfter;
    };
    const Case cases[] = {
        {"same key replaces", {custom}, custom, edited, true, 1},
        {"global shown, custom stored beside it", {global}, global, custom, true, 2},
        {"built-in shown", {}, builtIn, custom, true, 1},
        {"built-in as the update", {}, custom, builtIn, false, 0},
        {"other key, old still stored", {otherButton}, otherButton, custom, false, 1},
        {"other key, old not stored", {}, otherButton, custom, true, 1},
    };
    for (const Case& c : cases) {
        PreferencesManager fresh(services());
        for (const ActionPreference& a : c.stored)
            fresh.updateAction(ActionPreference(), a, false);
        CountingSubscriber told;
        fresh.subscribe(&told);
        EXPECT_EQ(fresh.updateAction(c.old, c.updated, true), c.accepted) << c.name;
        EXPECT_EQ(Peer::actions(fresh).size(), c.storedAfter) << c.name;
        EXPECT_EQ(told.calls, c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(std::filesystem::exists(defaultPath()), c.accepted) << c.name;
        forgetSave();
        fresh.unsubscribe(&told);
    }

    // Settings: stored under their own key whatever the old one, never a built-in default.
    SettingPreference builtInSetting;
    builtInSetting.setBuiltInDefault(true);
    EXPECT_FALSE(store->updateSetting(SettingPreference(), builtInSetting, false));
    EXPECT_TRUE(store->updateSetting(setting(1, 0, 1), setting(2, 0, 2), false));
    EXPECT_TRUE(store->updateSetting(setting(2, 0, 2), setting(1, 0, 3), false));
    EXPECT_EQ(Peer::settings(*store).size(), 2u);
    EXPECT_EQ(subscriber.calls, 2);
    EXPECT_FALSE(saved());
}

TEST_F(Edits, ActionsByProgram)
{
    store->addAppContext("Word", "C:\\Office\\WINWORD.EXE", "");
    store->addAppContext("Mail", "/usr/bin/mail", "");
    const ActionPreference actions[] = {
        makeAction(1, 2, 0, 13),             // Ferrando right, every program
        makeAction(1, 0, 0, 40),             // every Ferrando model: loses to the model's own
        makeAction(0, 0, 1, 41),             // every family and model
        makeAction(2, 0, 2, 42),             // another family: not shown for a Ferrando
        makeAction(*store, "Word", 1, 0, 3, 43), // Word only
        makeAction(1, 1, 4, 44),             // model 1 counts as 2 only when asked for
        makeAction(1, 2, 40, 45),            // a button the model lacks is still shown
    };
    for (const ActionPreference& a : actions)
        store->updateAction(ActionPreference(), a, false);

    const auto result = store->getActionsByProgram(1);
    ASSERT_EQ(result.size(), 3u);
    const auto& everywhere = result.at("");
    EXPECT_EQ(everywhere.at(0).getActionType(), 13);
    EXPECT_EQ(everywhere.at(1).getActionType(), 41);
    EXPECT_EQ(everywhere.at(2).getActionType(), 3);  // built-in default
    EXPECT_EQ(everywhere.at(3).getActionType(), 3);
    EXPECT_EQ(everywhere.at(4).getActionType(), 5);
    EXPECT_EQ(everywhere.at(40).getActionType(), 45);
    EXPECT_EQ(everywhere.size(), 8u);
    const auto& word = result.at("C:\\Office\\WINWORD.EXE");
    EXPECT_EQ(word.at(3).getActionType(), 43);
    EXPECT_EQ(word.at(0).getActionType(), 1); // defaults, not the actions for every program
    EXPECT_EQ(word.size(), 7u);
    EXPECT_EQ(result.at("/usr/bin/mail").size(), 7u);

    // Whatever their key order, the model's own action wins over one for every model.
    store->updateAction(ActionPreference(), makeAction(1, 0, 5, 50), false);
    store->updateAction(ActionPreference(), makeAction(1, 2, 5, 51), false);
    store->updateAction(ActionPreference(), makeAction(0, 0, 5, 52), false);
    EXPECT_EQ(store->getActionsByProgram(2).at("").at(5).getActionType(), 51);

    std::map<std::string, std::map<int, ActionPreference>> none;
    const std::string log = loggedBy([&] { none = store->getActionsByProgram(13); });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(occurrences(log, "Device Model not supported!"), 1u);
}

TEST_F(Edits, ProgramContexts)
{
    store->updateAction(ActionPreference(), makeAction(2, 3, 0, 11), false);
    store->updateAction(ActionPreference(), makeAction(2, 3, 1, 12, "", true), false);
    store->updateAction(ActionPreference(), makeAction(2, 3, 2, 13, "Title"), false);

    struct Case {
        const char* name;
        const char* path;
        const char* copyFrom;
        int result;
    };
    const Case cases[] = {
        {"", "/x", "", 8},
        {"X", "", "", 8},
        {"Word", "/opt/word", "", 0},         // copies the actions without program
        {"Word", "/opt/other", "", 2},
        {"Other", "/opt/word", "", 4},
        {"Word", "/opt/word", "", 6},
        {"Mail", "/usr/bin/mail", "Mail", 0}, // copy-from equal to the name: also without program
        {"Empty", "/opt/empty", "Nothing", 0},
    };
    for (const Case& c : cases) {
        const int before = subscriber.calls;
        forgetSave();
        EXPECT_EQ(store->addAppContext(c.name, c.path, c.copyFrom), c.result) << c.name << c.path;
        EXPECT_EQ(subscriber.calls - before, c.result == 0 ? 1 : 0) << c.name << c.path;
        EXPECT_EQ(saved(), c.result == 0) << c.name << c.path;
    }
    const auto actions = Peer::actions(*store);
    ASSERT_EQ(actions.size(), 9u);
    const ActionPreference& copied = actions.at("Action#custom#drevano#drevanovesker#Word##MOUSEBUTTON_2");
    EXPECT_EQ(copied.getActionType(), 12);
    EXPECT_FALSE(copied.isGlobal());
    EXPECT_EQ(copied.getProgramContextPath(), "/opt/word");
    EXPECT_EQ(actions.count("Action#custom#drevano#drevanovesker#Mail#Title#MOUSEBUTTON_3"), 1u);

    // Removing a context takes its actions; removing for one model only that model's.
    store->updateAction(ActionPreference(), makeAction(*store, "Mail", 2, 0, 0, 14), false);
    int before = subscriber.calls;
    forgetSave();
    EXPECT_TRUE(store->removeContextActionsForModel("Mail", 3));
    EXPECT_EQ(subscriber.calls - before, 1);
    EXPECT_TRUE(saved());
    EXPECT_EQ(Peer::actions(*store).size(), 7u);
    forgetSave();
    store->removeContextActionsForModel("Mail", 3); // nothing left to erase: nothing happens
    EXPECT_FALSE(saved());
    store->removeAppContext("Mail");
    EXPECT_TRUE(saved());
    EXPECT_EQ(Peer::actions(*store).size(), 6u);
    EXPECT_EQ(store->getAppContexts().count("Mail"), 0u);
    before = subscriber.calls;
    store->removeAppContext("Mail");
    store->removeAppContext("");
    EXPECT_EQ(subscriber.calls, before);
}

TEST_F(Edits, Macros)
{
    // Same Name for two families: two macros.
    EXPECT_TRUE(store->addMacro("Copy", 2, 0, false));
    EXPECT_TRUE(store->addMacro("Copy", 4, 0, false));
    // Never replaced silently: same Name, family and model; or the first Name of a renamed macro.
    EXPECT_FALSE(store->addMacro("Copy", 2, 0, false));
    const std::string key = store->macroKeyByName("Copy", 2);
    EXPECT_FALSE(store->renameMacro(key, "Copy", false)); // a macro of another family has it
    EXPECT_TRUE(store->renameMacro(key, "Copy twice", true));
    EXPECT_TRUE(saved());
    EXPECT_EQ(store->macroNameByKey(key), "Copy twice");
    EXPECT_FALSE(store->addMacro("Copy", 2, 0, false));
    EXPECT_FALSE(store->addMacro("Copy twice", 2, 0, false));
    EXPECT_TRUE(store->addMacro("Copy twice", 2, 3, false));
    EXPECT_FALSE(store->addMacro("", 2, 0, false));
    EXPECT_FALSE(store->renameMacro("no such key", "New", false));
    EXPECT_FALSE(store->renameMacro(key, "", false));
    EXPECT_EQ(store->getMacros().size(), 3u);
    EXPECT_EQ(subscriber.calls, 4);

    // An action that runs a removed macro writes an empty "MacroToRun".
    ActionPreference runs = makeAction(2, 0, 0, 87);
    Peer::underDataLock(*store, [&] { runs.setMacroByName("Copy twice"); });
    EXPECT_EQ(runs.getMacroKey(), key);
    store->updateAction(ActionPreference(), runs, false);
    EXPECT_TRUE(store->removeMacro(key, false));
    EXPECT_FALSE(store->removeMacro(key, false));
    EXPECT_FALSE(store->removeMacro("", false));
    EXPECT_EQ(store->toJson()["CustomPreferences"]["Actions"][0]["MacroToRun"], "");
}

// A button bound to a removed macro runs nothing from then on, in the running program as after a
// start that reads the saved file: disabled, naming no macro, also once a new macro takes the
// removed one's Name (and so its key). Buttons bound to another macro of the family, or to the
// macro of that Name of another family, keep theirs.
TEST_F(Edits, RemovingAMacroLeavesItsButtonsAsTheFileReadsThem)
{
    ASSERT_TRUE(store->addMacro("Gone", 2, 0, false));
    ASSERT_TRUE(store->addMacro("Kept", 2, 0, false));
    ASSERT_TRUE(store->addMacro("Gone", 4, 0, false));
    Peer::addContext(*store, "Mail", "/usr/bin/mail");
    struct Bound {
        int type;
        int button;
        std::string context;
        std::string macro;
    };
    for (const Bound& bound : {Bound{2, 0, "", "Gone"}, Bound{2, 1, "Mail", "Gone"}, Bound{2, 2, "", "Kept"},
                               Bound{4, 0, "", "Gone"}}) {
        ActionPreference action = makeAction(bound.type, 0, bound.button, 87);
        Peer::underDataLock(*store, [&] {
            action.setAppContext(bound.context);
            action.setMacroByName(bound.macro);
        });
        ASSERT_FALSE(action.getMacroKey().empty());
        ASSERT_TRUE(store->updateAction(ActionPreference(), action, false));
    }
    ASSERT_TRUE(store->removeMacro(store->macroKeyByName("Gone", 2), true));

    // Each stored action as "<family>/<button> <context> <action type> <macro>", in key order.
    const auto bindings = [](const PreferencesManager& of) {
        std::vector<std::string> lines;
        for (const auto& [key, action] : Peer::actions(of)) {
            const std::string macro = of.asCurrent([&action] { return action.getMacroName(); });
            lines.push_back(std::to_string(action.getDeviceType()) + "/" + std::to_string(action.getDeviceButton()) + " "
                            + action.getContextName() + " " + std::to_string(action.getActionType()) + " " + macro);
        }
        return lines;
    };
    const std::vector<std::string> expected{"2/0  0 ", "2/2  87 Kept", "2/1 Mail 0 ", "4/0  87 Gone"};
    PreferencesManager restarted(services());
    ASSERT_TRUE(restarted.loadFiles({defaultPath()}));
    EXPECT_EQ(bindings(restarted), expected) << "read from the file";
    EXPECT_EQ(bindings(*store), expected) << "while the program runs";

    ASSERT_TRUE(store->addMacro("Gone", 2, 0, false));
    EXPECT_EQ(bindings(*store), expected) << "after a new macro of the same Name";
}

TEST_F(Edits, MacroGroupsAreNumberedUniquelyAndNeverZero)
{
    ASSERT_TRUE(store->addMacro("M", 2, 0, false));
    const auto macro = store->getMacros().begin()->second;
    struct Step {
        std::chrono::milliseconds clockAt;
        std::uint32_t id;
    };
    const Step steps[] = {
        {0ms, 1},                      // 0 means no group
        {0ms, 2},
        {1ms, 3},                      // 1 and 2 are taken
        {4294967296ms + 7ms, 7},       // the low 32 bits of the time
        {4294967295ms, 4294967295u},
        {4294967295ms, 4},             // wraps past 0
    };
    for (const Step& step : steps) {
        clock.set(std::chrono::system_clock::time_point(step.clockAt));
        ASSERT_TRUE(store->addMacroGroup(macro, false));
        EXPECT_EQ(macro->getGroups().back()->getMacroGroupID(), step.id);
        EXPECT_EQ(macro->getGroups().back()->getParent(), macro);
    }

    // Moves and removal, told also when nothing moved; refused for macros and groups that are
    // not valid.
    const auto groups = macro->getGroups();
    int before = subscriber.calls;
    EXPECT_TRUE(store->moveMacroGroup(macro, 0, 2, false));
    EXPECT_TRUE(store->moveMacroGroup(macro, 0, 9, false));
    EXPECT_EQ(macro->getGroups()[2], groups[0]);
    EXPECT_TRUE(store->removeMacroGroup(macro, groups[1], true));
    EXPECT_TRUE(saved());
    EXPECT_TRUE(store->removeMacroGroup(macro, groups[1], false));
    EXPECT_EQ(macro->getGroups().size(), 5u);
    EXPECT_EQ(subscriber.calls - before, 4);

    auto step1 = std::make_shared<ActionPreference>(makeAction(2, 0, 42, 11));
    auto step2 = std::make_shared<ActionPreference>(makeAction(2, 0, 42, 12));
    groups[0]->addAction(step1);
    groups[0]->addAction(step2);
    EXPECT_TRUE(store->moveGroupAction(groups[0], 1, 0, false));
    EXPECT_EQ(groups[0]->getActions()[0], step2);

    before = subscriber.calls;
    auto unnamed = std::make_shared<MacroPreference>();
    EXPECT_FALSE(store->addMacroGroup(unnamed, false));
    EXPECT_FALSE(store->addMacroGroup(nullptr, false));
    EXPECT_FALSE(store->moveMacroGroup(unnamed, 0, 1, false));
    EXPECT_FALSE(store->removeMacroGroup(nullptr, groups[0], false));
    EXPECT_FALSE(store->moveGroupAction(std::make_shared<MacroGroupPreference>(3), 0, 1, false));
    EXPECT_EQ(subscriber.calls, before);
}

TEST(MacroEdits, SerialisingOnAnotherThreadNeverSeesHalfAChange)
{
    // As in the configuration program: the process-wide store, its macros changed on one thread
    // (through the store's operations, the group and step lists, and changeMacro for a step's
    // fields) while another writes the document. Everything is under the data lock, so the writer
    // never walks a list or reads a text while it changes.
    fillKeyCodeByName();
    PreferencesManager& store = PreferencesManager::instance();
    ASSERT_TRUE(store.addMacro("Threaded", 2, 0, false));
    const auto macro = store.macroByName("Threaded", 2);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop)
            store.toJsonText();
    });
    for (int i = 0; i < 200; ++i) {
        store.addMacroGroup(macro, false);
        store.moveMacroGroup(macro, 0, static_cast<int>(macro->getGroups().size()) - 1, false);
        const auto group = macro->getGroups().back();
        auto step = std::make_shared<ActionPreference>(makeAction(2, 0, 42, 14));
        group->addAction(step);
        store.changeMacro([&] { step->setCommand(std::string(static_cast<std::size_t>(i), 'x')); }, false);
        if (i % 3 == 0)
            store.removeMacroGroup(macro, macro->getGroups().front(), false);
    }
    stop = true;
    sender.join();
    EXPECT_EQ(macro->getGroups().size(), 133u);
    store.removeMacro(macro->key(), false);
}

TEST_F(Edits, ClearKeepsMacros)
{
    ASSERT_TRUE(store->loadDirectory(dataPath("load/merge-a")));
    const int before = subscriber.calls;
    EXPECT_TRUE(store->clear(false));
    EXPECT_EQ(subscriber.calls, before);
    EXPECT_FALSE(saved());
    EXPECT_TRUE(Peer::settings(*store).empty());
    EXPECT_TRUE(Peer::actions(*store).empty());
    EXPECT_TRUE(store->getAppContexts().empty());
    EXPECT_EQ(store->getMacros().size(), 1u);
    EXPECT_EQ(Peer::comment(*store), "a");
    EXPECT_EQ(store->loadedVersion(), 102);

    EXPECT_TRUE(store->clear(true));
    EXPECT_TRUE(saved());
    EXPECT_EQ(subscriber.calls, before + 1);
}

// The executive's queries: the 42 actions of a device for a program and window, and macros by name.
#include "common/preferences/PreferencesManager.h"

#include "PreferencesTestSupport.h"

#include <gtest/gtest.h>

using namespace prefstest;

namespace {

class ExecutiveQueries : public StoreTest {
protected:
    ExecutiveQueries()
    {
        store.addAppContext("Word", "C:\\Office\\WINWORD.EXE", "");
        store.addAppContext("Word2", "C:/Office/WINWORD.EXE", "Nothing");
        store.addAppContext("Mail", "/usr/bin/mail", "Nothing");
    }
    void add(const ActionPreference& action) { ASSERT_TRUE(store.updateAction(ActionPreference(), action, false)); }
    int typeAt(int type, int model, const std::string& path, const std::string& title, int button)
    {
        return store.getActions(type, model, path, title).at(button).getActionType();
    }

    PreferencesManager store{services()};
};

} // namespace

TEST_F(ExecutiveQueries, WithoutStoredActionsTheDefaults)
{
    const auto actions = store.getActions(2, 3, "", "");
    ASSERT_EQ(actions.size(), 42u);
    for (int button = 0; button < 42; ++button) {
        const ActionPreference expected = ActionPreference::defaultFor(3, button);
        EXPECT_TRUE(actions[button] == expected) << button;
    }
    EXPECT_EQ(actions[3].getActionType(), 6);
    EXPECT_EQ(actions[40].getDeviceButton(), 42); // no such slot on this model
    // Model 0 of a Ferrando is model 2, of a Velmora mouse model 12.
    EXPECT_EQ(typeAt(1, 0, "", "", 4), 5);
    EXPECT_EQ(typeAt(4, 0, "", "", 5), 4);
    EXPECT_EQ(store.getActions(2, 0, "", "")[0].getDeviceButton(), 42);
}

TEST_F(ExecutiveQueries, TheMostSpecificMatchingActionWins)
{
    add(makeAction(1, 2, 0, 11));                          // model 2, every program
    add(makeAction(1, 1, 1, 12));                          // model 1 only
    add(makeAction(0, 0, 2, 13));                          // every family and model
    add(makeAction(2, 0, 2, 14));                          // another family
    add(makeAction(store, "Word", 0, 0, 0, 15));           // Word, any device: beats model 2
    add(makeAction(store, "Mail", 1, 2, 3, 16));
    add(makeAction(1, 2, 3, 17, "Inbox"));                 // a window title, every program
    add(makeAction(store, "Mail", 1, 2, 4, 18, "Inbox"));  // program and title
    add(makeAction(1, 2, 40, 19));                         // no slot 40 on this model
    add(makeAction(1, 2, 5, 20));                          // custom before global of the same key
    add(makeAction(1, 2, 5, 21, "", true));

    struct Case {
        int model;
        const char* path;
        const char* title;
        int button;
        int actionType;
    };
    const Case cases[] = {
        {0, "", "", 0, 11},                                  // model 0 means model 2
        {1, "", "", 0, 1},                                   // model 1 has only its own and model 0's
        {1, "", "", 1, 12},
        {2, "", "", 1, 2},
        {2, "", "", 2, 13},
        {2, "C:\\Office\\WINWORD.EXE", "", 0, 15},
        {2, "C:/Office/WINWORD.EXE", "", 0, 15},             // '/' matches '\'
        {2, "c:/office/winword.exe", "", 0, 11},             // letter case does not
        {2, "\\usr\\bin\\mail", "", 3, 16},                  // '\' matches '/'
        {2, "/usr/bin/mail", "Inbox", 3, 16},                // context outranks title
        {2, "/usr/bin/other", "Inbox", 3, 17},
        {2, "/usr/bin/other", "Inbox - Mail", 3, 3},         // the beginning of a title does not match
        {2, "/usr/bin/other", "inbox", 3, 3},
        {2, "/usr/bin/mail", "Inbox", 4, 18},
        {2, "/usr/bin/mail", "", 4, 5},
        {2, "", "", 5, 20},
    };
    for (const Case& c : cases) {
        const auto actions = store.getActions(1, c.model, c.path, c.title);
        EXPECT_EQ(actions[c.button].getActionType(), c.actionType)
            << c.model << " '" << c.path << "' '" << c.title << "' button " << c.button;
    }
    EXPECT_EQ(store.getActions(1, 2, "", "")[40].getDeviceButton(), 42);
}

TEST_F(ExecutiveQueries, EquallySpecificActionsInKeyOrder)
{
    // Two contexts name the same program with different separators: both match, and the one
    // whose key sorts first ("Word" before "Word2") wins, whichever was stored first.
    add(makeAction(store, "Word2", 1, 2, 0, 30));
    add(makeAction(store, "Word", 1, 2, 0, 31));
    EXPECT_EQ(typeAt(1, 2, "C:/Office/WINWORD.EXE", "", 0), 31);
}

TEST_F(ExecutiveQueries, EditsAndReloadsShowAtOnce)
{
    EXPECT_EQ(typeAt(2, 3, "/usr/bin/mail", "", 0), 1);
    add(makeAction(store, "Mail", 2, 3, 0, 11));
    EXPECT_EQ(typeAt(2, 3, "/usr/bin/mail", "", 0), 11);
    add(makeAction(store, "Mail", 2, 3, 0, 12));
    EXPECT_EQ(typeAt(2, 3, "/usr/bin/mail", "", 0), 12);
    store.removeContextActionsForModel("Mail", 3);
    EXPECT_EQ(typeAt(2, 3, "/usr/bin/mail", "", 0), 1);
    add(makeAction(store, "Mail", 2, 3, 0, 13));
    store.removeAppContext("Mail");
    EXPECT_EQ(typeAt(2, 3, "/usr/bin/mail", "", 0), 1);
    store.addAppContext("Other mail", "/usr/bin/mail", "");
    add(makeAction(2, 3, 0, 14));
    store.addAppContext("Third", "/opt/third", "");
    EXPECT_EQ(typeAt(2, 3, "/opt/third", "", 0), 14);
    ASSERT_TRUE(store.reloadDirectory(dataPath("load/merge-a")));
    EXPECT_EQ(typeAt(2, 3, "/opt/third", "", 0), 11);
    store.clear(false);
    EXPECT_EQ(typeAt(2, 3, "/opt/third", "", 0), 1);
}

TEST_F(ExecutiveQueries, MacrosByName)
{
    ASSERT_TRUE(store.addMacro("Sign", 2, 0, false));
    ASSERT_TRUE(store.addMacro("Any", 0, 0, false));
    const auto sign = store.macroByName("Sign", 2);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign, store.getMacros().at(sign->key())); // shared with the store
    EXPECT_EQ(store.macroByName("Sign", 4), nullptr);
    EXPECT_EQ(store.macroByName("", 2), nullptr);
    EXPECT_EQ(store.macroByName("Any", 2), nullptr); // a macro for every family only for type 0
    EXPECT_NE(store.macroByName("Any", 0), nullptr);

    // A macro handed out stays alive after a reload replaces the store's content.
    ASSERT_TRUE(store.reloadDirectory(dataPath("load/merge-a")));
    EXPECT_EQ(store.macroByName("Sign", 2), nullptr);
    EXPECT_EQ(sign->getName(), "Sign");
}

#pragma once
// Helpers of the preferences tests: a store on fake services in a private folder, a counting
// subscriber, log capture, and a peer that reaches into the store.

#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/PreferencesManager.h"
#include "platform/files/fakes/FakeKnownFolders.h"
#include "platform/files/fakes/FakeShortcutResolver.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

struct PreferencesManagerTestPeer {
    static void addMacro(PreferencesManager& store, const std::shared_ptr<MacroPreference>& macro)
    {
        PreferencesManager::Hold hold(store);
        store.macros_[macro->key()] = macro;
    }
    static void eraseMacro(PreferencesManager& store, const std::string& key)
    {
        PreferencesManager::Hold hold(store);
        store.macros_.erase(key);
    }
    static void addContext(PreferencesManager& store, const std::string& name, const std::string& path)
    {
        PreferencesManager::Hold hold(store);
        store.contexts_[name] = ApplicationContextConfiguration(name, path);
    }
    static std::map<std::string, SettingPreference> settings(const PreferencesManager& store)
    {
        PreferencesManager::Hold hold(store);
        return store.settings_;
    }
    static std::map<std::string, ActionPreference> actions(const PreferencesManager& store)
    {
        PreferencesManager::Hold hold(store);
        return store.actions_.all();
    }
    static std::string comment(const PreferencesManager& store)
    {
        PreferencesManager::Hold hold(store);
        return store.comment_;
    }
    // Whether another thread could take the data lock right now.
    static bool dataLockIsFree(PreferencesManager& store)
    {
        bool free = false;
        std::thread other([&] {
            if (store.dataMutex_.try_lock()) {
                free = true;
                store.dataMutex_.unlock();
            }
        });
        other.join();
        return free;
    }
    template <typename Fn>
    static void underDataLock(PreferencesManager& store, Fn fn)
    {
        PreferencesManager::Hold hold(store);
        fn();
    }
};

namespace prefstest {

using Peer = PreferencesManagerTestPeer;

class CountingSubscriber : public PreferencesUpdateSubscriber {
public:
    std::atomic<int> calls{0};
    std::function<void()> onCall;
    void onPreferencesUpdated() override
    {
        ++calls;
        if (onCall)
            onCall();
    }
};

// What the logger printed while `fn` ran.
inline std::string loggedBy(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

inline std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// A store of its own: no default program contexts (the known folders fail) unless a test sets
// them up, and its default file in a private folder.
class StoreTest : public testing::Test {
protected:
    StoreTest()
    {
        fillKeyCodeByName();
        folders.missingResult = platform::E_FAIL;
    }

    PreferencesManager::Services services()
    {
        PreferencesManager::Services s;
        s.shortcuts = &shortcuts;
        s.folders = &folders;
        s.defaultPreferencesPath = defaultPath();
        return s;
    }
    std::string defaultPath() const { return (dir / "velmora_default.json").string(); }
    std::string dataPath(const std::string& relative) const
    {
        return (testsupport::testDataDir() / relative).string();
    }

    testsupport::TempDir dir;
    platform::FakeShortcutResolver shortcuts;
    platform::FakeKnownFolders folders;
};

inline std::shared_ptr<MacroPreference> makeMacro(const std::string& name, int type, int model = 0)
{
    auto macro = std::make_shared<MacroPreference>();
    macro->setDeviceType(type);
    macro->setDeviceModel(model);
    macro->setName(name);
    return macro;
}

// An action as the configuration program builds one, without context.
inline ActionPreference makeAction(int type, int model, int button, int actionType,
                                   const std::string& window = "", bool global = false)
{
    return ActionPreference(type, model, false, global, "", actionType, button, 0, false, false,
                            false, false, "", "", window, 1, -1, 0, "");
}

// An action of a program context of `store` (the context is looked up in the store that runs the
// operation, so it is built under that store's lock).
inline ActionPreference makeAction(PreferencesManager& store, const std::string& context, int type,
                                   int model, int button, int actionType,
                                   const std::string& window = "")
{
    ActionPreference action;
    Peer::underDataLock(store, [&] {
        action = ActionPreference(type, model, false, false, "", actionType, button, 0, false, false,
                                  false, false, "", context, window, 1, -1, 0, "");
    });
    return action;
}

} // namespace prefstest

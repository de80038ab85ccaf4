// The store's core: subscribers, the lock order towards them, and the lookups by name.
#include "common/preferences/PreferencesManager.h"

#include "PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace prefstest;

namespace {

std::shared_ptr<MacroPreference> macro(const std::string& name, int type)
{
    return makeMacro(name, type);
}

} // namespace

// Subscribers are told in the order they subscribed, once each: the repeated subscribe of first
// and the null subscribe add nothing, so one notification yields exactly 1 then 2.
TEST(PreferencesStoreCore, SubscribersAreToldOnceEachInOrder)
{
    PreferencesManager store;
    std::vector<int> order;
    CountingSubscriber first;
    CountingSubscriber second;
    first.onCall = [&] { order.push_back(1); };
    second.onCall = [&] { order.push_back(2); };
    store.subscribe(&first);
    store.subscribe(&second);
    store.subscribe(&first);
    store.subscribe(nullptr);
    store.notifySubscribers();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // After first leaves, a second round reaches only second, so the counts become 1 and 2.
    store.unsubscribe(&first);
    store.notifySubscribers();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 2);
    // Unsubscribing here leaves the store with no pointer to second, which is declared after the
    // store and so is destroyed before it.
    store.unsubscribe(&second);
}

// Removing subscribers from inside a callback takes effect at once, within the round in progress.
TEST(PreferencesStoreCore, ASubscriberMayUnsubscribeItselfAndOthersFromItsCallback)
{
    PreferencesManager store;
    CountingSubscriber self;
    CountingSubscriber later;
    self.onCall = [&] {
        // self removes itself during its own call, so the second notification below finds no
        // subscriber and self.calls stays at 1.
        store.unsubscribe(&self);
        store.unsubscribe(&later); // removed before its turn: not told
    };
    store.subscribe(&self);
    store.subscribe(&later);
    store.notifySubscribers();
    store.notifySubscribers();
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(later.calls, 0);
}

// Notifications asked for while this thread holds the data lock, even nested, are held back until
// the outermost hold ends, then delivered once with the lock free.
TEST(PreferencesStoreCore, NotificationsAskedForInsideTheDataLockWaitForItsRelease)
{
    PreferencesManager store;
    CountingSubscriber subscriber;
    bool lockFreeInCallback = false;
    subscriber.onCall = [&] { lockFreeInCallback = Peer::dataLockIsFree(store); };
    store.subscribe(&subscriber);
    Peer::underDataLock(store, [&] {
        // The inner hold is taken again on the same thread while the outer one is held, so the
        // lock must allow re-entry or this test would hang.
        Peer::underDataLock(store, [&] { store.notifySubscribers(); });
        store.notifySubscribers();
        // Two requests have been made by now, yet nothing has run; the single call counted below
        // shows they are merged into one delivery.
        EXPECT_EQ(subscriber.calls, 0);
    });
    EXPECT_EQ(subscriber.calls, 1);
    EXPECT_TRUE(lockFreeInCallback);
    store.unsubscribe(&subscriber);
}

// Three threads race: one notifies plainly, one notifies under the data lock, and the main thread
// reads the macros, while each callback takes the lock again through contextByName.
TEST(PreferencesStoreCore, SubscribersQueryingFromAnyThreadNeverDeadlock)
{
    PreferencesManager store;
    Peer::addContext(store, "Word", "/opt/word");
    CountingSubscriber subscriber;
    std::atomic<int> seen{0};
    subscriber.onCall = [&] {
        if (store.contextByName("Word").getProgramContextPath() == "/opt/word")
            ++seen;
    };
    store.subscribe(&subscriber);

    constexpr int kRounds = 300;
    std::thread notifier([&] {
        for (int i = 0; i < kRounds; ++i)
            store.notifySubscribers();
    });
    std::thread lockHolder([&] {
        for (int i = 0; i < kRounds; ++i)
            Peer::underDataLock(store, [&] { store.notifySubscribers(); });
    });
    for (int i = 0; i < kRounds; ++i)
        store.getMacros();
    notifier.join();
    lockHolder.join();
    // Every request is delivered: 300 plain plus 300 deferred, each hold released before the next,
    // gives 600 calls, and every callback's lookup found the context.
    EXPECT_EQ(subscriber.calls, 2 * kRounds);
    EXPECT_EQ(seen, 2 * kRounds);
    store.unsubscribe(&subscriber);
}

TEST(PreferencesStoreCore, ASubscriberCanBeDestroyedRightAfterUnsubscribing)
{
    // unsubscribe waits for a call in progress on another thread; with the sanitizers a call into
    // a destroyed subscriber shows.
    PreferencesManager store;
    std::atomic<bool> stop{false};
    std::thread notifier([&] {
        while (!stop)
            store.notifySubscribers();
    });
    // Each round builds a fresh subscriber, waits until the notifier thread has called it, then
    // unsubscribes it and destroys it at the end of the iteration.
    for (int i = 0; i < 300; ++i) {
        auto subscriber = std::make_unique<CountingSubscriber>();
        // A callback that keeps using its object for a while.
        subscriber->onCall = [s = subscriber.get()] {
            // fetch_add(0) touches the object without changing the count, so a call still running
            // after the object is freed would reach freed memory.
            for (int n = 0; n < 2000; ++n)
                s->calls.fetch_add(0);
        };
        store.subscribe(subscriber.get());
        // Waiting for the first call ensures the notifier is actively calling this subscriber when
        // unsubscribe runs.
        while (subscriber->calls == 0)
            std::this_thread::yield();
        store.unsubscribe(subscriber.get());
    }
    stop = true;
    notifier.join();
}

// Context lookup is by exact, case-sensitive name; an empty or unknown name yields a
// default-constructed configuration, and lookups add no entries, as the size of 1 shows.
TEST(PreferencesStoreCore, ContextsByName)
{
    PreferencesManager store;
    Peer::addContext(store, "Word", "C:/Office/WINWORD.EXE");
    EXPECT_EQ(store.contextByName("Word"), ApplicationContextConfiguration("Word", "C:/Office/WINWORD.EXE"));
    EXPECT_EQ(store.contextByName(""), ApplicationContextConfiguration());
    EXPECT_EQ(store.contextByName("word"), ApplicationContextConfiguration());
    EXPECT_EQ(store.getAppContexts().size(), 1u);
}

// Two macros share the name Copy but differ in type, so they get different keys and macroKeyByName
// needs the type to choose between them.
TEST(PreferencesStoreCore, MacrosByNameAndKey)
{
    PreferencesManager store;
    const auto forDrevano = macro("Copy", 2);
    const auto forVelmora = macro("Copy", 4);
    Peer::addMacro(store, forDrevano);
    Peer::addMacro(store, forVelmora);

    EXPECT_EQ(store.macroKeyByName("Copy", 4), forVelmora->key());
    EXPECT_EQ(store.macroKeyByName("Copy", 2), forDrevano->key());
    // An unknown type, a name differing only in case, and an empty name all yield an empty key.
    EXPECT_EQ(store.macroKeyByName("Copy", 1), "");
    EXPECT_EQ(store.macroKeyByName("copy", 2), "");
    EXPECT_EQ(store.macroKeyByName("", 2), "");
    EXPECT_EQ(store.macroNameByKey(forVelmora->key()), "Copy");
    EXPECT_EQ(store.getMacros().at(forVelmora->key()), forVelmora); // shared, not copied

    // Once the macro is erased, its key no longer resolves to a name, and an empty key resolves to
    // an empty name.
    Peer::eraseMacro(store, forVelmora->key());
    EXPECT_EQ(store.macroNameByKey(forVelmora->key()), "");
    EXPECT_EQ(store.macroNameByKey(""), "");
}

TEST(PreferencesStoreCore, RecordsResolveAgainstTheStoreThatRunsThem)
{
    // A store made on its own resolves the contexts and macros its records name against itself,
    // not against the process-wide store.
    PreferencesManager store;
    Peer::addContext(store, "Mail", "/usr/bin/mail");
    Peer::addMacro(store, macro("Sign", 2));
    Peer::addMacro(store, macro("Other", 4));

    const json element = json::parse(R"({"DeviceType": "drevano", "ActionType": "RunMacro",
        "MacroToRun": "Sign", "AppContextConfig": "Mail"})");
    const json otherFamily = json::parse(R"({"DeviceType": "drevano", "ActionType": "RunMacro",
        "MacroToRun": "Other"})");
    ActionPreference action;
    ActionPreference wrongFamily;
    json out = json::object();
    // fromJson and toJson run under this store's lock, which is what makes them resolve Sign and
    // Mail against this store.
    Peer::underDataLock(store, [&] {
        ASSERT_TRUE(action.fromJson(element, false));
        ASSERT_TRUE(wrongFamily.fromJson(otherFamily, false));
        ASSERT_TRUE(action.toJson(out));
    });
    EXPECT_EQ(action.getActionType(), 87);
    EXPECT_EQ(action.getMacroKey(), "#custom#drevano#all#Sign");
    EXPECT_EQ(action.getProgramContextPath(), "/usr/bin/mail");
    EXPECT_EQ(action.specificity(), 10010);
    EXPECT_EQ(out["MacroToRun"], "Sign");
    EXPECT_EQ(out["AppContextConfig"], "Mail");
    // A macro of another family turns the action into "disabled".
    EXPECT_EQ(wrongFamily.getActionType(), 0);
    EXPECT_EQ(wrongFamily.getMacroKey(), "");

    // Outside the store's operations the records ask the process-wide store, which has neither.
    ActionPreference unresolved;
    // The result of fromJson is not checked here; only the unresolved state it leaves behind is.
    unresolved.fromJson(element, false);
    EXPECT_EQ(unresolved.getActionType(), 0);
    EXPECT_EQ(unresolved.getContext(), ApplicationContextConfiguration());
}

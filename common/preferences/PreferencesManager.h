#pragma once
// The preferences store: the whole user configuration (device settings, button actions, macros and
// program contexts) of one process, with its data lock and its subscribers.

#include "common/preferences/ActionPreference.h"
#include "common/preferences/ActionTable.h"
#include "common/preferences/ApplicationContextConfiguration.h"
#include "common/preferences/MacroGroupPreference.h"
#include "common/preferences/MacroPreference.h"
#include "common/ipc/PreferencesTextSource.h"
#include "common/preferences/PreferencesUpdateSubscriber.h"
#include "common/preferences/SettingPreference.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
class AtomicFileWriter;
class Clock;
class KnownFolders;
class ShortcutResolver;
} // namespace platform

class PreferencesManager : public PreferencesTextSource {
public:
    // The services the store uses; null ones are the system's.
    struct Services {
        platform::ShortcutResolver* shortcuts = nullptr; // resolves the default contexts' shortcuts
        platform::KnownFolders* folders = nullptr;       // where those shortcuts are
        platform::AtomicFileWriter* fileWriter = nullptr;
        platform::Clock* clock = nullptr;                // numbers new macro groups
        // Where saveDefault writes; "" is the user data folder's "velmora_default.json".
        std::string defaultPreferencesPath;
    };

    // The result of addAppContext when the context was added but could not be saved.
    static constexpr int kContextNotSaved = 1;

    // The process-wide store, created on first use.
    static PreferencesManager& instance();

    // The store that the records consult for contexts and macros by name: the store running an
    // operation on this thread (so a store made for a test resolves against itself), otherwise
    // instance().
    static const PreferencesManager& current();

    // A store of its own, empty; creates only containers and locks.
    PreferencesManager();
    explicit PreferencesManager(Services services);
    ~PreferencesManager() override;
    PreferencesManager(const PreferencesManager&) = delete;
    PreferencesManager& operator=(const PreferencesManager&) = delete;

    // --- Subscribers ---------------------------------------------------------------------------
    // Adds a subscriber once; it stays registered until unsubscribe, which it calls in its
    // destructor. The list never owns its subscribers.
    void subscribe(PreferencesUpdateSubscriber* subscriber);
    // Removes a subscriber. When another thread is calling it at that moment, waits until that
    // call has returned, so the subscriber may be destroyed right afterwards; a subscriber may
    // unsubscribe itself from its own callback.
    void unsubscribe(PreferencesUpdateSubscriber* subscriber);
    // Tells every subscriber, in order of registration, on the calling thread, from a snapshot of
    // the list. Never from inside the data lock: called while this thread holds it, the
    // notification is made once the thread has fully released it (several such calls make one).
    void notifySubscribers();

    // --- Lookups (each holds the data lock for its whole run) ------------------------------------
    // The stored context of that name; an empty one for an empty or unknown name.
    ApplicationContextConfiguration contextByName(const std::string& configName) const;
    // The key of the first macro, in key order, with exactly that Name and family; "" when none.
    std::string macroKeyByName(const std::string& name, int deviceType) const;
    // The Name of the macro stored under `key`; "" when none.
    std::string macroNameByKey(const std::string& key) const;
    std::map<std::string, ApplicationContextConfiguration> getAppContexts() const;
    // The stored macros themselves, shared: change them through the store's macro operations.
    std::map<std::string, std::shared_ptr<MacroPreference>> getMacros() const;

    // Runs `use` with this store as current() on this thread, under the data lock, and returns
    // what it returns: how code working with a store of its own rather than instance() has the
    // records look contexts and macros up in it (ActionPreference::setAppContext, setMacroByName,
    // getMacroName). `use` must not wait for another thread that uses the store.
    template <typename Use>
    decltype(auto) asCurrent(Use use) const
    {
        Hold hold(*this);
        return use();
    }

    // --- Loading -------------------------------------------------------------------------------
    // Loads the preference files of a folder (not its subfolders): "velmora_default.json" first,
    // then the other files whose extension is exactly ".json" or ".JSON", in name order. The first
    // document accepted is applied; later ones are only parsed. True when one was applied. The
    // subscribers are told once the folder was listed, also when nothing was applied.
    bool loadDirectory(const std::string& folder);
    // Loads the files in the order given; the first document accepted is applied. Files are read
    // and parsed outside the data lock; only applying holds it. Tells the subscribers once, always.
    bool loadFiles(const std::vector<std::string>& paths);
    // Empties the store (settings, actions, contexts and macros; the Comment and version stay
    // until a document replaces them) and loads the folder as loadDirectory does, as one change:
    // no query sees the store between the two. When nothing is applied the store stays empty but
    // for the default contexts. Tells the subscribers once.
    bool reloadDirectory(const std::string& folder);
    // Applies one parsed document (merging it into the store); false, with nothing changed, when
    // it is not an object or lacks a valid version. Does not tell the subscribers.
    bool applyRoot(const json& document);
    // The steps of applyRoot; each returns true.
    bool loadContexts(const json& document);
    bool loadMacros(const json& document);
    bool loadSettings(const json& section, bool global);
    bool loadActions(const json& section, bool global);
    // Adds the default program contexts that are missing and whose shortcut resolves to an
    // existing program; a stored context of the same name is kept.
    void addDefaultAppContexts();
    // MajorVersion * 100 + MinorVersion of the last applied document; -101 before any.
    int loadedVersion() const;
    // The version of the documents this store writes.
    static constexpr int currentVersion() { return 102; }

    // --- Queries (each holds the data lock for its whole run) -------------------------------------
    // A built-in default setting, then every stored setting of that family (or 0) and model (or
    // 0), most specific first; equally specific ones keep that order.
    std::vector<SettingPreference> getSettings(int type, int model) const;
    // The setting that applies to one device (a Ferrando of model 0 or 1 is model 2, a Velmora
    // mouse of model 0 or 11 is model 12).
    SettingPreference getSettingsFor(int type, int model) const;
    // A built-in default and every stored setting of that family exactly (all for 0), most
    // specific first.
    std::vector<SettingPreference> getSettingsOfType(int type) const;
    // Program path ("" for every program) -> button -> action, for every button of the model:
    // the stored actions for the model (1 counts as 2, 11 as 12) or for every model, of its family
    // or every family, and the built-in defaults where there are none. "Device Model not
    // supported!" and an empty map for a model without buttons.
    std::map<std::string, std::map<int, ActionPreference>> getActionsByProgram(int model) const;
    // The 42 actions a device runs: for each button the most specific stored action that matches
    // the family, the model (0 counts as 2 for a Ferrando and as 12 for a Velmora mouse), the
    // program path ('' and '/' alike, otherwise exact) and the whole window title; equally
    // specific ones in key order; else the built-in default. Slots the model has no default for
    // carry DeviceButton 42.
    std::vector<ActionPreference> getActions(int type, int model, const std::string& programPath,
                                             const std::string& windowTitle) const;
    // The stored macro of that Name and family, shared; null when there is none.
    std::shared_ptr<MacroPreference> macroByName(const std::string& name, int type) const;

    // --- Edits ----------------------------------------------------------------------------------
    // Each edit tells the subscribers when it went ahead. With `save` it then writes the default
    // preferences file, and reports false when that failed (the change stays in the store).
    //
    // Stores `updated` under its own key when `old` was global or a built-in default and
    // `updated` is not, or when both have the same key; with different keys only when nothing is
    // stored under the key of `old`. False, with nothing changed, for a built-in default.
    bool updateAction(const ActionPreference& old, const ActionPreference& updated, bool save);
    // Stores `updated` under its own key unless it is a built-in default.
    bool updateSetting(const SettingPreference& old, const SettingPreference& updated, bool save);
    // Adds a context and copies the actions of `copyFrom` ("" or the new name: the actions
    // without program) into it as custom actions; saves. 0 when added, 8 for an empty name or
    // path, else 2 (name taken) + 4 (path taken); kContextNotSaved when added but not saved.
    int addAppContext(const std::string& name, const std::string& path, const std::string& copyFrom);
    // Erases the context and its actions; saves when anything was erased.
    bool removeAppContext(const std::string& name);
    // Erases the actions of a context ("" for those without program) stored for that model exactly.
    bool removeContextActionsForModel(const std::string& name, int model);
    // Adds a macro. Refused (false) for an empty Name, and when it would replace a stored macro:
    // one of the same key (a renamed macro keeps the key of its first Name) or one with the same
    // Name, family and model.
    bool addMacro(const std::string& name, int type, int model, bool save);
    // Renames a macro (its key stays); refused for an empty Name, a Name any macro has, or a key
    // not stored.
    bool renameMacro(const std::string& key, const std::string& newName, bool save);
    // Erases the macro stored under `key`. The actions that ran it become disabled, without a
    // macro, as the saved file reads them back.
    bool removeMacro(const std::string& key, bool save);
    // Appends a new group, numbered by the clock (milliseconds, low 32 bits), never 0 and never a
    // number another group of the macro has. The macro must be valid.
    bool addMacroGroup(const std::shared_ptr<MacroPreference>& macro, bool save);
    bool removeMacroGroup(const std::shared_ptr<MacroPreference>& macro,
                          const std::shared_ptr<MacroGroupPreference>& group, bool save);
    bool moveMacroGroup(const std::shared_ptr<MacroPreference>& macro, int from, int to, bool save);
    bool moveGroupAction(const std::shared_ptr<MacroGroupPreference>& group, int from, int to,
                         bool save);
    // Runs `change` under the data lock, then saves when asked and tells the subscribers: how the
    // configuration program changes the fields of shared macros, groups and steps (from
    // getMacros) so that a document written meanwhile on another thread never sees half a change.
    template <typename Change>
    bool changeMacro(Change change, bool save)
    {
        {
            Hold hold(*this);
            change();
        }
        return saveIfAndNotify(save);
    }
    // Empties the settings, actions and contexts (the macros, Comment and version stay) and adds
    // the default contexts again; with `saveAndNotify` saves, then tells the subscribers.
    bool clear(bool saveAndNotify);

    // --- Writing --------------------------------------------------------------------------------
    // The whole document. Records that could not be read back as themselves are left out.
    json toJson() const;
    // The document as compact JSON text (what the executive is sent); from any thread.
    std::string toJsonText() override;
    // Writes the document (indent 4, CR LF line ends, a final line end) through a temporary file
    // in the same folder renamed over `path`; on failure `path` is as it was. Logged when false.
    bool saveToFile(const std::string& path) const;
    // saveToFile to the default preferences file.
    bool saveDefault() const;
    // saveDefault, then tells the subscribers; the result of saveDefault.
    bool saveDefaultAndNotify();

private:
    friend struct PreferencesManagerTestPeer;
    // Their shared lists are guarded by the data lock.
    friend class MacroPreference;
    friend class MacroGroupPreference;

    // Holds the data lock and makes this store current() on this thread while it lives. When the
    // thread's outermost hold of this store ends, a notification asked for meanwhile is made,
    // after the lock is released.
    class Hold {
    public:
        explicit Hold(const PreferencesManager& store);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        friend class PreferencesManager;
        const PreferencesManager* store_;
        std::unique_lock<std::recursive_mutex> lock_;
        Hold* previous_;
        bool notifyOnRelease_ = false;
    };
    // This thread's innermost hold of any store.
    static Hold*& innermostHold();

    // A preference file read and parsed, before it is applied.
    struct ParsedFile;
    std::vector<ParsedFile> readFiles(const std::vector<std::string>& paths) const;
    // Applies the first file accepted (under the data lock); optionally empties the store first.
    bool applyFirstAccepted(const std::vector<ParsedFile>& files, bool emptyFirst);
    void applyDocument(const PreferenceMembers& document, int major, int minor);
    void loadContexts(const PreferenceMembers& document);
    void loadMacros(const PreferenceMembers& document);
    void loadSettings(const JsonTree& tree, JsonTree::Index section, bool global);
    void loadActions(const JsonTree& tree, JsonTree::Index section, bool global);
    // The whole document, written into a tree.
    JsonTree::Index writeDocument(JsonTree& tree) const;
    void emptyRecords();
    // Saves when asked, then tells the subscribers; false when the save failed.
    bool saveIfAndNotify(bool save);


    platform::ShortcutResolver& shortcuts() const;
    platform::KnownFolders& folders() const;
    platform::AtomicFileWriter& fileWriter() const;
    platform::Clock& clock() const;

    // Data, guarded by dataMutex_. The maps are ordered by byte-wise key.
    mutable std::recursive_mutex dataMutex_;
    std::map<std::string, SettingPreference> settings_;
    ActionTable actions_;
    std::map<std::string, ApplicationContextConfiguration> contexts_;
    std::map<std::string, std::shared_ptr<MacroPreference>> macros_;
    std::string comment_;
    int majorVersion_ = -1;
    int minorVersion_ = -1;
    // Application name -> shortcut paths of the default program contexts; filled on first use.
    std::map<std::string, std::vector<std::string>> defaultAppContextShortcuts_;

    Services services_;

    // Subscribers, guarded by subscriberMutex_, which is never held while a subscriber runs.
    std::mutex subscriberMutex_;
    std::condition_variable subscriberIdle_;
    std::vector<PreferencesUpdateSubscriber*> subscribers_;
    std::vector<std::pair<PreferencesUpdateSubscriber*, std::thread::id>> callsInProgress_;
};

// The preferences store: edits, the document writer and saving.
#include "common/preferences/PreferencesManager.h"

#include "common/catalogue/ActionCatalogue.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "common/preferences/PreferenceKey.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

// Saves only when asked, so with save false the result is true. Subscribers are told in both
// cases, and a failed save still notifies before returning false.
bool PreferencesManager::saveIfAndNotify(bool save)
{
    const bool saved = !save || saveDefault();
    notifySubscribers();
    return saved;
}

// Stores updated under its own key, but refuses a built-in default with false. When the keys
// differ and an action already sits under old's key, the edit is also refused. The exceptions are
// when updated turns a global action into a custom one or a built-in default into a user one.
// Returns the save result, or true when save is false.
bool PreferencesManager::updateAction(const ActionPreference& old, const ActionPreference& updated,
                                      bool save)
{
    {
        // The block limits the hold to the change itself, so subscribers are notified after the
        // store is released.
        Hold hold(*this);
        if (updated.isBuiltInDefault())
            return false;
        const bool replacesShown = (old.isGlobal() && !updated.isGlobal())
            || (old.isBuiltInDefault() && !updated.isBuiltInDefault()) || old.key() == updated.key();
        if (!replacesShown && actions_.contains(old.key()))
            return false;
        actions_.put(updated);
    }
    return saveIfAndNotify(save);
}

// The old value is not read. The setting under updated's key is inserted or replaced, and a
// built-in default is refused with false.
bool PreferencesManager::updateSetting(const SettingPreference&, const SettingPreference& updated,
                                       bool save)
{
    {
        Hold hold(*this);
        if (updated.isBuiltInDefault())
            return false;
        settings_.insert_or_assign(updated.key(), updated);
    }
    return saveIfAndNotify(save);
}

// Returns 0 when the context is added and saved, and 8 for an empty name or path. A clash returns
// a sum of flags: 2 when the name is in use and 4 when another context has the same program path,
// so 6 when both clash. Returns kContextNotSaved when the save fails, and the context stays added
// in memory then.
int PreferencesManager::addAppContext(const std::string& name, const std::string& path,
                                      const std::string& copyFrom)
{
    if (name.empty() || path.empty())
        return 8;
    bool saved = false;
    {
        Hold hold(*this);
        int taken = contexts_.count(name) != 0 ? 2 : 0;
        if (std::any_of(contexts_.begin(), contexts_.end(), [&path](const auto& entry) {
                return entry.second.getProgramContextPath() == path;
            }))
            taken += 4;
        if (taken != 0)
            return taken;
        contexts_.insert_or_assign(name, ApplicationContextConfiguration(name, path));

        // Copying from the new name itself copies the actions whose context name is empty, as an
        // empty copyFrom does.
        const std::string& source = copyFrom == name ? std::string() : copyFrom;
        // Matches are gathered first and stored in a second loop, so actions_ is not changed while
        // its entries are walked.
        std::vector<ActionPreference> copies;
        for (const auto& [key, action] : actions_.all()) {
            if (action.getContextName() == source)
                copies.push_back(action);
        }
        for (ActionPreference& copy : copies) {
            // Each copy is bound to the new context and marked neither global nor a built-in
            // default before it is stored; the source actions stay as they were.
            copy.setAppContext(name);
            copy.setGlobal(false);
            copy.setBuiltInDefault(false);
            actions_.put(std::move(copy));
        }
        // The save runs while the store is still held, so the file matches the state just built.
        // Subscribers are told only after the hold ends.
        saved = saveDefault();
    }
    notifySubscribers();
    return saved ? 0 : kContextNotSaved;
}

// An empty name, and a name that removes nothing, both return true with no save and no
// notification. Otherwise the context and every action naming it are removed, and the result is
// the save's.
bool PreferencesManager::removeAppContext(const std::string& name)
{
    if (name.empty())
        return true;
    std::size_t erased = 0;
    {
        Hold hold(*this);
        erased = contexts_.erase(name);
        // The count adds contexts and actions removed, so actions bound to a name with no
        // registered context still lead to a save.
        erased += actions_.eraseIf([&name](const ActionPreference& action) {
            return action.getContextName() == name;
        });
    }
    if (erased == 0)
        return true;
    const bool saved = saveDefault();
    notifySubscribers();
    return saved;
}

// Removes the actions bound to both this context name and this device model. When none match, it
// returns true with no save and no notification.
bool PreferencesManager::removeContextActionsForModel(const std::string& name, int model)
{
    std::size_t erased = 0;
    {
        Hold hold(*this);
        erased = actions_.eraseIf([&](const ActionPreference& action) {
            return action.getContextName() == name && action.getDeviceModel() == model;
        });
    }
    if (erased == 0)
        return true;
    notifySubscribers();
    return saveDefault();
}

// Refused with false when the built macro is invalid, when its key is taken, or when a stored
// macro has the same name, type and model. A warning is logged in the last two cases.
bool PreferencesManager::addMacro(const std::string& name, int type, int model, bool save)
{
    auto macro = std::make_shared<MacroPreference>();
    macro->setDeviceType(type);
    macro->setDeviceModel(model);
    macro->setName(name); // after the family and model, which the key carries
    if (!macro->isValid())
        return false;
    {
        Hold hold(*this);
        const bool replaces = macros_.count(macro->key()) != 0
            || std::any_of(macros_.begin(), macros_.end(), [&](const auto& entry) {
                   const MacroPreference& stored = *entry.second;
                   return stored.getName() == name && stored.getDeviceType() == type
                       && stored.getDeviceModel() == model;
               });
        if (replaces) {
            logMessage('W', "Macro %s not added: a macro of that name exists", name.c_str());
            return false;
        }
        macros_.emplace(macro->key(), std::move(macro));
    }
    return saveIfAndNotify(save);
}

// Names are checked against every stored macro, whatever its model. Renaming to a name already in
// use, including the macro's own current name, returns false. Only the name changes; the map entry
// stays under the old key.
bool PreferencesManager::renameMacro(const std::string& key, const std::string& newName, bool save)
{
    if (newName.empty())
        return false;
    {
        Hold hold(*this);
        const auto it = macros_.find(key);
        if (it == macros_.end()
            || std::any_of(macros_.begin(), macros_.end(),
                           [&](const auto& entry) { return entry.second->getName() == newName; }))
            return false;
        it->second->setName(newName);
    }
    return saveIfAndNotify(save);
}

// Returns false for an empty key or one not stored. Otherwise the macro is removed and the actions
// that ran it are disabled before the save.
bool PreferencesManager::removeMacro(const std::string& key, bool save)
{
    if (key.empty())
        return false;
    {
        Hold hold(*this);
        if (macros_.erase(key) == 0)
            return false;
        // A button that ran the macro runs nothing from now on, and the store holds it so: disabled
        // and without the macro's key, as the saved file reads at the next start. Kept, the key
        // would run a macro made later under the same Name (it gets the same key) unasked.
        constexpr int runMacro = static_cast<int>(ActionType::RunMacro);
        // Matches are collected first and put back afterwards, so actions_ is not changed during
        // its own walk.
        std::vector<ActionPreference> orphaned;
        for (const auto& [actionKey, action] : actions_.all()) {
            if (action.getActionType() == runMacro && action.getMacroKey() == key)
                orphaned.push_back(action);
        }
        for (ActionPreference& action : orphaned) {
            action.setActionType(static_cast<int>(ActionType::Disabled));
            action.setMacroByName({});
            actions_.put(std::move(action));
        }
    }
    return saveIfAndNotify(save);
}

// Adds a group whose ID is the clock's millisecond count cut to 32 bits, stepped past 0 and past
// any ID already used in this macro. Example: if the count ends in 1000 and groups 1000 and 1001
// exist, the new group gets 1002. The edit runs through changeMacro with the save flag.
bool PreferencesManager::addMacroGroup(const std::shared_ptr<MacroPreference>& macro, bool save)
{
    if (!macro || !macro->isValid())
        return false;
    return changeMacro([&] {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
            clock().now().time_since_epoch());
        // Only the low 32 bits are kept, so the value can be 0 or repeat after about 49.7 days of
        // milliseconds; the loop below steps past both cases.
        auto id = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.count()));
        const auto groups = macro->getGroups();
        const auto taken = [&groups](std::uint32_t candidate) {
            return candidate == 0
                || std::any_of(groups.begin(), groups.end(), [candidate](const auto& group) {
                       return group->getMacroGroupID() == candidate;
                   });
        };
        while (taken(id))
            ++id;
        macro->addGroup(std::make_shared<MacroGroupPreference>(id));
    }, save);
}

// Each of these three edits returns false without calling changeMacro when its macro or group is
// null or invalid. Otherwise the result is changeMacro's.
bool PreferencesManager::removeMacroGroup(const std::shared_ptr<MacroPreference>& macro,
                                          const std::shared_ptr<MacroGroupPreference>& group, bool save)
{
    return macro && macro->isValid() && changeMacro([&] { macro->removeGroup(group); }, save);
}

bool PreferencesManager::moveMacroGroup(const std::shared_ptr<MacroPreference>& macro, int from,
                                        int to, bool save)
{
    return macro && macro->isValid() && changeMacro([&] { macro->moveGroup(from, to); }, save);
}

bool PreferencesManager::moveGroupAction(const std::shared_ptr<MacroGroupPreference>& group,
                                         int from, int to, bool save)
{
    return group && group->isValid() && changeMacro([&] { group->moveAction(from, to); }, save);
}

// Clears settings, actions and contexts but leaves macros and the comment in place.
// applyFirstAccepted clears macros_ itself when it needs them gone.
void PreferencesManager::emptyRecords()
{
    Hold hold(*this);
    settings_.clear();
    actions_.clear();
    contexts_.clear();
}

// After emptying, the default contexts found on this system are added back. Without saveAndNotify
// it returns true, with neither a save nor a notification.
bool PreferencesManager::clear(bool saveAndNotify)
{
    {
        Hold hold(*this);
        emptyRecords();
        addDefaultAppContexts();
    }
    if (!saveAndNotify)
        return true;
    const bool saved = saveDefault();
    notifySubscribers();
    return saved;
}

// Builds the whole store into tree and returns the index of the root object. The version is split
// as major = currentVersion()/100 and minor = %100, so 203 becomes 2 and 3, the inverse of
// loadedVersion. Settings and actions go to the global or custom section by their own flag.
JsonTree::Index PreferencesManager::writeDocument(JsonTree& tree) const
{
    Hold hold(*this);
    // The element is made before writeTo runs. When writeTo fails, the element stays in the tree
    // but is not appended, so that record is left out of the document.
    const auto appendWritten = [&tree](JsonTree::Index array, const PreferenceJsonInterface& record) {
        const JsonTree::Index element = tree.makeObject();
        if (record.writeTo(tree, element))
            tree.append(array, element);
    };

    // About 20 nodes and 300 characters for each action, setting, context and macro step.
    const std::size_t records = actions_.all().size() + settings_.size() + contexts_.size() + macros_.size() * 16;
    // Example: 10 actions, 5 settings, 2 contexts and 1 macro give 33 records, so 692 nodes and
    // 10924 characters are reserved.
    tree.reserve(records * 20 + 32, records * 300 + 1024);
    const JsonTree::Index document = tree.makeObject();
    writeInt(tree, document, PreferenceKey::MajorVersion, currentVersion() / 100);
    writeInt(tree, document, PreferenceKey::MinorVersion, currentVersion() % 100);
    writeString(tree, document, PreferenceKey::Comment, comment_);

    const JsonTree::Index macros = tree.makeArray();
    for (const auto& [key, macro] : macros_)
        appendWritten(macros, *macro);
    writeValue(tree, document, PreferenceKey::Macros, macros);

    const JsonTree::Index global = tree.makeObject();
    const JsonTree::Index custom = tree.makeObject();
    const JsonTree::Index globalSettings = tree.makeArray();
    const JsonTree::Index customSettings = tree.makeArray();
    for (const auto& [key, setting] : settings_)
        appendWritten(setting.isGlobal() ? globalSettings : customSettings, setting);
    const JsonTree::Index globalActions = tree.makeArray();
    const JsonTree::Index customActions = tree.makeArray();
    for (const auto& [key, action] : actions_.all())
        appendWritten(action.isGlobal() ? globalActions : customActions, action);
    writeValue(tree, global, PreferenceKey::Settings, globalSettings);
    writeValue(tree, global, PreferenceKey::Actions, globalActions);
    writeValue(tree, custom, PreferenceKey::Settings, customSettings);
    writeValue(tree, custom, PreferenceKey::Actions, customActions);
    writeValue(tree, document, PreferenceKey::GlobalPreferences, global);
    writeValue(tree, document, PreferenceKey::CustomPreferences, custom);

    const JsonTree::Index contexts = tree.makeArray();
    for (const auto& [name, context] : contexts_)
        appendWritten(contexts, context);
    writeValue(tree, document, PreferenceKey::AppContextConfigurations, contexts);
    return document;
}

// Each call builds a fresh tree, so nothing is kept between calls.
json PreferencesManager::toJson() const
{
    JsonTree tree;
    return tree.toJson(writeDocument(tree));
}

// Writes the same document that toJson builds as a single string, with no final line end added.
// The only hold taken is writeDocument's own.
std::string PreferencesManager::toJsonText()
{
    JsonTree tree;
    const JsonTree::Index document = writeDocument(tree);
    std::string text;
    tree.write(document, text, -1);
    return text;
}

// Returns false, with a log message, for an empty path or a failed replace. The store stays held
// from building the text to replacing the file, so the file reflects one state.
bool PreferencesManager::saveToFile(const std::string& path) const
{
    if (path.empty()) {
        logMessage('E', "Path where to save is empty!");
        return false;
    }
    Hold hold(*this);
    // The file is written as the Windows build writes it, byte for byte: indent 4, CR LF line
    // ends and a final line end (the cloud sync compares its digest).
    JsonTree tree;
    const JsonTree::Index document = writeDocument(tree);
    std::string text;
    tree.write(document, text, 4, "\r\n");
    text += "\r\n";
    // replace reports failure as a non-zero error code. Only the path is logged, not the code's
    // detail.
    if (const std::error_code ec = fileWriter().replace(path, text)) {
        logMessage('E', "Unable to create file: %s", path.c_str());
        return false;
    }
    return true;
}

// A configured path, when set, is used instead of defaultPreferencesPath(). On failure two errors
// are logged, saveToFile's and this one.
bool PreferencesManager::saveDefault() const
{
    const std::string path = services_.defaultPreferencesPath.empty()
        ? defaultPreferencesPath()
        : services_.defaultPreferencesPath;
    if (saveToFile(path))
        return true;
    logMessage('E', "Error saving to file action changes");
    return false;
}

// Subscribers are told even when the save fails; the result is the save's.
bool PreferencesManager::saveDefaultAndNotify()
{
    const bool saved = saveDefault();
    notifySubscribers();
    return saved;
}

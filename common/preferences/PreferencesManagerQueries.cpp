// The preferences store: the settings and actions that apply to a device.
#include "common/preferences/PreferencesManager.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/system/LogManager.h"

#include <algorithm>
#include <array>

namespace {

// Number of action slots per device, covering button indices 0 to 41. getActions returns exactly
// this many entries, and any stored action whose button falls outside [0, 42) is ignored. A
// default whose button equals this value marks a slot that the model does not have.
constexpr int kButtonSlots = 42;

// A record value of 0 means "every", so it matches any wanted value. Record 0 matches wanted 3,
// record 3 matches only 3, and wanted 0 is matched only by record 0.
bool appliesTo(int recordValue, int wanted)
{
    return recordValue == 0 || recordValue == wanted;
}

// Sorts most specific first. The sort is stable, so records of equal specificity keep the order
// they were pushed: the built-in record first, then settings_ in map order.
void sortBySpecificity(std::vector<SettingPreference>& settings)
{
    std::stable_sort(settings.begin(), settings.end(),
                     [](const SettingPreference& a, const SettingPreference& b) {
                         return a.specificity() > b.specificity();
                     });
}

// A default-constructed setting flagged as built-in. It is put at the start of every result list,
// so the list is never empty and calling front() on it is always valid.
SettingPreference builtInSetting()
{
    SettingPreference setting;
    setting.setBuiltInDefault(true);
    return setting;
}

// Looks up the family that the catalogue gives the model. An unknown model yields 0, and with
// wanted 0 only records for every family pass appliesTo.
int familyOfModel(int model)
{
    const auto& families = modelDeviceTypes();
    const auto it = families.find(static_cast<DeviceModel>(model));
    return it != families.end() ? static_cast<int>(it->second) : 0;
}

} // namespace

// The lock is held while settings_ is read. A record is kept when its type and its model each are
// 0 or equal to the requested value.
std::vector<SettingPreference> PreferencesManager::getSettings(int type, int model) const
{
    Hold hold(*this);
    std::vector<SettingPreference> result{builtInSetting()};
    for (const auto& [key, setting] : settings_) {
        if (appliesTo(setting.getDeviceType(), type) && appliesTo(setting.getDeviceModel(), model))
            result.push_back(setting);
    }
    sortBySpecificity(result);
    return result;
}

// Maps model 0 or 1 of type 1 to model 2, and model 0 or 11 of type 4 to model 12, then takes the
// most specific match. For example, type 1 with model 1 returns the best setting for model 2.
SettingPreference PreferencesManager::getSettingsFor(int type, int model) const
{
    if (type == 1 && (model == 0 || model == 1))
        model = 2;
    else if (type == 4 && (model == 0 || model == 11))
        model = 12;
    return getSettings(type, model).front();
}

std::vector<SettingPreference> PreferencesManager::getSettingsOfType(int type) const
{
    Hold hold(*this);
    std::vector<SettingPreference> result{builtInSetting()};
    for (const auto& [key, setting] : settings_) {
        // Only type 0 takes every record. For any other type, records stored for every family
        // (type 0) are left out, and the model is not checked.
        if (type == 0 || setting.getDeviceType() == type)
            result.push_back(setting);
    }
    sortBySpecificity(result);
    return result;
}

std::map<std::string, std::map<int, ActionPreference>>
PreferencesManager::getActionsByProgram(int model) const
{
    Hold hold(*this);
    std::map<std::string, std::map<int, ActionPreference>> result;
    const std::vector<DeviceButton> buttons = buttonsOfModel(static_cast<DeviceModel>(model));
    // The button list of the model decides which slots exist. With no buttons, the result is an
    // empty map and no program entries at all.
    if (buttons.empty()) {
        logMessage('E', "Device Model not supported!");
        return result;
    }
    // Model 1 is read as model 2, and model 11 as model 12. Any other model stays as given.
    const int effective = model == 1 ? 2 : model == 11 ? 12 : model;
    // Only what the executive would apply to such a device: its family or every family.
    const int family = familyOfModel(effective);

    // Keeps actions whose model and family apply and whose button is a valid slot. The program
    // path becomes the outer key, and the first lookup creates its map.
    for (const auto& [key, action] : actions_.all()) {
        const int button = action.getDeviceButton();
        if (!appliesTo(action.getDeviceModel(), effective) || !appliesTo(action.getDeviceType(), family)
            || button < 0 || button >= kButtonSlots)
            continue;
        auto& programActions = result[action.getProgramContextPath()];
        const auto it = programActions.find(button);
        // An action for every model never replaces one for this model.
        if (it == programActions.end())
            programActions.emplace(button, action);
        else if (action.getDeviceModel() != 0 || it->second.getDeviceModel() == 0)
            it->second = action;
    }

    // Every known context and the empty path (every program) get an entry even when they have no
    // stored actions, so each can be filled with defaults below.
    for (const auto& [name, context] : contexts_)
        result[context.getProgramContextPath()];
    result[std::string()];
    // Fills each button the model lists with the default for the effective model. Slots the model
    // does not list stay absent rather than becoming fresh records.
    for (auto& [path, programActions] : result) {
        for (DeviceButton button : buttons) {
            const int index = static_cast<int>(button);
            if (programActions.count(index) == 0)
                programActions.emplace(index, ActionPreference::defaultFor(effective, index));
        }
    }
    return result;
}

std::vector<ActionPreference> PreferencesManager::getActions(int type, int model,
                                                             const std::string& programPath,
                                                             const std::string& windowTitle) const
{
    // Only model 0 is remapped here. Model 1 keeps its own value, so it sees only actions stored
    // for model 1 or for every model.
    if (model == 0 && type == 1)
        model = 2;
    else if (model == 0 && type == 4)
        model = 12;
    const std::string path = withForwardSlashes(programPath);

    std::vector<ActionPreference> result;
    result.reserve(kButtonSlots);
    // Starts from the model's defaults, so a slot with no matching stored action keeps its
    // default.
    for (int button = 0; button < kButtonSlots; ++button)
        result.push_back(ActionPreference::defaultFor(model, button));

    Hold hold(*this);
    // Per slot the best candidate so far: most specific first, then smallest key.
    std::array<const ActionTable::Entry*, kButtonSlots> best{};
    // Examines one candidate list, for one model and one path, against the running best of each
    // slot. A null list contributes nothing.
    const auto consider = [&](const std::vector<ActionTable::Entry>* candidates) {
        if (candidates == nullptr)
            return;
        for (const ActionTable::Entry& entry : *candidates) {
            const ActionPreference& action = *entry.action;
            const int button = action.getDeviceButton();
            // Skips stored actions for slots this model lacks, because their default carries
            // button 42.
            if (button < 0 || button >= kButtonSlots || result[button].getDeviceButton() == kButtonSlots)
                continue;
            if (!appliesTo(action.getDeviceType(), type))
                continue;
            // An empty window name matches any title. Otherwise the title must be exactly equal,
            // so "Inbox" matches neither "Inbox - Mail" nor "inbox".
            if (!action.getAppWindowName().empty() && action.getAppWindowName() != windowTitle)
                continue;
            const ActionTable::Entry* current = best[button];
            // The smaller key breaks ties, so the winner does not depend on which candidate list
            // or which storage order brought an action in.
            if (current == nullptr || entry.specificity > current->specificity
                || (entry.specificity == current->specificity && *entry.key < *current->key))
                best[button] = &entry;
        }
    };
    // Stored actions for every model or this one, for every program or this one.
    const std::string everyProgram;
    const int models[] = {0, model};
    const std::string* paths[] = {&everyProgram, &path};
    // With model 0 only the every-model lists are read, and with an empty path only the
    // every-program list. For model 3 and "/usr/bin/mail", four lists are read: (0, ""), (0,
    // path), (3, ""), (3, path).
    for (int m = 0; m < (model == 0 ? 1 : 2); ++m) {
        for (int p = 0; p < (path.empty() ? 1 : 2); ++p)
            consider(actions_.candidates(models[m], *paths[p]));
    }
    for (int button = 0; button < kButtonSlots; ++button) {
        // Each winner's action is copied over the default in its slot.
        if (best[button] != nullptr)
            result[button] = *best[button]->action;
    }
    return result;
}

std::shared_ptr<MacroPreference> PreferencesManager::macroByName(const std::string& name, int type) const
{
    // An empty name returns null before the lock is taken.
    if (name.empty())
        return nullptr;
    Hold hold(*this);
    // The key is built from both the name and the type, so a macro stored for type 0 is found only
    // with type 0, never with type 2. The returned shared_ptr shares ownership, so the macro
    // outlives a reload that clears the store.
    const auto it = macros_.find(macroKeyByName(name, type));
    return it != macros_.end() ? it->second : nullptr;
}

#pragma once
// A macro: a named sequence of groups of steps that a button can run. Macros, their groups and
// their steps are shared objects; a macro must be owned by a std::shared_ptr (its groups point
// back to it weakly).
//
// Macros are shared with the preferences store, which may write them out on another thread: the
// Name and the group list are read and changed only under the data lock of the store the calling
// thread works with (PreferencesManager::current()). Change the fields of a step through
// PreferencesManager::changeMacro.

#include "common/preferences/Preference.h"

#include <memory>
#include <string>
#include <vector>

class MacroGroupPreference;

class MacroPreference final : public Preference,
                              public std::enable_shared_from_this<MacroPreference> {
public:
    MacroPreference();
    // Macros are shared, never copied: a copy would share groups that point back to the original.
    MacroPreference(const MacroPreference&) = delete;
    MacroPreference& operator=(const MacroPreference&) = delete;
    ~MacroPreference() override;

    std::string getName() const;
    // Sets the Name. The first non-empty Name also fixes the macro's key (scope, family and model
    // as they are then, and the Name); later renames keep that key.
    void setName(const std::string& name);

    // The stable key; empty while the macro never had a non-empty Name.
    std::string key() const override { return stableKey_; }
    bool isValid() const override;

    std::vector<std::shared_ptr<MacroGroupPreference>> getGroups() const;
    // Appends the group and makes this macro its parent; nothing for null.
    void addGroup(const std::shared_ptr<MacroGroupPreference>& group);
    // Removes the first entry holding that group; nothing when absent or null.
    void removeGroup(const std::shared_ptr<MacroGroupPreference>& group);
    // Moves the group at `from` so that it ends at `to`; nothing for an index outside the list or
    // equal indexes.
    void moveGroup(int from, int to);

    // The full reader: base members (any family allowed), "Name", then "MacroGroups". (fromJson
    // reads the base members only.)
    bool readJson(const json& in);
    bool readJson(const PreferenceMembers& in);
    // Reads the "MacroGroups" array, keeping the groups that read and are valid.
    bool readGroups(const json& in);
    bool readGroups(const PreferenceMembers& in);
    bool writeTo(JsonTree& tree, JsonTree::Index object) const override;

private:
    std::string name_;
    std::string stableKey_;
    std::vector<std::shared_ptr<MacroGroupPreference>> groups_;
};

// Moves the element at `from` of `list` so that it ends at index `to`; the elements between shift
// by one towards the gap. Nothing for an index outside the list or equal indexes.
template <typename T>
void moveListElement(std::vector<T>& list, int from, int to)
{
    const int size = static_cast<int>(list.size());
    if (from < 0 || from >= size || to < 0 || to >= size || from == to)
        return;
    T moved = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(moved));
}

/*
 * Keeps a macro's Name, stable key and ordered group list and converts them to and from the
 * preference JSON. getName, getGroups, the list changes, the readers and the writer take a
 * PreferencesManager::Hold on the current store. readJson resets the macro, then reads the base
 * members, the Name and the groups; writeTo writes the Name and groups after the base members.
 */
#include "common/preferences/MacroPreference.h"

#include "common/preferences/MacroGroupPreference.h"
#include "common/preferences/PreferenceKey.h"
#include "common/preferences/PreferencesManager.h"

#include <algorithm>

MacroPreference::MacroPreference()
    : Preference(PreferenceKind::Macro)
{
}

MacroPreference::~MacroPreference() = default;

std::string MacroPreference::getName() const
{
    PreferencesManager::Hold hold(PreferencesManager::current());
    return name_;
}

std::vector<std::shared_ptr<MacroGroupPreference>> MacroPreference::getGroups() const
{
    PreferencesManager::Hold hold(PreferencesManager::current());
    return groups_;
}

void MacroPreference::setName(const std::string& name)
{
    PreferencesManager::Hold hold(PreferencesManager::current());
    name_ = name;
    // The key is fixed only once. With base key B, setName("A") sets B#A, and a later setName("C")
    // keeps B#A; an empty Name fixes nothing.
    if (stableKey_.empty() && !name_.empty())
        stableKey_ = Preference::key() + "#" + name_;
}

bool MacroPreference::isValid() const
{
    return Preference::isValid() && !name_.empty();
}

void MacroPreference::addGroup(const std::shared_ptr<MacroGroupPreference>& group)
{
    if (!group)
        return;
    PreferencesManager::Hold hold(PreferencesManager::current());
    // Null when this macro is not owned by a std::shared_ptr, which leaves the group without a
    // parent and so invalid. Adding the same group twice lists it twice.
    group->setParent(weak_from_this().lock());
    groups_.push_back(group);
}

void MacroPreference::removeGroup(const std::shared_ptr<MacroGroupPreference>& group)
{
    if (!group)
        return;
    PreferencesManager::Hold hold(PreferencesManager::current());
    const auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it != groups_.end())
        groups_.erase(it);
}

void MacroPreference::moveGroup(int from, int to)
{
    PreferencesManager::Hold hold(PreferencesManager::current());
    moveListElement(groups_, from, to);
}

bool MacroPreference::readJson(const json& in)
{
    const JsonTree tree = JsonTree::fromJson(in);
    return readJson(PreferenceMembers(tree, tree.root()));
}

bool MacroPreference::readJson(const PreferenceMembers& in)
{
    PreferencesManager::Hold hold(PreferencesManager::current());
    // Clearing first makes a reread start fresh, so the first Name read fixes the key again from
    // the base members read just below.
    name_.clear();
    stableKey_.clear();
    groups_.clear();
    const bool result = Preference::readFrom(in, true);
    std::string name;
    if (in.readString(PreferenceKey::Name, name))
        setName(name);
    readGroups(in);
    return result;
}

bool MacroPreference::readGroups(const json& in)
{
    const JsonTree tree = JsonTree::fromJson(in);
    return readGroups(PreferenceMembers(tree, tree.root()));
}

bool MacroPreference::readGroups(const PreferenceMembers& in)
{
    const JsonTree::Index array = in.array(PreferenceKey::MacroGroups);
    // A missing array is not an error here, unlike in MacroGroupPreference::readActions, which
    // returns false.
    if (array == JsonTree::kNone)
        return true;
    PreferencesManager::Hold hold(PreferencesManager::current());
    const JsonTree& tree = in.tree();
    const auto self = weak_from_this().lock();
    for (JsonTree::Index element = tree.firstChild(array); element != JsonTree::kNone; element = tree.next(element)) {
        // Built with ID 0, so an element without a MacroGroupID stays invalid and is dropped.
        auto group = std::make_shared<MacroGroupPreference>(0);
        const bool read = group->readJson(PreferenceMembers(tree, element));
        // The parent is set before isValid because a group needs a live macro to be valid. When
        // self is null, every group is dropped.
        group->setParent(self);
        if (read && group->isValid())
            groups_.push_back(std::move(group));
    }
    return true;
}

bool MacroPreference::writeTo(JsonTree& tree, JsonTree::Index object) const
{
    PreferencesManager::Hold hold(PreferencesManager::current());
    if (!Preference::writeTo(tree, object))
        return false;
    writeString(tree, object, PreferenceKey::Name, name_);
    const JsonTree::Index groups = tree.makeArray();
    for (const auto& group : groups_) {
        const JsonTree::Index element = tree.makeObject();
        // A group whose writeTo fails is left out of the array. The MacroGroups array is written
        // even when it is empty.
        if (group->writeTo(tree, element))
            tree.append(groups, element);
    }
    writeValue(tree, object, PreferenceKey::MacroGroups, groups);
    return true;
}

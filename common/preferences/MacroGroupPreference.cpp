/*
 * Keeps one macro group's ordered step list and converts it to and from the preference JSON. List
 * reads and changes take a PreferencesManager::Hold on the current store. readJson reads the base
 * members and the ID, then passes the same members to readActions, which builds, parents and
 * filters each step; writeTo writes the steps back in list order.
 */
#include "common/preferences/MacroGroupPreference.h"

#include "common/preferences/MacroPreference.h"
#include "common/preferences/PreferenceKey.h"
#include "common/preferences/PreferencesManager.h"

#include <algorithm>

MacroGroupPreference::MacroGroupPreference(std::uint32_t macroGroupId)
    : Preference(PreferenceKind::MacroGroup)
    , macroGroupId_(macroGroupId)
{
}

std::vector<std::shared_ptr<ActionPreference>> MacroGroupPreference::getActions() const
{
    // Returns a copy of the pointer list, taken under the hold, so the caller can walk it after
    // the lock is released. The steps themselves stay shared.
    PreferencesManager::Hold hold(PreferencesManager::current());
    return steps_;
}

void MacroGroupPreference::addAction(const std::shared_ptr<ActionPreference>& step)
{
    if (!step)
        return;
    PreferencesManager::Hold hold(PreferencesManager::current());
    steps_.push_back(step);
}

void MacroGroupPreference::removeAction(const std::shared_ptr<ActionPreference>& step)
{
    if (!step)
        return;
    PreferencesManager::Hold hold(PreferencesManager::current());
    const auto it = std::find(steps_.begin(), steps_.end(), step);
    if (it != steps_.end())
        steps_.erase(it);
}

void MacroGroupPreference::moveAction(int from, int to)
{
    PreferencesManager::Hold hold(PreferencesManager::current());
    moveListElement(steps_, from, to);
}

bool MacroGroupPreference::readJson(const json& in)
{
    const JsonTree tree = JsonTree::fromJson(in);
    return readJson(PreferenceMembers(tree, tree.root()));
}

bool MacroGroupPreference::readJson(const PreferenceMembers& in)
{
    // The result comes from the base members only, so a missing ID or Actions array does not fail
    // the read. Steps read here are appended to any steps already held.
    const bool result = Preference::readFrom(in, true);
    std::int32_t id = 0;
    // The ID is read as a signed 32-bit value and reinterpreted, so a stored -1 becomes
    // 4294967295.
    if (in.readInt(PreferenceKey::MacroGroupID, id))
        macroGroupId_ = static_cast<std::uint32_t>(id);
    readActions(in);
    return result;
}

bool MacroGroupPreference::readActions(const json& in)
{
    const JsonTree tree = JsonTree::fromJson(in);
    return readActions(PreferenceMembers(tree, tree.root()));
}

bool MacroGroupPreference::readActions(const PreferenceMembers& in)
{
    const JsonTree::Index array = in.array(PreferenceKey::Actions);
    if (array == JsonTree::kNone)
        return false;
    PreferencesManager::Hold hold(PreferencesManager::current());
    const JsonTree& tree = in.tree();
    // Null when this group is not owned by a std::shared_ptr; the steps then get no parent group.
    const auto self = weak_from_this().lock();
    for (JsonTree::Index element = tree.firstChild(array); element != JsonTree::kNone; element = tree.next(element)) {
        auto step = std::make_shared<ActionPreference>();
        // A step whose members fail to read is skipped. One that reads but is not valid once its
        // parent group is set is dropped.
        if (!step->readFrom(PreferenceMembers(tree, element), true))
            continue;
        step->setParentGroup(self);
        if (step->isValid())
            steps_.push_back(std::move(step));
    }
    return true;
}

bool MacroGroupPreference::writeTo(JsonTree& tree, JsonTree::Index object) const
{
    PreferencesManager::Hold hold(PreferencesManager::current());
    if (!Preference::writeTo(tree, object))
        return false;
    // Written unsigned, so an ID of 2^31 or more reads back as the same 32 bits.
    writeUnsigned(tree, object, PreferenceKey::MacroGroupID, macroGroupId_);
    const JsonTree::Index steps = tree.makeArray();
    for (const auto& step : steps_) {
        const JsonTree::Index element = tree.makeObject();
        // A step whose writeTo fails leaves its object node unplaced and is left out of the array.
        // The array is written even when it is empty.
        if (step->writeTo(tree, element))
            tree.append(steps, element);
    }
    writeValue(tree, object, PreferenceKey::Actions, steps);
    return true;
}

bool MacroGroupPreference::isValid() const
{
    return macroGroupId_ != 0 && !parent_.expired();
}

std::string MacroGroupPreference::key() const
{
    // Uses the macro's current Name, so unlike the macro's stable key this changes on a rename:
    // base key K, macro Zoom and ID 7 give K#Zoom#7.
    const auto parent = parent_.lock();
    return Preference::key() + "#" + (parent ? parent->getName() : std::string("none_macro")) + "#"
        + std::to_string(macroGroupId_);
}

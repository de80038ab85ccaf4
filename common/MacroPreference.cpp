#include "common/MacroPreference.h"

#include "common/MacroGroupPreference.h"
#include "common/PreferenceKey.h"

#include <algorithm>

MacroPreference::MacroPreference()
    : Preference(PreferenceKind::Macro)
{
}

MacroPreference::~MacroPreference() = default;

void MacroPreference::setName(const std::string& name)
{
    name_ = name;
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
    group->setParent(weak_from_this().lock());
    groups_.push_back(group);
}

void MacroPreference::removeGroup(const std::shared_ptr<MacroGroupPreference>& group)
{
    if (!group)
        return;
    const auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it != groups_.end())
        groups_.erase(it);
}

void MacroPreference::moveGroup(int from, int to)
{
    moveListElement(groups_, from, to);
}

bool MacroPreference::readJson(const json& in)
{
    name_.clear();
    stableKey_.clear();
    groups_.clear();
    const bool result = Preference::fromJson(in, true);
    std::string name;
    if (readString(in, PreferenceKey::Name, name))
        setName(name);
    readGroups(in);
    return result;
}

bool MacroPreference::readGroups(const json& in)
{
    const auto array = findPreferenceKey(in, PreferenceKey::MacroGroups);
    if (array == in.cend() || !array->is_array())
        return true;
    const auto self = weak_from_this().lock();
    for (const json& element : *array) {
        auto group = std::make_shared<MacroGroupPreference>(0);
        const bool read = group->readJson(element);
        group->setParent(self);
        if (read && group->isValid())
            groups_.push_back(std::move(group));
    }
    return true;
}

bool MacroPreference::toJson(json& out) const
{
    if (!Preference::toJson(out))
        return false;
    putString(out, PreferenceKey::Name, name_);
    json groups = json::array();
    for (const auto& group : groups_) {
        json element = json::object();
        if (group->toJson(element))
            groups.push_back(std::move(element));
    }
    putObject(out, PreferenceKey::MacroGroups, groups);
    return true;
}

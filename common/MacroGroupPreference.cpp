#include "common/MacroGroupPreference.h"

#include "common/MacroPreference.h"
#include "common/PreferenceKey.h"

#include <algorithm>

MacroGroupPreference::MacroGroupPreference(std::uint32_t macroGroupId)
    : Preference(PreferenceKind::MacroGroup)
    , macroGroupId_(macroGroupId)
{
}

void MacroGroupPreference::addAction(const std::shared_ptr<ActionPreference>& step)
{
    if (step)
        steps_.push_back(step);
}

void MacroGroupPreference::removeAction(const std::shared_ptr<ActionPreference>& step)
{
    if (!step)
        return;
    const auto it = std::find(steps_.begin(), steps_.end(), step);
    if (it != steps_.end())
        steps_.erase(it);
}

void MacroGroupPreference::moveAction(int from, int to)
{
    moveListElement(steps_, from, to);
}

bool MacroGroupPreference::readJson(const json& in)
{
    const bool result = Preference::fromJson(in, true);
    std::int32_t id = 0;
    if (readInt(in, PreferenceKey::MacroGroupID, id))
        macroGroupId_ = static_cast<std::uint32_t>(id);
    readActions(in);
    return result;
}

bool MacroGroupPreference::readActions(const json& in)
{
    const auto array = findPreferenceKey(in, PreferenceKey::Actions);
    if (array == in.cend() || !array->is_array())
        return false;
    const auto self = weak_from_this().lock();
    for (const json& element : *array) {
        auto step = std::make_shared<ActionPreference>();
        if (!step->fromJson(element, true))
            continue;
        step->setParentGroup(self);
        if (step->isValid())
            steps_.push_back(std::move(step));
    }
    return true;
}

bool MacroGroupPreference::toJson(json& out) const
{
    if (!Preference::toJson(out))
        return false;
    out[preferenceKeyNames().at(PreferenceKey::MacroGroupID)] = macroGroupId_;
    json steps = json::array();
    for (const auto& step : steps_) {
        json element = json::object();
        if (step->toJson(element))
            steps.push_back(std::move(element));
    }
    putObject(out, PreferenceKey::Actions, steps);
    return true;
}

bool MacroGroupPreference::isValid() const
{
    return macroGroupId_ != 0 && !parent_.expired();
}

std::string MacroGroupPreference::key() const
{
    const auto parent = parent_.lock();
    return Preference::key() + "#" + (parent ? parent->getName() : std::string("none_macro")) + "#"
        + std::to_string(macroGroupId_);
}

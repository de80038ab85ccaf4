#pragma once
// One group of a macro's steps, identified by a number. Owned by its macro through a
// std::shared_ptr; it points back to the macro weakly. The step list is read and changed only
// under the store's data lock, as a macro's group list is.

#include "common/preferences/ActionPreference.h"
#include "common/preferences/Preference.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MacroPreference;

class MacroGroupPreference final : public Preference,
                                   public std::enable_shared_from_this<MacroGroupPreference> {
public:
    explicit MacroGroupPreference(std::uint32_t macroGroupId);
    MacroGroupPreference(const MacroGroupPreference&) = delete;
    MacroGroupPreference& operator=(const MacroGroupPreference&) = delete;
    ~MacroGroupPreference() override = default;

    std::uint32_t getMacroGroupID() const { return macroGroupId_; }
    // The macro the group belongs to; null when it has none or the macro is gone.
    std::shared_ptr<MacroPreference> getParent() const { return parent_.lock(); }
    void setParent(const std::shared_ptr<MacroPreference>& macro) { parent_ = macro; }

    std::vector<std::shared_ptr<ActionPreference>> getActions() const;
    // Appends a step; nothing for null. The caller sets the step's parent group.
    void addAction(const std::shared_ptr<ActionPreference>& step);
    // Removes the first entry holding that step; nothing when absent or null.
    void removeAction(const std::shared_ptr<ActionPreference>& step);
    // Moves one step, by the rule of MacroPreference::moveGroup.
    void moveAction(int from, int to);

    // The full reader: base members (any family allowed), "MacroGroupID", then "Actions".
    // (fromJson reads the base members only.)
    bool readJson(const json& in);
    bool readJson(const PreferenceMembers& in);
    // Reads the "Actions" array; false when `in` is not an object or it is not an array.
    bool readActions(const json& in);
    bool readActions(const PreferenceMembers& in);
    bool writeTo(JsonTree& tree, JsonTree::Index object) const override;
    // A group needs a non-zero ID and a macro.
    bool isValid() const override;
    // Base key, "#", the macro's current Name ("none_macro" without one), "#", the ID.
    std::string key() const override;

private:
    std::uint32_t macroGroupId_;
    std::vector<std::shared_ptr<ActionPreference>> steps_;
    std::weak_ptr<MacroPreference> parent_;
};

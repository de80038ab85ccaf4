/*
 * Maps between the rows of one main action list and the action records, in both directions. The
 * free functions read, set and count a record's four modifier flags and decide whether a click
 * counts as custom. A table is built once from its rows; write then turns a chosen row into record
 * changes plus the custom marker, and read turns a record back into its row.
 */
#include "ui/buttons/MainActionTable.h"

#include "common/preferences/ActionPreference.h"

#include <cassert>

bool modifierFlag(const ActionPreference& record, ModifierFlag flag)
{
    switch (flag) {
    case ModifierFlag::Shift:
        return record.getUseShift();
    case ModifierFlag::Alt:
        return record.getUseAlt();
    case ModifierFlag::Ctrl:
        return record.getUseCtrl();
    case ModifierFlag::Special:
        return record.getUseSpecial();
    case ModifierFlag::None:
        break;
    }
    return false;
}

void setModifierFlag(ActionPreference& record, ModifierFlag flag, bool on)
{
    switch (flag) {
    case ModifierFlag::Shift:
        record.setUseShift(on);
        break;
    case ModifierFlag::Alt:
        record.setUseAlt(on);
        break;
    case ModifierFlag::Ctrl:
        record.setUseCtrl(on);
        break;
    case ModifierFlag::Special:
        record.setUseSpecial(on);
        break;
    case ModifierFlag::None:
        break;
    }
}

int modifierFlagCount(const ActionPreference& record)
{
    return int(record.getUseShift()) + int(record.getUseAlt()) + int(record.getUseCtrl())
        + int(record.getUseSpecial());
}

// When exactly one flag is set, the checks run Shift, Alt, Ctrl, so reaching the end means
// Special.
ModifierFlag onlyModifierFlag(const ActionPreference& record)
{
    if (modifierFlagCount(record) != 1)
        return ModifierFlag::None;
    if (record.getUseShift())
        return ModifierFlag::Shift;
    if (record.getUseAlt())
        return ModifierFlag::Alt;
    if (record.getUseCtrl())
        return ModifierFlag::Ctrl;
    return ModifierFlag::Special;
}

ModifierFlag modifierFlagOfType(int modifierType)
{
    // Any number outside 0 to 3, such as -1 or 4, gives None, which the setters ignore.
    switch (modifierType) {
    case 0:
        return ModifierFlag::Shift;
    case 1:
        return ModifierFlag::Alt;
    case 2:
        return ModifierFlag::Ctrl;
    case 3:
        return ModifierFlag::Special;
    default:
        return ModifierFlag::None;
    }
}

void resetModifiersToWindowsKey(ActionPreference& record)
{
    record.setUseAlt(false);
    record.setUseCtrl(false);
    record.setUseShift(false);
    record.setUseSpecial(true);
}

bool isClickActionType(int actionType)
{
    return actionType >= 1 && actionType <= 5;
}

bool isCustomClick(const ActionPreference& record)
{
    // For action type 1, Shift alone is a plain list row, but Special alone or any two flags is
    // custom; for every other type, a single flag is enough to make it custom.
    const int flags = modifierFlagCount(record);
    if (record.getActionType() == 1)
        return flags >= 2 || onlyModifierFlag(record) == ModifierFlag::Special;
    return flags > 0;
}

MainActionTable::MainActionTable(std::initializer_list<MainActionRow> rows)
{
    valueOfType_.fill(-1);
    valueOfModifierClick_.fill(-1);
    for (const MainActionRow& r : rows) {
        // If several rows have the None rule, the last one sets noneValue_.
        if (r.rule == ActionRule::None)
            noneValue_ = r.value;
    }
    // Values with no row, which are the list's separators, hold a placeholder whose value is
    // noneValue_, so hasRow rejects them.
    rows_.assign(static_cast<std::size_t>(noneValue_) + 1, MainActionRow {noneValue_, -1, ActionRule::None});
    for (const MainActionRow& r : rows) {
        assert(r.value >= 0 && r.value <= noneValue_);
        rows_[static_cast<std::size_t>(r.value)] = r;
        if (r.rule == ActionRule::Custom)
            customValue_ = r.value;
        // Only the first row of each action type is used by read; later rows with the same type
        // can be written but never read back.
        if (r.rule == ActionRule::ModifierClick)
            valueOfModifierClick_[static_cast<std::size_t>(r.modifier)] = r.value;
        else if (r.actionType >= 0 && r.actionType < kActionTypeSlots
                 && valueOfType_[static_cast<std::size_t>(r.actionType)] < 0)
            valueOfType_[static_cast<std::size_t>(r.actionType)] = r.value;
    }
}

const MainActionRow& MainActionTable::row(int value) const
{
    // Out-of-range values and separators fall back to the last slot, which is the none row.
    return hasRow(value) ? rows_[static_cast<std::size_t>(value)] : rows_.back();
}

bool MainActionTable::hasRow(int value) const
{
    return value >= 0 && value <= noneValue_ && (rows_[static_cast<std::size_t>(value)].value == value);
}

bool MainActionTable::write(int value, ActionPreference& record, int& marker) const
{
    const MainActionRow& r = row(value);
    bool changed = false;
    switch (r.rule) {
    case ActionRule::KeepSameType:
        changed = record.getActionType() != r.actionType;
        // Choosing the row the record already has keeps its key, program or macro; a differing
        // type clears them first.
        if (changed) {
            record.clearAction();
            record.setActionType(r.actionType);
        }
        break;
    case ActionRule::Reset:
        changed = record.getActionType() != r.actionType;
        record.clearAction();
        record.setActionType(r.actionType);
        break;
    case ActionRule::ModifierClick:
        changed = record.getActionType() != kClickType || !modifierFlag(record, r.modifier);
        record.clearAction();
        record.setActionType(kClickType);
        setModifierFlag(record, r.modifier, true);
        break;
    case ActionRule::Custom:
        // The custom row leaves the record untouched and only moves the marker; Ignore leaves both
        // unchanged.
        changed = marker != customValue_;
        marker = customValue_;
        return changed;
    case ActionRule::Ignore:
        return false;
    case ActionRule::None:
        break;
    }
    // Every row that is not custom sets the marker back to the none value.
    marker = noneValue_;
    return changed;
}

int MainActionTable::read(const ActionPreference& record) const
{
    const int type = record.getActionType();
    // A click with only Ctrl set reads as Ctrl's modifier-click row, if there is one; with Shift
    // and Ctrl both set, it falls through to the plain click row.
    if (type == kClickType) {
        const ModifierFlag only = onlyModifierFlag(record);
        const int modified = valueOfModifierClick_[static_cast<std::size_t>(only)];
        if (only != ModifierFlag::None && modified >= 0)
            return modified;
    }
    if (type < 0 || type >= kActionTypeSlots)
        return noneValue_;
    const int value = valueOfType_[static_cast<std::size_t>(type)];
    return value >= 0 ? value : noneValue_;
}

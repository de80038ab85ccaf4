#pragma once
// A list of actions as a view offers it. Each value (a row index of the view's list) has a rule
// by which writing it changes an action record, and a record reads back as the value that writes
// its action. An editing controller keeps a marker beside its record: the table's custom value
// while the user has picked the list's custom entry, else the table's none value.
//
// The button editing and the macro action editing each declare one table per device kind; the
// tables are built once and only read afterwards, from any thread.

#include "common/catalogue/ActionCatalogue.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

class ActionPreference;

// The four modifier flags of an action record.
enum class ModifierFlag : std::uint8_t { None, Shift, Alt, Ctrl, Special };

bool modifierFlag(const ActionPreference& record, ModifierFlag flag);
void setModifierFlag(ActionPreference& record, ModifierFlag flag, bool on);
// How many of UseShift, UseAlt, UseCtrl and UseSpecial are set.
int modifierFlagCount(const ActionPreference& record);
// The one flag that is set; None when none or several are.
ModifierFlag onlyModifierFlag(const ActionPreference& record);
// The flag of a modifier as the views number it (their ModifierType): 0 Shift, 1 Alt, 2 Ctrl,
// 3 the Windows key; any other number names no flag.
ModifierFlag modifierFlagOfType(int modifierType);
// Alt, Ctrl and Shift off, the Windows key on: where the views start before they set the four
// flags an action uses.
void resetModifiersToWindowsKey(ActionPreference& record);

// The click types, 1 ("click") to 5 ("fifth_click").
bool isClickActionType(int actionType);
// A click carrying modifiers that no list row writes: any flag on the clicks 2 to 5; several
// flags, or the Windows key alone, on the primary click. Only meaningful for the click types.
bool isCustomClick(const ActionPreference& record);

enum class ActionRule : std::uint8_t {
    // The record stays; the marker takes the none value. Values without a row are treated so.
    None,
    // A record of another type is cleared and takes the row's type; a record of this type keeps
    // everything (key, modifiers, program, macro, repetition).
    KeepSameType,
    // The record is cleared and takes the row's type, also when it had it already.
    Reset,
    // The record is cleared and becomes a click with the row's modifier flag.
    ModifierClick,
    // The record stays; the marker takes the custom value.
    Custom,
    // Nothing changes, not even the marker.
    Ignore,
};

struct MainActionRow {
    int value = 0;
    int actionType = -1; // the type the row writes; -1 for the rules that touch no record
    ActionRule rule = ActionRule::None;
    ModifierFlag modifier = ModifierFlag::None; // of a ModifierClick row
};

// How the tables spell their rows.
namespace mainactionrows {

// A row that writes a type.
constexpr MainActionRow row(int value, ActionType t, ActionRule rule, ModifierFlag modifier = ModifierFlag::None)
{
    return {value, static_cast<int>(t), rule, modifier};
}

// A row that writes no record.
constexpr MainActionRow marker(int value, ActionRule rule)
{
    return {value, -1, rule, ModifierFlag::None};
}

} // namespace mainactionrows

class MainActionTable {
public:
    // The rows, each value once, exactly one of them with the rule None: its value is the table's
    // none value, and values above it count as none. The custom value is that of the Custom row,
    // -1 without one.
    MainActionTable(std::initializer_list<MainActionRow> rows);

    int customValue() const { return customValue_; }
    int noneValue() const { return noneValue_; }
    // The row of a value; the none row for a value without one.
    const MainActionRow& row(int value) const;
    // Whether a value has a row of its own (the none row included).
    bool hasRow(int value) const;

    // Applies the rule of `value`'s row to the record and the marker: every rule but Custom and
    // Ignore leaves the marker at the none value. True when the write counts as a change: the
    // record's type changed (KeepSameType, Reset), it was not already a click with that flag
    // (ModifierClick), or the marker was not already custom (Custom).
    bool write(int value, ActionPreference& record, int& marker) const;

    // The value that writes the record's action. A click with exactly one modifier flag reads as
    // that flag's ModifierClick row when the table has one; any other click as the plain click
    // row. A type no row writes reads as the none value.
    int read(const ActionPreference& record) const;

private:
    static constexpr int kActionTypeSlots = 89; // 0 to 87, and 88 (no action chosen)
    static constexpr int kClickType = 1;

    std::vector<MainActionRow> rows_;           // by value, up to the none value
    std::array<int, kActionTypeSlots> valueOfType_; // -1: no row writes the type
    std::array<int, 5> valueOfModifierClick_;   // by ModifierFlag; -1: no such row
    int customValue_ = -1;
    int noneValue_ = 0;
};

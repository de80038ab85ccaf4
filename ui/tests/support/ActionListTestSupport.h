#pragma once
// What the tests of the views' action lists share: an enumeration's keys and values as the views
// see them, a test table's rows in the same form, a table's row of a value, and what clearing
// leaves of a record.

#include "common/preferences/ActionPreference.h"

#include <QMetaEnum>
#include <string>
#include <utility>
#include <vector>

namespace actionlists {

using Keys = std::vector<std::pair<std::string, int>>;

// The enumerators of a Q_ENUM, in declaration order.
template <typename Enum>
Keys keysOf()
{
    const QMetaEnum e = QMetaEnum::fromType<Enum>();
    Keys keys;
    for (int i = 0; i < e.keyCount(); ++i)
        keys.emplace_back(e.key(i), e.value(i));
    return keys;
}

// The named rows of a test table (rows with `name`, null for a row without an enumerator, and
// `value`).
template <typename Rows>
Keys keysOf(const Rows& rows)
{
    Keys keys;
    for (const auto& r : rows)
        if (r.name != nullptr)
            keys.emplace_back(r.name, r.value);
    return keys;
}

// The row of `value` in a test list (its `rows` point at a table as above); null when none.
template <typename List>
const auto* rowOf(const List& list, int value)
{
    for (const auto& r : *list.rows)
        if (r.value == value)
            return &r;
    return static_cast<decltype(&list.rows->front())>(nullptr);
}

// What clearAction leaves of `start`, with a new type.
inline ActionPreference cleared(const ActionPreference& start, int type)
{
    ActionPreference r = start;
    r.clearAction();
    r.setActionType(type);
    return r;
}

} // namespace actionlists

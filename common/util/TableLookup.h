#pragma once
// Lookups shared by the definition tables: keyed reads with a fall-back and name matching.
// None of them allocates.

#include "common/util/Utilities.h"

#include <map>
#include <string>
#include <string_view>

namespace tablelookup {

// A shared empty string, the fall-back of the name lookups.
inline const std::string& emptyString()
{
    static const std::string empty;
    return empty;
}

// The row's value, or nullptr when the table has no row for the key.
template <typename Key, typename Value, typename Compare, typename K>
const Value* findRow(const std::map<Key, Value, Compare>& table, const K& key)
{
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

// The row's value, or `fallback`. The result refers to `fallback` when there is no row: callers
// that return it by reference pass a fall-back that outlives them.
template <typename Key, typename Value, typename K>
const Value& valueOr(const std::map<Key, Value>& table, const K& key, const Value& fallback)
{
    const Value* value = findRow(table, key);
    return value ? *value : fallback;
}

// The first key, in ascending order, whose name equals `name` without regard to ASCII case;
// the fall-back for an empty name or when no name matches.
template <typename Key>
Key keyOfName(const std::map<Key, std::string>& table, std::string_view name, Key fallback)
{
    if (name.empty())
        return fallback;
    for (const auto& [key, rowName] : table) {
        if (iequals(rowName, name))
            return key;
    }
    return fallback;
}

} // namespace tablelookup

#pragma once
// The store's button actions, one per key, with an index for the per-device query the executive
// runs on every change of the foreground program: actions by stored model and program path.

#include "common/preferences/ActionPreference.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class ActionTable {
public:
    using Map = std::map<std::string, ActionPreference>;

    struct Entry {
        const std::string* key;
        const ActionPreference* action;
        int specificity;
    };

    // Every action in ascending key order.
    const Map& all() const { return actions_; }
    bool contains(const std::string& key) const { return actions_.count(key) != 0; }

    // Stores the action under its key, replacing one stored there.
    void put(ActionPreference action);
    // Erases every action `remove` picks; the number erased.
    template <typename Pick>
    std::size_t eraseIf(Pick remove)
    {
        const std::size_t erased = std::erase_if(
            actions_, [&remove](const Map::value_type& entry) { return remove(entry.second); });
        if (erased != 0)
            stale_ = true;
        return erased;
    }
    void clear();

    // The actions stored for exactly `model` whose context's program path, with every '\' made
    // '/', is exactly `path`, in ascending key order; null when there are none. Valid until the
    // table changes.
    const std::vector<Entry>* candidates(int model, const std::string& path) const;

private:
    void rebuild() const;

    Map actions_;
    mutable std::unordered_map<int, std::unordered_map<std::string, std::vector<Entry>>> index_;
    mutable bool stale_ = true;
};

// The path with every '\' replaced by '/'.
std::string withForwardSlashes(std::string path);

/*
 * Holds actions in a key-ordered map and builds, on demand, an index by model and by program path
 * with '\' made '/'. Put, clear and eraseIf only mark the index stale, and the next candidates
 * call rebuilds it, since every entry points into the map.
 */
#include "common/preferences/ActionTable.h"

#include <algorithm>
#include <utility>

std::string withForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void ActionTable::put(ActionPreference action)
{
    std::string key = action.key();
    actions_.insert_or_assign(std::move(key), std::move(action));
    stale_ = true;
}

void ActionTable::clear()
{
    actions_.clear();
    stale_ = true;
}

const std::vector<ActionTable::Entry>* ActionTable::candidates(int model, const std::string& path) const
{
    if (stale_)
        rebuild();
    const auto byModel = index_.find(model);
    if (byModel == index_.end())
        return nullptr;
    const auto byPath = byModel->second.find(path);
    return byPath == byModel->second.end() ? nullptr : &byPath->second;
}

void ActionTable::rebuild() const
{
    index_.clear();
    for (const auto& [key, action] : actions_) {
        // Walking the ordered map fills each list in ascending key order.
        index_[action.getDeviceModel()][withForwardSlashes(action.getProgramContextPath())].push_back(
            Entry{&key, &action, action.specificity()});
    }
    stale_ = false;
}

#pragma once
// The listener lists of requests and procedures: plain pointers, each listed at most once, the
// caller holding whatever lock guards the list.

#include <algorithm>
#include <vector>

template <typename Listener>
bool isListed(const std::vector<Listener*>& list, const Listener* listener)
{
    return std::find(list.begin(), list.end(), listener) != list.end();
}

// Appends `listener` unless it is null or already listed.
template <typename Listener>
void addOnce(std::vector<Listener*>& list, Listener* listener)
{
    if (listener != nullptr && !isListed(list, listener))
        list.push_back(listener);
}

template <typename Listener>
void removeEvery(std::vector<Listener*>& list, const Listener* listener)
{
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

#pragma once
// Controllers that a parent controller keeps in shared lists and hands to the views. When the last
// holder lets one go (a rebuild drops it, a new composition replaces it) the views may still be
// running a handler on it, or the release may happen inside a call that it made itself: it is
// deleted on a later turn of the event loop. When its parent goes, the parent first adopts it
// (`releaseWithParent`), and it is deleted at once: nothing of it is left for an event loop that
// may never run again.

#include <QObject>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

struct SharedViewControllerDeleter {
    void operator()(QObject* controller) const
    {
        if (controller->parent() != nullptr)
            delete controller;
        else
            controller->deleteLater();
    }
};

// A new controller without a Qt parent, deleted as above.
template <typename Controller>
std::shared_ptr<Controller> makeSharedViewController()
{
    return std::shared_ptr<Controller>(new Controller(), SharedViewControllerDeleter {});
}

// For a parent's destructor: its controllers are deleted with it once it lets go of them.
template <typename List>
void releaseWithParent(QObject* parent, List& controllers)
{
    for (const auto& controller : controllers)
        if (controller)
            controller->setParent(parent);
    controllers.clear();
}

// A list of controllers matched again to its records by object, never by value: the controller of
// a record still there is kept (the views' object stays valid), in the records' order, and `make`
// (record) makes one for a new record. `controllers` becomes the new list; the controllers left
// over are returned for the caller to let go.
template <typename Controller, typename Record, typename BoundRecord, typename Make>
std::vector<std::shared_ptr<Controller>> rematchControllers(std::vector<std::shared_ptr<Controller>>& controllers,
                                                            std::vector<std::shared_ptr<Record>> records,
                                                            BoundRecord boundRecord, Make make)
{
    std::vector<std::shared_ptr<Controller>> previous = std::move(controllers);
    std::vector<std::shared_ptr<Controller>> rebuilt;
    rebuilt.reserve(records.size());
    for (std::shared_ptr<Record>& record : records) {
        const auto kept = std::find_if(previous.begin(), previous.end(), [&](const std::shared_ptr<Controller>& c) {
            return boundRecord(*c) == record;
        });
        if (kept != previous.end()) {
            rebuilt.push_back(std::move(*kept));
            previous.erase(kept);
        } else {
            rebuilt.push_back(make(std::move(record)));
        }
    }
    controllers = std::move(rebuilt);
    return previous;
}

#pragma once
// Controllers that a parent controller keeps in shared lists and hands to the views. When the last
// holder lets one go (a rebuild drops it, a new composition replaces it) the views may still be
// running a handler on it, or the release may happen inside a call that it made itself: it is
// deleted on a later turn of the event loop. When its parent goes, the parent first adopts it
// (`releaseWithParent`), and it is deleted at once: nothing of it is left for an event loop that
// may never run again.

#include <QObject>
#include <memory>
#include <utility>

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

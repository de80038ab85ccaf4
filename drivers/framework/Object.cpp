/*
 * Manages the lifetime of framework objects. Each child is owned through its parent's list, and
 * teardown runs the children first, newest first, before the object's own work, cleanup callback
 * and context destructor. The object mutex guards only the children lists and is released before
 * any teardown work or callback runs, so those may create or delete other objects.
 */
#include "drivers/framework/Object.h"

#include "drivers/framework/System.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace wdf {

Object::~Object()
{
    // Normally the teardown has run; otherwise only the memory is given back (no callbacks run
    // from a destructor).
    if (context_) {
        contextType_->destroy(context_);
        ::operator delete(context_, std::align_val_t(contextType_->alignment));
    }
}

void Object::applyAttributes(const WDF_OBJECT_ATTRIBUTES* attributes)
{
    if (!attributes)
        return;
    cleanup_ = attributes->EvtCleanupCallback;
    if (const ContextTypeInfo* type = attributes->ContextTypeInfo) {
        // Storage follows the type's own size and alignment, matching the aligned delete in
        // teardown and in the destructor.
        context_ = ::operator new(type->size, std::align_val_t(type->alignment));
        type->construct(context_);
        contextType_ = type;
    }
}

void Object::adoptObject(std::unique_ptr<Object> child)
{
    std::lock_guard lock(system_->objectMutex());
    child->parent_ = this;
    children_.push_back(std::move(child));
}

std::unique_ptr<Object> Object::releaseChild(Object* child)
{
    std::lock_guard lock(system_->objectMutex());
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const std::unique_ptr<Object>& c) { return c.get() == child; });
    if (it == children_.end())
        return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    children_.erase(it);
    return owned;
}

void Object::teardown(Object* object)
{
    // The flag makes a repeated teardown of the same object do nothing, so callbacks and context
    // destruction run at most once.
    if (object->tornDown_)
        return;
    object->tornDown_ = true;
    for (;;) {
        std::unique_ptr<Object> child;
        {
            std::lock_guard lock(object->system_->objectMutex());
            if (object->children_.empty())
                break;
            // Each child is taken out under the lock and torn down without it; its unique_ptr
            // frees it at the end of the iteration.
            child = std::move(object->children_.back());
            object->children_.pop_back();
        }
        teardown(child.get());
    }
    object->onTeardown();
    if (object->cleanup_)
        object->cleanup_(object);
    if (object->context_) {
        object->contextType_->destroy(object->context_);
        ::operator delete(object->context_, std::align_val_t(object->contextType_->alignment));
        object->context_ = nullptr;
        object->contextType_ = nullptr;
    }
}

void Object::destroy(Object* object)
{
    if (!object->parent_)
        frameworkViolation("an object without a parent is deleted by its owner, not by a driver");
    teardown(object);
    // The returned owning pointer is a temporary destroyed at the end of this statement; if the
    // parent no longer lists the object, null comes back and nothing is freed here.
    object->parent_->releaseChild(object); // frees it
}

void frameworkViolation(const char* what)
{
    std::fprintf(stderr, "driver framework: %s\n", what);
    std::abort();
}

} // namespace wdf

NTSTATUS WdfObjectCreate(const WDF_OBJECT_ATTRIBUTES* attributes, WDFOBJECT* object)
{
    wdf::GeneralObject* created;
    const NTSTATUS status = wdf::createChildObject(attributes, wdf::FaultPoint::ObjectCreate, &created);
    *object = created;
    return status;
}

void WdfObjectDelete(WDFOBJECT object)
{
    if (object)
        wdf::Object::destroy(object);
}

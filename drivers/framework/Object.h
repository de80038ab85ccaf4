#pragma once
// Framework objects: every object has a parent (deleted with it), an optional typed context that
// is zeroed when the object is created, and an optional cleanup callback.

#include "drivers/framework/System.h"
#include "drivers/framework/WdfTypes.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace wdf {

class System;

// Describes a context type: the framework allocates it zeroed and then value-initialises it.
struct ContextTypeInfo {
    std::size_t size;
    std::size_t alignment;
    void (*construct)(void* storage);
    void (*destroy)(void* storage);
};

template <class T>
const ContextTypeInfo* contextTypeOf()
{
    static_assert(std::is_default_constructible_v<T>, "a context type must be default-constructible");
    static const ContextTypeInfo info{
        sizeof(T),
        alignof(T),
        [](void* storage) {
            std::memset(storage, 0, sizeof(T));
            ::new (storage) T();
        },
        [](void* storage) { static_cast<T*>(storage)->~T(); },
    };
    return &info;
}

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    System& system() const { return *system_; }
    Object* parent() const { return parent_; }
    // The context of the given type, or null when the object has none of that type.
    void* context(const ContextTypeInfo* type) const { return type == contextType_ ? context_ : nullptr; }

    // Runs the teardown of an object: its children first, newest first, then its own framework
    // work, its cleanup callback and its context. Ownership: an object with a parent is freed by
    // its parent; the owner of a root object frees it after the teardown.
    static void teardown(Object* object);
    // Tears an object that has a parent down and frees it.
    static void destroy(Object* object);

    // Applies the context and cleanup callback of `attributes` (may be null).
    void applyAttributes(const WDF_OBJECT_ATTRIBUTES* attributes);
    // Hands `child` to this object: it is torn down and freed with it.
    template <class T>
    T* adopt(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        adoptObject(std::unique_ptr<Object>(std::move(child)));
        return raw;
    }

protected:
    explicit Object(System& system) : system_(&system) {}
    // Framework work of an object's own type, run during its teardown after its children are gone.
    virtual void onTeardown() {}

private:
    void adoptObject(std::unique_ptr<Object> child);
    std::unique_ptr<Object> releaseChild(Object* child);

    System* system_;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    const ContextTypeInfo* contextType_ = nullptr;
    void* context_ = nullptr;
    PFN_WDF_OBJECT_CONTEXT_CLEANUP cleanup_ = nullptr;
    bool tornDown_ = false;
};

// An object with no behaviour of its own (a holder of a context).
class GeneralObject final : public Object {
public:
    explicit GeneralObject(System& system) : Object(system) {}
};

// Creates an object of type T (constructed from the system and `args`) under the parent that
// `attributes` names, unless a failure is scripted at `point`.
template <class T, class... Args>
NTSTATUS createChildObject(const WDF_OBJECT_ATTRIBUTES* attributes, FaultPoint point, T** created, Args&&... args)
{
    *created = nullptr;
    if (!attributes || !attributes->ParentObject)
        return STATUS_INVALID_PARAMETER;
    System& system = attributes->ParentObject->system();
    if (const NTSTATUS fault = system.takeFault(point); !NT_SUCCESS(fault))
        return fault;
    auto object = std::make_unique<T>(system, std::forward<Args>(args)...);
    object->applyAttributes(attributes);
    *created = attributes->ParentObject->adopt(std::move(object));
    return STATUS_SUCCESS;
}

// Stops the program on a use of the framework that the kernel would answer with a bug check.
[[noreturn]] void frameworkViolation(const char* what);

} // namespace wdf

// The typed context of an object, or null when it has none of type T.
template <class T>
T* WdfObjectGetTypedContext(WDFOBJECT object)
{
    return object ? static_cast<T*>(object->context(wdf::contextTypeOf<T>())) : nullptr;
}

template <class T>
WDF_OBJECT_ATTRIBUTES WDF_OBJECT_ATTRIBUTES_INIT_CONTEXT_TYPE()
{
    WDF_OBJECT_ATTRIBUTES attributes;
    attributes.ContextTypeInfo = wdf::contextTypeOf<T>();
    return attributes;
}

// Creates a general object; the attributes must name a parent.
NTSTATUS WdfObjectCreate(const WDF_OBJECT_ATTRIBUTES* attributes, WDFOBJECT* object);
// Deletes an object with its children.
void WdfObjectDelete(WDFOBJECT object);

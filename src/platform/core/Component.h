#pragma once

#include "platform/core/ClassTable.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string_view>
#include <type_traits>

namespace engine {

class Reflector;
class Node;
template <class T> class Ref;
class Engine;
class Collider;
struct Collision;

// Declares a component's class name, the name by which scenes, scripts and the component
// registry know it.
#define ENGINE_COMPONENT(ClassName)                                                                          \
public:                                                                                                      \
    static constexpr std::string_view kClassName = #ClassName;                                               \
    std::string_view className() const override {                                                            \
        return kClassName;                                                                                   \
    }                                                                                                        \
                                                                                                             \
private:

// Which per-frame callbacks a class overrides, so that the frame loop only calls those, and
// which lifecycle callbacks it leaves as they are (empty), so that waking a tree does not call
// them. A component attached without bits is called for everything.
enum CallbackBits : unsigned {
    kCallsUpdate = 1u << 0,
    kCallsFixedUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
    kLeavesAwake = 1u << 3,
    kLeavesOnEnable = 1u << 4,
    kLeavesOnDisable = 1u << 5,
};
constexpr unsigned kPerFrameCallbacks = kCallsUpdate | kCallsFixedUpdate | kCallsLateUpdate;

// A behaviour attached to one node. The engine calls it at the lifecycle moments below; a
// component starts and stops its own routines, which die with it.
class Component : public Object {
public:
    Component() = default;

    virtual std::string_view className() const = 0;
    // Lists the fields (and button-bound operations) that scenes, copies and scripts see.
    virtual void reflect(Reflector& r);
    // Lower runs first within one phase; components that others look up in their Start use it.
    virtual int executionOrder() const { return 0; }

    Node& node() const { return *node_; }
    // False only while the component is being constructed, before it joins its node.
    bool hasNode() const { return node_ != nullptr; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }

    // --- lifecycle, overridden by game components -----------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnParticleCollision(Node&) {}

    // --- routines -------------------------------------------------------------------------
    // Runs the routine at once up to its first wait; it then resumes from the frame loop.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // --- conveniences on the node ---------------------------------------------------------
    template <class T> T* getComponent() const;
    template <class T> Ref<T> getComponentRef() const;

    unsigned callbackBits() const { return callbacks_; }

    // The offsets of this component's class to the types it was looked up as.
    detail::ClassTable& classTable() const {
        if (!classTable_) classTable_ = &detail::ClassTable::of(typeid(*this));
        return *classTable_;
    }

private:
    friend class Node;
    friend class Engine;
    friend class ComponentRegistry;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    unsigned callbacks_ = 0;
    mutable detail::ClassTable* classTable_ = nullptr;
};

// The component as a T (a class it derives from or an interface it implements), null when it
// is none: dynamic_cast, worked out once per class and type.
template <class T> T* componentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>)
        return c;
    else
        return c ? detail::cachedCast<T>(c, c->classTable()) : nullptr;
}
template <class T> const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

namespace detail {
template <class T> constexpr unsigned callbackBitsOf() {
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        bits |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kCallsLateUpdate;
    if constexpr (std::is_same_v<decltype(&T::Awake), void (Component::*)()>) bits |= kLeavesAwake;
    if constexpr (std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) bits |= kLeavesOnEnable;
    if constexpr (std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) bits |= kLeavesOnDisable;
    return bits;
}
} // namespace detail

} // namespace engine

// Components are used together with their nodes.
#include "platform/core/Node.h"

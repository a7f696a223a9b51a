#pragma once
// Template lookups of Node; included at the end of Node.h.

namespace engine {

template <class T> T* Component::getComponent() const {
    return node_->getComponent<T>();
}

template <class T, class... Args> T* Node::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->classTable_ = &detail::classTableOf<T>();
    attach(std::move(component), detail::callbackBitsOf<T>());
    return raw;
}

template <class T> T* Node::getComponent() const {
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = componentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T> Ref<T> Node::getComponentRef() const {
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = componentCast<T>(c.get())) return Ref<T>(t, c.get());
    }
    return nullptr;
}

template <class T> Ref<T> Component::getComponentRef() const {
    return node_->getComponentRef<T>();
}

template <class T> std::vector<T*> Node::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void Node::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = componentCast<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        if (child->isDestroyed()) continue;
        child->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* Node::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* Node::getComponentInParent(bool includeInactive) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!includeInactive && !n->activeInHierarchy_) continue;
        if (T* t = n->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Node::getComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Node* n = this; n; n = n->parent_) {
        if (!includeInactive && !n->activeInHierarchy_) continue;
        for (T* t : n->getComponents<T>())
            out.push_back(t);
    }
    return out;
}

} // namespace engine

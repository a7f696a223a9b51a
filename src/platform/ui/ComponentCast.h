#pragma once

#include "platform/core/Component.h"

namespace engine::ui {

// dynamic_cast to an interface, remembered per component class: the layout and raycast walks
// ask every component of every node the same few questions each frame.
template <class T> T* componentAs(Component* c) {
    return componentCast<T>(c);
}

// The first enabled, not destroyed component of the node that is a T; null when none.
template <class T> T* enabledComponent(const Node& node) {
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        Component* c = node.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        if (T* t = componentAs<T>(c)) return t;
    }
    return nullptr;
}

} // namespace engine::ui

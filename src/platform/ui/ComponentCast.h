#pragma once

#include "platform/core/Component.h"

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

namespace engine::ui {

// dynamic_cast to an interface, remembered per component class: the layout and raycast walks
// ask every component of every node the same few questions each frame. Within one most-derived
// class the offset of a base is fixed, so it is found once by dynamic_cast and reused.
template <class T> T* componentAs(Component* c) {
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*c);
    auto it = offsets.find(type);
    if (it == offsets.end()) {
        T* cast = dynamic_cast<T*>(c);
        const std::ptrdiff_t offset =
            cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNone;
        it = offsets.emplace(type, offset).first;
    }
    return it->second == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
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

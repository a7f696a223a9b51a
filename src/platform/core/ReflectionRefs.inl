#pragma once
// The reference kinds of reflection; included at the end of Reflection.h.

#include "platform/core/Node.h"

namespace engine::detail {

template <class T> const RefType& refTypeOf() {
    static const RefType type{
        std::is_same_v<T, Node> ? "Node" : "Component",
        [](Object* o) { return o == nullptr || dynamic_cast<T*>(o) != nullptr; },
        [](Node* node) -> Object* {
            if (!node) return nullptr;
            if constexpr (std::is_same_v<T, Node>) {
                return node;
            } else {
                T* found = node->getComponent<T>();
                return found ? dynamic_cast<Object*>(found) : nullptr;
            }
        },
    };
    return type;
}

} // namespace engine::detail

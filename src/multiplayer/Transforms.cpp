/*
 * Destroys a node's direct children, at once or deferred, and does nothing for a null container.
 */
#include "multiplayer/Transforms.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

#include <vector>

namespace avicle {

void Transforms::DestroyChildren(engine::Node* container, bool destroyImediately) {
    if (!container) return;
    // Copied first, since destroying a child may change the list being indexed.
    std::vector<engine::Node*> children;
    for (std::size_t i = 0; i < container->childCount(); ++i)
        children.push_back(container->child(i));
    for (engine::Node* child : children) {
        if (destroyImediately)
            engine::destroyImmediate(child);
        else
            engine::destroy(child);
    }
}

} // namespace avicle

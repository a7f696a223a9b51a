#pragma once

namespace engine {
class Node;
}

namespace avicle {

// Small helpers on the scene tree.
namespace Transforms {
// Destroys every child of `container`: at once with `destroyImediately`, otherwise at the end of
// the frame.
void DestroyChildren(engine::Node* container, bool destroyImediately = false);
} // namespace Transforms

} // namespace avicle

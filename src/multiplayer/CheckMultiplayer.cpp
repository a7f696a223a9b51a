/*
 * Copies the ownership of the node's networked view into a plain flag once, on creation; a node
 * without such a view leaves the flag as it was.
 */
#include "multiplayer/CheckMultiplayer.h"

#include "platform/core/Node.h"
#include "platform/core/Reflection.h"
#include "platform/net/NetworkView.h"

namespace avicle {

void CheckMultiplayer::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.field("viewIsMine", viewIsMine);
}

void CheckMultiplayer::Awake() {
    if (auto* view = node().getComponent<engine::NetworkView>()) viewIsMine = view->isMine();
}

} // namespace avicle

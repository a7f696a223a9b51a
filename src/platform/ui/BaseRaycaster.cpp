/*
 * Keeps enabled raycasters listed with UiSystem and gives the order in which hits count, front
 * first. The comparison goes from raycaster to hit to node, and a later rule is asked only when
 * the earlier ones decide nothing.
 */
#include "platform/ui/BaseRaycaster.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void BaseRaycaster::OnEnable() {
    UiSystem::of(engine()).addRaycaster(*this);
}
void BaseRaycaster::OnDisable() {
    UiSystem::of(engine()).removeRaycaster(*this);
}

bool raycastFrontFirst(const RaycastResult& a, const RaycastResult& b) {
    const BaseRaycaster* ma = a.module.get();
    const BaseRaycaster* mb = b.module.get();
    if (ma != mb && ma && mb) {
        const Camera* ca = ma->eventCamera();
        const Camera* cb = mb->eventCamera();
        if (ca && cb && ca != cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority())
            return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.sortingGroup == b.sortingGroup && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (ma == mb) return a.index < b.index;
    const Node* na = a.node.get();
    const Node* nb = b.node.get();
    // Hits that cannot be told apart give false both ways, as a sort's comparison requires.
    if (!na || !nb || na == nb) return false;
    // The arguments are swapped, so the node later in the hierarchy counts as in front.
    return isBeforeInHierarchy(*nb, *na);
}

} // namespace engine

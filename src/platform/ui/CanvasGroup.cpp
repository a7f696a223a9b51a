/*
 * Combines the enabled groups at and above a node into one alpha, one interactable answer and one
 * raycast answer. The walk runs afresh on each call and keeps no result, so a changed field counts
 * from the next call. Enabling or disabling a group or a mask reports a structure change to the
 * UiSystem.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine {

void CanvasGroup::reflect(Reflector& r) {
    r.field("alpha", alpha);
    r.field("interactable", interactable);
    r.field("blocksRaycasts", blocksRaycasts);
    r.field("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::OnEnable() {
    UiSystem::of(engine()).structureChanged(node());
}
void CanvasGroup::OnDisable() {
    UiSystem::of(engine()).structureChanged(node());
}

namespace {
// Visits the enabled groups at and above the node, nearest first, up to one that ignores its
// parents; `fn` returns false to stop.
template <class Fn> void forEachGroup(const Node& node, Fn fn) {
    for (const Node* n = &node; n; n = n->parent()) {
        bool stop = false;
        for (std::size_t i = 0; i < n->componentCount(); ++i) {
            auto* g = ui::componentAs<CanvasGroup>(n->componentAt(i));
            if (!g || g->isDestroyed() || !g->enabled()) continue;
            if (!fn(*g)) return;
            // Stopping waits until the whole node has been visited, so other groups on the same
            // node still count.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
} // namespace

float groupAlpha(const Node& node) {
    float a = 1.0f;
    forEachGroup(node, [&](const CanvasGroup& g) {
        // Each alpha is clamped before multiplying, so 2 above 0.5 gives 0.5 and cannot brighten
        // the subtree.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool groupsAllowInteraction(const Node& node) {
    bool allowed = true;
    forEachGroup(node, [&](const CanvasGroup& g) {
        // Overwriting is enough: the walk ends at the first false, so true survives only if each
        // visited group allowed it.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool groupsBlockRaycasts(const Node& node) {
    bool blocks = true;
    forEachGroup(node, [&](const CanvasGroup& g) {
        blocks = g.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

void RectMask2D::reflect(Reflector&) {}
void RectMask2D::Awake() {
    rectData(node());
}
void RectMask2D::OnEnable() {
    UiSystem::of(engine()).structureChanged(node());
}
void RectMask2D::OnDisable() {
    UiSystem::of(engine()).structureChanged(node());
}

bool RectMask2D::containsScreenPoint(glm::vec2 screen, const Camera* camera) const {
    return rectangleContainsScreenPoint(node(), screen, camera);
}

} // namespace engine

#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Camera;

// Fades, disables and hides from the pointer a whole subtree at once. Groups multiply down the
// hierarchy unless one ignores the groups above it.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
};

// The product of the alphas of the enabled groups at and above the node (clamped to 0…1).
float groupAlpha(const Node& node);
// False when an enabled group at or above the node makes its subtree non-interactable.
bool groupsAllowInteraction(const Node& node);
// False when an enabled group at or above the node lets the pointer through its subtree.
bool groupsBlockRaycasts(const Node& node);

// Clips pointer hits to its rectangle: graphics below it are hit only inside it (a scroll
// view's viewport).
class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
public:
    void reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool containsScreenPoint(glm::vec2 screen, const Camera* camera) const;
};

} // namespace engine

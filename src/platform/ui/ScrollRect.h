#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/EventHandlers.h"

#include <glm/glm.hpp>

namespace engine {

// A view onto content larger than itself: dragging with the left button (or a finger) moves the
// content along the enabled directions, keeping it under the pointer from the press on. Elastic movement lets
// the content be pulled past its edges and springs it back; clamped movement stops it there. With inertia the
// content keeps moving after the release and slows by `decelerationRate` per second. A disabled scroll view
// ignores the pointer. Specialisations may override the drag handlers and pass (changed) events
// on to these.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<Node> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    // The visible area; the scroll view's own node when empty.
    Ref<Node> viewport;
    // The normalized position, whenever the content moved.
    Event<glm::vec2> onValueChanged;

    void reflect(Reflector& r) override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    glm::vec2 velocity() const { return velocity_; }
    void setVelocity(glm::vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = glm::vec2(0.0f); }
    bool isDragging() const { return dragging_; }
    // 0 at the left / bottom end of the content, 1 at the right / top end.
    glm::vec2 normalizedPosition();
    void setNormalizedPosition(glm::vec2 p);
    Node* viewRect() const;

private:
    void updateBounds();
    glm::vec2 calculateOffset(glm::vec2 delta) const;
    void setContentAnchoredPosition(glm::vec2 p);
    void setNormalizedAxis(float value, int axis);

    glm::vec2 viewMin_{0.0f}, viewMax_{0.0f}, contentMin_{0.0f}, contentMax_{0.0f};
    glm::vec2 pointerStart_{0.0f}, contentStart_{0.0f}, previous_{0.0f};
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    bool scrolling_ = false;
    bool hasPrevious_ = false;
};

} // namespace engine

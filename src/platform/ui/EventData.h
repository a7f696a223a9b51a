#pragma once

#include "platform/core/Node.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class BaseRaycaster;
class Camera;
class EventSystem;

// One thing under the pointer, as a raycaster found it.
struct RaycastResult {
    Ref<Node> node;
    Ref<BaseRaycaster> module;
    // Along the ray from the camera (0 on overlay canvases).
    float distance = 0.0f;
    // Drawing order inside the sorting group: higher draws later, in front.
    int depth = 0;
    int sortingOrder = 0;
    // What `depth` is counted within (a canvas that sorts by itself); depths of different
    // groups are not compared.
    const void* sortingGroup = nullptr;
    // The place in its raycaster's list.
    int index = 0;
    glm::vec2 screenPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
    glm::vec3 worldNormal{0.0f};

    bool isValid() const { return node && module; }
    Node* gameObject() const { return node.get(); }
};

// Sorts hits front-most first. Raycasters that sort by themselves (overlay canvases) go by
// their priorities; between camera-seen ones a deeper camera wins, then the sorting order,
// then the drawing depth within one group, then the nearer hit; last, the later in the
// hierarchy.
bool raycastFrontFirst(const RaycastResult& a, const RaycastResult& b);

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem_(system) {}
    virtual ~BaseEventData() = default;
    EventSystem* eventSystem() const { return eventSystem_; }
    bool used() const { return used_; }
    void use() { used_ = true; }
    void reset() { used_ = false; }

private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

// One pointer (a mouse button or a finger) as the event system tracks it across frames.
class PointerEventData : public BaseEventData {
public:
    enum InputButton : int { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* system = nullptr) : BaseEventData(system) {}

    // -1, -2, -3 for the mouse buttons, the finger id for touches.
    int pointerId = -1;
    int button = Left;
    // Screen pixels, origin bottom left.
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    Ref<Node> pointerEnter;
    // What took the press (its down handler, or its click handler when none).
    Ref<Node> pointerPress;
    Ref<Node> rawPointerPress;
    Ref<Node> lastPress;
    Ref<Node> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<Node>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;

    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool isPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

} // namespace engine

#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

// Turns the pointer (mouse buttons 0, 1, 2, or every finger while any touches) into interface
// events. Every frame each pointer is raycast against all enabled raycasters; the front-most
// hit is what the pointer is over.
// - A press sends pointer-down to that hit or the nearest node above it with a down handler;
//   that node (or, without one, the nearest click handler) holds the press. The nearest drag
//   handler becomes the candidate drag and hears initialize-potential-drag.
// - Moving past `pixelDragThreshold` pixels from the press starts the drag: begin-drag, then
//   drag on every move. A press holder that is not the dragged thing hears pointer-up then. A
//   dragged press never clicks.
// - The release sends pointer-up to the press holder, click when the pointer is still over the
//   same click handler and no drag started, then end-drag.
// - Enter and exit follow the hovered nodes; scrolling goes to the nearest scroll handler.
// - A press on something that cannot be selected clears the selected object.
// Only the first enabled event system (`current()`) works; it runs before other components'
// Update.
class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    Ref<Node> firstSelectedGameObject;
    int pixelDragThreshold = 10;

    void reflect(Reflector& r) override;
    int executionOrder() const override { return -1000; }
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    static EventSystem* current();

    Node* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one; null clears it.
    void setSelectedGameObject(Node* node, BaseEventData* data = nullptr);
    bool alreadySelecting() const { return selecting_; }

    // Every enabled raycaster's hits at the data's position, front-most first.
    void raycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // True when the pointer (-1 the mouse; a finger id) is over something a raycaster hits.
    bool isPointerOverGameObject(int pointerId = -1) const;
    // The state of a pointer as of this frame; null when it has not been seen.
    const PointerEventData* pointerData(int pointerId) const;

private:
    PointerEventData& pointer(int id);
    void processMouse();
    void processTouches();
    void raycastPointer(PointerEventData& d);
    void processPress(PointerEventData& d);
    void processRelease(PointerEventData& d);
    void processDrag(PointerEventData& d);
    void processEnterExit(PointerEventData& d, Node* entered);
    void deselectIfSelectionChanged(Node* pressed, BaseEventData& data);

    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    Ref<Node> selected_;
    bool selecting_ = false;
    mutable std::vector<RaycastResult> scratch_;
};

} // namespace engine

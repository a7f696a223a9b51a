#pragma once

#include "platform/ui/BaseRaycaster.h"

namespace engine {

// Lets the event system reach 3-D objects: a ray from its camera through the pointer finds the
// nearest collider, and the collider's node receives the pointer events (down, drag, up ...).
// It sits on the node of the camera it looks through.
class PhysicsRaycaster : public BaseRaycaster {
    ENGINE_COMPONENT(PhysicsRaycaster)
public:
    int eventMask = -1;
    float maxDistance = 1000.0f;

    void reflect(Reflector& r) override;
    void raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
};

} // namespace engine

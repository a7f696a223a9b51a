#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventData.h"

#include <climits>
#include <vector>

namespace engine {

class Camera;

// Finds what lies under a screen point for the event system: one per canvas (graphics) or per
// camera (3-D objects with colliders). Every enabled raycaster takes part; a subclass that
// overrides OnEnable or OnDisable calls these first.
//
// A raycaster fills `results` front-most first with its own hits; the event system merges the
// lists of all raycasters with raycastFrontFirst. Hits carry the raycaster, the node, the
// distance along the camera ray, the screen position and, for canvases, the sorting order and
// drawing depth, so that hits of different raycasters compare.
class BaseRaycaster : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    virtual void raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    // The camera whose view the hits are in; null for overlay canvases.
    virtual Camera* eventCamera() const = 0;
    // Raycasters that draw over everything seen by cameras (overlay canvases) return their
    // sorting order; others the lowest value.
    virtual int sortOrderPriority() const { return INT_MIN; }
    // Between equal sort priorities: the later drawn canvas, higher.
    virtual int renderOrderPriority() const { return INT_MIN; }
};

} // namespace engine

#pragma once

#include "platform/core/Ref.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class BaseRaycaster;
}

namespace avicle {

class I_ZR_Drag;
class I_ZR_Spot;

// What lies under a screen point, and which registered spot is nearest to a dragged thing.
class I_ZR_Raycaster {
public:
    virtual ~I_ZR_Raycaster() = default;
    virtual const std::vector<engine::Ref<engine::BaseRaycaster>>& AddRaycaster(engine::BaseRaycaster* raycaster) = 0;
    virtual const std::vector<engine::Ref<engine::BaseRaycaster>>& RemoveRaycaster(engine::BaseRaycaster* raycaster) = 0;
    virtual I_ZR_Drag* GetDragAtPosition(glm::vec2 position) = 0;
    virtual I_ZR_Spot* GetSpotAtPosition(glm::vec3 position) = 0;
    // The nearest spot of one kind (`isKind` tells the kind); ZR_Raycaster has a template for it.
    virtual I_ZR_Spot* FindClosestSpotOfType(I_ZR_Drag& drag, float maxDistance,
                                             const std::function<bool(I_ZR_Spot&)>& isKind) = 0;
    virtual I_ZR_Spot* FindClosestSpotForBlock(I_ZR_Drag& drag, float maxDistance) = 0;
};

} // namespace avicle

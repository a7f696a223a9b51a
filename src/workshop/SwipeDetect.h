#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace avicle {

class WorkShopManager;

// The battery job's swipes: down pulls the battery out, then up pushes it back in. Only the
// vertical direction of a swipe counts.
class SwipeDetect : public engine::Component {
    ENGINE_COMPONENT(SwipeDetect)
public:
    glm::vec2 firstPressPos{0.0f};
    glm::vec2 secondPressPos{0.0f};
    glm::vec2 currentSwipe{0.0f};
    bool step1 = false;
    engine::Ref<WorkShopManager> workShopManager;

    void reflect(engine::Reflector& r) override;
    void Update() override;

private:
    void swiped();
};

} // namespace avicle

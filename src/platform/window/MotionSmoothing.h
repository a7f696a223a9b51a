#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>

namespace engine {

class Node;

// Bodies move in physics steps (50 a second) while the screen shows 60 to 144 pictures a
// second; drawn where they stood, they would stutter. This remembers every simulated body's
// pose after each of the last two steps and draws it between them, by how far the frame's time
// is into the next step. A body moved outside the physics (a teleport, a block instruction) is
// drawn where it is.
class MotionSmoothing final : public EngineModule {
public:
    explicit MotionSmoothing(Engine& engine) : EngineModule(engine) {}
    // After the physics world's own step.
    int order() const override { return 1000; }
    void onFixedStep() override;

    // How far the frame's time is between the last two steps (0…1).
    float blend() const;
    // Collects this frame's corrections; call once before drawing.
    void prepare();
    // The matrix that draws `node` (and what hangs below a body) smoothed.
    glm::mat4 drawMatrix(const Node& node) const;

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Track {
        Ref<Node> node;
        Pose previous, current;
        bool hasPrevious = false;
    };
    std::unordered_map<const Node*, Track> tracks_;
    std::unordered_map<const Node*, glm::mat4> corrections_;
};

} // namespace engine

#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Turns the target to face a compass direction while moving it unit by unit.
class ZR_Cst_LookAtAndMove : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Cst_LookAtAndMove)
public:
    bool _firstPlay = true;
    float _timer = 0.0f;
    int _counter = 0;
    glm::vec3 _initialPosition{0.0f};
    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _direction{0.0f};

    void reflect(engine::Reflector& r) override;
    bool ExecuteInUpdate() const override { return true; }
    void Function() override;
    void OnStackActive() override;
    // "Up" +z, "Down" -z, "Right" +x, "Left" -x; anything else none.
    static glm::vec3 directionFor(const std::string& name);
};

} // namespace avicle

#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Slides the target along its forward direction, one whole unit every 0.2 seconds.
class ZR_Ins_SlideForward : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_SlideForward)
public:
    float _value = 0.0f;
    float _absValue = 0.0f;
    bool _firstPlay = true;
    float _timer = 0.0f;
    int _counter = 0;
    glm::vec3 _initialPosition{0.0f};

    void reflect(engine::Reflector& r) override;
    bool ExecuteInUpdate() const override { return true; }
    void Function() override;
    void OnStackActive() override;
    void OnButtonStop() override;
};

} // namespace avicle

#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Runs its body as many times as its count; a count that is negative or not whole never
// matches, so the body repeats until Stop.
class ZR_Ins_Repeat : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_Repeat)
public:
    int _counter = 0;
    float _value = 0.0f;

    void reflect(engine::Reflector& r) override;
    void Function() override;
    void OnStackActive() override;
    void OnButtonStop() override;
};

} // namespace avicle

#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Runs its body as many times as the whole part of its count, read before every pass; a count
// of 0 or less runs it never.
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

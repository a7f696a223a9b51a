#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Holds its stack for a number of seconds; called once a frame until the time has passed.
class ZR_Ins_Wait : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_Wait)
public:
    bool _firstPlay = true;
    float _counter = 0.0f;

    void reflect(engine::Reflector& r) override;
    bool ExecuteInUpdate() const override { return true; }
    void Function() override;
    void OnStackActive() override;
    void OnButtonStop() override;
};

} // namespace avicle

#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Runs its body once when its condition is "1" or "true".
class ZR_Ins_If : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_If)
public:
    bool _isFirstPlay = true;

    void reflect(engine::Reflector& r) override;
    void Function() override;
    void OnStackActive() override;
    void OnButtonStop() override;
};

} // namespace avicle

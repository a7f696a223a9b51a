#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Runs its first body when its condition holds ("1", or "true" in any letter case), else its second.
class ZR_Ins_IfElse : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_IfElse)
public:
    bool _isFirstPlay = true;

    void reflect(engine::Reflector& r) override;
    void Function() override;
    void OnStackActive() override;
    void OnButtonStop() override;
};

} // namespace avicle

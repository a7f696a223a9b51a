#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Fires the target when it is a spacecraft.
class ZR_Ins_SpacecraftShoot : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_SpacecraftShoot)
public:
    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle

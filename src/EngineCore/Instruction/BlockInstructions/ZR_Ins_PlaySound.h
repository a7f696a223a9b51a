#pragma once

#include "EngineCore/ZR_InstructionBase.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

// Plays the sound chosen in its drop-down, without waiting for it.
class ZR_Ins_PlaySound : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_PlaySound)
public:
    engine::Ref<engine::Dropdown> _dropdown;
    std::string _value;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    void Function() override;
};

} // namespace avicle

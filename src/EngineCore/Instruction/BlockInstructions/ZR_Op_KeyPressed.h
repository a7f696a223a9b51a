#pragma once

#include "EngineCore/ZR_InstructionBase.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

// "1" while its key is held, else "0".
class ZR_Op_KeyPressed : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_KeyPressed)
public:
    engine::Ref<engine::Dropdown> _dropdown;
    engine::KeyCode _key = engine::KeyCode::A;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    std::string Operation() override;
    // The selected name as a key; the A key when it is not one.
    void ParseKey();
};

} // namespace avicle

#pragma once

#include "EngineCore/ZR_InstructionBase.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

// Starts its stack every frame its key is held.
class ZR_Ins_WhenKeyPressed : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_WhenKeyPressed)
public:
    engine::Ref<engine::Dropdown> _dropdown;
    engine::KeyCode _key = engine::KeyCode::A;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    void Update() override;
    void Function() override;
    // The selected name as a key; the A key when it is not one.
    void ParseKey();
};

} // namespace avicle

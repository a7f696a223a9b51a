/*
 * Polls the key chosen in a drop-down and activates the stack while it is held. The choice is kept
 * parsed in _key, so Update does not read the drop-down each time.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_WhenKeyPressed.h"

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/ZR_KeyDropdown.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

using namespace engine;

void ZR_Ins_WhenKeyPressed::reflect(Reflector& r) {
    r.ref("_dropdown", _dropdown);
    r.field("_key", _key);
}

void ZR_Ins_WhenKeyPressed::OnStart() {
    _dropdown = inputDropdown();
    if (Dropdown* d = _dropdown.get()) {
        fillKeyDropdown(*d);
        // Keeps _key in step with later choices.
        d->onValueChanged.add(this, [this](int) { ParseKey(); });
    }
    // The first choice needs its own parse, made once the options are in; it also runs with no
    // drop-down.
    ParseKey();
}

void ZR_Ins_WhenKeyPressed::ParseKey() {
    _key = parseKeyDropdown(_dropdown.get());
}

void ZR_Ins_WhenKeyPressed::Update() {
    if (Input::getKey(_key))
        if (I_ZR_BlocksStack* stack = BlocksStack()) stack->SetIsActive(true);
}

void ZR_Ins_WhenKeyPressed::Function() {
    ExecuteSection(0);
}

} // namespace avicle

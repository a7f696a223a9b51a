/*
 * Answers "1" or "0" for the key held in _key, which is parsed from the drop-down at start and
 * again on each change of choice.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_KeyPressed.h"

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/ZR_KeyDropdown.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

using namespace engine;

void ZR_Op_KeyPressed::reflect(Reflector& r) {
    r.ref("_dropdown", _dropdown);
    r.field("_key", _key);
}

void ZR_Op_KeyPressed::OnStart() {
    _dropdown = inputDropdown();
    if (Dropdown* d = _dropdown.get()) {
        fillKeyDropdown(*d);
        d->onValueChanged.add(this, [this](int) { ParseKey(); });
    }
    // Runs after the options are filled, so that _key matches the initial selection before the
    // first Operation call.
    ParseKey();
}

void ZR_Op_KeyPressed::ParseKey() {
    _key = parseKeyDropdown(_dropdown.get());
}

std::string ZR_Op_KeyPressed::Operation() {
    return Input::getKey(_key) ? "1" : "0";
}

} // namespace avicle

#pragma once

#include "platform/input/KeyCode.h"

namespace engine {
class Dropdown;
}

namespace avicle {

// The key drop-down of the key trigger and the key operation: every key name in the key-code
// list's order, "A" selected.
void fillKeyDropdown(engine::Dropdown& dropdown);
// The selected name as a key; the A key (code 97) when it is not one.
engine::KeyCode parseKeyDropdown(const engine::Dropdown* dropdown);

} // namespace avicle

#pragma once

#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchJoystick.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

// Scene builders' pieces, placed under an interface node with their centre at `position` from
// the parent's `anchor` point (0…1 of its rectangle).
// A joystick: a round base `size` across that takes the pointer, and a knob half as big.
TouchJoystick& addTouchJoystick(Node& parent, std::string name, glm::vec2 position, float size,
                                std::string horizontalAxis, std::string verticalAxis,
                                glm::vec2 anchor = {0, 0});
// A button holding `key`.
TouchButton& addTouchButton(Node& parent, std::string name, glm::vec2 position, glm::vec2 size, KeyCode key,
                            glm::vec2 anchor = {0, 0});

} // namespace engine

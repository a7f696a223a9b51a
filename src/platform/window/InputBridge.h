#pragma once

#include "platform/input/KeyCode.h"

#include <glm/glm.hpp>
#include <map>
#include <optional>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputSystem;

// Turns window events into the engine's input: keys by their key codes, typed text, the mouse
// (its left button is the first finger; y flipped to the bottom-left origin), the wheel, real
// touches, gamepads as named axes and buttons. Holding Alt while the left button is down adds a
// second finger mirrored around where the press began (pinch); Alt+Shift moves it alongside
// (two-finger drag).
class InputBridge {
public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kSecondFinger = 1;
    static constexpr int kTouchFingerBase = 10;

    explicit InputBridge(InputSystem& input) : input_(input) {}
    ~InputBridge();

    // `windowSize` in window coordinates, `pixels` the drawable's size (they differ on
    // high-density screens).
    void handle(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 pixels);

    static std::optional<KeyCode> keyCode(int sdlKey);
    // A point in window coordinates (y down) as engine screen pixels (y up).
    static glm::vec2 toScreen(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 pixels);

private:
    void mouseMoved(glm::vec2 at);
    void secondFinger(glm::vec2 at, bool down);
    void gamepadAxis(int axis, float value);

    InputSystem& input_;
    bool leftDown_ = false;
    glm::vec2 pressedAt_{0.0f};
    bool secondDown_ = false;
    bool mirror_ = true;
    std::map<int, _SDL_GameController*> pads_;
};

} // namespace engine

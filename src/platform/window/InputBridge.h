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

    // Where the window shows the game: the window's size in its own coordinates, the
    // drawable's in pixels (larger on high-density screens), and the game's part of the
    // drawable (x, y, width, height from the bottom left; smaller when the scene asks for the
    // other orientation).
    struct Frame {
        glm::ivec2 window{0};
        glm::ivec2 drawable{0};
        glm::ivec4 game{0};
    };
    void handle(const SDL_Event& e, const Frame& frame);

    static std::optional<KeyCode> keyCode(int sdlKey);
    // A point in window coordinates (y down) as engine screen pixels (y up, from the game's
    // bottom-left corner).
    static glm::vec2 toScreen(glm::vec2 window, const Frame& frame);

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

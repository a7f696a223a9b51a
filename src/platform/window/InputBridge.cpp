/*
 * Translates SDL events into calls on the input system, one event at a time through handle. Mouse
 * positions pass through toScreen; the left button then drives a simulated finger, and mouseMoved
 * and secondFinger add a second one while Alt is held. These share leftDown_, pressedAt_,
 * secondDown_ and mirror_, and the press point and mode must be set before secondFinger first
 * runs, as it computes its position from them. Gamepads are opened and closed as they come and go,
 * and their sticks all feed the same four named axes.
 */
#include "platform/window/InputBridge.h"

#include "platform/input/InputSystem.h"

#include <SDL.h>
#include <cmath>

namespace engine {

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    KeyCode code;
};

// Keys that lie outside the consecutive runs keyCode handles by arithmetic; searched from the top,
// so the first match wins.
const KeyPair kKeys[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
    {SDLK_CLEAR, KeyCode::Clear},         {SDLK_RETURN, KeyCode::Return},
    {SDLK_PAUSE, KeyCode::Pause},         {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, KeyCode::Space},         {SDLK_QUOTE, KeyCode::Quote},
    {SDLK_COMMA, KeyCode::Comma},         {SDLK_MINUS, KeyCode::Minus},
    {SDLK_PERIOD, KeyCode::Period},       {SDLK_SLASH, KeyCode::Slash},
    {SDLK_SEMICOLON, KeyCode::Semicolon}, {SDLK_EQUALS, KeyCode::Equals},
    {SDLK_LEFTBRACKET, KeyCode::LeftBracket}, {SDLK_BACKSLASH, KeyCode::Backslash},
    {SDLK_RIGHTBRACKET, KeyCode::RightBracket}, {SDLK_BACKQUOTE, KeyCode::BackQuote},
    {SDLK_DELETE, KeyCode::Delete},       {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},      {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},      {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},           {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},       {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},  {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},       {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RGUI, KeyCode::RightCommand},   {SDLK_LGUI, KeyCode::LeftCommand},
};

// Raw -32768 divides to slightly below -1, hence the clamp. The range is not stretched after the
// dead zone: raw 4915 reads 0, while 4916 reads about 0.15.
float stick(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    // A dead zone, so a resting stick reads 0.
    return std::abs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

} // namespace

// Closes the pads still open, so the bridge has to go before SDL's game controller subsystem is
// shut down.
InputBridge::~InputBridge() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

std::optional<KeyCode> InputBridge::keyCode(int sdlKey) {
    // Offsets within a run carry over, so both enums must keep these runs consecutive: SDLK_c is
    // SDLK_a + 2 and becomes KeyCode::A + 2.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + sdlKey - SDLK_0);
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + sdlKey - SDLK_KP_1);
    // SDL numbers keypad 0 after keypad 9, so it can't join the run above. F13 likewise does not
    // follow F12 in SDL's numbering, which is why the function keys take two ranges.
    if (sdlKey == SDLK_KP_0) return KeyCode::Keypad0;
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + sdlKey - SDLK_F1);
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + sdlKey - SDLK_F13);
    for (const KeyPair& k : kKeys)
        if (k.sdl == sdlKey) return k.code;
    return std::nullopt;
}

glm::vec2 InputBridge::toScreen(glm::vec2 window, const Frame& f) {
    // With an 800×600 window, a 1600×1200 drawable and the game at (100, 0), the point (50, 100)
    // scales to (100, 200), flips to (100, 1000) and ends as (0, 1000). Points outside the game
    // are not clamped and may be negative. A window size of 0 falls back to scale 1 instead of
    // dividing by zero.
    const glm::vec2 scale(f.window.x > 0 ? static_cast<float>(f.drawable.x) / static_cast<float>(f.window.x) : 1.0f,
                          f.window.y > 0 ? static_cast<float>(f.drawable.y) / static_cast<float>(f.window.y) : 1.0f);
    const glm::vec2 drawable(window.x * scale.x, static_cast<float>(f.drawable.y) - window.y * scale.y);
    return drawable - glm::vec2(f.game.x, f.game.y);
}

void InputBridge::handle(const SDL_Event& e, const Frame& frame) {
    auto at = [&](int x, int y) { return toScreen({static_cast<float>(x), static_cast<float>(y)}, frame); };
    const glm::vec2 pixels(frame.drawable);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key counts as one press; repeated characters still arrive through SDL_TEXTINPUT.
        if (e.key.repeat) break;
        if (const auto code = keyCode(e.key.keysym.sym)) input_.injectKey(*code, e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        input_.injectText(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // a finger already sent its own event
        mouseMoved(at(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const glm::vec2 p = at(e.button.x, e.button.y);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
            // Ignores a second press or a release without a press, for instance from two mice, so
            // each Began is matched by one Ended.
            if (down == leftDown_) break;
            leftDown_ = down;
            if (down) pressedAt_ = p;
            input_.injectTouch(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, p);
            const SDL_Keymod mods = SDL_GetModState();
            if (down && (mods & KMOD_ALT)) {
                // The mode is fixed when the second finger goes down; pressing or letting go of
                // Shift later in the drag doesn't switch it. In mirrored mode both fingers start
                // on the same point.
                mirror_ = !(mods & KMOD_SHIFT);
                secondFinger(p, true);
            }
            if (!down && secondDown_) secondFinger(p, false);
        } else {
            const int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            // The position goes first, so the button change happens where the pointer now is.
            // Buttons other than right and middle only move the pointer.
            input_.injectPointerPosition(p);
            if (button >= 0) input_.injectPointerButton(button, down);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        // SDL negates the wheel values when the system scrolls in the flipped direction; this
        // turns them back.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input_.injectScroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
        break;
    }
    // Touches bypass toScreen, as they scale straight to the drawable: (0.25, 0.25) of 1600×1200
    // is (400, 900) before the game's corner is taken off.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are 0…1 of the window.
        const glm::vec2 p = glm::vec2(e.tfinger.x * pixels.x, (1.0f - e.tfinger.y) * pixels.y) -
                            glm::vec2(frame.game.x, frame.game.y);
        const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        // The base keeps real touches clear of simulated fingers 0 and 1: id 3 becomes finger 13.
        input_.injectTouch(kTouchFingerBase + static_cast<int>(e.tfinger.fingerId % 1000), phase, p);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here but an instance id in the removal event, so the map is
        // keyed by the instance id.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            // An unplugged pad sends no more motion, so its sticks are centred here; SDL numbers
            // the four stick axes 0 to 3.
            for (int axis = 0; axis < 4; ++axis)
                gamepadAxis(axis, 0.0f);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        // The triggers come in as axes too, and gamepadAxis drops them.
        gamepadAxis(e.caxis.axis, stick(e.caxis.value));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < 20)
            input_.injectKey(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + e.cbutton.button),
                             e.type == SDL_CONTROLLERBUTTONDOWN, InputSource::Gamepad);
        break;
    default:
        break;
    }
}

void InputBridge::mouseMoved(glm::vec2 p) {
    if (leftDown_) {
        input_.injectTouch(kMouseFinger, TouchPhase::Moved, p);
        const bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
        // Alt pressed in mid-drag moves the mirror point to the current position, so the second
        // finger starts there and not across the original press point.
        if (alt && !secondDown_) {
            mirror_ = !(SDL_GetModState() & KMOD_SHIFT);
            pressedAt_ = p;
        }
        // Still called once after Alt is let go, with `alt` false, to lift the second finger while
        // the first stays down.
        if (alt || secondDown_) secondFinger(p, alt);
    } else {
        input_.injectPointerPosition(p);
    }
}

// The second finger: mirrored around the press point, or beside the first at a fixed offset.
void InputBridge::secondFinger(glm::vec2 p, bool down) {
    // Pressed at (400, 300) and now at (430, 320), the mirrored finger is at (370, 280); the one
    // alongside would be at (550, 320).
    const glm::vec2 other = mirror_ ? 2.0f * pressedAt_ - p : p + glm::vec2(120.0f, 0.0f);
    if (!down) {
        if (secondDown_) input_.injectTouch(kSecondFinger, TouchPhase::Ended, other);
        secondDown_ = false;
        return;
    }
    input_.injectTouch(kSecondFinger, secondDown_ ? TouchPhase::Moved : TouchPhase::Began, other);
    secondDown_ = true;
}

// Left stick: "Horizontal" and "Vertical"; right stick: the right-hand flight axes.
void InputBridge::gamepadAxis(int axis, float value) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        input_.injectAxis("Horizontal", value, InputSource::Gamepad);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        // SDL's stick y grows downwards; negated, pushing up gives a positive value.
        input_.injectAxis("Vertical", -value, InputSource::Gamepad);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        input_.injectAxis("Horizontal_Right", value, InputSource::Gamepad);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        input_.injectAxis("Horizontal_UpDown", value, InputSource::Gamepad);
        break;
    default:
        break;
    }
}

} // namespace engine

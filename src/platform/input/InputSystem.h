#pragma once

#include "platform/core/EngineModule.h"
#include "platform/input/Clipboard.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Screen.h"
#include "platform/input/Touch.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Who holds a key or feeds an axis. A key is held while any source holds it.
enum class InputSource : unsigned { Keyboard = 0, Pointer = 1, Gamepad = 2, TouchKit = 3, Script = 4 };

// The devices as the game sees them frame by frame. Events injected between two frames (by the
// window, the scenario runner or tests) become visible when the next frame's input advances:
// a key pressed then is "down" for exactly that frame, "up" for the frame it is released.
class InputSystem : public EngineModule {
public:
    explicit InputSystem(Engine& engine);
    int order() const override { return -100; }
    void onInputAdvance() override;

    // --- injection ------------------------------------------------------------------------
    void injectKey(KeyCode code, bool down, InputSource source = InputSource::Keyboard);
    void injectPointerButton(int button, bool down);
    void injectPointerPosition(const glm::vec2& pixels);
    void injectScroll(const glm::vec2& delta);
    void injectTouch(int id, TouchPhase phase, const glm::vec2& pixels);
    void injectText(std::string_view text);
    // Holds a raw axis value until changed (0 lets the axis go).
    void injectAxis(std::string_view name, float value, InputSource source = InputSource::Script);
    // Axes fed by a kit (on-screen joysticks): asked for a value on every query; nullopt when
    // the provider has nothing for that name.
    using AxisProvider = std::function<std::optional<float>(std::string_view name)>;
    int addAxisProvider(AxisProvider provider);
    void removeAxisProvider(int id);
    // How fast a filtered axis eases towards its raw value, units a second.
    static constexpr float kAxisRate = 3.0f;
    // A named axis driven by keys: +1 while a positive key is held, −1 for a negative one. Its
    // filtered value falls back to 0 at `gravity` units a second once no key is held (keys that
    // stand in for a spring-loaded stick let go at once).
    void defineAxis(std::string name, std::vector<KeyCode> positive, std::vector<KeyCode> negative,
                    float gravity = kAxisRate);

    // --- queries --------------------------------------------------------------------------
    bool getKey(KeyCode code) const;
    bool getKeyDown(KeyCode code) const;
    bool getKeyUp(KeyCode code) const;
    // Held on a real device (keyboard, gamepad, or a script standing in for them), not by an
    // on-screen control.
    bool getKeyOnDevice(KeyCode code) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return pointer_; }
    glm::vec2 mouseDelta() const { return pointerDelta_; }
    glm::vec2 mouseScrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::string& inputString() const { return text_; }
    // Filtered: eases towards the raw value at 3 units a second (back towards 0 at the axis's
    // gravity), to 0 at once when the direction reverses.
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    bool hasAxis(std::string_view name) const;

    ScreenState& screen() { return screen_; }
    // Copy and paste go through it; in memory until the window installs the desktop's.
    Clipboard& clipboard() { return *clipboard_; }
    void setClipboard(std::unique_ptr<Clipboard> clipboard);

private:
    struct KeyState {
        unsigned holders = 0;
        bool held = false;
        bool down = false;
        bool up = false;
        bool releasePending = false;
    };
    struct KeyEvent {
        KeyCode code;
        bool down;
        InputSource source;
    };
    struct TouchEvent {
        int id;
        TouchPhase phase;
        glm::vec2 position;
    };
    struct Axis {
        std::vector<KeyCode> positive, negative;
        float gravity = kAxisRate;
        float raw = 0.0f;
        float filtered = 0.0f;
        std::map<unsigned, float> injected;
    };

    void applyKeyEvent(const KeyEvent& e);
    void advanceTouches(float dt);
    float providedAxis(std::string_view name, bool& found) const;
    void defineKeyAxis(std::string name, std::vector<KeyCode> positive, std::vector<KeyCode> negative,
                       float gravity = kAxisRate);

    std::array<KeyState, kKeyCodeLimit> keys_{};
    std::vector<KeyEvent> keyEvents_;
    glm::vec2 pointer_{0.0f}, pendingPointer_{0.0f}, lastPointer_{0.0f}, pointerDelta_{0.0f};
    glm::vec2 scroll_{0.0f}, pendingScroll_{0.0f};
    std::vector<Touch> touches_;
    std::vector<TouchEvent> touchEvents_;
    std::map<int, float> touchLastChange_;
    int primaryTouch_ = -1;
    std::string text_, pendingText_;
    std::map<std::string, Axis, std::less<>> axes_;
    std::vector<std::pair<int, AxisProvider>> providers_;
    int nextProvider_ = 1;
    ScreenState screen_;
    std::unique_ptr<Clipboard> clipboard_ = std::make_unique<MemoryClipboard>();
};

// The game's view of the current engine's input.
class Input {
public:
    static bool getKey(KeyCode code);
    static bool getKeyDown(KeyCode code);
    static bool getKeyUp(KeyCode code);
    static bool anyKey();
    static bool anyKeyDown();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    static glm::vec2 mouseScrollDelta();
    static int touchCount();
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    static const std::string& inputString();
    static InputSystem& system();
};

} // namespace engine

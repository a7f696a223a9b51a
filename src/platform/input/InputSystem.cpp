/*
 * Turns events injected between frames into key, pointer, touch and axis state that holds until
 * the next advance. The inject methods queue, accumulate or store their input; onInputAdvance then
 * applies keys, pointer, scroll, text, touches and finally axes, and the queries read the result.
 * Axes come last because they are computed from the same frame's keys, pointer movement and
 * scroll. Axis providers bypass this step: they are called at query time. Input and Screen forward
 * to the current engine's InputSystem.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Scales pointer pixels and scroll alike: a move of 20 pixels gives a raw value of 2, as these
// values are not clamped to the -1 to 1 range.
constexpr float kMouseSensitivity = 0.1f;

// Codes outside the array share slot 0, so a lookup always stays within keys_; anyKey and
// anyKeyDown skip that slot.
int index(KeyCode code) {
    const int i = static_cast<int>(code);
    return i >= 0 && i < kKeyCodeLimit ? i : 0;
}
} // namespace

InputSystem::InputSystem(Engine& engine) : EngineModule(engine) {
    defineKeyAxis("Horizontal", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow});
    defineKeyAxis("Vertical", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow});
    // The mouse axes have no keys: onInputAdvance fills them by name. They must still be defined,
    // because it visits only the entries of axes_.
    defineKeyAxis("Mouse X", {}, {});
    defineKeyAxis("Mouse Y", {}, {});
    defineKeyAxis("Mouse ScrollWheel", {}, {});
}

void InputSystem::defineAxis(std::string name, std::vector<KeyCode> positive, std::vector<KeyCode> negative,
                             float gravity) {
    defineKeyAxis(std::move(name), std::move(positive), std::move(negative), gravity);
}

void InputSystem::defineKeyAxis(std::string name, std::vector<KeyCode> positive,
                                std::vector<KeyCode> negative, float gravity) {
    // Redefining an axis replaces its keys and gravity but keeps its current raw, filtered and
    // injected values.
    Axis& a = axes_[std::move(name)];
    a.positive = std::move(positive);
    a.negative = std::move(negative);
    // Zero, negative, infinite or NaN gravity is replaced by kAxisRate, so a released axis can
    // still fall back to 0.
    a.gravity = std::isfinite(gravity) && gravity > 0.0f ? gravity : kAxisRate;
}

// --- injection -------------------------------------------------------------------------------

void InputSystem::injectKey(KeyCode code, bool down, InputSource source) {
    keyEvents_.push_back({code, down, source});
}

void InputSystem::injectPointerButton(int button, bool down) {
    // Buttons are consecutive offsets from Mouse0, up to Mouse6; other numbers are dropped.
    if (button < 0 || button > 6) return;
    injectKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down, InputSource::Pointer);
}

void InputSystem::injectPointerPosition(const glm::vec2& pixels) {
    // Only the last position before the advance counts, while scroll and text add up.
    pendingPointer_ = pixels;
}
void InputSystem::injectScroll(const glm::vec2& delta) {
    pendingScroll_ += delta;
}
void InputSystem::injectText(std::string_view text) {
    pendingText_ += text;
}

// Which finger drives the pointer is settled here, at injection, not in the frame step. If fingers
// 3 and 5 go down in that order, 3 moves the pointer and holds button 0. When 3 lifts, 5 does not
// take over; the next finger to begin does.
void InputSystem::injectTouch(int id, TouchPhase phase, const glm::vec2& pixels) {
    touchEvents_.push_back({id, phase, pixels});
    // The first finger also drives the primary pointer.
    if (phase == TouchPhase::Began && primaryTouch_ < 0) {
        primaryTouch_ = id;
        injectPointerPosition(pixels);
        injectPointerButton(0, true);
    } else if (id == primaryTouch_) {
        injectPointerPosition(pixels);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            injectPointerButton(0, false);
            primaryTouch_ = -1;
        }
    }
}

void InputSystem::injectAxis(std::string_view name, float value, InputSource source) {
    // A non-finite value counts as letting go. This has to precede the clamp, which would pass NaN
    // through.
    if (!std::isfinite(value)) value = 0.0f;
    value = std::clamp(value, -1.0f, 1.0f);
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    // Values are kept per source, so one source letting go leaves another's value in force. The
    // change shows in the axis at the next advance.
    if (value == 0.0f)
        it->second.injected.erase(static_cast<unsigned>(source));
    else
        it->second.injected[static_cast<unsigned>(source)] = value;
}

int InputSystem::addAxisProvider(AxisProvider provider) {
    // Ids count up from 1 and are not handed out again, so removing an id twice does nothing the
    // second time.
    providers_.emplace_back(nextProvider_, std::move(provider));
    return nextProvider_++;
}

void InputSystem::removeAxisProvider(int id) {
    std::erase_if(providers_, [id](const auto& p) { return p.first == id; });
}

// --- the frame's advance ---------------------------------------------------------------------

void InputSystem::applyKeyEvent(const KeyEvent& e) {
    KeyState& k = keys_[index(e.code)];
    // One bit per source; the key is released only when the last bit clears. Keyboard and Gamepad
    // together give holders 1 | 4 = 5; after the Keyboard's release 4 remains and the key stays
    // held.
    const unsigned bit = 1u << static_cast<unsigned>(e.source);
    if (e.down) {
        k.holders |= bit;
        // Only the step from free to held sets down, so repeated press events or a second source
        // do not count as new presses.
        if (!k.held) {
            k.held = true;
            k.down = true;
            k.releasePending = false;
        } else if (k.releasePending) {
            // Pressed, released and pressed again before one advance: the postponed release is
            // cancelled and the key stays held with a single down.
            k.releasePending = false;
        }
    } else {
        k.holders &= ~bit;
        if (k.holders == 0 && k.held) {
            // Pressed and released between two frames: down this frame, up the next.
            if (k.down)
                k.releasePending = true;
            else {
                // Held since an earlier frame, so the release shows at once. If a new press
                // follows in the same batch, down and up are both true for that frame.
                k.held = false;
                k.up = true;
            }
        }
    }
}

void InputSystem::onInputAdvance() {
    // Unscaled time keeps axis easing and touch timing independent of timeScale.
    const float dt = static_cast<float>(engine_.time().unscaledDeltaTime);

    // The edge flags last one frame, so they are cleared before new events can set them. Postponed
    // releases are also carried out first, so that a press in the new batch counts as a fresh one.
    for (KeyState& k : keys_) {
        k.down = false;
        k.up = false;
        if (k.releasePending) {
            k.releasePending = false;
            k.held = false;
            k.up = true;
        }
    }
    std::vector<KeyEvent> events;
    events.swap(keyEvents_);
    for (const KeyEvent& e : events)
        applyKeyEvent(e);

    // The delta spans the whole frame, however many positions were injected in between.
    lastPointer_ = pointer_;
    pointer_ = pendingPointer_;
    pointerDelta_ = pointer_ - lastPointer_;
    scroll_ = pendingScroll_;
    pendingScroll_ = glm::vec2(0.0f);
    // After the swap pendingText_ holds the previous frame's text; without the clear it would be
    // delivered again.
    text_.swap(pendingText_);
    pendingText_.clear();

    advanceTouches(dt);

    for (auto& [name, a] : axes_) {
        // Each side counts once however many of its keys are held: D with RightArrow gives 1, D
        // with A gives 0.
        float raw = 0.0f;
        for (KeyCode c : a.positive)
            if (keys_[index(c)].held) {
                raw += 1.0f;
                break;
            }
        for (KeyCode c : a.negative)
            if (keys_[index(c)].held) {
                raw -= 1.0f;
                break;
            }
        if (name == "Mouse X") raw = pointerDelta_.x * kMouseSensitivity;
        if (name == "Mouse Y") raw = pointerDelta_.y * kMouseSensitivity;
        if (name == "Mouse ScrollWheel") raw = scroll_.y * kMouseSensitivity;
        // The value of larger magnitude wins and a tie keeps the earlier one: a held positive key
        // beats an injected -0.5 or -1, while with no key held an injected 0.4 is taken.
        for (const auto& [src, v] : a.injected)
            if (std::abs(v) > std::abs(raw)) raw = v;
        a.raw = raw;
        // A name starting with "Mouse" marks movement of this frame, which is passed on without
        // easing.
        if (name.rfind("Mouse", 0) == 0) {
            a.filtered = raw;
            continue;
        }
        // On reversal the old value is dropped before easing: from 0.8 with raw -1 and dt 0.02,
        // filtered goes to 0 and then to -0.06 in the same frame.
        if (raw != 0.0f && a.filtered != 0.0f && (raw > 0.0f) != (a.filtered > 0.0f)) a.filtered = 0.0f;
        a.filtered = math::moveTowards(a.filtered, raw, (raw == 0.0f ? a.gravity : kAxisRate) * dt);
    }
}

void InputSystem::advanceTouches(float dt) {
    // An ended touch stays visible for one frame and is removed at the next advance. The others
    // start as Stationary with no movement until an event says otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (auto& [id, since] : touchLastChange_)
        since += dt;

    std::vector<TouchEvent> events;
    events.swap(touchEvents_);
    std::vector<TouchEvent> later;
    for (const TouchEvent& e : events) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.id; });
        if (e.phase == TouchPhase::Began) {
            // A second Began for a finger already listed replaces the old touch, so an id appears
            // at most once.
            if (it != touches_.end()) touches_.erase(it);
            Touch t;
            t.fingerId = e.id;
            t.position = e.position;
            t.phase = TouchPhase::Began;
            touches_.push_back(t);
            touchLastChange_[e.id] = 0.0f;
            continue;
        }
        // Events for a finger that is not listed are dropped.
        if (it == touches_.end()) continue;
        Touch& t = *it;
        if (t.phase == TouchPhase::Began &&
            (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)) {
            // A touch that began in this frame reports its end in the next one.
            later.push_back(e);
            continue;
        }
        // Several moves in one frame add up: x from 10 to 14 to 20 gives a delta of 10.
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
        t.deltaTime = touchLastChange_[e.id];
        touchLastChange_[e.id] = 0.0f;
        if (e.phase == TouchPhase::Moved) {
            // Began outranks Moved, so the game sees the start even if the finger moved before the
            // advance.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
            t.phase = e.phase;
            touchLastChange_.erase(e.id);
        }
    }
    // Postponed ends go to the front of the queue, ahead of events injected for the next frame.
    touchEvents_.insert(touchEvents_.begin(), later.begin(), later.end());
}

// --- queries ---------------------------------------------------------------------------------

bool InputSystem::getKey(KeyCode code) const {
    return keys_[index(code)].held;
}
bool InputSystem::getKeyDown(KeyCode code) const {
    return keys_[index(code)].down;
}
bool InputSystem::getKeyUp(KeyCode code) const {
    return keys_[index(code)].up;
}

bool InputSystem::getKeyOnDevice(KeyCode code) const {
    // The mask is 1 + 4 + 16 = 21; a key held only by Pointer (2) or TouchKit (8) gives false.
    constexpr unsigned devices = (1u << static_cast<unsigned>(InputSource::Keyboard)) |
                                 (1u << static_cast<unsigned>(InputSource::Gamepad)) |
                                 (1u << static_cast<unsigned>(InputSource::Script));
    return (keys_[index(code)].holders & devices) != 0;
}

bool InputSystem::anyKey() const {
    // Mouse buttons share keys_, so a click counts as a key too.
    return std::any_of(keys_.begin() + 1, keys_.end(), [](const KeyState& k) { return k.held; });
}

bool InputSystem::anyKeyDown() const {
    return std::any_of(keys_.begin() + 1, keys_.end(), [](const KeyState& k) { return k.down; });
}

bool InputSystem::getMouseButton(int b) const {
    return b >= 0 && b <= 6 && getKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}
bool InputSystem::getMouseButtonDown(int b) const {
    return b >= 0 && b <= 6 && getKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}
bool InputSystem::getMouseButtonUp(int b) const {
    return b >= 0 && b <= 6 && getKeyUp(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}

// Asks every provider and keeps the value of largest magnitude. `found` tells a provider that
// answered 0 from none answering, which hasAxis needs.
float InputSystem::providedAxis(std::string_view name, bool& found) const {
    found = false;
    float best = 0.0f;
    for (const auto& [id, provider] : providers_) {
        if (auto v = provider(name)) {
            found = true;
            if (std::abs(*v) > std::abs(best)) best = *v;
        }
    }
    return best;
}

bool InputSystem::hasAxis(std::string_view name) const {
    bool found = false;
    providedAxis(name, found);
    return found || axes_.find(name) != axes_.end();
}

// Values fed by a kit are already final: they are not eased.
float InputSystem::getAxis(std::string_view name) const {
    bool found = false;
    const float provided = providedAxis(name, found);
    // A provider at rest (0) does not block the axis: keys and injected values then apply. A name
    // unknown to both gives 0.
    if (found && provided != 0.0f) return provided;
    auto it = axes_.find(name);
    return it == axes_.end() ? provided : it->second.filtered;
}

float InputSystem::getAxisRaw(std::string_view name) const {
    bool found = false;
    const float provided = providedAxis(name, found);
    if (found && provided != 0.0f) return provided;
    auto it = axes_.find(name);
    return it == axes_.end() ? provided : it->second.raw;
}

// --- facades ---------------------------------------------------------------------------------

InputSystem& Input::system() {
    return Engine::current()->module<InputSystem>();
}
bool Input::getKey(KeyCode code) {
    return system().getKey(code);
}
bool Input::getKeyDown(KeyCode code) {
    return system().getKeyDown(code);
}
bool Input::getKeyUp(KeyCode code) {
    return system().getKeyUp(code);
}
bool Input::anyKey() {
    return system().anyKey();
}
bool Input::anyKeyDown() {
    return system().anyKeyDown();
}
bool Input::getMouseButton(int b) {
    return system().getMouseButton(b);
}
bool Input::getMouseButtonDown(int b) {
    return system().getMouseButtonDown(b);
}
bool Input::getMouseButtonUp(int b) {
    return system().getMouseButtonUp(b);
}
glm::vec3 Input::mousePosition() {
    return glm::vec3(system().mousePosition(), 0.0f);
}
glm::vec2 Input::mouseScrollDelta() {
    return system().mouseScrollDelta();
}
int Input::touchCount() {
    return system().touchCount();
}
Touch Input::getTouch(int i) {
    const auto& t = system().touches();
    // An index outside the list yields a default Touch.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return system().touches();
}
float Input::getAxis(std::string_view name) {
    return system().getAxis(name);
}
float Input::getAxisRaw(std::string_view name) {
    return system().getAxisRaw(name);
}
void InputSystem::setClipboard(std::unique_ptr<Clipboard> clipboard) {
    // Null installs a new, empty MemoryClipboard, so clipboard() always has an object to return.
    clipboard_ = clipboard ? std::move(clipboard) : std::make_unique<MemoryClipboard>();
}

const std::string& Input::inputString() {
    return system().inputString();
}

void ScreenState::setOrientation(ScreenOrientation o) {
    orientation = o;
    const bool portrait = o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
    const bool landscape = o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
    // Swaps the sides only when the shape contradicts the orientation: 1920 by 1080 set to
    // Portrait becomes 1080 by 1920, and setting it again changes nothing. Other orientations
    // leave the size alone.
    if ((portrait && width > height) || (landscape && height > width)) std::swap(width, height);
}

int Screen::width() {
    return Input::system().screen().width;
}
int Screen::height() {
    return Input::system().screen().height;
}
float Screen::dpi() {
    return Input::system().screen().dpi;
}
ScreenOrientation Screen::orientation() {
    return Input::system().screen().orientation;
}
void Screen::setOrientation(ScreenOrientation o) {
    Input::system().screen().setOrientation(o);
}

} // namespace engine

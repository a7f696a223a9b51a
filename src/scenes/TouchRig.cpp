#include "scenes/TouchRig.h"

#include "flight/ControllerModes.h"
#include "flight/DroneMovementScript.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchRig.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/AppWidgets.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

Node& fullPanel(Node& parent, const char* name) {
    Node& n = parent.addChild(name);
    rectData(n);
    setAnchors(n, {0, 0}, {1, 1});
    setSizeDelta(n, {0, 0});
    return n;
}

// What a flight key's button shows: arrows to fly and climb, round arrows to turn.
const char* keySymbol(KeyCode key) {
    switch (key) {
    case KeyCode::W: case KeyCode::I: return "\xE2\x96\xB2"; // ▲
    case KeyCode::S: case KeyCode::K: return "\xE2\x96\xBC"; // ▼
    case KeyCode::A: return "\xE2\x97\x80";                  // ◀
    case KeyCode::D: return "\xE2\x96\xB6";                  // ▶
    case KeyCode::J: return "\xE2\x86\xBA";                  // ↺
    case KeyCode::L: return "\xE2\x86\xBB";                  // ↻
    default: return "";
    }
}

// A cross of four buttons (up, left, down, right) holding keys, each showing what it does.
Node& buttonCross(Node& parent, const char* name, glm::vec2 anchor, glm::vec2 centre, KeyCode up,
                  KeyCode left, KeyCode down, KeyCode right) {
    Node& set = fullPanel(parent, name);
    const glm::vec2 size{110, 110};
    const struct {
        const char* name;
        glm::vec2 at;
        KeyCode key;
    } buttons[] = {{"Up", {0, 120}, up}, {"Left", {-120, 0}, left}, {"Down", {0, -120}, down}, {"Right", {120, 0}, right}};
    for (const auto& b : buttons) {
        TouchButton& button = addTouchButton(set, b.name, centre + b.at, size, b.key, anchor);
        label(button.node(), "Symbol", keySymbol(b.key), 48, kSlate).raycastTarget = false;
    }
    return set;
}

} // namespace

ControllerModes& buildTouchRig(Scene& scene) {
    Node& rig = scene.createNode("Stik-Rig");
    Node& canvas = overlayCanvas(scene, "Stik-Canvas", 10);
    canvas.setParent(&rig, false);
    Node& sticks = fullPanel(canvas, "Stik-Panel");

    // Mode 1, the layout the lessons rely on: the left stick climbs and descends (up, down) and
    // turns (left, right); the right stick flies forward and back (up, down) and sideways (left,
    // right). The climbing axis climbs when negative, so the left stick's vertical is inverted.
    TouchJoystick& left = addTouchJoystick(sticks, "Joystick-Left", {220, 220}, 260, "Horizontal_Right",
                                           "Horizontal_UpDown", {0, 0});
    left.invertVertical = true;
    TouchJoystick& right =
        addTouchJoystick(sticks, "Joystick-Right", {-220, 220}, 260, "Horizontal", "Vertical", {1, 0});
    // Mode 2: the same motions with the sticks swapped.
    TouchJoystick& left1 =
        addTouchJoystick(sticks, "Joystick-Left1", {220, 220}, 260, "Horizontal", "Vertical", {0, 0});
    TouchJoystick& right1 = addTouchJoystick(sticks, "Joystick-Right1", {-220, 220}, 260, "Horizontal_Right",
                                             "Horizontal_UpDown", {1, 0});
    right1.invertVertical = true;
    // Modes 3 and 4: button crosses holding the flight keys, arranged as the sticks of modes 1
    // and 2.
    Node& leftBtns = buttonCross(sticks, "LeftButtons", {0, 0}, {230, 230}, KeyCode::I, KeyCode::J,
                                 KeyCode::K, KeyCode::L);
    Node& rightBtns = buttonCross(sticks, "RightButtons", {1, 0}, {-230, 230}, KeyCode::W, KeyCode::A,
                                  KeyCode::S, KeyCode::D);
    Node& leftBtns1 = buttonCross(sticks, "LeftButtons1", {0, 0}, {230, 230}, KeyCode::W, KeyCode::A,
                                  KeyCode::S, KeyCode::D);
    Node& rightBtns1 = buttonCross(sticks, "RightButtons1", {1, 0}, {-230, 230}, KeyCode::I, KeyCode::J,
                                   KeyCode::K, KeyCode::L);

    // The controller-mode screen: a picture of the chosen layout and its four buttons.
    Node& screenCanvas = overlayCanvas(scene, "ControllerModeCanvas", 20);
    // A small bar in the top right corner, out of the way of the view.
    Node& screen = panel(screenCanvas, "ControllerModeScreen", {1.0f, 1.0f}, {-16, -16}, {372, 96}, "panel");
    Node& picture = panel(screen, "Instruction", {0.0f, 0.5f}, {8, 0}, {80, 80}, "mode1");
    auto* modes = screen.addComponent<ControllerModes>();
    modes->left = &left.node();
    modes->right = &right.node();
    modes->left1 = &left1.node();
    modes->right1 = &right1.node();
    modes->leftBtns = &leftBtns;
    modes->RightBtns = &rightBtns;
    modes->leftBtns1 = &leftBtns1;
    modes->RightBtns1 = &rightBtns1;
    modes->instructionImg = picture.getComponent<Image>();
    modes->mode1 = "mode1";
    modes->mode2 = "mode2";
    modes->mode3 = "mode3";
    modes->mode4 = "mode4";
    const char* labels[] = {"Mode1", "Mode2", "Mode3", "Mode4"};
    for (int i = 0; i < 4; ++i)
        button(screen, labels[i], std::to_string(i + 1), {0.0f, 0.5f}, {100.0f + i * 67.0f, 0.0f}, {60, 60},
               modes, labels[i]);
    // The scene starts in mode 1; the screen applies the stored mode before the first frame.
    left1.node().setActive(false);
    right1.node().setActive(false);
    leftBtns.setActive(false);
    rightBtns.setActive(false);
    leftBtns1.setActive(false);
    rightBtns1.setActive(false);
    return *modes;
}

void flyWithRig(Engine& engine, DroneMovementScript& drone) {
    drone.joystick_turned_on = true;
    drone.analogUpDownMovement = true;
    InputSystem& input = engine.module<InputSystem>();
    // The climbing and turning stick's axes on the keyboard; its vertical axis climbs when
    // negative. Like a stick springing back, they let go at once when the key is released: the
    // sticks' turn runs every step from the axis, so an easing tail would keep the drone turning.
    constexpr float atOnce = 1.0e6f;
    input.defineAxis("Horizontal_Right", {KeyCode::L}, {KeyCode::J}, atOnce);
    input.defineAxis("Horizontal_UpDown", {KeyCode::K}, {KeyCode::I}, atOnce);
}

} // namespace avicle

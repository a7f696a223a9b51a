/*
 * Shows one of four control layouts and stores the choice. With a valid stored mode, Start sets
 * the node pairs and the picture to match, while Mode1 to Mode4 store a new mode and update the
 * screen at once. Unset node and image references are skipped, so a scene may carry only some of
 * them.
 */
#include "flight/ControllerModes.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

namespace avicle {

using namespace engine;

namespace {
void show(const Ref<Node>& n, bool shown) {
    if (n) n->setActive(shown);
}
} // namespace

void ControllerModes::reflect(Reflector& r) {
    r.ref("left", left);
    r.ref("right", right);
    r.ref("left1", left1);
    r.ref("right1", right1);
    r.ref("leftBtns", leftBtns);
    r.ref("RightBtns", RightBtns);
    r.ref("leftBtns1", leftBtns1);
    r.ref("RightBtns1", RightBtns1);
    r.ref("instructionImg", instructionImg);
    r.field("mode1", mode1);
    r.field("mode2", mode2);
    r.field("mode3", mode3);
    r.field("mode4", mode4);
    r.method("Mode1", &ControllerModes::Mode1);
    r.method("Mode2", &ControllerModes::Mode2);
    r.method("Mode3", &ControllerModes::Mode3);
    r.method("Mode4", &ControllerModes::Mode4);
}

void ControllerModes::showPicture(const std::string& picture) {
    if (instructionImg) instructionImg->sprite = picture;
}

void ControllerModes::Start() {
    // With nothing stored yet, mode 1 is saved and only the joystick pairs are set; the button
    // pairs and the picture keep their scene state.
    if (!Settings::hasKey("controllerMode")) {
        Settings::setInt("controllerMode", 1);
        show(left, true);
        show(right, true);
        show(left1, false);
        show(right1, false);
        return;
    }
    const int n = Settings::getInt("controllerMode");
    // A stored mode outside 1 to 4 keeps the scene's own layout.
    if (n >= 1 && n <= 4) {
        // Each pair is compared with its own number, so exactly one pair is on: a stored 3 shows
        // leftBtns and RightBtns and hides the other three pairs.
        show(left, n == 1);
        show(right, n == 1);
        show(left1, n == 2);
        show(right1, n == 2);
        show(leftBtns, n == 3);
        show(RightBtns, n == 3);
        show(leftBtns1, n == 4);
        show(RightBtns1, n == 4);
        showPicture(n == 1 ? mode1 : n == 2 ? mode2 : n == 3 ? mode3 : mode4);
    }
    Debug::log("Controller Mode: " + std::to_string(n));
}

// The joystick pairs themselves appear only when a flight scene starts again.
void ControllerModes::Mode1() {
    Settings::setInt("controllerMode", 1);
    showPicture(mode1);
    // Both button pairs go off, because either may be on from Mode3 or Mode4.
    show(leftBtns, false);
    show(RightBtns, false);
    show(leftBtns1, false);
    show(RightBtns1, false);
}

void ControllerModes::Mode2() {
    Settings::setInt("controllerMode", 2);
    showPicture(mode2);
    // The screen changes as in Mode1 except for the picture; the stored number is what tells the
    // two modes apart at the next Start.
    show(leftBtns, false);
    show(RightBtns, false);
    show(leftBtns1, false);
    show(RightBtns1, false);
}

void ControllerModes::Mode3() {
    Settings::setInt("controllerMode", 3);
    // Unlike modes 1 and 2, this layout appears at once, so the three other pairs have to be
    // hidden here as well.
    show(left, false);
    show(right, false);
    show(left1, false);
    show(right1, false);
    show(leftBtns1, false);
    show(RightBtns1, false);
    show(leftBtns, true);
    show(RightBtns, true);
    showPicture(mode3);
}

void ControllerModes::Mode4() {
    Settings::setInt("controllerMode", 4);
    // Works like Mode3 with the button pairs swapped: leftBtns and RightBtns go off, leftBtns1 and
    // RightBtns1 come on.
    show(left, false);
    show(right, false);
    show(left1, false);
    show(right1, false);
    show(leftBtns, false);
    show(RightBtns, false);
    show(leftBtns1, true);
    show(RightBtns1, true);
    showPicture(mode4);
}

} // namespace avicle

/*
 * Turns a press and release, by finger or mouse, into a battery step. `Update` records the two
 * ends, and `swiped` picks the step from the vertical direction and `step1`. The manager, not this
 * code, sets `step1` once the battery is out, so an upward swipe before then does nothing.
 */
#include "workshop/SwipeDetect.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "workshop/WorkShopManager.h"

namespace avicle {

using namespace engine;

void SwipeDetect::reflect(Reflector& r) {
    r.field("firstPressPos", firstPressPos);
    r.field("secondPressPos", secondPressPos);
    r.field("currentSwipe", currentSwipe);
    r.field("step1", step1);
    r.ref("workShopManager", workShopManager);
}

void SwipeDetect::Update() {
    if (Input::touchCount() > 0) {
        const Touch t = Input::getTouch(0);
        if (t.phase == TouchPhase::Began) firstPressPos = t.position;
        if (t.phase == TouchPhase::Ended) {
            secondPressPos = t.position;
            swiped();
        }
        return; // a finger also drives the pointer: its swipe counts once
    }
    const glm::vec2 p = glm::vec2(Input::mousePosition());
    if (Input::getMouseButtonDown(0)) firstPressPos = p;
    if (Input::getMouseButtonUp(0)) {
        secondPressPos = p;
        swiped();
    }
}

void SwipeDetect::swiped() {
    currentSwipe = secondPressPos - firstPressPos;
    const float length = glm::length(currentSwipe);
    // A tap without movement has length zero: skipping the division avoids NaN, and y = 0 then
    // matches neither branch. A drag of (30, -200) becomes about (0.15, -0.99), a down swipe.
    if (length > 0.0f) currentSwipe /= length;
    if (currentSwipe.y < 0.0f && !step1) {
        Debug::log("down swipe");
        if (workShopManager) workShopManager->MoveBatteryOut();
    } else if (currentSwipe.y > 0.0f && step1) {
        Debug::log("up swipe");
        if (workShopManager) workShopManager->MoveBatteryIn();
    }
}

} // namespace avicle

/*
 * Slides the menu's panels by following the animator's state rather than being called: MainScreen
 * plays a state, and LateUpdate turns the time spent in it into panel positions. It writes nothing
 * more once a slide has settled, until the state changes or restarts.
 */
#include "app/MenuAnimation.h"

#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void MenuAnimation::reflect(Reflector& r) {
    r.ref("animator", animator);
    r.ref("home", home);
    r.ref("logo", logo);
    r.ref("chooser", chooser);
    r.field("slideSeconds", slideSeconds);
    r.field("width", width);
}

void MenuAnimation::LateUpdate() {
    if (!animator) return;
    const std::string& state = animator->currentState();
    // A state entered again starts its clip again.
    if (state != shown_ || animator->stateTime() < lastTime_) settled_ = false;
    shown_ = state;
    lastTime_ = animator->stateTime();
    if (settled_) return;
    // A slideSeconds of zero or less jumps straight to the end position.
    const float t = slideSeconds > 0 ? std::clamp(animator->stateTime() / slideSeconds, 0.0f, 1.0f) : 1.0f;
    // Fast at first, slowing to a stop: halfway in time, t = 0.5 gives 0.75, so with a width of
    // 720 the chooser is at 180 and home at -540.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    auto place = [](const Ref<Node>& n, float x) {
        if (n) setAnchoredPosition(*n, {x, anchoredPosition(*n).y});
    };
    if (state == "FlightLearning") {
        if (chooser) chooser->setActive(true);
        place(chooser, width * (1.0f - eased));
        place(home, -width * eased);
        place(logo, -width * eased);
        if (t >= 1.0f) {
            if (home) home->setActive(false);
            if (logo) logo->setActive(false);
        }
    } else if (state == "Main") {
        place(home, -width * (1.0f - eased));
        place(logo, -width * (1.0f - eased));
        place(chooser, width * eased);
    }
    // Set after placing, so the frame that reaches t = 1 still puts the panels exactly at their
    // ends.
    settled_ = t >= 1.0f;
}

} // namespace avicle

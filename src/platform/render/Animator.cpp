/*
 * Keeps the name of one current state, a clock for it and a list of named bools; no poses are
 * computed here. Awake picks the starting state, play() switches state and restarts the clock, and
 * Update advances it.
 */
#include "platform/render/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

#include <algorithm>

namespace engine {

void AnimatorParameter::reflect(Reflector& r) {
    r.field("name", name);
    r.field("value", value);
}

void Animator::reflect(Reflector& r) {
    r.field("states", states);
    r.field("parameters", parameters);
    r.field("speed", speed);
    r.field("currentState", current_);
    r.field("stateTime", stateTime_);
}

void Animator::Awake() {
    // A state that is already set, say by play() before Awake, is kept.
    if (current_.empty() && !states.empty()) current_ = states.front();
}

void Animator::Update() {
    // At speed 2 a frame of 0.5 s adds 1 s; a negative speed runs the clock backwards, below zero
    // too.
    stateTime_ += Time::deltaTime() * speed;
}

bool Animator::hasState(std::string_view state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

void Animator::play(std::string_view state) {
    if (!hasState(state)) {
        engine().log().write(LogLevel::Warning, "Animator.Play: state \"" + std::string(state) +
                                                    "\" could not be found on " + node().path());
        return;
    }
    current_ = std::string(state);
    stateTime_ = 0.0f;
}

// The result points into the vector, so don't hold it while `parameters` changes size. The first
// of duplicate names wins.
AnimatorParameter* Animator::findParameter(std::string_view name) {
    for (AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    if (AnimatorParameter* p = findParameter(name)) {
        p->value = value;
        return;
    }
    engine().log().write(LogLevel::Warning, "Animator.SetBool: parameter \"" + std::string(name) +
                                                "\" does not exist on " + node().path());
}

bool Animator::getBool(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return p.value;
    return false;
}

} // namespace engine

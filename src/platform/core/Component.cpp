/*
 * Works out a component's effective state, runs its enable and disable callbacks, and hands its
 * routines to the engine. enabledCalled_ records which of the two callbacks is due, so neither
 * runs twice in a row from setEnabled.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace engine {

void Component::reflect(Reflector&) {}

Engine& Component::engine() const {
    return node_->engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && node_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || isDestroyed()) return;
    enabled_ = enabled;
    // The flag is already stored, but callbacks wait until the component is awake on an active
    // node.
    if (!node_ || !node_->activeInHierarchy() || !awoken_) return;
    Engine& e = engine();
    if (enabled && !enabledCalled_) {
        // Set before the callback, so a setEnabled call made inside OnEnable sees the new state.
        enabledCalled_ = true;
        if (!(callbacks_ & kLeavesOnEnable)) e.safely(*this, "OnEnable", [this] { OnEnable(); });
        // Queued even when the class leaves OnEnable empty and the call is skipped.
        e.queueStart(*this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        if (!(callbacks_ & kLeavesOnDisable)) e.safely(*this, "OnDisable", [this] { OnDisable(); });
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    // Only the node's activity counts, so a disabled component can still start a routine.
    if (isDestroyed() || !node_->activeInHierarchy()) {
        engine().log().write(LogLevel::Error, "Coroutine couldn't be started because the the game object '" +
                                                  node_->name() + "' is inactive!");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    engine().routines().stop(handle);
}
void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

} // namespace engine

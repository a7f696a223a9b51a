/*
 * Passes control between nested routines and records in their shared chain which one to resume and
 * what it waits for. Awaiting a child makes it the current one, its end hands control straight
 * back to the parent, and the end of the outermost routine marks the chain done.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <exception>
#include <string>

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineChain* chain = p.chain;
    // An error sets failed before this runs, so the parent is not resumed and the whole chain
    // ends.
    if (chain && p.continuation && !chain->failed) {
        chain->current = p.continuation;
        return p.continuation;
    }
    if (chain) chain->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (chain) chain->failed = true;
    Debug::logError("routine stopped by an error: " + what);
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineChain* chain = parent.promise().chain;
    handle_.promise().chain = chain;
    handle_.promise().continuation = parent;
    if (chain) chain->current = handle_;
    return handle_;
}

namespace detail {
void suspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineChain* chain = h.promise().chain;
    if (!chain) return;
    Engine* engine = Engine::current();
    chain->wait = kind;
    chain->current = h;
    chain->until = std::move(until);
    // Frame and phase let the scheduler tell a wait made in the running pass from an older one.
    chain->yieldFrame = engine ? engine->time().frameCount : 0;
    chain->yieldPhase = engine ? static_cast<int>(engine->phase()) : 0;
    if (engine) {
        const TimeState& t = engine->time();
        chain->wakeTime = (kind == WaitKind::SecondsRealtime ? t.unscaledTime : t.time) + seconds;
    }
}
} // namespace detail

} // namespace engine

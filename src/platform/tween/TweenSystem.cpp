/*
 * Keeps the list of running tweens and moves them on once per update. A tween goes from waiting to
 * started and ends as finished or killed, both final. Hooks and completions may throw, add tweens
 * or kill them, so the walks that run them go over a copy of the list, test each tween again, and
 * sweep out ended ones afterwards.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine {

using detail::TweenState;

namespace {
// Frame times summed in floating point miss a tween's end by a hair: a run this close to it
// counts as there.
constexpr double kSlack = 1e-7;
} // namespace

TweenSystem::TweenSystem(Engine& engine) : EngineModule(engine) {}

std::shared_ptr<TweenState> TweenSystem::add(Object* target, float duration, std::function<void()> begin,
                                             std::function<void(float, int)> apply) {
    auto t = std::make_shared<TweenState>();
    t->target = target;
    // Written as a negated test so that NaN fails it too.
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        engine_.log().write(LogLevel::Warning, "Tween: duration " + std::to_string(duration) + " taken as 0");
        duration = 0.0f;
    }
    t->duration = duration;
    t->begin = std::move(begin);
    t->apply = std::move(apply);
    // A tween made without a target lives on its own; one with a target ends with it.
    t->targetWasSet = target != nullptr;
    tweens_.push_back(t);
    return t;
}

bool TweenSystem::alive(const TweenState& t) const {
    return !t.finished && !t.killed;
}

// A hook that throws ends its tween with a log line; the error goes no further.
template <class Fn> bool TweenSystem::guarded(TweenState& t, const char* what, Fn fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        engine_.log().write(LogLevel::Error, std::string("Tween ") + what + ": " + e.what());
    } catch (...) {
        engine_.log().write(LogLevel::Error, std::string("Tween ") + what + ": unknown error");
    }
    // Killed, not finished: isComplete stays false and onComplete is not called.
    t.killed = true;
    return false;
}

void TweenSystem::start(TweenState& t) {
    if (t.started) return;
    // Set before the hook runs, so a begin hook that completes its own tween is not entered twice.
    t.started = true;
    if (t.ease == Ease::Unset) t.ease = defaultEase;
    if (t.begin) guarded(t, "start", [&] { t.begin(); });
}

// Yoyo with an even count ends where it began. Incremental over 3 loops from 0 to 10 applies t 1
// with loop 2 and so ends at 30. An endless tween is shown at the end of its first loop.
void TweenSystem::showEnd(TweenState& t) {
    if (!t.apply) return;
    float at = 1.0f;
    int loop = 0;
    if (t.loops > 0) {
        if (t.loopType == LoopType::Yoyo)
            at = t.loops % 2 == 0 ? 0.0f : 1.0f;
        else if (t.loopType == LoopType::Incremental)
            loop = t.loops - 1;
    }
    guarded(t, "update", [&] { t.apply(evaluateEase(t.ease, at), loop); });
}

void TweenSystem::complete(TweenState& t) {
    // Marked first, so the callback already sees an ended tween and a kill from inside it does
    // nothing. Moving the callback out frees what it captured once it has run.
    t.finished = true;
    if (t.onComplete) {
        auto callback = std::move(t.onComplete);
        t.onComplete = nullptr;
        try {
            callback();
        } catch (const std::exception& e) {
            engine_.log().write(LogLevel::Error, std::string("Tween onComplete: ") + e.what());
        } catch (...) {
            engine_.log().write(LogLevel::Error, "Tween onComplete: unknown error");
        }
    }
}

void TweenSystem::advance(TweenState& t, double dt) {
    if (t.delay > 0.0f && t.waited < t.delay) {
        t.waited += dt;
        if (t.waited + kSlack < t.delay) return;
        // What is left of the frame after the delay goes to the run: delay 0.5, waited 0.4 and a
        // frame of 0.3 leave 0.2.
        dt = std::max(0.0, t.waited - t.delay);
    }
    start(t);
    if (!alive(t)) return;
    t.elapsed += dt;

    const double d = t.duration;
    const bool endless = t.loops < 0;
    if (!endless && (d <= 0.0 || t.elapsed + kSlack >= d * t.loops)) {
        showEnd(t);
        // The apply hook may have thrown or killed this tween, and then no completion follows.
        if (alive(t)) complete(t);
        return;
    }
    if (d <= 0.0) {
        // An endless tween of no length stays at its end.
        showEnd(t);
        return;
    }
    // With duration 2 and 3.5 seconds run, cycles is 1.75: loop 1 and local 0.75, which Yoyo turns
    // into 0.25. A value such as 1.99999995 counts as loop 2, and the max lifts its negative rest
    // to 0. The min keeps the cast within int.
    const double cycles = t.elapsed / d;
    const double whole = std::floor(cycles + kSlack);
    const int loop = static_cast<int>(std::min(whole, 1e9));
    float local = static_cast<float>(std::max(0.0, cycles - whole));
    int done = 0;
    if (t.loopType == LoopType::Yoyo && loop % 2 == 1) local = 1.0f - local;
    if (t.loopType == LoopType::Incremental) done = loop;
    guarded(t, "update", [&] { t.apply(evaluateEase(t.ease, local), done); });
}

void TweenSystem::onUpdate() {
    const TimeState& time = engine_.time();
    // Tweens made by the callbacks below wait for the next frame.
    const std::vector<std::shared_ptr<TweenState>> running = tweens_;
    for (const auto& p : running) {
        TweenState& t = *p;
        if (!alive(t)) continue;
        if (t.targetWasSet && t.target.object() == nullptr) {
            // Its target is gone: it ends without a word.
            t.killed = true;
            continue;
        }
        advance(t, t.unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(tweens_, [this](const std::shared_ptr<TweenState>& t) { return !alive(*t); });
}

void TweenSystem::kill(TweenState& t, bool completeIt) {
    if (!alive(t)) return;
    const bool targetGone = t.targetWasSet && t.target.object() == nullptr;
    if (completeIt && !targetGone) {
        // A tween still waiting is started first, since its end needs a settled ease and may build
        // on the start value.
        start(t);
        if (alive(t)) showEnd(t);
        if (alive(t)) {
            complete(t);
            return;
        }
    }
    t.killed = true;
}

int TweenSystem::killAll(bool completeThem) {
    const std::vector<std::shared_ptr<TweenState>> all = tweens_;
    int n = 0;
    for (const auto& t : all) {
        // An earlier completion may have ended this one already, and it is then not counted.
        // Tweens made by completions are not in the copy and live on.
        if (!alive(*t)) continue;
        kill(*t, completeThem);
        ++n;
    }
    std::erase_if(tweens_, [this](const std::shared_ptr<TweenState>& t) { return !alive(*t); });
    return n;
}

int TweenSystem::kill(const Object& target, bool completeThem) {
    const std::vector<std::shared_ptr<TweenState>> all = tweens_;
    int n = 0;
    for (const auto& t : all) {
        if (!alive(*t) || t->target.object() != &target) continue;
        kill(*t, completeThem);
        ++n;
    }
    std::erase_if(tweens_, [this](const std::shared_ptr<TweenState>& t) { return !alive(*t); });
    return n;
}

int TweenSystem::activeCount() const {
    int n = 0;
    // Ended tweens can stay listed until the next sweep, so the size alone could be too high.
    for (const auto& t : tweens_)
        if (alive(*t)) ++n;
    return n;
}

} // namespace engine

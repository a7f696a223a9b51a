#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {

// One tween: its timing and two hooks, `begin` (takes the start values) and `apply` (shows the
// point `t` of the way, eased; `loop` counts the loops done, for incremental loops).
struct TweenState {
    Ref<Object> target;
    bool targetWasSet = false;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Unset;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;
    std::function<void()> begin;
    std::function<void(float t, int loop)> apply;

    bool started = false;
    bool finished = false;
    bool killed = false;
    double waited = 0.0;
    double elapsed = 0.0;
};

} // namespace detail

// Runs every tween of one engine. It advances them in its update hook, which the frame loop
// calls after the components' updates and the routines, in the order they were made.
class TweenSystem : public EngineModule {
public:
    explicit TweenSystem(Engine& engine);
    void onUpdate() override;

    // A new tween on `target` (null: none; it then lives until it ends or is killed).
    std::shared_ptr<detail::TweenState> add(Object* target, float duration, std::function<void()> begin,
                                            std::function<void(float, int)> apply);
    int killAll(bool complete);
    int kill(const Object& target, bool complete);
    void kill(detail::TweenState& tween, bool complete);
    int activeCount() const;

    Ease defaultEase = Ease::OutQuad;

private:
    bool alive(const detail::TweenState& t) const;
    void start(detail::TweenState& t);
    void showEnd(detail::TweenState& t);
    void advance(detail::TweenState& t, double dt);
    void complete(detail::TweenState& t);
    template <class Fn> bool guarded(detail::TweenState& t, const char* what, Fn fn);

    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

} // namespace engine

// Tweens of the interface layer: fades of texts, images and canvas groups, interface moves.
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <memory>

namespace engine {

namespace {

template <class T> T along(const T& from, const T& to, float t, int loop) {
    return from + (to - from) * (static_cast<float>(loop) + t);
}

// A value read from the target when the tween starts and written back at every step.
template <class T>
Tween valueTween(Object& target, float duration, std::function<T()> get, std::function<void(const T&)> set,
                 T to) {
    // Without an engine there is no system to run the tween, and the empty handle ignores what is
    // chained onto it.
    Engine* e = Engine::current();
    if (!e) return Tween();
    // Filled by the begin hook at the first advance, so a change made to the target between this
    // call and the start becomes part of the start value.
    auto from = std::make_shared<T>();
    return Tween(e->module<TweenSystem>().add(
        &target, duration, [from, get] { *from = get(); },
        [from, set, to](float t, int loop) { set(along(*from, to, t, loop)); }));
}

} // namespace

// Only alpha is written, so other code may change red, green and blue meanwhile.
Tween Tween::fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return valueTween<float>(
        graphic, duration, [g] { return g->color.w; }, [g](const float& a) { g->color.w = a; }, alpha);
}

// All four components are written: with a fade running on the same graphic, the tween made later
// has the last word on alpha in each frame.
Tween Tween::color(Graphic& graphic, const glm::vec4& to, float duration) {
    Graphic* g = &graphic;
    return valueTween<glm::vec4>(
        graphic, duration, [g] { return g->color; }, [g](const glm::vec4& c) { g->color = c; }, to);
}

Tween Tween::fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* cg = &group;
    return valueTween<float>(
        group, duration, [cg] { return cg->alpha; }, [cg](const float& a) { cg->alpha = a; }, alpha);
}

// Works on fadeAlpha, apart from the colour's own alpha, so it can overlap with fade. By default
// it goes on while the time scale is 0.
Tween Tween::crossFadeAlpha(Graphic& graphic, float alpha, float duration, bool ignoreTimeScale) {
    Graphic* g = &graphic;
    Tween t = valueTween<float>(
        graphic, duration, [g] { return g->fadeAlpha; }, [g](const float& a) { g->fadeAlpha = a; }, alpha);
    return t.setUpdate(ignoreTimeScale);
}

// The node itself is the target, so a kill on the node stops this together with its move tweens.
Tween Tween::anchorPos(Node& node, const glm::vec2& to, float duration) {
    Node* n = &node;
    return valueTween<glm::vec2>(
        node, duration, [n] { return anchoredPosition(*n); },
        [n](const glm::vec2& p) { setAnchoredPosition(*n, p); }, to);
}

} // namespace engine

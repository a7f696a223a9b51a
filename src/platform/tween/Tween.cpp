/*
 * Turns calls such as move, fade or shakePosition into hooks for TweenSystem: a begin hook that
 * reads the start value where one is needed, and an apply hook that writes the value for an eased
 * time and a loop count. The two share the start value through a shared_ptr, because it is read at
 * the first advance, after the factory has returned. The handle and the system hold one TweenState
 * between them. Without a current engine the factories give an empty handle and the queries give
 * defaults.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/math/Euler.h"
#include "platform/render/Material.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace engine {

using detail::TweenState;

namespace {

TweenSystem* system() {
    Engine* e = Engine::current();
    return e ? &e->module<TweenSystem>() : nullptr;
}

// The new state has not started when this returns, so setEase and setDelay can still be chained.
Tween make(Object* target, float duration, std::function<void()> begin,
           std::function<void(float, int)> apply) {
    TweenSystem* s = system();
    if (!s) return Tween();
    return Tween(s->add(target, duration, std::move(begin), std::move(apply)));
}

// The loop count is added to the time, so an incremental loop goes on where the last one stopped:
// from 2 to 5 with loop 2 and t 0.5 gives 2 + 3 * 2.5 = 9.5. Other loop types get loop 0.
template <class T> T along(const T& from, const T& to, float t, int loop) {
    return from + (to - from) * (static_cast<float>(loop) + t);
}

// Rotations do not add up like vectors, so the loops done are applied as whole turns on top of the
// slerp. From 0 to 90 degrees about one axis with loop 2 and t 0.5, the slerp gives 45 and two
// steps bring it to 225.
glm::quat turn(const glm::quat& from, const glm::quat& to, float t, int loop) {
    glm::quat q = glm::slerp(from, to, t);
    if (loop > 0) {
        // Multiplied onto from this gives to, so each loop starts where the one before it ended.
        const glm::quat step = to * glm::inverse(from);
        for (int i = 0; i < loop; ++i)
            q = step * q;
    }
    return glm::normalize(q);
}

// A node's vector read and written through accessors: world or local position, local scale.
using Getter = glm::vec3 (*)(const Node&);
using Setter = void (*)(Node&, const glm::vec3&);

glm::vec3 worldPosition(const Node& n) {
    return n.position();
}
void setWorldPosition(Node& n, const glm::vec3& p) {
    n.setPosition(p);
}
glm::vec3 localPosition(const Node& n) {
    return n.localPosition();
}
void setLocalPosition(Node& n, const glm::vec3& p) {
    n.setLocalPosition(p);
}
glm::vec3 localScale(const Node& n) {
    return n.localScale();
}
void setLocalScale(Node& n, const glm::vec3& s) {
    n.setLocalScale(s);
}

// The hooks keep a bare node pointer: TweenSystem checks the target before it advances or
// completes a tween, and ends the tween without running them when the node is gone.
Tween vectorTween(Node& node, Getter get, Setter set, const glm::vec3& to, float duration) {
    Node* n = &node;
    auto from = std::make_shared<glm::vec3>(0.0f);
    return make(
        n, duration, [n, from, get] { *from = get(*n); },
        [n, from, set, to](float t, int loop) { set(*n, along(*from, to, t, loop)); });
}

// One axis only: the other two keep whatever they are at each step.
Tween axisTween(Node& node, Getter get, Setter set, int axis, float to, float duration) {
    Node* n = &node;
    auto from = std::make_shared<float>(0.0f);
    return make(
        n, duration, [n, from, get, axis] { *from = get(*n)[axis]; },
        [n, from, get, set, axis, to](float t, int loop) {
            // Read afresh at each step, so moveX and moveY can run on one node together without
            // undoing each other.
            glm::vec3 v = get(*n);
            v[axis] = along(*from, to, t, loop);
            set(*n, v);
        });
}

Tween rotationTween(Node& node, bool world, const glm::quat& to, float duration) {
    Node* n = &node;
    auto from = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat target = glm::normalize(to);
    return make(
        n, duration, [n, from, world] { *from = world ? n->rotation() : n->localRotation(); },
        [n, from, world, target](float t, int loop) {
            const glm::quat q = turn(*from, target, t, loop);
            if (world)
                n->setRotation(q);
            else
                n->setLocalRotation(q);
        });
}

constexpr int kMaxShakeSegments = 4096;

// The points a shake passes through, as offsets from where it started: it leaves from and comes
// back to zero, each point turned from the last by up to `randomness` degrees.
std::vector<glm::vec3> shakePoints(RandomSource& random, float duration, const glm::vec3& strength,
                                   int vibrato, float randomness, bool snapping, bool fadeOut) {
    // Long shakes are capped, so a bad duration cannot make an endless path.
    const double wanted = static_cast<double>(std::max(0, vibrato)) * std::max(0.0f, duration);
    // At least two segments, so there is a point between the two zero ends: 10 shakes a second for
    // 0.5 seconds make 5 segments, a zero duration still makes 2.
    const int segments =
        static_cast<int>(std::clamp(std::round(wanted), 2.0, static_cast<double>(kMaxShakeSegments)));
    std::vector<glm::vec3> points(static_cast<std::size_t>(segments + 1), glm::vec3(0.0f));
    const float reach = glm::length(strength);
    const float z = random.range(-1.0f, 1.0f);
    const float a = random.range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 dir(r * std::cos(a), r * std::sin(a), z);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    for (int i = 1; i < segments; ++i) {
        if (i > 1) {
            // Back the other way, turned about a random axis across the last direction.
            glm::vec3 side = glm::cross(dir, glm::vec3(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f),
                                                       random.range(-1.0f, 1.0f)));
            // The random vector can be near zero or lie along dir, and the tiny cross product
            // could not be normalized.
            if (glm::length(side) < 1e-4f) side = glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.1f));
            const float turnBy = random.range(-randomness, randomness);
            // With randomness 0 each point lies straight opposite the last; with 90 it strays from
            // that line by up to 90 degrees.
            dir = glm::normalize(math::angleAxis(turnBy, glm::normalize(side)) * -dir);
        }
        // Scaling by strength keeps an axis of zero strength still; the result is then brought
        // back to the full length of strength.
        glm::vec3 offset = dir * strength;
        const float len = glm::length(offset);
        offset = len > 1e-6f ? offset / len * reach : glm::vec3(0.0f);
        if (fadeOut) offset *= 1.0f - static_cast<float>(i) / static_cast<float>(segments);
        // Rounded after the fade, which would otherwise turn whole offsets into fractions again.
        if (snapping) offset = glm::round(offset);
        points[static_cast<std::size_t>(i)] = offset;
    }
    return points;
}

// Time is spread evenly over the segments: with 5 of them t 0.5 gives s 2.5, halfway from point 2
// to point 3. At t 1 s is 5, and the min holds i at 4 so that i + 1 stays inside the list.
glm::vec3 pointOfPath(const std::vector<glm::vec3>& points, float t) {
    const int segments = static_cast<int>(points.size()) - 1;
    const float s = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    const int i = std::min(segments - 1, static_cast<int>(s));
    return glm::mix(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(i + 1)],
                    s - static_cast<float>(i));
}

} // namespace

// --- the handle ------------------------------------------------------------------------------

Tween& Tween::setEase(Ease ease) {
    if (s_ && !s_->started) s_->ease = ease;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    if (!s_) return *this;
    // Any negative count becomes -1, endless. Unlike the ease and the delay, loops can be changed
    // while the tween runs.
    s_->loops = loops < 0 ? -1 : std::max(1, loops);
    s_->loopType = type;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (s_ && !s_->finished && !s_->killed) s_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::setUpdate(bool unscaledTime) {
    if (s_) s_->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    // NaN and infinity count as no delay; otherwise the tween might never start.
    if (s_ && !s_->started) s_->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

void Tween::kill(bool complete) {
    if (!s_) return;
    // The state ends at once but leaves the system's list at a later sweep, so a callback may call
    // this while the list is being walked.
    if (TweenSystem* s = system()) s->kill(*s_, complete);
}

bool Tween::isActive() const {
    return s_ && !s_->finished && !s_->killed;
}
bool Tween::isComplete() const {
    return s_ && s_->finished;
}
// The last frame's surplus is kept, so a finished tween can report slightly more than duration
// times loops.
float Tween::elapsed() const {
    return s_ ? static_cast<float>(s_->elapsed) : 0.0f;
}

// --- nodes -----------------------------------------------------------------------------------

Tween Tween::move(Node& node, const glm::vec3& to, float duration) {
    return vectorTween(node, worldPosition, setWorldPosition, to, duration);
}
Tween Tween::moveLocal(Node& node, const glm::vec3& to, float duration) {
    return vectorTween(node, localPosition, setLocalPosition, to, duration);
}
Tween Tween::moveX(Node& node, float to, float duration) {
    return axisTween(node, worldPosition, setWorldPosition, 0, to, duration);
}
Tween Tween::moveY(Node& node, float to, float duration) {
    return axisTween(node, worldPosition, setWorldPosition, 1, to, duration);
}
Tween Tween::moveZ(Node& node, float to, float duration) {
    return axisTween(node, worldPosition, setWorldPosition, 2, to, duration);
}
Tween Tween::moveLocalX(Node& node, float to, float duration) {
    return axisTween(node, localPosition, setLocalPosition, 0, to, duration);
}
Tween Tween::moveLocalY(Node& node, float to, float duration) {
    return axisTween(node, localPosition, setLocalPosition, 1, to, duration);
}
Tween Tween::moveLocalZ(Node& node, float to, float duration) {
    return axisTween(node, localPosition, setLocalPosition, 2, to, duration);
}

// The angles become a quaternion first, so only the final pose counts: going to 350 degrees from 0
// turns 10 degrees backwards.
Tween Tween::rotate(Node& node, const glm::vec3& toEuler, float duration) {
    return rotationTween(node, true, math::fromEuler(toEuler), duration);
}
Tween Tween::rotate(Node& node, const glm::quat& to, float duration) {
    return rotationTween(node, true, to, duration);
}
Tween Tween::rotateLocal(Node& node, const glm::vec3& toEuler, float duration) {
    return rotationTween(node, false, math::fromEuler(toEuler), duration);
}
Tween Tween::rotateLocal(Node& node, const glm::quat& to, float duration) {
    return rotationTween(node, false, to, duration);
}

Tween Tween::scale(Node& node, const glm::vec3& to, float duration) {
    return vectorTween(node, localScale, setLocalScale, to, duration);
}
Tween Tween::scale(Node& node, float to, float duration) {
    return scale(node, glm::vec3(to), duration);
}

// Every loop uses the same path and start, incremental ones too, since the hook ignores the loop
// count; Yoyo runs the path backwards on its way back.
Tween Tween::shakePosition(Node& node, float duration, const glm::vec3& strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
    Node* n = &node;
    struct Shake {
        glm::vec3 start{0.0f};
        std::vector<glm::vec3> points;
    };
    auto shake = std::make_shared<Shake>();
    Tween t = make(
        n, duration,
        [n, shake, duration, strength, vibrato, randomness, snapping, fadeOut] {
            // Done at the start, not at the call, so the random numbers are drawn and the resting
            // place is taken after the delay.
            shake->start = n->position();
            shake->points =
                shakePoints(n->engine().random(), duration, strength, vibrato, randomness, snapping, fadeOut);
        },
        [n, shake](float t, int) { n->setPosition(shake->start + pointOfPath(shake->points, t)); });
    // The path itself is the motion: it runs evenly unless a caller asks otherwise.
    return t.setEase(Ease::Linear);
}

Tween Tween::shakePosition(Node& node, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    return shakePosition(node, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}

// --- materials and values --------------------------------------------------------------------

Tween Tween::color(Material& material, const glm::vec4& to, float duration, std::string_view property) {
    Material* m = &material;
    auto from = std::make_shared<glm::vec4>(0.0f);
    // Copied, because the hooks run later, when the text behind the caller's view may be gone.
    std::string name(property);
    return make(
        m, duration, [m, from, name] { *from = m->getColor(name); },
        [m, from, name, to](float t, int loop) { m->setColor(name, along(*from, to, t, loop)); });
}

Tween Tween::fade(Material& material, float alpha, float duration, std::string_view property) {
    Material* m = &material;
    auto from = std::make_shared<float>(0.0f);
    std::string name(property);
    return make(
        m, duration, [m, from, name] { *from = m->getColor(name).w; },
        [m, from, name, alpha](float t, int loop) {
            glm::vec4 c = m->getColor(name);
            c.w = along(*from, alpha, t, loop);
            m->setColor(name, c);
        });
}

Tween Tween::value(Object& owner, float from, float to, float duration, std::function<void(float)> apply) {
    auto fn = std::make_shared<std::function<void(float)>>(std::move(apply));
    // The start value is given, hence the null begin hook. With an empty function the tween still
    // runs its time and completes.
    return make(&owner, duration, nullptr, [fn, from, to](float t, int loop) {
        if (*fn) (*fn)(along(from, to, t, loop));
    });
}

// --- all tweens ------------------------------------------------------------------------------

int Tween::killAll(bool complete) {
    TweenSystem* s = system();
    return s ? s->killAll(complete) : 0;
}

// Matches the exact object a tween was made on: tweens of a material or graphic are not found
// through a node that uses it.
int Tween::kill(const Object& target, bool complete) {
    TweenSystem* s = system();
    return s ? s->kill(target, complete) : 0;
}

int Tween::activeCount() {
    TweenSystem* s = system();
    return s ? s->activeCount() : 0;
}

void Tween::setDefaultEase(Ease ease) {
    // Unset must not be stored, as start would then have no real curve to fall back on. Tweens
    // made with Unset but not yet started pick up the new default too.
    if (TweenSystem* s = system()) s->defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

Ease Tween::defaultEase() {
    TweenSystem* s = system();
    return s ? s->defaultEase : Ease::OutQuad;
}

} // namespace engine

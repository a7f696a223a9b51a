#pragma once

#include "platform/tween/Ease.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Node;
class Object;
class Material;
class Graphic;
class CanvasGroup;

namespace detail {
struct TweenState;
}

// Restart plays every loop from the start; Yoyo goes there and back; Incremental adds the
// change of one loop to the next.
enum class LoopType { Restart, Yoyo, Incremental };

// A running tween, made by one of the factories below and set up by chaining:
//   Tween::move(node, {0, 1, 0}, 2).setEase(Ease::Linear).onComplete([this] { ShowSlider(); });
// Tweens advance once per frame after the updates and routines, by the frame's game time (or
// its real time with setUpdate(true)). Start values are taken on the first advance. Each tween
// calls its completion exactly once, at its end; a killed tween calls nothing, and a tween whose
// target is destroyed ends silently. A default-made handle is empty and ignores every call.
class Tween {
public:
    Tween() = default;

    Tween& setEase(Ease ease);
    // `loops` -1 loops forever; 0 counts as 1.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& onComplete(std::function<void()> callback);
    // True: runs on real time, untouched by the time scale.
    Tween& setUpdate(bool unscaledTime);
    // Waits before it starts (start values are taken after the wait).
    Tween& setDelay(float seconds);

    // Stops it; with `complete` it jumps to its end first and calls its completion.
    void kill(bool complete = false);
    bool isActive() const;
    bool isComplete() const;
    // Seconds run since it started (after its delay), across loops.
    float elapsed() const;

    // --- nodes: world or local position, one axis of it, rotation, local scale ------------
    static Tween move(Node& node, const glm::vec3& to, float duration);
    static Tween moveLocal(Node& node, const glm::vec3& to, float duration);
    static Tween moveX(Node& node, float to, float duration);
    static Tween moveY(Node& node, float to, float duration);
    static Tween moveZ(Node& node, float to, float duration);
    static Tween moveLocalX(Node& node, float to, float duration);
    static Tween moveLocalY(Node& node, float to, float duration);
    static Tween moveLocalZ(Node& node, float to, float duration);
    // Euler angles in degrees; the turn takes the shortest way.
    static Tween rotate(Node& node, const glm::vec3& toEuler, float duration);
    static Tween rotate(Node& node, const glm::quat& to, float duration);
    static Tween rotateLocal(Node& node, const glm::vec3& toEuler, float duration);
    static Tween rotateLocal(Node& node, const glm::quat& to, float duration);
    static Tween scale(Node& node, const glm::vec3& to, float duration);
    static Tween scale(Node& node, float to, float duration);

    // Shakes the world position around where it stands at the start and comes back there at the
    // end: `vibrato` shakes a second, each turned from the last by up to `randomness` degrees,
    // at most `strength` (per axis) away; `snapping` keeps whole units; `fadeOut` lets the shakes
    // die down towards the end. Directions come from the game's random generator.
    static Tween shakePosition(Node& node, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween shakePosition(Node& node, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    // A colour property of a material ("_Color" by default).
    static Tween color(Material& material, const glm::vec4& to, float duration,
                       std::string_view property = "_Color");
    static Tween fade(Material& material, float alpha, float duration, std::string_view property = "_Color");

    // --- the interface: texts, images and canvas groups -----------------------------------
    // The alpha of a graphic's colour (a Text, RichText or Image).
    static Tween fade(Graphic& graphic, float alpha, float duration);
    static Tween color(Graphic& graphic, const glm::vec4& to, float duration);
    static Tween fade(CanvasGroup& group, float alpha, float duration);
    // The graphic's drawing fade (its colour stays), on real time when `ignoreTimeScale`.
    static Tween crossFadeAlpha(Graphic& graphic, float alpha, float duration, bool ignoreTimeScale = true);
    // The anchored position of an interface node.
    static Tween anchorPos(Node& node, const glm::vec2& to, float duration);

    // Any float from `from` to `to`, handed to `apply` every advance; it ends with `owner`.
    static Tween value(Object& owner, float from, float to, float duration, std::function<void(float)> apply);

    // --- all tweens -----------------------------------------------------------------------
    // Kills every running tween; none calls its completion unless `complete`.
    static int killAll(bool complete = false);
    // Kills the tweens of one target (a node, material or owner).
    static int kill(const Object& target, bool complete = false);
    static int activeCount();
    static void setDefaultEase(Ease ease);
    static Ease defaultEase();

    // Used by the factories of other kits (interface fades).
    explicit Tween(std::shared_ptr<detail::TweenState> state) : s_(std::move(state)) {}

private:
    std::shared_ptr<detail::TweenState> s_;
};

} // namespace engine

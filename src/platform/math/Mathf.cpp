/*
 * Scalar and vector helpers for interpolation, stepping, angles and damped motion. They keep no
 * state of their own: smoothDamp carries its rate in the caller's velocity variable, which must be
 * passed back unchanged on the next step.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float s) {
    return a + (b - a) * clamp01(s);
}
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float s) {
    return a + (b - a) * clamp01(s);
}
float lerpUnclamped(float a, float b, float s) {
    return a + (b - a) * s;
}

float inverseLerp(float a, float b, float v) {
    // An empty range would divide by zero, so it answers 0 whatever v is.
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float len = glm::length(d);
    // The zero-length test still matters when maxDelta is negative, where the first test fails and
    // the division below would yield NaN.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float deltaAngle(float current, float target) {
    // The result lies above -180 and up to 180. From 350 to 10 the raw difference is -340, which
    // wraps to 20; exactly half a turn comes out as +180.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000. The tiny floor makes 0 equal
    // 0, since a strict comparison against a zero tolerance would fail.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-45f * 8.0f);
}

float smoothDamp(float c, float t, float& v, float T, float M, float dt) {
    // The floor keeps omega finite when the smoothing time is zero or negative.
    T = std::max(0.0001f, T);
    const float omega = 2.0f / T;
    const float x = omega * dt;
    // A rational approximation of exp(-x), which stays between 0 and 1 for x ≥ 0, so long frames
    // do not make the step blow up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = M * T;
    // The speed limit works by pulling the target closer: with c = 0, t = 100, M = 10 and T = 1,
    // delta is -10 and the step aims at 10.
    const float delta = std::clamp(c - t, -maxChange, maxChange);
    const float tPrime = c - delta;
    const float k = (v + omega * delta) * dt;
    v = (v - omega * k) * e;
    float r = tPrime + (delta + k) * e;
    // True when the result lies on the far side of the real target, not of the pulled-in one.
    // Starting at the target with no velocity also takes this branch.
    if ((t - c > 0.0f) == (r > t)) {
        r = t;
        v = 0.0f;
    }
    return r;
}

namespace {
template <class V> V smoothDampVector(const V& c, const V& t, V& v, float T, float M, float dt) {
    T = std::max(0.0001f, T);
    const float omega = 2.0f / T;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V delta = c - t;
    const float maxChange = M * T;
    const float len2 = glm::dot(delta, delta);
    // Scaling the whole vector keeps its direction, which a limit per component would bend. With
    // an infinite M the comparison is false and delta stays as it is.
    if (len2 > maxChange * maxChange) delta = delta / std::sqrt(len2) * maxChange;
    const V tPrime = c - delta;
    const V k = (v + omega * delta) * dt;
    v = (v - omega * k) * e;
    V r = tPrime + (delta + k) * e;
    // A positive dot product means the result lies beyond the target as seen from the start, the
    // vector form of the overshoot test.
    if (glm::dot(t - c, r - t) > 0.0f) {
        r = t;
        v = V(0.0f);
    }
    return r;
}
} // namespace

glm::vec3 smoothDamp(const glm::vec3& c, const glm::vec3& t, glm::vec3& v, float T, float M, float dt) {
    return smoothDampVector(c, t, v, T, M, dt);
}

glm::vec2 smoothDamp(const glm::vec2& c, const glm::vec2& t, glm::vec2& v, float T, float M, float dt) {
    return smoothDampVector(c, t, v, T, M, dt);
}

} // namespace engine::math

#pragma once

#include <glm/glm.hpp>
#include <limits>

namespace engine::math {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

float clamp01(float v);
// a + (b − a)·s with s clamped to 0…1.
float lerp(float a, float b, float s);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float s);
float lerpUnclamped(float a, float b, float s);
float inverseLerp(float a, float b, float v);
// Moves `current` towards `target` by at most `maxDelta`, never past it.
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
// The shortest signed difference between two angles in degrees.
float deltaAngle(float current, float target);
bool approximately(float a, float b);

// Critically damped smoothing of `current` towards `target`; `velocity` is the rate state, read
// and written. The step never passes the target: landing beyond it snaps to it and stops.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float dt);
glm::vec2 smoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity, float smoothTime,
                     float maxSpeed, float dt);

} // namespace engine::math

#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

// World axes: x right, y up, z forward. Euler angles are in degrees; a positive x angle turns +z
// towards -y (nose down), positive y turns +z towards +x, positive z turns +x towards +y. The
// rotation from (x, y, z) applies z first, then x, then y.
glm::quat fromEuler(const glm::vec3& degrees);
glm::quat fromEuler(float x, float y, float z);
// Angles read back normalised to 0…360.
glm::vec3 toEuler(const glm::quat& q);
float normalizeAngle(float degrees);

// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// The shortest rotation that turns `from` onto `to`.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat angleAxis(float degrees, const glm::vec3& axis);
// The angle in degrees between two rotations.
float angle(const glm::quat& a, const glm::quat& b);

} // namespace engine::math

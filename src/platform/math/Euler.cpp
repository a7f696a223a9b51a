/*
 * Converts between Euler angles in degrees and quaternions, and builds rotations from directions.
 * The axis order chosen in fromEuler is the one toEuler takes apart, so the two must change
 * together. Directions too short to normalise give the identity in lookRotation and fromToRotation
 * instead of NaN.
 */
#include "platform/math/Euler.h"

#include <cmath>

namespace engine::math {

glm::quat fromEuler(float x, float y, float z) {
    const glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, so this product is what makes z apply before x
    // and x before y.
    return qy * qx * qz;
}

glm::quat fromEuler(const glm::vec3& d) {
    return fromEuler(d.x, d.y, d.z);
}

float normalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 here. A tiny negative such as -1e-9
    // rounds to exactly 360 after the addition, and the next line brings it back to 0.
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

glm::vec3 toEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q); // m[column][row]
    // With R = Ry·Rx·Rz: R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
    // R(1,0) = cos x sin z, R(1,1) = cos x cos z.
    const float r12 = m[2][1];
    float x, y, z;
    // Away from the poles cos x is positive and scales both arguments of each atan2, so it cancels
    // out. Close to ±90 degrees those arguments vanish and y and z can't be told apart.
    if (std::abs(r12) < 0.9999999f) {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: the roll folds into the yaw.
        x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // At x = 90 the matrix depends only on y - z, so (90, 50, 20) reads back as (90, 30, 0):
        // other angles, same rotation. At x = -90 it holds y + z instead.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {normalizeAngle(glm::degrees(x)), normalizeAngle(glm::degrees(y)),
            normalizeAngle(glm::degrees(z))};
}

glm::quat lookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    if (glm::dot(forwardIn, forwardIn) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forwardIn);
    // The operand order gives +x for up = +y and forward = +z; swapping it would mirror the basis,
    // which no quaternion can represent.
    glm::vec3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Up is parallel to forward: any perpendicular right will do.
        r = glm::cross(std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    // For opposite directions the cross product vanishes and 1 + d nears 0, so a half turn about a
    // perpendicular axis is built instead. The second cross product covers an `a` that lies along
    // x.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // Normalising (1 + d, a × b) halves the angle without trigonometry: at 90 degrees d is 0 and
    // the cross product has length 1, giving w = cos 45°.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The cap keeps
    // rounding just above 1 from turning acos into NaN.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

} // namespace engine::math

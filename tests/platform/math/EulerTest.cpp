/*
 * Checks the conversion between Euler angles in degrees and quaternions, and the rotations built
 * from directions. Forward is +z, right is +x and up is +y. Rotations are mostly judged by where
 * they turn a vector, because q and -q are the same rotation with different components.
 */
#include "platform/math/Euler.h"

#include <gtest/gtest.h>

using namespace engine::math;

namespace {
// The tolerance is absolute and serves both unit vectors and angles in degrees.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Euler, AxesTurnTheWayTheGameExpects) {
    struct Case {
        const char* what;
        glm::vec3 euler, vector, turned;
    } cases[] = {
        {"positive x pitches the nose down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"positive y turns forward to the right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"positive z turns right to up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first, then x, then y: right goes up (z), then forward (x), then right again (y).
        {"z, then x, then y", {90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {"z, then x, then y (forward)", {30, 90, 0}, {0, 0, 1}, {0.8660254f, -0.5f, 0}},
    };
    // In the last case, pitching by 30 takes forward to (0, -0.5, 0.866), and the yaw of 90 then
    // swings the z part onto x.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectNear(fromEuler(c.euler) * c.vector, c.turned);
    }
}

TEST(Euler, ReadBackInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{0, -90, 0}, {0, 270, 0}},   {{-20, 0, 0}, {340, 0, 0}},
        {{10, 370, -5}, {10, 10, 355}}, {{20, 45, 20}, {20, 45, 20}}, {{0, 720.5f, 0}, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 back = toEuler(fromEuler(c.in));
        // Angles are compared as plain numbers, so 359.9999 read back for 0 would fail, though it
        // is the same turn.
        expectNear(back, c.out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // 360 itself is excluded; a full turn has to read as 0.
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

// At a pitch of 90 yaw and roll turn about the same axis, so several angle triples describe one
// rotation. The rotations are compared, not the angles.
TEST(Euler, StraightDownKeepsTheHeading) {
    const glm::quat q = fromEuler(90, 30, 0);
    const glm::quat again = fromEuler(toEuler(q));
    EXPECT_NEAR(angle(q, again), 0.0f, 0.05f);
}

TEST(LookRotation, PointsForwardAlongTheDirection) {
    // The directions need not have unit length. Straight up and nearly straight down are included
    // because world up then gives little or no help in choosing the sideways axis.
    const glm::vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.001f}};
    for (const glm::vec3& d : dirs) {
        const glm::quat q = lookRotation(d);
        expectNear(q * glm::vec3(0, 0, 1), glm::normalize(d));
    }
    // Up stays as close to world up as it can.
    expectNear(lookRotation({1, 0, 0}) * glm::vec3(0, 1, 0), {0, 1, 0});
}

TEST(FromToRotation, TurnsOneDirectionOntoAnother) {
    // Equal directions need no turn, and opposite ones have no single axis to turn about; both
    // must still land on the target.
    const std::pair<glm::vec3, glm::vec3> pairs[] = {
        {{0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 2, 3}, {-3, 0, 1}}};
    for (const auto& [from, to] : pairs)
        expectNear(fromToRotation(from, to) * glm::normalize(from), glm::normalize(to));
}

/*
 * Checks smoothDamp, lerp and moveTowards, with numbers and with vectors. smoothDamp keeps its
 * state in the velocity argument, which it reads and overwrites, so a caller passes the same
 * variable on every step. The tables check single steps, and the convergence test runs a long
 * chain of them.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

using namespace engine::math;

// Reference values worked out by hand from the critically damped formula (double precision).
TEST(SmoothDamp, ScalarCases) {
    // In the speed-limited case the distance is cut to maxSpeed * smoothTime = 2, so the step
    // eases as if the target were 2 instead of 10 and gives 0.0345. In the overshoot cases the
    // rate would carry the value past the target, so the result is the target itself and the
    // velocity becomes 0.
    struct Case {
        const char* what;
        float current, target, velocity, smoothTime, maxSpeed, dt;
        double result, velocityAfter;
    } cases[] = {
        {"braking from rest towards 10", 0, 10, 0, 0.95f, kInfinity, 0.02f, 0.008327260626929345,
         0.8499030506643759},
        {"falling towards 0", 10, 0, 0, 0.3f, kInfinity, 0.02f, 9.920429081251557, -7.780728691177694},
        {"already there", 5, 5, 0, 0.25f, kInfinity, 0.02f, 5.0, 0.0},
        {"carried by its rate", 0, 1, 50, 0.1f, kInfinity, 0.02f, 0.7318747318747318, 25.471900471900476},
        {"speed-limited", 0, 10, 0, 1.0f, 2.0f, 0.1f, 0.03452681233006882, 0.6551577292233105},
        {"zero smooth time uses 0.0001", 0, 10, 0, 0.0f, kInfinity, 0.02f, 9.999734739254972,
         5.291984938217069},
        {"long step", -3, -1, 0, 0.25f, kInfinity, 0.5f, -1.3607503607503608, 2.308802308802309},
        {"overshoot from below snaps to the target", 9.99f, 10, 5, 0.95f, kInfinity, 0.02f, 10.0, 0.0},
        {"overshoot from above snaps to the target", 0.01f, 0, -5, 0.95f, kInfinity, 0.02f, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the call writes the new velocity into it.
        float v = c.velocity;
        const float r = smoothDamp(c.current, c.target, v, c.smoothTime, c.maxSpeed, c.dt);
        // The tolerance is absolute up to 1 and relative above: a result of 9.92 may be off by
        // about 0.0002. The velocity check is ten times looser.
        EXPECT_NEAR(r, c.result, 2e-5 * std::max(1.0, std::abs(c.result)));
        EXPECT_NEAR(v, c.velocityAfter, 2e-4 * std::max(1.0, std::abs(c.velocityAfter)));
    }
}

// The speed limit works on the length of the whole change, not on each component. From (0, 0, 0)
// to (3, 4, 0) the distance 5 is cut to 1 along the same direction, so the result keeps the 3 to 4
// ratio. Clamping each component would bend the path.
TEST(SmoothDamp, VectorCases) {
    struct Case {
        const char* what;
        glm::vec3 current, target, velocity;
        float smoothTime, maxSpeed, dt;
        glm::dvec3 result, velocityAfter;
    } cases[] = {
        {"braking to rest",
         {10, 0, -4},
         {0, 0, 0},
         {0, 0, 0},
         0.95f,
         kInfinity,
         0.02f,
         {9.99167273937307, 0, -3.996669095749228},
         {-0.8499030506643759, 0, 0.3399612202657503}},
        {"length of the change clamped",
         {0, 0, 0},
         {3, 4, 0},
         {0, 0, 0},
         1.0f,
         1.0f,
         0.1f,
         {0.010358043699020603, 0.013810724932027507, 0},
         {0.19654731876699313, 0.26206309168932423, 0}},
        {"overshoot snaps to the target",
         {0.001f, 0, 0},
         {0, 0, 0},
         {-5, 0, 0},
         0.95f,
         kInfinity,
         0.02f,
         {0, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::vec3 v = c.velocity;
        const glm::vec3 r = smoothDamp(c.current, c.target, v, c.smoothTime, c.maxSpeed, c.dt);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(r[i], c.result[i], 2e-5 * std::max(1.0, std::abs(c.result[i])));
            EXPECT_NEAR(v[i], c.velocityAfter[i], 2e-4 * std::max(1.0, std::abs(c.velocityAfter[i])));
        }
    }
}

TEST(SmoothDamp, ConvergesWithoutJumpsFarFromZero) {
    // Yaw angles are never wrapped: the smoothing must work far outside ±360.
    float current = 7200.0f, velocity = 0.0f;
    float previous = current;
    for (int i = 0; i < 500; ++i) {
        // The velocity carries over from step to step; resetting it would start every step from
        // rest.
        current = smoothDamp(current, 7290.0f, velocity, 0.25f, kInfinity, 0.02f);
        // Equal values are allowed, since the steps die out once the target is reached.
        EXPECT_GE(current, previous);
        EXPECT_LE(current - previous, 10.0f);
        previous = current;
    }
    // 500 steps of 0.02 s are 10 s, or 40 smoothing times. Floats near 7290 lie about 0.0005
    // apart, so a tolerance of 0.01 is within reach.
    EXPECT_NEAR(current, 7290.0f, 1e-2);
}

TEST(Lerp, ClampsItsParameter) {
    struct Case {
        float a, b, s, expected;
    } cases[] = {{0, 10, 0.5f, 5}, {0, 10, -1, 0}, {0, 10, 2, 10}, {4, -4, 0.25f, 2}};
    // The last case runs downwards: 4 + (-8) * 0.25 = 2.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(lerp(c.a, c.b, c.s), c.expected);
}

TEST(MoveTowards, NeverPassesTheTarget) {
    // The step is a size without a sign; the direction comes from the target, so moving towards
    // -10 gives -3.
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(moveTowards(0, -10, 3), -3);
    // The target is 5 away, so a step of 2.5 goes halfway. The step of 10 below is longer than the
    // distance and lands exactly on the target.
    const glm::vec3 v = moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2.5f);
    EXPECT_NEAR(glm::length(v), 2.5f, 1e-5);
    EXPECT_EQ(moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 10.0f), glm::vec3(3, 4, 0));
}

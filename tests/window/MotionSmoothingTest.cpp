#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/Harness.h"
#include "platform/window/MotionSmoothing.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

float drawnX(MotionSmoothing& smoothing, const Node& n) {
    smoothing.prepare();
    return smoothing.drawMatrix(n)[3].x;
}

// A ball without gravity at 144 pictures a second, sent along x once it exists.
Node& movingBall(Harness& h, float speed) {
    Node& ball = h.root("Ball");
    auto* body = ball.addComponent<Rigidbody>();
    body->useGravity = false;
    h.frame();
    body->setVelocity({speed, 0, 0});
    return ball;
}

} // namespace

TEST(MotionSmoothing, ABodyDrawsEvenlyBetweenSteps) {
    // 144 pictures a second, 50 steps: most frames see no step.
    Harness h({1.0 / 144.0});
    MotionSmoothing& smoothing = h.engine().module<MotionSmoothing>();
    Node& ball = movingBall(h, 1.44f);
    h.frames(20);
    float before = drawnX(smoothing, ball);
    float smallest = 1e9f, largest = 0.0f, rawLargest = 0.0f, rawBefore = ball.position().x;
    for (int i = 0; i < 100; ++i) {
        h.frame();
        const float now = drawnX(smoothing, ball);
        smallest = std::min(smallest, now - before);
        largest = std::max(largest, now - before);
        rawLargest = std::max(rawLargest, ball.position().x - rawBefore);
        before = now;
        rawBefore = ball.position().x;
    }
    // 1.44 m/s at 144 Hz is 1 cm a picture; unsmoothed it jumps 2.9 cm every few pictures.
    EXPECT_NEAR(smallest, 0.01f, 0.004f);
    EXPECT_NEAR(largest, 0.01f, 0.004f);
    EXPECT_GT(rawLargest, 0.025f);
}

TEST(MotionSmoothing, ABodyMovedOutsideThePhysicsDrawsWhereItIs) {
    Harness h({1.0 / 144.0});
    MotionSmoothing& smoothing = h.engine().module<MotionSmoothing>();
    Node& ball = movingBall(h, 5.0f);
    h.frames(10);
    ball.setPosition({100, 0, 0});
    EXPECT_FLOAT_EQ(drawnX(smoothing, ball), 100.0f);
    // Children of a plain node are drawn as they are.
    Node& still = h.root("Still");
    still.setPosition({3, 0, 0});
    EXPECT_FLOAT_EQ(drawnX(smoothing, still), 3.0f);
}

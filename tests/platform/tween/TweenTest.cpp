/*
 * Runs tweens frame by frame in a test engine and checks where values stand, when completions fire
 * and what ends a tween early. Creating a tween only queues work: frames advance it, it writes to
 * its node, material or callback, and onComplete fires in the frame that reaches the end. The
 * tests pick frame times that divide the durations where an exact frame matters. Ease curves are
 * also checked by themselves, as the expected positions follow from them.
 */
#include "platform/tween/Tween.h"

#include "platform/math/Euler.h"
#include "platform/render/Material.h"
#include "platform/testing/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using engine::testing::Harness;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TweenTest : public ::testing::Test {
protected:
    // h has to stay above drone, since members are built in order and drone is made from h. Every
    // test gets a new fixture, so drone starts at the origin, which many tests rely on.
    Harness h;
    Node& drone = h.root("Drone");
};

} // namespace

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    // Walks the enum by number, so Linear has to come first and InOutBounce last with no gaps
    // between. A curve added after InOutBounce would be left out.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(evaluateEase(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(evaluateEase(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
    struct Case {
        Ease ease;
        float at, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},    {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(evaluateEase(c.ease, c.at), c.expected, 1e-6f);
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.8f), 1.0f); // overshoots on its way
}

TEST_F(TweenTest, CompletesOnceAtItsEndEvenWithIrregularFrames) {
    // The first pattern adds up to 0.32 s per five frames, so 1 s is passed in frame 17, at 1.009
    // s. The completion must come in that frame, and the node must land on exactly 10.
    struct Case {
        std::vector<double> frames; // repeated until the run is long enough
        float duration;
    } cases[] = {
        {{0.016, 0.033, 0.2, 0.001, 0.07}, 1.0f},
        {{0.3, 0.3, 0.3, 0.3}, 0.9f}, // ends exactly on a frame
        {{1.0 / 60.0}, 0.5f},
        {{0.001, 0.25}, 2.0f},
    };
    for (const Case& c : cases) {
        drone.setPosition({0, 0, 0});
        int calls = 0;
        double calledAt = -1.0;
        Tween::move(drone, {0, 10, 0}, c.duration).onComplete([&] {
            ++calls;
            calledAt = h.engine().time().time;
        });
        double total = 0.0;
        double expectedAt = -1.0;
        for (int i = 0; i < 400; ++i) {
            const double dt = c.frames[static_cast<std::size_t>(i) % c.frames.size()];
            h.setFrameTime(dt);
            const double before = h.engine().time().time;
            h.frame();
            total += h.engine().time().time - before;
            // Keeps the first frame whose summed time reaches the duration; -1 means not yet. The
            // 1e-7 allows for rounding in the sum, as when three steps of 0.3 should meet 0.9.
            if (expectedAt < 0.0 && total + 1e-7 >= c.duration) expectedAt = h.engine().time().time;
            EXPECT_LE(drone.position().y, 10.0f);
        }
        EXPECT_EQ(calls, 1);
        EXPECT_DOUBLE_EQ(calledAt, expectedAt);
        EXPECT_EQ(drone.position(), glm::vec3(0, 10, 0));
    }
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    h.setFrameTime(0.25);
    EXPECT_EQ(Tween::defaultEase(), Ease::OutQuad);
    // Two frames make 0.5 s, half of the run. OutQuad gives 0.75 there, and 0.75 of 4 is 3.
    Tween::moveX(drone, 4.0f, 1.0f);
    h.frames(2);
    EXPECT_NEAR(drone.position().x, 3.0f, 1e-5f);
}

TEST_F(TweenTest, AnotherDefaultEaseAppliesToTweensMadeAfterwards) {
    h.setFrameTime(0.25);
    // Nothing here puts OutQuad back, yet other tests count on it, so the default has to start
    // afresh with each Harness.
    Tween::setDefaultEase(Ease::Linear);
    Tween::moveX(drone, 4.0f, 1.0f);
    h.frames(1);
    EXPECT_NEAR(drone.position().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, KillingAllTweensCallsNoCompletion) {
    Node& tray = h.root("Tray");
    int calls = 0;
    Tween::move(drone, {1, 1, 1}, 1.0f).onComplete([&] { ++calls; });
    Tween::rotate(tray, glm::vec3(0, 90, 0), 0.5f).onComplete([&] { ++calls; });
    Tween::scale(tray, 2.0f, 0.2f).setLoops(-1, LoopType::Yoyo).onComplete([&] { ++calls; });
    // These frames must stay short of 0.5 s, or the rotation would complete and leave fewer than 3
    // tweens to kill.
    h.frames(6);
    const glm::vec3 stoppedAt = drone.position();
    EXPECT_EQ(Tween::killAll(), 3);
    h.seconds(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(drone.position(), stoppedAt);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, KillingWithCompleteJumpsToTheEndAndCallsBackOnce) {
    int calls = 0;
    Tween t = Tween::move(drone, {5, 0, 0}, 1.0f).onComplete([&] { ++calls; });
    h.frames(3);
    // The jump to the end happens inside this call, before another frame runs. The two seconds
    // afterwards check that the completion does not come a second time.
    t.kill(true);
    EXPECT_EQ(drone.position(), glm::vec3(5, 0, 0));
    h.seconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, AnEndlessYoyoIsBackAtItsStartAfterEveryTwoPeriods) {
    h.setFrameTime(0.125);
    Node& map = h.root("MiniMap");
    Tween::scale(map, 1.1f, 1.0f).setLoops(-1, LoopType::Yoyo);
    for (int period = 1; period <= 6; ++period) {
        h.frames(8);
        const float expected = period % 2 == 1 ? 1.1f : 1.0f;
        EXPECT_NEAR(map.localScale().x, expected, 1e-6f) << "after period " << period;
    }
    h.frames(4); // half way back: the way back plays the curve in reverse
    // Four frames are 0.5 s, where OutQuad gives 0.75, so the scale should be 1.075.
    EXPECT_NEAR(map.localScale().x, 1.0f + 0.1f * evaluateEase(Ease::OutQuad, 0.5f), 1e-5f);
}

TEST_F(TweenTest, FiniteLoopsCompleteAfterTheLastOne) {
    // One loop is 0.5 s, or five frames of 0.1. Yoyo ends at 0 after an even number of loops and
    // at 1 after an odd one. Incremental starts each loop where the last one ended, so three loops
    // reach 3.
    struct Case {
        LoopType type;
        int loops;
        float endX;
    } cases[] = {
        {LoopType::Restart, 3, 1.0f},
        {LoopType::Yoyo, 2, 0.0f},
        {LoopType::Yoyo, 3, 1.0f},
        {LoopType::Incremental, 3, 3.0f},
    };
    h.setFrameTime(0.1);
    for (const Case& c : cases) {
        drone.setPosition({0, 0, 0});
        int calls = 0;
        Tween::moveX(drone, 1.0f, 0.5f).setLoops(c.loops, c.type).onComplete([&] { ++calls; });
        h.frames(5 * c.loops - 1);
        EXPECT_EQ(calls, 0);
        h.frames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(drone.position().x, c.endX, 1e-5f);
        h.frames(10);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(TweenTest, AFadingShakeEndsWhereItStarted) {
    struct Case {
        glm::vec3 strength;
        int vibrato;
        float randomness;
        bool fadeOut;
    } cases[] = {
        {glm::vec3(1, 0, 0), 1, 0.0f, true}, // the delivery drone's knock
        {glm::vec3(0.3f, 0, 0), 1, 0.0f, true},
        {glm::vec3(1.0f), 50, 90.0f, false}, // the burnt-house shake
        {glm::vec3(1.0f), 10, 90.0f, true},
    };
    for (const Case& c : cases) {
        Node& cam = h.root("Camera");
        cam.setPosition({3, 4, 5});
        float farthest = 0.0f;
        bool offAxis = false;
        Tween::shakePosition(cam, 0.3f, c.strength, c.vibrato, c.randomness, false, c.fadeOut);
        for (int i = 0; i < 30; ++i) {
            h.frame();
            const glm::vec3 off = cam.position() - glm::vec3(3, 4, 5);
            farthest = std::max(farthest, glm::length(off));
            // With strength on x alone and no randomness, the shake may not stray onto y or z.
            if (c.strength.y == 0.0f && (std::abs(off.y) > 1e-5f || std::abs(off.z) > 1e-5f)) offAxis = true;
        }
        expectNear(cam.position(), {3, 4, 5});
        EXPECT_GT(farthest, 0.0f);
        EXPECT_LE(farthest, glm::length(c.strength) + 1e-4f);
        EXPECT_FALSE(offAxis);
        destroyImmediate(&cam);
    }
}

TEST_F(TweenTest, ASnappingShakeKeepsWholeUnits) {
    // Ten shakes in one second: every tenth of a second the path sits on one of its points.
    h.setFrameTime(0.1);
    Tween::shakePosition(drone, 1.0f, 3.0f, 10, 90.0f, true, false);
    // Guards against a shake that never leaves the origin, which would pass the rounding check
    // unnoticed.
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        h.frame();
        const glm::vec3 p = drone.position();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], std::round(p[k]), 1e-4f) << "frame " << i;
        moved = moved || p != glm::vec3(0.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(drone.position(), glm::vec3(0.0f));
}

TEST(TweenShake, TheSameSeedShakesTheSameWay) {
    std::vector<glm::vec3> paths[2];
    for (auto& path : paths) {
        // Each pass has its own engine, seeded before the shake is made, so that numbers drawn at
        // creation come from the seed too. The paths are compared exactly, without a tolerance.
        Harness h;
        h.engine().random().seed(7);
        Node& cam = h.root("Camera");
        Tween::shakePosition(cam, 0.5f, 1.0f, 20);
        for (int i = 0; i < 30; ++i) {
            h.frame();
            path.push_back(cam.position());
        }
    }
    EXPECT_EQ(paths[0], paths[1]);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStandsStill) {
    Node& black = h.root("BlackImage");
    int scaledDone = 0, unscaledDone = 0;
    // Stops scaled time only. setUpdate(true) puts a tween on unscaled time, so its 1 s passes
    // within the 1.5 s below while drone's tween stands still.
    h.engine().time().timeScale = 0.0;
    Tween::moveX(drone, 1.0f, 1.0f).onComplete([&] { ++scaledDone; });
    Tween::moveX(black, 1.0f, 1.0f).setUpdate(true).onComplete([&] { ++unscaledDone; });
    h.seconds(1.5);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_FLOAT_EQ(black.position().x, 1.0f);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_FLOAT_EQ(drone.position().x, 0.0f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsSilently) {
    Node& ship = h.root("Ship");
    int calls = 0;
    Tween::moveY(ship, 5.0f, 1.0f).onComplete([&] { ++calls; });
    h.frames(10);
    // ship must not be used after this, as the reference does not keep the node alive. The tween
    // has to drop out by itself, without a completion or a logged error.
    destroy(&ship);
    h.seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(TweenTest, AValueTweenEndsWithItsOwner) {
    Node& owner = h.root("Fader");
    float last = -1.0f;
    int calls = 0;
    // The owner is not written to; it only ties the tween's life to a node. Once it is destroyed,
    // the callback gets no more values.
    Tween::value(owner, 0.0f, 1.0f, 1.0f, [&](float v) { last = v; }).onComplete([&] { ++calls; });
    h.frames(30);
    EXPECT_GT(last, 0.0f);
    destroyImmediate(&owner);
    const float frozen = last;
    h.seconds(1);
    EXPECT_EQ(last, frozen);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ADelayWaitsAndTakesTheStartAfterIt) {
    h.setFrameTime(0.1);
    // The start is read when the delay is over, so the run goes from 6 to 10 and a tenth of it
    // gives 6.4. A start read at creation would be 0 and give 1.
    Tween::moveX(drone, 10.0f, 1.0f).setDelay(0.5f).setEase(Ease::Linear);
    h.frames(4);
    EXPECT_FLOAT_EQ(drone.position().x, 0.0f);
    drone.setPosition({6, 0, 0}); // moved while the tween still waits
    h.frames(2);                  // 0.1 s into the run
    EXPECT_NEAR(drone.position().x, 6.4f, 1e-4f);
    h.frames(10);
    EXPECT_FLOAT_EQ(drone.position().x, 10.0f);
}

TEST_F(TweenTest, MovingOneAxisLeavesTheOthersFree) {
    Tween::moveY(drone, 2.0f, 1.0f);
    // Pushes x by 0.1 per frame, 3 in all. A tween that wrote back the whole position from its own
    // start would wipe that out.
    for (int i = 0; i < 30; ++i) {
        drone.setPosition(drone.position() + glm::vec3(0.1f, 0, 0));
        h.frame();
    }
    EXPECT_NEAR(drone.position().x, 3.0f, 1e-4f);
    h.seconds(1);
    EXPECT_FLOAT_EQ(drone.position().y, 2.0f);
}

TEST_F(TweenTest, WorldAndLocalTargets) {
    Node& parent = h.root("Player");
    parent.setPosition({10, 0, 0});
    Node& package = parent.addChild("Package");
    Node& other = parent.addChild("Other");
    Tween::moveLocal(package, {0, -1.2f, 0}, 1.0f);
    Tween::move(other, {0, 0, 0}, 1.0f);
    Tween::rotateLocal(package, glm::vec3(0, 0, 0), 2.0f);
    h.seconds(2.5);
    expectNear(package.localPosition(), {0, -1.2f, 0});
    expectNear(package.position(), {10, -1.2f, 0});
    expectNear(other.position(), {0, 0, 0});
}

TEST_F(TweenTest, ATurnTakesTheShortestWay) {
    drone.setEulerAngles({0, 350, 0});
    Tween::rotate(drone, glm::vec3(0, 10, 0), 1.0f).setEase(Ease::Linear);
    h.seconds(0.5);
    const float y = math::normalizeAngle(drone.eulerAngles().y);
    // From 350 to 10 is 20 degrees through 0, so half way may read just above 0 or just below 360.
    // The long way round would be at 180.
    EXPECT_TRUE(y < 1.0f || y > 359.0f) << y;
    h.seconds(1);
    EXPECT_NEAR(drone.eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    h.setFrameTime(0.1);
    int second = 0;
    Tween::moveX(drone, 1.0f, 0.5f).onComplete([&] {
        // Created while a completion is running. It may not advance in that same frame, since x
        // still reads 1 after five frames, and it ends five frames later.
        Tween::moveX(drone, 0.0f, 0.5f).onComplete([&] { ++second; });
    });
    h.frames(5);
    EXPECT_FLOAT_EQ(drone.position().x, 1.0f);
    h.frames(5);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(drone.position().x, 0.0f);
}

TEST_F(TweenTest, ACompletionThatKillsEverythingStopsTheRest) {
    h.setFrameTime(0.1);
    Node& other = h.root("Other");
    int calls = 0;
    Tween::moveX(drone, 1.0f, 0.5f).onComplete([&] {
        ++calls;
        Tween::killAll();
    });
    // Both tweens are due in the same frame. A single call means that drone's, made first,
    // completed first and stopped this one before its own completion.
    Tween::moveX(other, 1.0f, 0.5f).onComplete([&] { ++calls; });
    h.seconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ZeroLengthTweensEndOnTheirFirstStep) {
    int calls = 0;
    Tween::move(drone, {1, 2, 3}, 0.0f).onComplete([&] { ++calls; });
    EXPECT_EQ(drone.position(), glm::vec3(0.0f));
    h.frame();
    EXPECT_EQ(drone.position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, MaterialColours) {
    auto m = Material::create("Pipes", {0, 0, 0, 1});
    Tween::color(*m, {1, 0.5f, 0, 1}, 0.5f, "_EmissionColor");
    // Fades the alpha of the main colour while the other tween works on "_EmissionColor", so two
    // tweens on one material must not disturb each other.
    Tween::fade(*m, 0.0f, 0.5f);
    h.seconds(1);
    EXPECT_EQ(m->getColor("_EmissionColor"), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(m->color().w, 0.0f);
}

TEST_F(TweenTest, AnEmptyHandleIgnoresEverything) {
    Tween t;
    // This handle refers to no tween, so the calls must still chain, and even kill(true) may not
    // run the callback, whose FAIL would show it.
    t.setEase(Ease::Linear).setLoops(3).onComplete([] { FAIL(); }).setUpdate(true);
    t.kill(true);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, ABadDurationIsReportedAndTakenAsZero) {
    int calls = 0;
    // Any ordered comparison with NaN is false, so a tween that kept this duration could never
    // test as finished. Taken as 0, it ends on the first frame.
    Tween::moveX(drone, 2.0f, std::nanf("")).onComplete([&] { ++calls; });
    h.frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(drone.position().x, 2.0f);
    EXPECT_TRUE(h.logged("Tween: duration nan taken as 0"));
}

TEST_F(TweenTest, AHugeShakeStaysWithinBounds) {
    drone.setPosition({1, 1, 1});
    // Duration times vibrato is 1e15, more than a 32-bit int can hold, yet the frames must run and
    // stay in bounds. With strength 1 on each axis the limit is the length of (1, 1, 1), the
    // square root of 3.
    Tween t = Tween::shakePosition(drone, 1e9f, 1.0f, 1000000);
    h.frames(3);
    EXPECT_LE(glm::length(drone.position() - glm::vec3(1, 1, 1)), std::sqrt(3.0f) + 1e-4f);
    t.kill(true);
    expectNear(drone.position(), {1, 1, 1});
}

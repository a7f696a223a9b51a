/*
 * Checks the guide line that runs through the race gates: where its segments start, where its
 * curve points lie, and how the builder keeps it up to date. The fixture makes a bare track of
 * three gates with known anchors, so the points can be worked out by hand. The builder test loads
 * a full race scene instead, changes the track and looks for the effect a frame later.
 */
#include "RaceFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "racing/LineRendererShader.h"
#include "racing/WaypointRenderer.h"
#include "racing/WaypointeRendererBuilder.h"

using namespace engine;
using namespace avicle;

namespace {

// Three gates whose anchors sit at known places, on an object with the guide line.
class GuideLine : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll();
        scenes.add("Line", [](Scene& s) {
            Node& track = s.createNode("Track");
            for (int i = 0; i < 3; ++i) {
                Node& gate = track.addChild("Gate" + std::to_string(i));
                // Gates stand 10 apart along x at height 2, so the middle anchor of gate 1 is at
                // (10, 6, 0).
                gate.setLocalPosition({10.0f * static_cast<float>(i), 2.0f, 0.0f});
                gate.addChild("p0").setLocalPosition({0, 0, -3});
                gate.addChild("pm0").setLocalPosition({0, 4, 0});
                gate.addChild("p1").setLocalPosition({0, 0, 3});
            }
            track.addComponent<WaypointRenderer>();
        });
        h.loadScene("Line");
        h.frame();
        line = h.find("Track")->getComponent<WaypointRenderer>();
    }
    // Gives the anchor's world position. The node found is used unchecked, so pass a gate from 0
    // to 2 and one of the anchor names made in SetUp.
    glm::vec3 anchor(int gate, const char* name) {
        return h.find(("Track/Gate" + std::to_string(gate) + "/" + name).c_str())->position();
    }

    // Declared before the harness, which holds its address: members are destroyed in reverse
    // order, so the registry outlives the harness.
    SceneRegistry scenes;
    engine::testing::Harness h{{.scenes = &scenes}};
    WaypointRenderer* line = nullptr;
};

} // namespace

TEST_F(GuideLine, EachSegmentStartsWhereTheLastEndedAndTheSpareStartsAreHidden) {
    ASSERT_EQ(line->startingPoints.size(), 3u);
    // Only the first segment starts at a p0. Each later one starts at the p1 of the gate before,
    // so segment 1 runs from Gate0/p1 to Gate1/p1 and the line has no gaps.
    EXPECT_EQ(line->startingPoints[0].get(), h.find("Track/Gate0/p0"));
    EXPECT_EQ(line->startingPoints[1].get(), h.find("Track/Gate0/p1"));
    EXPECT_EQ(line->startingPoints[2].get(), h.find("Track/Gate1/p1"));
    EXPECT_TRUE(h.find("Track/Gate0/p0")->activeSelf());
    EXPECT_FALSE(h.find("Track/Gate1/p0")->activeSelf());
    EXPECT_FALSE(h.find("Track/Gate2/p0")->activeSelf());
    // Its own line was added, since the object had none.
    EXPECT_NE(line->lineRenderer.get(), nullptr);
}

TEST_F(GuideLine, ThePointsAreTheQuadraticBezierPointsAtTheMiddlesOfTheirSteps) {
    line->DrawQuadraticCurve();
    EXPECT_EQ(line->amountOfFullPaths, 3);
    // Three segments of five points each.
    ASSERT_EQ(line->positions.size(), 15u);
    EXPECT_EQ(line->lineRenderer->positionCount(), 15);
    const glm::vec3 starts[] = {anchor(0, "p0"), anchor(0, "p1"), anchor(1, "p1")};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 a = starts[i], b = anchor(i, "pm0"), c = anchor(i, "p1");
        for (int j = 0; j < 5; ++j) {
            // t takes the values 0.1, 0.3, 0.5, 0.7 and 0.9, so no point falls on a segment's own
            // ends.
            const float t = (j + 0.5f) / 5.0f;
            // For the height at the middle of segment 0 this is 0.25 * 2 + 0.5 * 6 + 0.25 * 2 = 4:
            // the curve bends towards the middle anchor without reaching it.
            const glm::vec3 expected = (1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c;
            const glm::vec3 got = line->lineRenderer->getPosition(i * 5 + j);
            EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-4f) << i << " " << j;
        }
    }
    // The worked middle point of segment 0: t = 0.5 between (0,2,-3), (0,6,0) and (0,2,3).
    EXPECT_NEAR(glm::distance(line->positions[2], glm::vec3(0, 4, 0)), 0.0f, 1e-5f);
}

TEST(GuideLineBuilder, KeepsTheLineAndTheGatesInStepAndCannotBeSwitchedOff) {
    registerAll();
    engine::testing::Harness h;
    h.loadScene("DroneRace3D");
    h.frames(3);
    Node* track = h.find("TrackManager");
    auto* builder = track->getComponent<WaypointeRendererBuilder>();
    auto* tm = track->getComponent<TrackManager>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(track->getComponent<LineRenderer>()->positionCount(), static_cast<int>(tm->waypointArray.size()) * 5);
    // The values are written on the track manager alone; one frame must carry them to the lights
    // and sounds of the gates.
    tm->lightRange = 17.0f;
    tm->waypointSound = 0.6f;
    h.frame();
    EXPECT_EQ(h.find("TrackManager/Waypoint3/lights/LightLeft")->getComponent<Light>()->range, 17.0f);
    EXPECT_EQ(h.find("TrackManager/Waypoint5/sound")->getComponent<AudioSource>()->volume, 0.6f);
    // Moving a gate moves the line.
    const glm::vec3 before = track->getComponent<LineRenderer>()->getPosition(7);
    // Point 7 is the middle point of the second segment, 1 * 5 + 2. It is a blend of anchors, so
    // the test asks for only part of the 3-unit rise.
    h.find("TrackManager/Waypoint1")->setPosition(h.find("TrackManager/Waypoint1")->position() + glm::vec3(0, 3, 0));
    h.frame();
    EXPECT_GT(track->getComponent<LineRenderer>()->getPosition(7).y, before.y + 0.5f);
    // The call is undone at once: enabled() is true again with no frame in between.
    builder->setEnabled(false);
    EXPECT_TRUE(builder->enabled());

    // The line's material hears where the camera is.
    h.frame();
    auto m = track->getComponent<LineRenderer>()->sharedMaterial();
    // Read after the frame, so it is compared with what that frame gave the material.
    const glm::vec3 cam = h.engine().findWithTag("MainCamera")->position();
    EXPECT_EQ(m->getVector("_PlayerPosition"), glm::vec4(cam, 0.0f));
}

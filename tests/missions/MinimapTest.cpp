/*
 * Checks how the minimap turns world positions into icon positions, opacity and rotation, and what
 * it reports when parts are missing. The fixture builds a small scene with one player, one map and
 * one target; a test moves the target or turns the player, runs a frame and reads the icon back.
 * Changes to the map's settings also take effect through that frame. The last test builds broken
 * scenes of its own and reads the log.
 */
#include "missions/InnerMap.h"
#include "missions/MapCanvasController.h"
#include "missions/MapMarker.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Minimap.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilders.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace avicle;

namespace {

// A player at the origin, a minimap whose inner map is 100 wide (radius 50) and one target.
class Minimap : public ::testing::Test {
protected:
    // The inner map is resized while the scene is being built, before the first frame, so the
    // radius the map works out is 50. The map and the marker are fetched only after that frame.
    void SetUp() override {
        registerAll();
        scenes.add("Map", [](Scene& s) {
            Node& player = s.createNode("Player");
            Node& canvas = overlayCanvas(s, "Canvas");
            MapCanvasController& map = buildMinimap(canvas, player);
            setSize(*map.node().find("InnerMap"), {100, 100});
            Node& target = s.createNode("Target");
            auto* marker = target.addComponent<MapMarker>();
            marker->markerSprite = "marker";
        });
        h.loadScene("Map");
        h.frame();
        map = MapCanvasController::Instance();
        marker = h.find("Target")->getComponent<MapMarker>();
    }
    // Where the icon sits after a frame with the target at `at`, and how opaque it is; -1 hidden.
    std::pair<float, float> place(glm::vec3 at) {
        // The move has to come before the frame, because the icon follows its target during the
        // frame. The distance is measured from the centre of the map in map units, not world
        // units.
        h.find("Target")->setPosition(at);
        h.frame();
        if (!marker->isVisible()) return {-1.0f, -1.0f};
        return {glm::length(marker->markerImage->node().localPosition()), marker->markerImage->color.w};
    }

    // Declared before the harness, which holds a pointer to it: members are built in this order
    // and destroyed in reverse, so the registry outlives its user.
    SceneRegistry scenes;
    engine::testing::Harness h{{.scenes = &scenes}};
    MapCanvasController* map = nullptr;
    MapMarker* marker = nullptr;
};

} // namespace

TEST_F(Minimap, MarkersArePlacedHiddenPinnedAndFadedByTheirGroundDistance) {
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->innerMapRadius, 50.0f);
    // Comes to 46.75, the farthest an icon's centre gets from the middle. A target 5 units away
    // sits halfway there, at 5 / 10 * 46.75 = 23.375.
    const float rim = 50.0f - 6.5f / 2.0f;
    // With hiding off, a target past the 10 units of the map stays on the rim until
    // maxRadarDistance. Its opacity falls across that band: at 15 of 20 it is (20 - 15) / (20 -
    // 10) = 0.5, while at 19.5 the result of 0.05 is held at 0.3.
    const struct {
        const char* name;
        bool hide, fade;
        float maxDistance;
        glm::vec3 at;
        float distance, opacity;
    } cases[] = {
        {"in range", true, true, 10, {3, 0, 4}, 23.375f, 1.0f},
        {"heights never count", true, true, 10, {3, 40, 4}, 23.375f, 1.0f},
        {"right above", true, true, 10, {0, -7, 0}, 0.0f, 1.0f},
        {"beyond, hidden", true, true, 10, {15, 0, 0}, -1, -1},
        {"pinned, half faded", false, true, 20, {0, 0, 15}, rim, 0.5f},
        {"pinned, at the least", false, true, 20, {-19.5f, 0, 0}, rim, 0.3f},
        {"beyond the band", false, true, 20, {21, 0, 0}, -1, -1},
        {"pinned, not faded", false, false, 20, {0, 0, -15}, rim, 1.0f},
    };
    for (const auto& c : cases) {
        map->hideOutOfRadius = c.hide;
        map->useOpacity = c.fade;
        map->maxRadarDistance = c.maxDistance;
        const auto [distance, opacity] = place(c.at);
        EXPECT_NEAR(distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(opacity, c.opacity, 1e-5f) << c.name;
    }
    // Off, the marker leaves the map the next frame; on, it comes back.
    marker->isActive = false;
    EXPECT_EQ(place({3, 0, 4}).first, -1.0f);
    marker->isActive = true;
    EXPECT_NEAR(place({3, 0, 4}).first, 23.375f, 1e-3f);
}

// World z becomes up on the map and world x stays sideways. The length alone, as place() returns
// it, would not notice a swapped or mirrored axis.
TEST_F(Minimap, TheIconPointsTheWayOfTheTarget) {
    place({0, 0, 5});
    EXPECT_NEAR(glm::distance(marker->markerImage->node().localPosition(), glm::vec3(0, 23.375f, 0)), 0.0f, 1e-3f);
    place({-5, 0, 0});
    EXPECT_NEAR(glm::distance(marker->markerImage->node().localPosition(), glm::vec3(-23.375f, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(Minimap, EitherTheMapOrTheArrowTurnsWithTheDrone) {
    Node* player = h.find("Player");
    player->setEulerAngles({0, 90, 0});
    h.frame();
    Node* arrow = map->mapArrow->ArrowRect();
    // A turn of 90 degrees about the world's y axis is a turn of -90 about the map's z axis, read
    // back as 270. With rotateMap on, the map turns by +90 instead and the arrow goes back to 0.
    EXPECT_NEAR(arrow->localEulerAngles().z, 270.0f, 1e-3f);
    EXPECT_NEAR(map->node().localEulerAngles().z, 0.0f, 1e-3f);
    map->rotateMap = true;
    h.frame();
    EXPECT_NEAR(map->node().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(arrow->localEulerAngles().z, 0.0f, 1e-3f);
    // Icons stay upright while the map turns.
    place({3, 0, 4});
    // Uses the world rotation: the map above the icon is still turned by 90 degrees, so the icon
    // has to cancel that turn to come out at zero.
    EXPECT_NEAR(glm::angle(marker->markerImage->node().rotation()), 0.0f, 1e-4f);
}

// Works without the fixture, whose scene is complete. The first scene has a controller with no
// player and no children, plus a marker without a sprite, so a single load yields all five
// messages.
TEST(MinimapParts, EveryMissingPartIsNamed) {
    registerAll();
    SceneRegistry scenes;
    engine::testing::Harness h{{.scenes = &scenes}};
    scenes.add("Bare", [](Scene& s) {
        Node& canvas = overlayCanvas(s, "Canvas");
        panel(canvas, "Map", {0.5f, 0.5f}, {0, 0}, {100, 100}).addComponent<MapCanvasController>();
        s.createNode("Target").addComponent<MapMarker>();
    });
    h.loadScene("Bare");
    h.frame();
    for (const char* text : {"You must specify the player transform", "InnerMap component is missing from children",
                             "MapArrow component is missing from children",
                             "MerkerGroup component is missing. It must be a child of InnerMap",
                             " Please, specify the marker sprite."})
        EXPECT_TRUE(h.logged(text)) << text;

    // The marker has a sprite this time, so the absent map is its only trouble. Two frames are run
    // before the target is expected to be gone.
    scenes.add("NoMap", [](Scene& s) { s.createNode("Target").addComponent<MapMarker>()->markerSprite = "m"; });
    h.loadScene("NoMap");
    h.frames(2);
    EXPECT_TRUE(h.logged("You should add Map prefab to your canvas"));
    EXPECT_EQ(h.find("Target"), nullptr); // a marker without a map goes

    // With two controllers neither is chosen: Instance() gives null, so callers have to be ready
    // for that.
    scenes.add("TwoMaps", [](Scene& s) {
        Node& player = s.createNode("Player");
        Node& canvas = overlayCanvas(s, "Canvas");
        buildMinimap(canvas, player);
        buildMinimap(canvas, player);
    });
    h.loadScene("TwoMaps");
    h.frame();
    EXPECT_EQ(MapCanvasController::Instance(), nullptr);
    EXPECT_TRUE(h.logged("You have more than one MapCanvasController in the scene."));
}

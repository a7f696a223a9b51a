/*
 * Builds an indoor race in a closed hall and registers it as "DroneRace3D". buildIndoorRace
 * describes the course in a RaceTrackLayout and passes buildHall along as the function for the
 * surroundings; buildRaceScene takes both. The gates and the hall are centred on the origin, so
 * moving one means moving the other.
 */
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "scenes/BuildIndices.h"
#include "scenes/RaceScene.h"

namespace avicle {

using namespace engine;

namespace {

// An indoor hall: a polished floor, four walls, pillars, stacked crates and strip lights under
// the roof.
void buildHall(Scene& scene) {
    Node& hall = scene.createNode("Hall");
    auto floor = sceneryMaterial("HallFloor", {0.32f, 0.34f, 0.4f, 1});
    auto wall = sceneryMaterial("HallWall", {0.55f, 0.58f, 0.65f, 1});
    auto stripe = sceneryMaterial("HallStripe", {0.95f, 0.75f, 0.15f, 1});
    auto crate = sceneryMaterial("Crate", {0.6f, 0.42f, 0.22f, 1});
    auto strip = sceneryMaterial("LightStrip", {1, 1, 1, 1}, {0.9f, 0.95f, 1.0f, 1});
    scenery(&hall, scene, "Floor", PrimitiveMesh::Box, {0, -0.5f, 0}, {100, 1, 72}, floor);
    // The walls are 1 m thick and centred half a metre outside the floor's edge, so their inner
    // faces meet it at 36 and 50. They reach from -0.5 to 14.5, closing the gap along the floor.
    scenery(&hall, scene, "WallNorth", PrimitiveMesh::Box, {0, 7, 36.5f}, {100, 15, 1}, wall);
    scenery(&hall, scene, "WallSouth", PrimitiveMesh::Box, {0, 7, -36.5f}, {100, 15, 1}, wall);
    scenery(&hall, scene, "WallEast", PrimitiveMesh::Box, {50.5f, 7, 0}, {1, 15, 72}, wall);
    scenery(&hall, scene, "WallWest", PrimitiveMesh::Box, {-50.5f, 7, 0}, {1, 15, 72}, wall);
    // Track markings on the floor, under the loop.
    scenery(&hall, scene, "StripeInner", PrimitiveMesh::Box, {0, 0.01f, 0}, {40, 0.02f, 20}, stripe, false);
    // A floor-coloured sheet covers all but a 1 m rim of the stripe. Its top is at 0.03 against
    // 0.02, so it wins without flickering.
    scenery(&hall, scene, "Infield", PrimitiveMesh::Box, {0, 0.02f, 0}, {38, 0.02f, 18}, floor, false);
    for (int i = 0; i < 4; ++i) {
        const float x = -30.0f + 20.0f * static_cast<float>(i);
        scenery(&hall, scene, "Pillar" + std::to_string(i), PrimitiveMesh::Cylinder, {x, 7, 0}, {1.2f, 7, 1.2f}, wall);
        scenery(&hall, scene, "Strip" + std::to_string(i), PrimitiveMesh::Box, {x, 14, 0}, {1, 0.2f, 60}, strip, false);
        Node& lamp = hall.addChild("Lamp" + std::to_string(i));
        lamp.setLocalPosition({x, 12, 0});
        auto* light = lamp.addComponent<Light>();
        // Lamps stand 20 m apart, so a range of 30 makes their pools overlap.
        light->range = 30.0f;
    }
    // The third crate rests at height 3 across the two before it, whose tops are at 2.
    const glm::vec3 crates[] = {{44, 1, 30}, {44, 1, 27.5f}, {44, 3, 29}, {-44, 1, -30}, {-41.5f, 1, -30}, {-44, 1, 30}};
    for (std::size_t i = 0; i < std::size(crates); ++i)
        scenery(&hall, scene, "Crate" + std::to_string(i), PrimitiveMesh::Box, crates[i], {2, 2, 2}, crate);
}

void buildIndoorRace(Scene& scene) {
    RaceTrackLayout layout;
    layout.gates = {{0, 3, -22}, {22, 4, -16}, {32, 3.5f, 0}, {22, 5, 16},
                    {0, 4, 22},  {-22, 3, 16}, {-32, 4.5f, 0}, {-22, 3.5f, -16}};
    // On the stretch from the last gate to the first, 12 m short of gate 0.
    layout.start = {-12, 1.5f, -22};
    layout.drones = 3;
    layout.sky = {0.12f, 0.13f, 0.16f, 1};
    // The crossed names: this is the operation that opens the indoor board.
    layout.leaderboardButton = "ShowMoonLeaderBoard";
    layout.surroundings = buildHall;
    buildRaceScene(scene, layout);
}

} // namespace

void registerIndoorRaceScene() {
    SceneRegistry::global().add("DroneRace3D", buildIndoorRace, BuildIndex::DroneRace3D);
}

} // namespace avicle

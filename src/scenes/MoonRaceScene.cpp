/*
 * Registers the Moon race and builds it by filling in a track layout and handing that to the race
 * builder. The surface model goes along as a function inside the layout; it is not called from
 * here.
 */
#include "platform/core/Engine.h"
#include "scenes/BuildIndices.h"
#include "scenes/RaceScene.h"

namespace avicle {

using namespace engine;

namespace {

// The Moon: grey dust to the horizon, craters, boulders, a landed lander and the Earth in a
// black sky.
void buildMoonSurface(Scene& scene) {
    Node& moon = scene.createNode("MoonSurface");
    auto dust = sceneryMaterial("MoonDust", {0.55f, 0.55f, 0.57f, 1});
    auto crater = sceneryMaterial("Crater", {0.38f, 0.38f, 0.4f, 1});
    auto rock = sceneryMaterial("Boulder", {0.45f, 0.44f, 0.43f, 1});
    auto earth = sceneryMaterial("Earth", {0.2f, 0.45f, 0.95f, 1}, {0.1f, 0.25f, 0.6f, 1});
    auto lander = sceneryMaterial("Lander", {0.85f, 0.7f, 0.2f, 1});
    // Centred half its height below zero, so that its top face lies at y = 0, the level the
    // craters are set on.
    scenery(&moon, scene, "Ground", PrimitiveMesh::Box, {0, -0.5f, 0}, {400, 1, 400}, dust);
    const struct {
        glm::vec3 at;
        float size;
    } craters[] = {{{0, 0, 0}, 22}, {{60, 0, 40}, 14}, {{-70, 0, -50}, 18}, {{-10, 0, 70}, 10}, {{80, 0, -60}, 20}};
    for (std::size_t i = 0; i < std::size(craters); ++i)
        scenery(&moon, scene, "Crater" + std::to_string(i), PrimitiveMesh::Sphere, craters[i].at,
                {craters[i].size, 0.6f, craters[i].size}, crater, false);
    const glm::vec3 boulders[] = {{12, 0.8f, -8}, {-15, 1.2f, 9}, {55, 1, -10}, {-58, 1.5f, 12}, {20, 0.7f, 45}, {-25, 1, -45}};
    // A boulder's height also sets its size: y = 0.8 gives a scale of 2.0, so raising one enlarges
    // it too.
    for (std::size_t i = 0; i < std::size(boulders); ++i)
        scenery(&moon, scene, "Boulder" + std::to_string(i), PrimitiveMesh::Sphere, boulders[i],
                glm::vec3(boulders[i].y * 2.5f), rock);
    Node& landerNode = moon.addChild("Lander");
    landerNode.setLocalPosition({-60, 0, -40});
    scenery(&landerNode, scene, "Cabin", PrimitiveMesh::Box, {0, 3, 0}, {4, 3, 4}, lander);
    // The low bit of i picks the x side and the high bit the z side: i = 1 stands at (2.5, -2.5),
    // i = 2 at (-2.5, 2.5).
    for (int i = 0; i < 4; ++i)
        scenery(&landerNode, scene, "Leg" + std::to_string(i), PrimitiveMesh::Cylinder,
                {i % 2 ? 2.5f : -2.5f, 1, i / 2 ? 2.5f : -2.5f}, {0.3f, 1, 0.3f}, lander);
    scenery(&moon, scene, "Earth", PrimitiveMesh::Sphere, {180, 140, 380}, {70, 70, 70}, earth, false);
}

void buildMoonRace(Scene& scene) {
    RaceTrackLayout layout;
    // The gates form a ring, and the start lies between the last and the first of them.
    layout.gates = {{0, 4, -30}, {30, 6, -24}, {45, 5, 0},  {30, 8, 26},
                    {0, 6, 34},  {-30, 5, 26}, {-45, 7, 0}, {-30, 4, -24}};
    layout.start = {-14, 2, -30};
    layout.sky = {0.01f, 0.01f, 0.03f, 1};
    layout.guideLine = {0.9f, 0.95f, 1.0f, 0.8f};
    // The crossed names: this is the operation that opens the Moon board.
    layout.leaderboardButton = "ShowIndoorLeaderBoard";
    layout.surroundings = buildMoonSurface;
    buildRaceScene(scene, layout);
}

} // namespace

// Has to run before the placeholders are registered, which take any menu name still free.
void registerMoonRaceScene() {
    SceneRegistry::global().add("moonScene", buildMoonRace, BuildIndex::MoonScene);
}

} // namespace avicle

/*
 * Builds a race circuit through a town by day and registers it under the name "Scene day".
 * buildCityRace fills a RaceTrackLayout with gates, start, sky and board button, then gives it to
 * buildRaceScene with buildCityBlocks as the function for the surroundings. The top of the streets
 * lies at height 0, and the blocks stand inside and outside the ring of gates.
 */
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "scenes/BuildIndices.h"
#include "scenes/RaceScene.h"

namespace avicle {

using namespace engine;

namespace {

// City blocks by day: streets round a central block of towers, more blocks outside the loop,
// street lamps along the kerbs.
void buildCityBlocks(Scene& scene) {
    Node& city = scene.createNode("City");
    auto road = sceneryMaterial("Road", {0.22f, 0.22f, 0.24f, 1});
    auto pavement = sceneryMaterial("Pavement", {0.7f, 0.7f, 0.68f, 1});
    auto lamp = sceneryMaterial("LampPost", {0.2f, 0.2f, 0.22f, 1});
    const std::shared_ptr<Material> facades[] = {
        sceneryMaterial("FacadeBrick", {0.7f, 0.38f, 0.3f, 1}), sceneryMaterial("FacadeGlass", {0.45f, 0.6f, 0.75f, 1}),
        sceneryMaterial("FacadeStone", {0.82f, 0.78f, 0.68f, 1}), sceneryMaterial("FacadeTeal", {0.3f, 0.6f, 0.58f, 1})};
    scenery(&city, scene, "Streets", PrimitiveMesh::Box, {0, -0.5f, 0}, {260, 1, 220}, road);
    scenery(&city, scene, "CentralPavement", PrimitiveMesh::Box, {0, 0.05f, 0}, {50, 0.1f, 30}, pavement);
    // The central block: towers inside the loop.
    const struct {
        glm::vec3 at, size;
    } towers[] = {{{-14, 0, -6}, {14, 26, 12}}, {{10, 0, -6}, {16, 18, 12}}, {{-12, 0, 7}, {18, 14, 10}},
                  {{12, 0, 7}, {14, 32, 10}}};
    // One running number serves the towers and the outer blocks, which keeps their names distinct
    // and rotates the facades.
    int n = 0;
    for (const auto& t : towers) {
        // The table gives the foot of a tower, but a box is placed by its centre, hence half the
        // height on top: 26 m tall means a centre at 13.
        scenery(&city, scene, "Tower" + std::to_string(n), PrimitiveMesh::Box, t.at + glm::vec3(0, t.size.y * 0.5f, 0),
                t.size, facades[n % 4]);
        ++n;
    }
    // Blocks outside the loop, all round.
    for (int i = -3; i <= 3; ++i) {
        for (int side : {-1, 1}) {
            // The remainder picks one of five heights from 10 to 34 m: i = -1 with side = -1 gives
            // 9 % 5 = 4, so 34. The + 21 keeps the sum at -5 or more, where the remainder is 0 and
            // not negative.
            const float h = 10.0f + static_cast<float>((i * 7 + side * 5 + 21) % 5) * 6.0f;
            scenery(&city, scene, "North" + std::to_string(n), PrimitiveMesh::Box, {i * 18.0f, h * 0.5f, side * 45.0f},
                    {14, h, 12}, facades[(n + 1) % 4]);
            ++n;
            // The east and west rows need only the three middle steps, z = -18, 0 and 18.
            if (i < -1 || i > 1) continue;
            scenery(&city, scene, "East" + std::to_string(n), PrimitiveMesh::Box, {side * 56.0f, h * 0.6f, i * 18.0f},
                    {14, h * 1.2f, 14}, facades[(n + 2) % 4]);
            ++n;
        }
    }
    for (int i = 0; i < 8; ++i) {
        const float x = -35.0f + 10.0f * static_cast<float>(i);
        Node& post = scenery(&city, scene, "Lamp" + std::to_string(i), PrimitiveMesh::Cylinder, {x, 2.5f, -17}, {0.25f, 2.5f, 0.25f}, lamp);
        Node& bulb = post.addChild("Bulb");
        bulb.setLocalPosition({0, 1.1f, 0});
        bulb.addComponent<Light>()->range = 8.0f;
    }
}

void buildCityRace(Scene& scene) {
    RaceTrackLayout layout;
    layout.gates = {{0, 5, -25}, {28, 6, -22}, {35, 5, 0},  {28, 7, 22},
                    {0, 6, 25},  {-28, 5, 22}, {-35, 6, 0}, {-28, 5, -22}};
    // Between the last gate and the first, 14 m short of gate 0.
    layout.start = {-14, 2, -25};
    layout.sky = {0.45f, 0.7f, 0.95f, 1};
    layout.leaderboardButton = "ShowCityLeaderBoard";
    layout.surroundings = buildCityBlocks;
    buildRaceScene(scene, layout);
}

} // namespace

void registerCityRaceScene() {
    SceneRegistry::global().add("Scene day", buildCityRace, BuildIndex::SceneDay);
}

} // namespace avicle

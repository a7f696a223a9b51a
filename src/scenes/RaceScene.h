#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Node;
class Scene;
class Text;
} // namespace engine

namespace avicle {

// What makes one race scene different from the others: its gates (positions in flying order;
// each gate faces along the track), where the drones start, its colours, which leaderboard
// button it shows and what surrounds the track.
struct RaceTrackLayout {
    std::vector<glm::vec3> gates;
    glm::vec3 start{0.0f};
    int drones = 1;
    glm::vec4 sky{0.2f, 0.3f, 0.45f, 1.0f};
    glm::vec4 guideLine{0.3f, 0.9f, 1.0f, 0.8f};
    // The DroneRaceManager operation that opens this track's own board.
    std::string leaderboardButton;
    std::function<void(engine::Scene&)> surroundings;
};

// Builds the common race scene around a layout: the track with its gates and guide line, the
// drones, the chase camera, the touch controls, the race interface and win screen, confetti and
// the race manager.
void buildRaceScene(engine::Scene& scene, const RaceTrackLayout& layout);

// A piece of scenery: a built-in shape at a place and size, in a material, solid or not.
engine::Node& scenery(engine::Node* parent, engine::Scene& scene, const std::string& name, engine::PrimitiveMesh mesh,
                      glm::vec3 position, glm::vec3 size, const std::shared_ptr<engine::Material>& material,
                      bool solid = true);
std::shared_ptr<engine::Material> sceneryMaterial(const std::string& name, glm::vec4 color,
                                                  glm::vec4 emission = glm::vec4(0.0f));

// A line of text in an interface rectangle, centred.
engine::Text& label(engine::Node& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                    glm::vec2 at, glm::vec2 size, int fontSize, glm::vec4 color = {1, 1, 1, 1});
// The touch rig with the layout screen kept out of sight (it still applies the stored layout);
// returns the rig, "Stik-Rig".
engine::Node& buildFlightControls(engine::Scene& scene);

// The parts of a drone that take its body colour: the renderers whose material is its body's.
std::vector<engine::Ref<engine::Node>> droneBodyParts(engine::Node& drone);

// The waypoint template "Racing/Waypoint", the drone colours "Materials/Drone…" and the race
// scenes.
void registerRaceScenes();
void registerIndoorRaceScene();
void registerMoonRaceScene();
void registerCityRaceScene();
void registerDroneSelectionScene();
void registerResidentialScene();
void registerCityScene();

} // namespace avicle

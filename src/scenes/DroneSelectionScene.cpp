/*
 * Builds the showroom where the player picks a drone model and colour. Three copies of the flying
 * drone stand on the same spot with one visible, and a SelectionManager holds them in a list. The
 * arrows, colour swatches and scene buttons call that manager's methods by name, some with a
 * string argument. The models must be listed before the buttons can offer a sensible choice.
 */
#include "app/SceneOrientation.h"
#include "flight/DroneMovement.h"
#include "flight/DronePropelers.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "racing/DroneColorChange.h"
#include "racing/SelectionManager.h"
#include "scenes/BuildIndices.h"
#include "scenes/RaceScene.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

// Three builds of the drone: a racer, a small scout with a camera ball, a big carrier with a crate.
const struct {
    // The name becomes the node's name and also decides which extra part the build gets, so a
    // rename must reach the comparisons in buildDroneSelection.
    const char* name;
    float scale;
} kModels[] = {{"Racer", 1.0f}, {"Scout", 0.8f}, {"Heavy", 1.3f}};
// Each string is used twice: to look up the material for the swatch and as the argument its button
// passes on.
const char* const kColours[] = {"Materials/DroneRed", "Materials/DroneBlue", "Materials/DroneGreen",
                                "Materials/DroneYellow"};

// A drone on the showroom's turntable: the real drone, held still.
Node& showModel(Engine& e, Node& parent, const std::string& name) {
    Node& model = e.instantiate(*e.resources().loadTemplate("Drones/Drone"), &parent);
    model.setName(name);
    // The template tags its root "Player"; clearing that keeps the exhibits from being found as
    // the player's drone.
    model.setTag("Untagged");
    model.setLocalPosition({0, 0, 0});
    // Without this the body would fall off the turntable, and the flight component would go on
    // steering it.
    if (auto* body = model.getComponent<Rigidbody>()) body->isKinematic = true;
    if (auto* flight = model.getComponent<DroneMovement>()) flight->setEnabled(false);
    // The parts are gathered before the lens ball or the crate is attached, so this list holds
    // neither of them.
    model.addComponent<DroneColorChange>()->PartsLlist = droneBodyParts(model);
    return model;
}

void buildDroneSelection(Scene& scene) {
    Engine& e = scene.engine();
    // The showroom is wide, its arrows at the sides: opened from the upright lobby it turns the
    // screen, or the big drone spills past the arrows and out of the picture.
    scene.createNode("Orientation").addComponent<SceneOrientation>();
    Node& sun = scene.createNode("Sun");
    sun.setEulerAngles({40, 20, 0});
    sun.addComponent<Light>()->type = LightType::Directional;

    Node& showroom = scene.createNode("Showroom");
    showroom.setPosition({0, 1, 0});
    scenery(&showroom, scene, "Turntable", PrimitiveMesh::Cylinder, {0, -0.35f, 0}, {1.4f, 0.05f, 1.4f},
            sceneryMaterial("Turntable", {0.3f, 0.34f, 0.45f, 1}, {0.05f, 0.15f, 0.3f, 1}), false);

    Node& chooser = scene.createNode("SelectionManager");
    auto* selection = chooser.addComponent<SelectionManager>();
    for (const auto& m : kModels) {
        Node& model = showModel(e, showroom, m.name);
        model.setLocalScale(glm::vec3(m.scale));
        // The nose points along +z, away from the camera. Half a turn would bring it round to face
        // the viewer, and the further 20 degrees show some of its side.
        model.setLocalEulerAngles({0, 200, 0});
        // Extras belong to the scaled model and shrink or grow with it: the 0.09 ball on the Scout
        // measures 0.072.
        if (std::string(m.name) == "Scout")
            scenery(&model, scene, "CameraBall", PrimitiveMesh::Sphere, {0, -0.08f, 0.12f}, glm::vec3(0.09f),
                    sceneryMaterial("Lens", {0.1f, 0.1f, 0.12f, 1}), false);
        if (std::string(m.name) == "Heavy")
            scenery(&model, scene, "Crate", PrimitiveMesh::Box, {0, -0.14f, 0}, {0.18f, 0.12f, 0.18f},
                    sceneryMaterial("Cargo", {0.6f, 0.42f, 0.22f, 1}), false);
        // The list is empty only for the first model, so the Racer alone starts visible. This line
        // must stay ahead of the insertion below.
        model.setActive(selection->selectDroneList.empty());
        selection->selectDroneList.emplace_back(&model);
    }

    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    // The model is 0.75 below and 1.6 ahead, a slope of about 25 degrees; the pitch of 22 puts it
    // just under the middle of the picture.
    camera.setPosition({0, 1.75f, -1.6f});
    camera.setEulerAngles({22, 0, 0});
    camera.addComponent<Camera>()->backgroundColor = {0.1f, 0.14f, 0.25f, 1};
    camera.addComponent<AudioListener>();

    Node& canvas = overlayCanvas(scene, "SelectionCanvas", 5);
    Node& title = panel(canvas, "Title", {0.5f, 1.0f}, {0, -20}, {600, 70}, "");
    auto* t = title.addComponent<Text>();
    t->text = "CHOOSE YOUR DRONE";
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = {1, 1, 1, 1};
    // The shown drone's name, under the title.
    Node& name = panel(canvas, "ModelName", {0.5f, 1.0f}, {0, -90}, {600, 50}, "");
    auto* nameText = name.addComponent<Text>();
    nameText->fontSize = 30;
    nameText->alignment = TextAnchor::MiddleCenter;
    nameText->color = {0.75f, 0.85f, 1.0f, 1};
    selection->modelName = nameText;
    button(canvas, "Left", "<", {0.0f, 0.5f}, {40, 0}, {100, 100}, selection, "LeftButton");
    button(canvas, "Right", ">", {1.0f, 0.5f}, {-40, 0}, {100, 100}, selection, "RightButton");
    Node& colours = panel(canvas, "Colours", {0.5f, 0.0f}, {0, 130}, {4 * 80, 70}, "");
    for (int i = 0; i < 4; ++i) {
        // Four swatches of 70 at steps of 80 start at 5, 85, 165 and 245, which fills the 320 wide
        // strip evenly.
        Button& b = button(colours, "Colour" + std::to_string(i), "", {0.0f, 0.5f}, {i * 80.0f + 5, 0}, {70, 70},
                           selection, "ChnageColor", kColours[i]);
        // A material that cannot be found leaves the button its default colour, and the button
        // still works.
        if (auto m = droneMaterial(kColours[i])) b.node().getComponent<Image>()->color = m->color();
    }
    // The method names are matched as text, so their spelling here has to stay the same as in
    // SelectionManager.
    button(canvas, "Race", "RACE!", {0.5f, 0.0f}, {160, 30}, {260, 80}, selection, "ChnageScene", "Lobby");
    button(canvas, "Back", "BACK", {0.5f, 0.0f}, {-160, 30}, {260, 80}, selection, "ChnageScene", "Main");
}

} // namespace

void registerDroneSelectionScene() {
    SceneRegistry::global().add("DroneSelection", buildDroneSelection, BuildIndex::DroneSelection);
}

} // namespace avicle

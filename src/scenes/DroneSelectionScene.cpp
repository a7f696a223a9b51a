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

const char* const kModels[] = {"Racer", "Scout", "Heavy"};
const char* const kColours[] = {"Materials/DroneRed", "Materials/DroneBlue", "Materials/DroneGreen",
                                "Materials/DroneYellow"};

// A drone on the showroom's turntable: the real drone, held still.
Node& showModel(Engine& e, Node& parent, const std::string& name) {
    Node& model = e.instantiate(*e.resources().loadTemplate("Drones/Drone"), &parent);
    model.setName(name);
    model.setTag("Untagged");
    model.setLocalPosition({0, 0, 0});
    if (auto* body = model.getComponent<Rigidbody>()) body->isKinematic = true;
    if (auto* flight = model.getComponent<DroneMovement>()) flight->setEnabled(false);
    model.addComponent<DroneColorChange>()->PartsLlist = droneBodyParts(model);
    return model;
}

void buildDroneSelection(Scene& scene) {
    Engine& e = scene.engine();
    Node& sun = scene.createNode("Sun");
    sun.setEulerAngles({40, 20, 0});
    sun.addComponent<Light>()->type = LightType::Directional;

    Node& showroom = scene.createNode("Showroom");
    showroom.setPosition({0, 1, 0});
    scenery(&showroom, scene, "Turntable", PrimitiveMesh::Cylinder, {0, -0.6f, 0}, {3, 0.1f, 3},
            sceneryMaterial("Turntable", {0.85f, 0.87f, 0.9f, 1}, {0.1f, 0.3f, 0.5f, 1}), false);

    Node& chooser = scene.createNode("SelectionManager");
    auto* selection = chooser.addComponent<SelectionManager>();
    for (const char* name : kModels) {
        Node& model = showModel(e, showroom, name);
        model.setActive(selection->selectDroneList.empty());
        selection->selectDroneList.emplace_back(&model);
    }

    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    camera.setPosition({0, 2.2f, -3.2f});
    camera.setEulerAngles({18, 0, 0});
    camera.addComponent<Camera>()->backgroundColor = {0.1f, 0.14f, 0.25f, 1};
    camera.addComponent<AudioListener>();

    Node& canvas = overlayCanvas(scene, "SelectionCanvas", 5);
    Node& title = panel(canvas, "Title", {0.5f, 1.0f}, {0, -20}, {600, 70}, "");
    auto* t = title.addComponent<Text>();
    t->text = "CHOOSE YOUR DRONE";
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = {1, 1, 1, 1};
    button(canvas, "Left", "<", {0.0f, 0.5f}, {40, 0}, {100, 100}, selection, "LeftButton");
    button(canvas, "Right", ">", {1.0f, 0.5f}, {-40, 0}, {100, 100}, selection, "RightButton");
    Node& colours = panel(canvas, "Colours", {0.5f, 0.0f}, {0, 130}, {4 * 80, 70}, "");
    for (int i = 0; i < 4; ++i) {
        Button& b = button(colours, "Colour" + std::to_string(i), "", {0.0f, 0.5f}, {i * 80.0f + 5, 0}, {70, 70},
                           selection, "ChnageColor", kColours[i]);
        if (auto m = droneMaterial(kColours[i])) b.node().getComponent<Image>()->color = m->color();
    }
    button(canvas, "Race", "RACE!", {0.5f, 0.0f}, {160, 30}, {260, 80}, selection, "ChnageScene", "Lobby");
    button(canvas, "Back", "BACK", {0.5f, 0.0f}, {-160, 30}, {260, 80}, selection, "ChnageScene", "Main");
}

} // namespace

void registerDroneSelectionScene() {
    SceneRegistry::global().add("DroneSelection", buildDroneSelection, BuildIndex::DroneSelection);
}

} // namespace avicle

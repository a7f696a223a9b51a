/*
 * Stands in for menu scenes that nobody has registered, so that each button on the menu leads
 * somewhere. Registration walks a table of names and adds a builder for each one still free; the
 * builder later makes the screen from its own copies of the name and title. The builder's type
 * doubles as the mark by which a placeholder is recognised afterwards.
 */
#include "scenes/PlaceholderScenes.h"

#include "app/ScenePlaceholder.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/AppWidgets.h"
#include "scenes/BuildIndices.h"
#include "scenes/UiBuilders.h"

#include <string>

namespace avicle {

using namespace engine;

namespace {

struct Target {
    const char* scene;
    int buildIndex;
    // Shown as the heading of the placeholder; the scene name is what the registry looks up.
    const char* title;
};

// The scenes the menu's buttons open, with the names players know them by.
const Target kMenuTargets[] = {
    {"DroneRace3D", BuildIndex::DroneRace3D, "Indoor Race"},
    {"moonScene", BuildIndex::MoonScene, "Moon Race"},
    {"Scene day", BuildIndex::SceneDay, "City Race"},
    {"workshop", BuildIndex::Workshop, "Workshop"},
    {"CityScene", BuildIndex::CityScene, "Fire Brigade"},
    {"Residential", BuildIndex::Residential, "Parcel Delivery"},
    {"Lobby", BuildIndex::Lobby, "Online Race"},
    {"Programming", BuildIndex::Programming, "Program a Drone"},
    {"ARScene", BuildIndex::ARScene, "Free Flight"},
    {"ARScene 1", BuildIndex::ARScene1, "AR Invasion"},
};

// A builder of its own type, so that the registry tells placeholders from real scenes.
struct PlaceholderBuilder {
    std::string scene;
    std::string title;

    void operator()(Scene& s) const {
        Node& camera = s.createNode("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<Camera>()->backgroundColor = {0.86f, 0.93f, 1.0f, 1.0f};
        Node& canvas = overlayCanvas(s, "Canvas");
        auto* scaler = canvas.getComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {720, 1280};
        scaler->matchWidthOrHeight = 0.5f;
        // Made before the button, which calls its "Back" by name.
        auto* placeholder = canvas.addComponent<ScenePlaceholder>();
        placeholder->sceneName = scene;
        Node& background = fill(canvas, "Background");
        background.addComponent<Image>()->color = {0.45f, 0.70f, 0.98f, 1.0f};
        Node& box = card(canvas, "Box", {0.5f, 0.5f}, {0, 0}, {620, 520}, kCard);
        label(box, "Title", title, 50, {0.5f, 1.0f}, {0, -50}, {560, 80}, kInk);
        label(box, "Message", "Coming soon! This part of the academy is still being built.", 30, {0.5f, 1.0f},
              {0, -150}, {540, 140}, kInk);
        label(box, "Scene", "Scene \"" + scene + "\"", 22, {0.5f, 1.0f}, {0, -290}, {540, 40}, kSlate);
        colourButton(box, "Back", "Back to the menu", {0.5f, 0.0f}, {0, 40}, {360, 90}, kSky, placeholder, "Back");
    }
};

} // namespace

// A second run adds nothing, because the first run's placeholders are then found under their
// names.
void registerPlaceholderScenes(SceneRegistry& registry) {
    for (const Target& t : kMenuTargets)
        if (!registry.find(t.scene)) registry.add(t.scene, PlaceholderBuilder{t.scene, t.title}, t.buildIndex);
}

bool isPlaceholderScene(std::string_view name, const SceneRegistry& registry) {
    // The target lookup gives null unless the stored callable is exactly a PlaceholderBuilder, so
    // a real scene yields false, as does an unknown name, which has no entry.
    const SceneRegistry::Entry* entry = registry.find(name);
    return entry && entry->build.target<PlaceholderBuilder>() != nullptr;
}

} // namespace avicle

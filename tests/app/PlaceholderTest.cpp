/*
 * Checks that placeholder scenes fill only the names no real scene has taken, and that each opens
 * with a notice and a way back. The first two tests fill a registry of their own, real scenes
 * first and placeholders after, and hand it to a harness; the last one asks the global registry
 * once registerAll has run.
 */
#include "SceneFixture.h"
#include "app/ScenePlaceholder.h"
#include "platform/ui/Text.h"
#include "scenes/BuildIndices.h"
#include "scenes/PlaceholderScenes.h"

using namespace engine;
using namespace avicle;

TEST(Placeholders, OnlyNamesNoRealSceneHasTakenAndTheRealOneStays) {
    SceneRegistry registry;
    int realBuilt = 0;
    registry.add("Main", [](Scene& s) { s.createNode("Menu"); }, BuildIndex::Main);
    registry.add("DroneRace3D", [&](Scene& s) { ++realBuilt, s.createNode("Track"); }, BuildIndex::DroneRace3D);
    registerPlaceholderScenes(registry);
    // A second call must change nothing: the real scenes stay real, and names taken by the first
    // call stay placeholders with their build indices.
    registerPlaceholderScenes(registry);

    EXPECT_FALSE(isPlaceholderScene("Main", registry));
    EXPECT_FALSE(isPlaceholderScene("DroneRace3D", registry));
    struct Case {
        const char* scene;
        int buildIndex;
    } cases[] = {
        {"moonScene", BuildIndex::MoonScene}, {"Scene day", BuildIndex::SceneDay},
        {"workshop", BuildIndex::Workshop},   {"CityScene", BuildIndex::CityScene},
        {"Residential", BuildIndex::Residential}, {"Lobby", BuildIndex::Lobby},
        {"ARScene 1", BuildIndex::ARScene1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_TRUE(isPlaceholderScene(c.scene, registry));
        ASSERT_NE(registry.find(c.scene), nullptr);
        EXPECT_EQ(registry.find(c.scene)->buildIndex, c.buildIndex);
    }

    engine::testing::Harness h({.scenes = &registry});
    h.loadScene("DroneRace3D");
    // The real builder counts its runs, so a placeholder that had taken the name would leave this
    // at 0.
    EXPECT_EQ(realBuilt, 1);
    EXPECT_NE(h.find("Track"), nullptr);
}

TEST(Placeholders, SayWhatIsMissingAndLeadBackToTheMenu) {
    SceneRegistry registry;
    registry.add("Main", [](Scene& s) { s.createNode("Menu"); }, BuildIndex::Main);
    registerPlaceholderScenes(registry);
    engine::testing::Harness h({.scenes = &registry});
    h.loadScene("Residential");
    h.frames(2);
    EXPECT_EQ(h.find("Canvas/Box/Title")->getComponent<Text>()->text, "Parcel Delivery");
    EXPECT_NE(h.find("Canvas/Box/Message")->getComponent<Text>()->text->find("Coming soon"), std::string::npos);
    EXPECT_TRUE(h.logged("\"Residential\" is not in the game yet"));
    glm::vec2 centre;
    ASSERT_TRUE(screenCentreOf(*h.find("Canvas/Box/Back"), centre));
    // The press gets a frame of its own before the release, and two more frames let the scene
    // change finish.
    h.pointerDown(0, centre);
    h.frame();
    h.pointerUp(0, centre);
    h.frames(2);
    EXPECT_EQ(h.engine().activeSceneName(), "Main");
}

TEST(Placeholders, TheGameMarksTheModesItDoesNotHaveYet) {
    registerAll();
    for (const char* real : {"Main", "ARScene", "Programming", "FlightTest"})
        EXPECT_FALSE(isPlaceholderScene(real)) << real;
    // These need only be registered; whether by a real scene or a placeholder is left open.
    for (const char* target : {"DroneRace3D", "moonScene", "Scene day", "workshop", "CityScene", "Residential",
                               "Lobby", "ARScene 1"})
        EXPECT_NE(SceneRegistry::global().find(target), nullptr) << target;
}

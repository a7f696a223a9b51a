/*
 * Loads scenes from a small registry and checks when a load takes effect, which nodes outlive it
 * and how nodes are found afterwards. The registry holds functions that fill a scene with nodes,
 * and the fixture hands it to the Harness engine. A load asked of the engine waits for the next
 * frame, so those tests step a frame before they look for the new nodes.
 */
#include "platform/core/Reflection.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

class Marker : public Component {
    ENGINE_COMPONENT(Marker)
public:
    // Tells a node that was kept across a load, which stays at 1, from one that was woken again.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

SceneRegistry testScenes() {
    SceneRegistry r;
    r.add(
        "Main", [](Scene& s) { s.createNode("Menu").addComponent<Marker>(); }, 0);
    r.add(
        "NetworkRace", [](Scene& s) { s.createNode("Track"); }, 1);
    // No build index is given here; the scene gets 2, the next one after 0 and 1.
    r.add("Lobby", [](Scene& s) {
        Node& canvas = s.createNode("Canvas");
        canvas.addChild("Rooms").addChild("List");
        canvas.addChild("Hidden").setActive(false);
    });
    return r;
}

class Scenes : public ::testing::Test {
protected:
    // Must stay above h, which holds a pointer to it: members are destroyed in reverse order, so
    // the registry outlives the engine.
    SceneRegistry registry = testScenes();
    Harness h{{.scenes = &registry}};
};

} // namespace

TEST_F(Scenes, LoadByNameTakesEffectAtTheNextFrame) {
    // This Harness call has the scene live when it returns, unlike the engine's own loadScene
    // below.
    h.loadScene("Main");
    EXPECT_EQ(h.engine().activeSceneName(), "Main");
    ASSERT_TRUE(h.engine().loadScene("Lobby"));
    EXPECT_EQ(h.engine().activeSceneName(), "Main"); // not yet
    EXPECT_NE(h.find("Menu"), nullptr);
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "Lobby");
    EXPECT_EQ(h.find("Menu"), nullptr);
    EXPECT_NE(h.find("Canvas/Rooms/List"), nullptr);
}

TEST_F(Scenes, LoadByBuildIndex) {
    ASSERT_TRUE(h.engine().loadScene(1));
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "NetworkRace");
    EXPECT_EQ(h.engine().activeScene().buildIndex(), 1);
    EXPECT_NE(h.find("Track"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsRefusedWithALogLine) {
    EXPECT_FALSE(h.engine().loadScene("Nowhere"));
    // The registered indexes end at 2. Each refused load adds one error to the log.
    EXPECT_FALSE(h.engine().loadScene(7));
    EXPECT_EQ(h.errorCount(), 2);
}

TEST_F(Scenes, KeptNodesSurviveLoads) {
    h.loadScene("Main");
    Node* menu = h.find("Menu");
    Ref<Node> kept = menu;
    h.engine().keepOnLoad(*menu);
    h.engine().loadScene("Lobby");
    h.frame();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getComponent<Marker>()->awakes, 1);
    EXPECT_EQ(h.engine().findByName("Menu"), kept.get());
    h.engine().loadScene("Main");
    h.frame();
    EXPECT_TRUE(kept);
    // Loading Main again creates a second Menu beside the kept one, hence two markers.
    EXPECT_EQ(h.engine().findObjectsOfType<Marker>().size(), 2u);
}

TEST_F(Scenes, SceneNodesGetCreationCallbacksWhenTheSceneGoesLive) {
    h.loadScene("Main");
    auto* marker = h.find("Menu")->getComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->awakes, 1);
}

TEST_F(Scenes, RegistryListsScenesByBuildIndex) {
    const auto entries = registry.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->name, "Main");
    EXPECT_EQ(entries[1]->name, "NetworkRace");
    EXPECT_EQ(entries[2]->name, "Lobby");
    EXPECT_EQ(entries[2]->buildIndex, 2);
}

TEST_F(Scenes, LookupsByNamePathAndTag) {
    h.loadScene("Lobby");
    Engine& e = h.engine();
    EXPECT_EQ(e.findByName("Hidden"), nullptr);
    ASSERT_NE(e.findByName("Hidden", true), nullptr);
    // A path finds the inactive node without the extra argument that the lookup by name needs.
    EXPECT_NE(e.findByPath("Canvas/Hidden"), nullptr);
    EXPECT_EQ(e.findByPath("Canvas/Nope"), nullptr);
    e.findByName("List")->setTag("Finish");
    e.findByName("Hidden", true)->setTag("Finish");
    EXPECT_EQ(e.findWithTag("Finish"), e.findByName("List"));
    // Both nodes carry the tag, but the inactive one is left out.
    EXPECT_EQ(e.findAllWithTag("Finish").size(), 1u);
}

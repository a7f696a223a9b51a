// The settings asset of the online game: its lookup, the network name and the spawn registry.
#include "multiplayer/MasterManager.h"
#include "multiplayer/NetworkPrefab.h"
#include "multiplayer/SingletonRefrences.h"
#include "platform/core/Random.h"
#include "platform/testing/Harness.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <set>

using namespace avicle;
using namespace engine;

TEST(NetworkPrefab, ThePathIsWhatFollowsTheResourcesFolderWithoutTheExtension) {
    const struct {
        const char* asset;
        const char* path;
    } cases[] = {
        {"Assets/Resources/Drones/Racer.dat", "Drones/Racer"},
        {"Assets/Models/Drone.dat", ""},
        // Found in any case; the result keeps the case of the input.
        {"Assets/RESOURCES/Net/Player.dat", "Net/Player"},
        {"Assets/resources/Net/Racer.prefab", "Net/Racer"},
        // No extension, or a dot in a folder name only.
        {"Assets/Resources/Net/Racer", "Net/Racer"},
        {"Assets/Resources/v1.2/Racer", "v1.2/Racer"},
        // Nothing after the folder: nothing to name, and no fault.
        {"Assets/Resources", ""},
        {"Assets/Resources/.dat", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkPrefab::ReturnPrefabPathModified(c.asset), c.path) << c.asset;
}

class SettingsAsset : public ::testing::Test {
protected:
    void SetUp() override { registerAll(); }
    engine::testing::Harness h;
};

TEST_F(SettingsAsset, NotLoadedIsAnErrorAndLooksAgainNextTime) {
    EXPECT_EQ(MasterManager::GameSettings(), nullptr);
    EXPECT_TRUE(h.logged("SingletonScriptableObject -> Instance -> results lenght is 0 for type MasterManager."));
    // Once the scene's reference loads it, the same call finds it.
    h.root("SingletonRefrences").addComponent<SingletonRefrences>();
    ASSERT_NE(MasterManager::GameSettings(), nullptr);
    EXPECT_EQ(MasterManager::GameSettings()->GameVersion(), "0.0.0");
    EXPECT_EQ(MasterManager::Instance(), MasterManager::Instance());
}

TEST_F(SettingsAsset, TwoLoadedAreAnErrorAndGiveNothing) {
    ResourceRegistry::global().add<MasterManager>("Settings/MasterManagerCopy",
                                                  [] { return std::make_shared<MasterManager>(); });
    h.engine().module<LoadedAssets>().load<MasterManager>(MasterManager::kPath);
    h.engine().module<LoadedAssets>().load<MasterManager>("Settings/MasterManagerCopy");
    EXPECT_EQ(MasterManager::Instance(), nullptr);
    EXPECT_TRUE(
        h.logged("SingletonScriptableObject -> Instance -> results lenght is greter than 1 for type MasterManager."));
}

TEST_F(SettingsAsset, TheNicknameCarriesAFreshNumberOnEveryRead) {
    h.root("SingletonRefrences").addComponent<SingletonRefrences>();
    GameSettings* settings = MasterManager::GameSettings();
    ASSERT_NE(settings, nullptr);
    settings->NickName("SkyKid");
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        const std::string name = settings->NickName();
        ASSERT_EQ(name.rfind("SkyKid", 0), 0u) << name;
        const int number = std::stoi(name.substr(6));
        EXPECT_GE(number, 0);
        EXPECT_LE(number, 9998);
        names.insert(name);
    }
    EXPECT_GT(names.size(), 40u);
    EXPECT_EQ(settings->_nickName, "SkyKid");
}

TEST_F(SettingsAsset, OnlyRegisteredTemplatesWithAPathAreSpawned) {
    h.root("SingletonRefrences").addComponent<SingletonRefrences>();
    MasterManager* manager = MasterManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The three drones of the chooser are registered, by the paths the service spawns them by.
    ASSERT_EQ(manager->_networkPrefabs.size(), 3u);
    EXPECT_EQ(manager->_networkPrefabs[0].Path, "Net/Racer");
    EXPECT_EQ(manager->_networkPrefabs[1].Path, "Net/Scout");
    EXPECT_EQ(manager->_networkPrefabs[2].Path, "Net/Heavy");

    // Not in the registry: nothing, silently.
    Node& stranger = h.root("Stranger");
    EXPECT_EQ(MasterManager::NetworkInstantiate(&stranger, {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(h.errorCount(), 0);
    // In the registry without a path: nothing, and the error names it.
    manager->_networkPrefabs.emplace_back(&stranger, "Assets/Models/Stranger.dat");
    EXPECT_EQ(MasterManager::NetworkInstantiate(&stranger, {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(h.logged("Path is empty for gameobject name Stranger"));
}

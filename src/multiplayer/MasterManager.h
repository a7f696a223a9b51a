#pragma once

#include "multiplayer/GameSettings.h"
#include "multiplayer/NetworkPrefab.h"
#include "multiplayer/SingletonScriptableObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace avicle {

// The one settings asset of the online game: the network settings and the registry of the
// templates that may be spawned over the network. Loaded from "Settings/MasterManager".
class MasterManager : public SingletonScriptableObject<MasterManager> {
public:
    static constexpr const char* kTypeName = "MasterManager";
    static constexpr const char* kPath = "Settings/MasterManager";

    std::shared_ptr<avicle::GameSettings> _gameSettings;
    std::vector<NetworkPrefab> _networkPrefabs;

    static avicle::GameSettings* GameSettings();

    // Spawns `prefab` for every member of the room when the registry holds it with a resource
    // path; otherwise nothing (a registered template without a path is logged).
    static engine::Node* NetworkInstantiate(engine::Node* prefab, const glm::vec3& position,
                                            const glm::quat& rotation);
    // Fills the registry when the asset is authored; the running game leaves it as it is.
    void PopulateNetworkedPrefabs() {}
};

// The settings asset with the networked drones of the online race in its registry.
void registerMasterManagerAsset();

} // namespace avicle

/*
 * Keeps the link between the templates a scene refers to and the resource paths the network spawns
 * them by. The registration at the end stores a maker for the asset; when it runs, it fills the
 * registry that NetworkInstantiate later searches. Both static methods go through the single
 * instance and return null when there is none.
 */
#include "multiplayer/MasterManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/net/Network.h"

namespace avicle {

using namespace engine;

GameSettings* MasterManager::GameSettings() {
    MasterManager* instance = Instance();
    return instance ? instance->_gameSettings.get() : nullptr;
}

Node* MasterManager::NetworkInstantiate(Node* prefab, const glm::vec3& position, const glm::quat& rotation) {
    MasterManager* instance = Instance();
    if (!instance || !prefab) return nullptr;
    for (const NetworkPrefab& entry : instance->_networkPrefabs) {
        // Entries are matched by node identity, not by name, so the caller must pass the
        // registered template itself; a copy of it is not found.
        if (entry.Prefab.get() != prefab) continue;
        if (entry.Path.empty()) {
            Debug::logError("Path is empty for gameobject name " + prefab->name());
            return nullptr;
        }
        // The network gets the path and not the node, since a pointer means nothing on another
        // player's machine.
        return Network::instantiate(entry.Path, position, rotation, 0);
    }
    return nullptr;
}

} // namespace avicle

namespace avicle {

namespace {
// The networked templates, by their asset paths: the three drones of the chooser.
const char* const kNetworkedAssets[] = {
    "Assets/Resources/Net/Racer.prefab",
    "Assets/Resources/Net/Scout.prefab",
    "Assets/Resources/Net/Heavy.prefab",
};
} // namespace

// Must run before the asset is first asked for by its path.
void registerMasterManagerAsset() {
    ResourceRegistry::global().add<MasterManager>(MasterManager::kPath, [] {
        auto manager = std::make_shared<MasterManager>();
        manager->_gameSettings = std::make_shared<avicle::GameSettings>();
        // The loader wants the resource path, so "Assets/Resources/Net/Racer.prefab" becomes
        // "Net/Racer"; the entry is given the full asset path because its constructor does the
        // same shortening. A template that fails to load is left out, and a later spawn of it
        // returns null.
        for (const char* asset : kNetworkedAssets)
            if (Node* prefab = Resources::loadTemplate(NetworkPrefab::ReturnPrefabPathModified(asset)))
                manager->_networkPrefabs.emplace_back(prefab, asset);
        return manager;
    });
}

} // namespace avicle

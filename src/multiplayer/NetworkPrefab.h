#pragma once

#include "platform/core/Node.h"
#include "platform/core/Ref.h"

#include <string>

namespace avicle {

// One entry of the registry of networked templates: the template and the resource path the
// networking service spawns it by.
class NetworkPrefab {
public:
    NetworkPrefab() = default;
    NetworkPrefab(engine::Node* prefab, const std::string& assetPath);

    engine::Ref<engine::Node> Prefab;
    // Empty when the asset lies in no "resources" folder.
    std::string Path;

    // The asset path without everything up to and including the "resources/" folder (found in
    // any case) and without the extension: "Assets/Resources/Drones/Racer.dat" gives
    // "Drones/Racer".
    static std::string ReturnPrefabPathModified(const std::string& path);
};

} // namespace avicle

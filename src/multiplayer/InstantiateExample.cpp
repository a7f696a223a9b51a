/*
 * Spawns through the registry of MasterManager, so a template that is not registered there gives
 * nothing. The quaternion is the identity (w comes first): the node's position is used, its
 * rotation is not.
 */
#include "multiplayer/InstantiateExample.h"

#include "multiplayer/MasterManager.h"
#include "platform/core/Node.h"
#include "platform/core/Reflection.h"

namespace avicle {

void InstantiateExample::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.ref("_prefab", _prefab);
}

void InstantiateExample::Awake() {
    MasterManager::NetworkInstantiate(_prefab.get(), node().position(), glm::quat(1, 0, 0, 0));
}

} // namespace avicle

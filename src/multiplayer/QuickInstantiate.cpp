/*
 * Picks a random spot in a disc around its own node on waking and has the template spawned there,
 * unrotated.
 */
#include "multiplayer/QuickInstantiate.h"

#include "multiplayer/MasterManager.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace avicle {

void QuickInstantiate::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.ref("_prefab", _prefab);
}

void QuickInstantiate::Awake() {
    const float angle = engine::Random::range(0.0f, glm::two_pi<float>());
    // The square root spreads the spots evenly over the disc; a plain factor would crowd the
    // centre. A value of 0.25 gives 1.5.
    const float radius = 3.0f * std::sqrt(engine::Random::value());
    const glm::vec3 at = node().position() + glm::vec3(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
    MasterManager::NetworkInstantiate(_prefab.get(), at, glm::quat(1, 0, 0, 0));
}

} // namespace avicle

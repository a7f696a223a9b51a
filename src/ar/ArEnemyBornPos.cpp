/*
 * Brings ships into the scene in two stages. dropMarker copies a marker to a random spot near the
 * drone, and the marker's routine waits, puts a ship in its place and destroys the marker. The
 * ship is also handed to the tutorial, if one is found, which measures its distance to the drone.
 */
#include "ar/ArEnemyBornPos.h"

#include "ar/AREnemy.h"
#include "ar/ArDroneInvasionTutorial.h"
#include "ar/ObjectSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ArEnemyBornPos::reflect(Reflector& r) {
    r.field("enemyList", enemyList);
    r.field("waitTime", waitTime);
    r.ref("enemy", enemy);
}

void ArEnemyBornPos::Start() {
    startRoutine(release());
}

Routine ArEnemyBornPos::release() {
    co_await WaitForSeconds{waitTime};
    // Empty slots are dropped before the draw, so the chosen pointer is not null.
    std::vector<Node*> ships;
    for (const Ref<Node>& t : enemyList)
        if (t) ships.push_back(t.get());
    if (!ships.empty()) {
        const Node& chosen = *ships[static_cast<std::size_t>(Random::range(0, static_cast<int>(ships.size())))];
        Node& ship = instantiate(chosen, node().position(), glm::quat(1, 0, 0, 0));
        ship.setParent(node().parent());
        ship.addComponent<AREnemy>();
        enemy = &ship;
        if (auto* tutorial = engine().findObjectOfType<ArDroneInvasionTutorial>()) tutorial->enemyship = &ship;
    }
    // Reached with an empty list too, so a marker without ships still goes away.
    engine::destroy(&node());
}

// For a drone at x = 2 and z = 1, x falls between -6 and 10 and z is 9. The offsets follow the
// world's axes, whichever way the drone faces.
glm::vec3 landingSpot(const Node& drone, float groundPosition) {
    const glm::vec3 d = drone.position();
    return {Random::range(d.x - 8.0f, d.x + 8.0f), groundPosition, d.z + 8.0f};
}

ArEnemyBornPos* dropMarker(const Node* markerTemplate, Node* parent) {
    Engine* e = Engine::current();
    Node* drone = e ? e->findWithTag("Player") : nullptr;
    if (!drone || !markerTemplate) return nullptr;
    const ObjectSpawner* spawner = e->findObjectOfType<ObjectSpawner>();
    // Without a spawner the drone's own height stands in for the ground.
    const float ground = spawner ? spawner->groundPosition : drone->position().y;
    Node& marker = instantiate(*markerTemplate, landingSpot(*drone, ground), glm::quat(1, 0, 0, 0));
    if (parent) marker.setParent(parent);
    return marker.getComponent<ArEnemyBornPos>();
}

} // namespace avicle

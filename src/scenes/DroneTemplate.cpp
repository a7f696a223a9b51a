#include "scenes/DroneTemplate.h"

#include "flight/DroneCollision.h"
#include "flight/DroneMovement.h"
#include "flight/DronePropelers.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace avicle {

using namespace engine;

namespace {

void buildSparks(Node& root) {
    // A burst of short-lived sparks; its children are scaled with it.
    root.addChild("Flash");
    root.addChild("Embers");
}

Node& propeller(Node& model, const char* name, glm::vec3 at) {
    Node& p = model.addChild(name);
    p.setLocalPosition(at);
    return p;
}

// The flight model's forces are large (500 forward, 300 sideways, 450 climbing): with a mass of
// 40 and a drag of 1.2 the speed settles at 10 forward and about 5 sideways under the blended
// speed caps, and full climb still beats gravity (450 > 40 × 9.81).
void buildDrone(Node& root) {
    root.setTag("Player");
    auto* body = root.addComponent<Rigidbody>();
    body->mass = kDroneMass;
    body->drag = kDroneDrag;
    body->angularDrag = 0.05f;

    Node& collider = root.addChild("Body");
    collider.addComponent<BoxCollider>()->size = {0.6f, 0.15f, 0.6f};

    Node& model = root.addChild("Model");
    Node& animated = model.addChild("AnimatedModel");
    Node& sound = root.addChild("drone_sound");
    (void)sound;
    std::vector<Ref<Node>> props = {
        &propeller(animated, "PropellerFrontLeft", {-0.25f, 0.08f, 0.25f}),
        &propeller(animated, "PropellerFrontRight", {0.25f, 0.08f, 0.25f}),
        &propeller(animated, "PropellerBackRight", {0.25f, 0.08f, -0.25f}),
        &propeller(animated, "PropellerBackLeft", {-0.25f, 0.08f, -0.25f}),
    };

    auto* flight = root.addComponent<DroneMovement>();
    flight->droneObject = &model;
    auto* spinner = root.addComponent<DronePropelers>();
    spinner->elisa = props;
    auto* collision = root.addComponent<DroneCollision>();
    collision->sparks = Engine::current()->resources().loadTemplate("Effects/Sparks");
}

} // namespace

void registerDroneTemplate() {
    ResourceRegistry::global().addTemplate("Effects/Sparks", buildSparks);
    ResourceRegistry::global().addTemplate("Drones/Drone", buildDrone);
}

} // namespace avicle

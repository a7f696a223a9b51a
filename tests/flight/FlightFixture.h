/*
 * Gives the flight tests a common base: it registers the game, spawns drones from the real
 * template and reaches their components. GoogleTest builds a new fixture object for each test, so
 * no drone or engine state carries over.
 */
#pragma once

#include "flight/DroneCollision.h"
#include "flight/DroneMovement.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/Harness.h"
#include "scenes/DroneTemplate.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

namespace avicle::testing {

// A fresh engine with the game registered, a floor far below and the real drone template.
class FlightFixture : public ::testing::Test {
protected:
    void SetUp() override { registerAll(); }

    engine::Node& spawnDrone(glm::vec3 at = {0, 50, 0}) {
        engine::Node& drone = h.engine().instantiate(*h.engine().resources().loadTemplate("Drones/Drone"));
        drone.setPosition(at);
        return drone;
    }
    // The lookup is dereferenced unchecked, so the node must carry the component; body() and
    // speed() ask the same.
    DroneMovement& flight(engine::Node& drone) { return *drone.getComponent<DroneMovement>(); }
    engine::Rigidbody& body(engine::Node& drone) { return *drone.getComponent<engine::Rigidbody>(); }
    float speed(engine::Node& drone) { return glm::length(body(drone).velocity()); }

    engine::testing::Harness h;
};

} // namespace avicle::testing

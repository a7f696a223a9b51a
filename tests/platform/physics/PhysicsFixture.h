/*
 * Gives the physics tests a common ground: an engine, short ways to place bodies, and a log of
 * contact reports. Each test gets its own PhysicsTest object and so its own engine, with nothing
 * carried over. A test places nodes with box() or ball(), adds a ContactLog where it wants to
 * listen, runs frames on h and then reads the lines.
 */
#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Writes every physics report its node gets, as "<callback> <other node>".
class ContactLog : public Component {
    ENGINE_COMPONENT(ContactLog)
public:
    std::vector<std::string> lines;
    // Copies of the enter reports, for tests that need more than the other node's name.
    std::vector<Collision> enters;

    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("CollisionEnter " + c.collider->node().name());
        enters.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override {
        lines.push_back("CollisionStay " + c.collider->node().name());
    }
    void OnCollisionExit(const Collision& c) override {
        lines.push_back("CollisionExit " + c.collider->node().name());
    }
    void OnTriggerEnter(Collider& c) override { lines.push_back("TriggerEnter " + c.node().name()); }
    void OnTriggerStay(Collider& c) override { lines.push_back("TriggerStay " + c.node().name()); }
    void OnTriggerExit(Collider& c) override { lines.push_back("TriggerExit " + c.node().name()); }
    void OnParticleCollision(Node& emitter) override { lines.push_back("Particle " + emitter.name()); }

    // Compares whole lines, so the callback and the node name must both match exactly.
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines)
            n += l == line;
        return n;
    }
    // The lines with consecutive repeats folded: "TriggerStay X" ×40 reads once.
    std::vector<std::string> folded() const {
        // Only neighbours are folded: Enter, Stay, Stay, Exit, Enter gives Enter, Stay, Exit,
        // Enter, so a second contact still shows.
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (out.empty() || out.back() != l) out.push_back(l);
        return out;
    }
};

// False for NaN as well as for either infinity, in any one component.
inline bool allFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A fresh engine whose every frame is exactly one physics step of 0.02 s.
class PhysicsTest : public ::testing::Test {
protected:
    engine::testing::Harness h{engine::testing::HarnessOptions{0.02}};

    Node& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
              bool trigger = false) {
        // No Rigidbody is added, so the box stays where it is put unless the test moves it.
        Node& n = h.root(name);
        n.setPosition(position);
        auto* c = n.addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        // Fields set after the component joined the world are taken in at the next step.
        h.engine().module<PhysicsWorld>().syncTransforms();
        return n;
    }

    // Unlike box(), this makes a dynamic body, which falls unless the test turns its gravity off.
    Node& ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        Node& n = h.root(name);
        n.setPosition(position);
        n.addComponent<SphereCollider>()->setRadius(radius);
        n.addComponent<Rigidbody>();
        return n;
    }

    // The node must have a Rigidbody, since the pointer is followed without a check.
    Rigidbody& body(Node& n) { return *n.getComponent<Rigidbody>(); }
};

} // namespace physics_test

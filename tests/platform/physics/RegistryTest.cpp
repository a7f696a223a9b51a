/*
 * Checks that physics components can be made by name and by cloning, and that both ways lead into
 * the running physics world. Fields set on an original must reach its clone, and the clone must
 * then move and be hit by rays on its own. The last test covers triggers carried by a moving body,
 * and which node each side's report names.
 */
#include "PhysicsFixture.h"
#include "platform/core/ComponentRegistry.h"

using namespace physics_test;

namespace {

class Copies : public PhysicsTest {};

TEST_F(Copies, RegisteringTwiceIsHarmlessAndScenesAddCollidersByName) {
    registerPhysicsComponents();
    registerPhysicsComponents();
    for (const char* name :
         {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "ParticleSystem"})
        EXPECT_NE(ComponentRegistry::global().find(name), nullptr) << name;
    Node& n = h.root("Wall");
    n.setPosition({0, 0, 5});
    ASSERT_NE(n.addComponentByName("BoxCollider"), nullptr);
    // No frame runs in between: a collider counts for rays as soon as it is added.
    EXPECT_TRUE(Physics::raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
}

TEST_F(Copies, ACloneCarriesTheFieldsAndJoinsTheWorld) {
    registerPhysicsComponents();
    Node& bullet = h.root("Bullet");
    auto* rb = bullet.addComponent<Rigidbody>();
    // The values differ from what a new body would have to show, so a skipped field is noticed.
    // Copying does no arithmetic, hence the exact comparisons below.
    rb->mass = 0.25f;
    rb->drag = 0.5f;
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    auto* shape = bullet.addComponent<BoxCollider>();
    shape->setSize({0.2f, 0.2f, 1.0f});
    shape->setIsTrigger(true);
    Node& clone = instantiate(bullet, glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
    auto* crb = clone.getComponent<Rigidbody>();
    auto* cshape = clone.getComponent<BoxCollider>();
    ASSERT_NE(crb, nullptr);
    ASSERT_NE(cshape, nullptr);
    EXPECT_EQ(crb->mass, 0.25f);
    EXPECT_EQ(crb->drag, 0.5f);
    EXPECT_FALSE(crb->useGravity);
    EXPECT_EQ(crb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(cshape->size(), glm::vec3(0.2f, 0.2f, 1.0f));
    EXPECT_TRUE(cshape->isTrigger());
    // A single push in the default mode: one step of 1000 N on 0.25 kg, less the drag.
    crb->addForce({0, 0, 1000});
    h.frame();
    // The push gives 80 m/s, of which drag takes a hundredth, leaving 79.2.
    EXPECT_NEAR(crb->velocity().z, 1000.0f / 0.25f * 0.02f * (1.0f - 0.5f * 0.02f), 1e-3f);
    RaycastHit hit;
    // Both shapes are triggers, so the default query would miss them.
    ASSERT_TRUE(Physics::raycast(Ray{{0, 0, -5}, {0, 0, 1}}, hit, 100.0f, Physics::kAllLayers,
                                 QueryTriggers::Collide));
    EXPECT_EQ(hit.node, &bullet) << "the original is nearer";
    const auto all =
        Physics::raycastAll(Ray{{0, 0, -5}, {0, 0, 1}}, 100.0f, Physics::kAllLayers, QueryTriggers::Collide);
    ASSERT_EQ(all.size(), 2u);
    // The step has carried the clone to about z = 11.6, still within the ray's 100 m.
    EXPECT_EQ(all[1].node, &clone);
}

class MovingTriggers : public PhysicsTest {};

TEST_F(MovingTriggers, ATriggerCarriedByABodyReportsWhatItPasses) {
    Node& propeller = box("Propeller", {0, 0, 5}, glm::vec3(0.5f));
    auto* propellerLog = propeller.addComponent<ContactLog>();
    Node& drone = h.root("Drone");
    auto* rb = drone.addComponent<Rigidbody>();
    rb->useGravity = false;
    auto* droneLog = drone.addComponent<ContactLog>();
    Node& zone = drone.addChild("DropZone");
    zone.setLocalPosition({0, 0, 1});
    auto* trigger = zone.addComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    rb->setVelocity({0, 0, 5});
    // At 0.1 m a step the zone's front reaches the propeller's near side after about 33 steps, and
    // its back leaves the far side after about 48.
    h.frames(60); // the zone passes the propeller
    // The trigger sits on the child, yet its reports also arrive at the body's node. The
    // propeller's log names the child that carries the collider.
    EXPECT_EQ(droneLog->folded(), (std::vector<std::string>{"TriggerEnter Propeller", "TriggerStay Propeller",
                                                            "TriggerExit Propeller"}));
    EXPECT_EQ(
        propellerLog->folded(),
        (std::vector<std::string>{"TriggerEnter DropZone", "TriggerStay DropZone", "TriggerExit DropZone"}));
    EXPECT_NEAR(drone.position().z, 6.0f, 1e-3f) << "a trigger does not stop its body";
}

} // namespace

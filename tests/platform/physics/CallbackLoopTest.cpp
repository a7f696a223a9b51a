/*
 * Checks that a component may destroy itself inside a trigger report without costing the component
 * after it that report or a later one.
 */
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

// Destroys itself on its first trigger report, before the components after it have theirs.
class LeavesAtTheGate : public Component {
    ENGINE_COMPONENT(LeavesAtTheGate)
public:
    void OnTriggerEnter(Collider&) override { engine().destroyImmediate(this); }
};

class CallbackLoops : public PhysicsTest {};

TEST_F(CallbackLoops, AReceiverDestroyingItselfInAReportSkipsNoNeighbour) {
    Node& gate = box("Gate", {0, 0, 0}, {2, 2, 0.5f}, true);
    gate.addComponent<LeavesAtTheGate>();
    auto* log = gate.addComponent<ContactLog>();
    Node& drone = ball("Drone", {0, 0, -2});
    body(drone).useGravity = false;
    body(drone).setVelocity({0, 0, 5});
    // 40 steps of 0.1 m take the ball from z = -2 to 2, so it also leaves the gate.
    h.frames(40);
    EXPECT_EQ(log->count("TriggerEnter Drone"), 1);
    EXPECT_EQ(log->count("TriggerExit Drone"), 1);
    EXPECT_EQ(gate.getComponent<LeavesAtTheGate>(), nullptr);
}

} // namespace

/*
 * Drives the engine frame by frame and checks when component callbacks run, how destruction is
 * delayed and how the clocks advance. Recorder components write entries of the form node name,
 * dot, callback name into the shared journal, and the tests compare that list with the expected
 * order. The fixture clears the journal before each test, since it outlives a single one. Small
 * local components cover what the journal can't show, such as update counts, references and thrown
 * errors.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Reflection.h"
#include "platform/testing/Harness.h"
#include "Journal.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::Harness;
using core_test::journal;
using core_test::Recorder;

namespace {

// Adds a Recorder to a new node during its first Update.
class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
public:
    void Update() override {
        if (done) return;
        done = true;
        engine().createNode("Spawned").addComponent<Recorder>();
    }
    // Keeps later updates from spawning again, so the journal holds a single spawned recorder.
    bool done = false;
};

class UpdateCounter : public Component {
    ENGINE_COMPONENT(UpdateCounter)
public:
    void Update() override { ++updates; }
    int updates = 0;
};

// Picks the journal entries that start with the prefix, in their original order. It compares text
// and not node names, so "C" would also match a node called "Child".
std::vector<std::string> only(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& j : journal)
        if (j.rfind(prefix, 0) == 0) out.push_back(j);
    return out;
}

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Harness h;
};

} // namespace

TEST_F(FrameLoop, CallbacksComeInTheOrderOfOneFrame) {
    h.setFrameTime(0.02); // exactly one physics step a frame
    Node& n = h.root("A");
    n.addComponent<Recorder>();
    h.frame();
    h.frame();
    // Awake and OnEnable come once, when the component is added, and Start once in the first
    // frame. The second frame repeats just the physics step, Update and LateUpdate.
    const std::vector<std::string> expected = {
        "A.Awake",      "A.OnEnable",    "A.Start",  "A.FixedUpdate", "A.Update",
        "A.LateUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate",
    };
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameLoop, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    h.root("S").addComponent<Spawner>();
    h.frame(); // the spawner adds the recorder during this frame's Update
    EXPECT_EQ(only("Spawned"), (std::vector<std::string>{"Spawned.Awake", "Spawned.OnEnable"}));
    h.frame();
    const auto seen = only("Spawned");
    // Stops the test here if entries are missing, because seen[2] is read next.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[2], "Spawned.Start");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Spawned.Update"), 1);
}

// Components made and destroyed within one frame's updates (one whole node, one alone) wait for
// a Start that never comes; the frame frees them, and the next frame starts only the survivor.
TEST_F(FrameLoop, ComponentsDestroyedBeforeTheirStartAreForgottenWhenFreed) {
    struct MakeAndBreak : Component {
        std::string_view className() const override { return "MakeAndBreak"; }
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            Node& gone = engine().createNode("Gone");
            gone.addComponent<Recorder>();
            Node& kept = engine().createNode("Kept");
            auto* lost = kept.addComponent<Recorder>();
            // Two recorders share the node Kept, so the labels are needed to tell their journal
            // entries apart.
            lost->label = "lost";
            kept.addComponent<Recorder>()->label = "kept";
            engine().destroyImmediate(&gone);
            engine().destroyImmediate(lost);
        }
    };
    h.root("S").addComponent<MakeAndBreak>();
    h.frame();
    h.frame();
    std::vector<std::string> starts;
    for (const auto& j : journal)
        if (j.ends_with(".Start")) starts.push_back(j);
    // The label stands between node and callback in the entry. An entry for Gone or for lost would
    // mean that a destroyed component was still started.
    EXPECT_EQ(starts, (std::vector<std::string>{"Kept.kept.Start"}));
}

TEST_F(FrameLoop, InactiveNodeIsAwokenWhenFirstActivated) {
    Node& parent = h.root("P");
    // The parent is switched off before the child gets its component, so even Awake is held back
    // until the parent becomes active.
    parent.setActive(false);
    Node& child = parent.addChild("C");
    child.addComponent<Recorder>();
    h.frames(3);
    EXPECT_TRUE(only("C").empty());
    parent.setActive(true);
    EXPECT_EQ(only("C"), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    h.frame();
    EXPECT_EQ(only("C")[2], "C.Start");
    parent.setActive(false);
    EXPECT_EQ(only("C").back(), "C.OnDisable");
    parent.setActive(true); // a second activation enables but does not create again
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C.Awake"), 1);
    EXPECT_EQ(journal.back(), "C.OnEnable");
}

TEST_F(FrameLoop, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
    Node& n = h.root("A");
    auto* counter = n.addComponent<UpdateCounter>();
    // Disabled before any frame has run, so Start is still owed when it is enabled later.
    counter->setEnabled(false);
    h.frames(2);
    EXPECT_EQ(counter->updates, 0);
    EXPECT_FALSE(counter->hasStarted());
    counter->setEnabled(true);
    h.frames(2);
    // Start and the first Update share a frame, so two frames after enabling give two updates and
    // not one.
    EXPECT_EQ(counter->updates, 2);
    EXPECT_TRUE(counter->hasStarted());
}

TEST_F(FrameLoop, NodeDestroyedDuringUpdateGoesAtTheEndOfTheFrame) {
    struct Killer : Component {
        std::string_view className() const override { return "Killer"; }
        Ref<Node> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            // The reference reads as null once its target is gone, so later updates do nothing.
            if (!victim) return;
            engine().destroy(victim.get());
            sawAliveAfterDestroy = bool(victim); // still there until the frame ends
        }
    };
    Node& victim = h.root("Victim");
    victim.addComponent<Recorder>();
    Node& k = h.root("K");
    auto* killer = k.addComponent<Killer>();
    killer->victim = &victim;
    // Both references are taken while the victim lives, to show that node and component references
    // turn null by themselves.
    Ref<Node> ref = &victim;
    Ref<Recorder> recRef = victim.getComponent<Recorder>();
    h.frame();
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    const auto seen = only("Victim");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "Victim.OnDisable");
    EXPECT_EQ(seen.back(), "Victim.OnDestroy");
    EXPECT_EQ(h.engine().findByName("Victim"), nullptr);
}

TEST_F(FrameLoop, DestroyWithDelayWaitsForGameTime) {
    Node& n = h.root("Spark");
    Ref<Node> ref = &n;
    h.engine().destroy(&n, 1.0f);
    // The waits add up to 1.1 seconds, which puts one check on each side of the 1 second delay.
    h.seconds(0.9);
    EXPECT_TRUE(ref);
    h.seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(FrameLoop, DestroyImmediateRunsCallbacksAtOnce) {
    Node& n = h.root("N");
    n.addComponent<Recorder>();
    Node& child = n.addChild("Child");
    child.addComponent<Recorder>();
    Ref<Node> childRef = &child;
    h.frame();
    // Drops the start-up entries, so the comparison covers the destruction alone. The expected
    // order is two passes over the tree, parent first: the disables, then the destroys.
    journal.clear();
    h.engine().destroyImmediate(&n);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"N.OnDisable", "Child.OnDisable", "N.OnDestroy", "Child.OnDestroy"}));
}

TEST_F(FrameLoop, ExecutionOrderRunsManagersFirst) {
    struct Late : Recorder {
        std::string_view className() const override { return "Late"; }
    };
    struct Manager : Recorder {
        std::string_view className() const override { return "Manager"; }
        // A lower number runs earlier. Worker is created first, so creation order alone would put
        // it ahead of Boss.
        int executionOrder() const override { return -10; }
    };
    h.root("Worker").addComponent<Late>();
    h.root("Boss").addComponent<Manager>();
    journal.clear();
    h.frame();
    // Despite its name this holds the Update entries, in the order in which they ran.
    const auto starts = [] {
        std::vector<std::string> out;
        for (const auto& j : journal)
            if (j.find(".Update") != std::string::npos) out.push_back(j);
        return out;
    }();
    EXPECT_EQ(starts, (std::vector<std::string>{"Boss.Update", "Worker.Update"}));
}

TEST_F(FrameLoop, TimeAdvancesScaledAndUnscaled) {
    h.setFrameTime(0.1);
    Time::setTimeScale(0.5f);
    h.frames(10);
    // Ten frames of 0.1 at half speed give 0.5 seconds of game time and 1.0 of unscaled time. The
    // physics clock follows game time, so it also reads 0.5.
    EXPECT_NEAR(Time::time(), 0.5, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
    EXPECT_EQ(Time::frameCount(), 10u);
    EXPECT_NEAR(h.engine().time().fixedTime, 0.5, 1e-6);
}

TEST_F(FrameLoop, PhysicsStepsFollowTheFixedRate) {
    struct FixedCounter : Component {
        std::string_view className() const override { return "FixedCounter"; }
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            seenDelta = Time::deltaTime();
        }
    };
    auto* c = h.root("F").addComponent<FixedCounter>();
    h.frame(); // starts only
    // Steps made in the starting frame are left out of the count. The 60 frames that follow last
    // one second, which at 0.02 a step makes 50 steps.
    const int before = c->steps;
    h.frames(60); // one second at 60 frames per second
    EXPECT_EQ(c->steps - before, 50);
    // Inside FixedUpdate the delta is the physics step of 0.02, not the frame's 1/60, which is
    // about 0.0167.
    EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
}

TEST_F(FrameLoop, ErrorInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        std::string_view className() const override { return "Thrower"; }
        void Update() override { throw std::runtime_error("boom"); }
    };
    h.root("T").addComponent<Thrower>();
    auto* counter = h.root("C").addComponent<UpdateCounter>();
    h.frames(2);
    // The counter's node was made after the throwing one, and it must still get its update in both
    // frames.
    EXPECT_EQ(counter->updates, 2);
    EXPECT_TRUE(h.logged("Thrower.Update: boom"));
}

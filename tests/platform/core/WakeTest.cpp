// Waking a copied tree calls every component for the callbacks its class has, in scene order;
// a component whose class has none of them is woken, enabled, started and put to sleep all the
// same, only without calls.
#include "platform/core/ComponentRegistry.h"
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

// Has none of the lifecycle callbacks.
class Inert : public Component {
    ENGINE_COMPONENT(Inert)
};

// Has only the per-frame one.
class OnlyUpdates : public Component {
    ENGINE_COMPONENT(OnlyUpdates)
public:
    void Update() override { journal.push_back(node().name() + ".u.Update"); }
};

// Has its callbacks through the class it derives from, as a text has a graphic's.
class RecordsThroughItsBase : public Recorder {
    ENGINE_COMPONENT(RecordsThroughItsBase)
};

// Adds a component without callbacks and a recorder to its node when it wakes (the recorder wakes
// before it is labelled).
class AddsInOwnAwake : public Component {
    ENGINE_COMPONENT(AddsInOwnAwake)
public:
    void Awake() override {
        journal.push_back(node().name() + ".adder.Awake");
        node().addComponent<Inert>();
        node().addComponent<Recorder>()->label = "added";
    }
};

class Wake : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        ComponentRegistry::global().add<Inert>();
        ComponentRegistry::global().add<OnlyUpdates>();
        ComponentRegistry::global().add<RecordsThroughItsBase>();
        ComponentRegistry::global().add<AddsInOwnAwake>();
        ComponentRegistry::global().add<Recorder>();
    }
    void TearDown() override { journal.clear(); }
    Harness h;
};

// The tree copied, kept under a node that is off: T [Recorder, Inert] > B [Inert, through its
// base], C1 [OnlyUpdates, Recorder], C2 [Inert, Recorder switched off] > G [Inert, Recorder],
// C3 [adder].
Node& buildTemplate(Harness& h) {
    Node& shelf = h.root("Shelf");
    shelf.setActive(false);
    Node& t = shelf.addChild("T");
    t.addComponent<Recorder>();
    t.addComponent<Inert>();
    Node& b = t.addChild("B");
    b.addComponent<Inert>();
    b.addComponent<RecordsThroughItsBase>();
    Node& c1 = t.addChild("C1");
    c1.addComponent<OnlyUpdates>();
    c1.addComponent<Recorder>();
    Node& c2 = t.addChild("C2");
    c2.addComponent<Inert>();
    c2.addComponent<Recorder>()->setEnabled(false);
    Node& g = c2.addChild("G");
    g.addComponent<Inert>();
    g.addComponent<Recorder>();
    t.addChild("C3").addComponent<AddsInOwnAwake>();
    return t;
}

TEST_F(Wake, ACopiedTreeCallsEachComponentForTheCallbacksItHasInSceneOrder) {
    Node& tpl = buildTemplate(h);
    Node& parent = h.root("Parent");
    Node& copy = h.engine().instantiate(tpl, &parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"T(Clone).Awake", "T(Clone).OnEnable", "B.Awake", "B.OnEnable",
                                                 "C1.Awake", "C1.OnEnable", "C2.Awake", "G.Awake", "G.OnEnable",
                                                 "C3.adder.Awake", "C3.Awake", "C3.OnEnable"}));
    journal.clear();
    h.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"T(Clone).Start", "B.Start", "C1.Start", "G.Start",
                                                 "C3.added.Start", "T(Clone).Update", "B.Update", "C1.u.Update",
                                                 "C1.Update", "G.Update", "C3.added.Update", "T(Clone).LateUpdate",
                                                 "B.LateUpdate", "C1.LateUpdate", "G.LateUpdate",
                                                 "C3.added.LateUpdate"}));
    // Those without callbacks went through every step all the same.
    for (Node* n : {&copy, copy.child(0), copy.child(2), copy.child(2)->child(0), copy.child(3)}) {
        auto* inert = n->getComponent<Inert>();
        ASSERT_NE(inert, nullptr) << n->name();
        EXPECT_TRUE(inert->isActiveAndEnabled()) << n->name();
        EXPECT_TRUE(inert->hasStarted()) << n->name();
    }

    journal.clear();
    copy.setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"T(Clone).OnDisable", "B.OnDisable", "C1.OnDisable",
                                                 "G.OnDisable", "C3.added.OnDisable"}));
    journal.clear();
    copy.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"T(Clone).OnEnable", "B.OnEnable", "C1.OnEnable", "G.OnEnable",
                                                 "C3.added.OnEnable"}));
}

// A component without callbacks switched off and on again is enabled and started as any other,
// and one that only updates stops updating while off.
TEST_F(Wake, AComponentWithoutCallbacksIsEnabledAndStartedWhenSwitchedOn) {
    Node& n = h.root("N");
    auto* inert = n.addComponent<Inert>();
    inert->setEnabled(false);
    auto* updates = n.addComponent<OnlyUpdates>();
    h.frame();
    EXPECT_FALSE(inert->hasStarted());
    EXPECT_EQ(journal, (std::vector<std::string>{"N.u.Update"}));
    inert->setEnabled(true);
    updates->setEnabled(false);
    journal.clear();
    h.frame();
    EXPECT_TRUE(inert->hasStarted());
    EXPECT_TRUE(journal.empty());
    updates->setEnabled(true);
    h.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"N.u.Update"}));
}

} // namespace

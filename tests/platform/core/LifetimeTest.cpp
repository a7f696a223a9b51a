// Listeners, references and scene loads never reach an object that is gone, and every callback
// loop survives the callbacks it runs destroying, adding or deactivating things.
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/testing/Harness.h"
#include "Journal.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::Harness;
using core_test::journal;
using core_test::Recorder;

namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string greet() const = 0;
};

// Subscribes a `[this]` lambda to a shared event, as the block headers and overlays do.
class Subscriber : public Component, public Greeter {
    ENGINE_COMPONENT(Subscriber)
public:
    std::string greet() const override { return node().name(); }
    void listenTo(Event<int>& e) {
        e.add(this, [this](int v) { journal.push_back(node().name() + " " + std::to_string(v)); });
    }
    void listenAsGreeter(Event<int>& e) {
        const Greeter* self = this;
        e.add(self, [this](int v) { journal.push_back(greet() + " " + std::to_string(v)); });
    }
};

// Two classes that share one block of memory: the second is made where the first was freed, so
// a reference that kept a cast by address would hand out the first one's interface.
alignas(std::max_align_t) unsigned char sharedSlot[512];

struct Padding {
    virtual ~Padding() = default;
    long long filler[4] = {};
};

class FirstTenant : public Component, public Greeter {
    ENGINE_COMPONENT(FirstTenant)
public:
    static void* operator new(std::size_t size) {
        EXPECT_LE(size, sizeof sharedSlot);
        return sharedSlot;
    }
    static void operator delete(void*) {}
    std::string greet() const override { return "first"; }
};

class SecondTenant : public Component, public Padding, public Greeter {
    ENGINE_COMPONENT(SecondTenant)
public:
    static void* operator new(std::size_t size) {
        EXPECT_LE(size, sizeof sharedSlot);
        return sharedSlot;
    }
    static void operator delete(void*) {}
    std::string greet() const override { return "second"; }
};

class Manager : public Recorder {
    ENGINE_COMPONENT(Manager)
public:
    int executionOrder() const override { return -10; }
};

// Destroys itself at the named moment, before its neighbours on the node have had theirs.
class SelfDestroyer : public Recorder {
    ENGINE_COMPONENT(SelfDestroyer)
public:
    static inline std::string when;
    void Awake() override { at("Awake"); }
    void OnEnable() override { at("OnEnable"); }
    void OnDisable() override { at("OnDisable"); }
    void at(const char* moment) {
        if (when == moment) engine().destroyImmediate(this);
    }
};

// Loads scene "B" at once from the named moment of a frame.
class SceneSwitcher : public Component {
    ENGINE_COMPONENT(SceneSwitcher)
public:
    static inline std::string when;
    void Start() override {
        if (when == "routine") startRoutine(switchSoon());
    }
    void Update() override {
        if (when == "Update") engine().loadSceneNow("B");
    }
    void LateUpdate() override {
        if (when == "LateUpdate") engine().loadSceneNow("B");
    }
    Routine switchSoon() {
        co_await NextFrame{};
        engine().loadSceneNow("B");
    }
};

// Its Awake destroys its own node.
class NodeDestroyer : public Recorder {
    ENGINE_COMPONENT(NodeDestroyer)
public:
    void Awake() override {
        Recorder::Awake();
        engine().destroyImmediate(&node());
    }
};

// Its Awake adds a recorder to its own node.
class Adder : public Recorder {
    ENGINE_COMPONENT(Adder)
public:
    void Awake() override {
        Recorder::Awake();
        node().addComponent<Recorder>();
    }
};

// Its Awake switches its own node off.
class SelfDeactivator : public Recorder {
    ENGINE_COMPONENT(SelfDeactivator)
public:
    void Awake() override {
        Recorder::Awake();
        node().setActive(false);
    }
};

// Its Awake moves its node's next sibling under the node named in `to`.
class SiblingMover : public Recorder {
    ENGINE_COMPONENT(SiblingMover)
public:
    static inline Node* to = nullptr;
    void Awake() override {
        Recorder::Awake();
        if (Node* parent = node().parent(); parent && parent->childCount() > 1) parent->child(1)->setParent(to);
    }
};

class Lifetimes : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Harness h;
};

} // namespace

TEST_F(Lifetimes, ALambdaListenerDiesWithItsOwner) {
    Event<int> e;
    auto* kept = h.root("Kept").addComponent<Subscriber>();
    auto* gone = h.root("Gone").addComponent<Subscriber>();
    auto* goneGreeter = h.root("GoneGreeter").addComponent<Subscriber>();
    kept->listenTo(e);
    gone->listenTo(e);
    goneGreeter->listenAsGreeter(e);
    e.invoke(1);
    h.engine().destroyImmediate(&gone->node());
    h.engine().destroy(&goneGreeter->node());
    h.frame(); // both are freed at the end of this frame
    e.invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Kept 1", "Gone 1", "GoneGreeter 1", "Kept 2"}));
    EXPECT_EQ(e.count(), 1u) << "listeners of destroyed owners are dropped";
}

TEST_F(Lifetimes, AnInterfaceRefNamesOnlyTheObjectItWasLastPointedAt) {
    Node& n = h.root("Slot");
    Ref<Greeter> ref = static_cast<Greeter*>(n.addComponent<FirstTenant>());
    ASSERT_EQ(ref->greet(), "first");
    h.engine().destroyImmediate(n.getComponent<FirstTenant>());
    h.frame();
    EXPECT_FALSE(ref);
    auto* second = n.addComponent<SecondTenant>();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(sharedSlot)) << "the fixture needs the same address";
    ref = static_cast<Greeter*>(second);
    EXPECT_EQ(ref.get(), static_cast<Greeter*>(second));
    EXPECT_EQ(ref->greet(), "second");
    // Through the type-independent side too, as reflection writes references.
    h.engine().destroyImmediate(second);
    h.frame();
    auto* third = n.addComponent<FirstTenant>();
    static_cast<RefBase&>(ref).rebindUnchecked(third);
    EXPECT_EQ(ref.get(), static_cast<Greeter*>(third));
}

// A reference made from the component a lookup found (with the interface it was found as) reads
// as the one made from the interface alone, and is gone with the component; an interface not
// found gives a null reference whatever component was looked at.
TEST_F(Lifetimes, AnInterfaceRefMadeFromItsComponentReadsAsOneCastFromTheInterface) {
    Node& n = h.root("N");
    n.addComponent<Recorder>();
    auto* s = n.addComponent<Subscriber>();
    const Ref<Greeter> found = n.getComponentRef<Greeter>();
    const Ref<Greeter> cast = static_cast<Greeter*>(s);
    EXPECT_EQ(found.get(), cast.get());
    EXPECT_EQ(found->greet(), "N");
    const Ref<Greeter> none(nullptr, n.getComponent<Recorder>());
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_FALSE(h.root("Empty").getComponentRef<Greeter>());
    h.engine().destroyImmediate(s);
    EXPECT_FALSE(found);
    EXPECT_EQ(found.get(), nullptr);
}

TEST_F(Lifetimes, LoadSceneNowInsideAFrameWaitsForTheFrameBoundary) {
    for (const char* when : {"Update", "LateUpdate", "routine"}) {
        SCOPED_TRACE(when);
        journal.clear();
        SceneSwitcher::when = when;
        SceneRegistry scenes;
        scenes.add("A", [](Scene& s) {
            s.createNode("Switch").addComponent<SceneSwitcher>();
            s.createNode("Neighbour").addComponent<Recorder>();
        });
        scenes.add("B", [](Scene& s) { s.createNode("Arrival").addComponent<Recorder>(); });
        Harness local{{.scenes = &scenes}};
        ASSERT_TRUE(local.loadScene("A"));
        local.frames(3); // the switch happens during one of these frames, never under a running loop
        EXPECT_EQ(local.engine().activeSceneName(), "B");
        EXPECT_EQ(local.errorCount(), 0);
        // The neighbour finished the frame it was in; the new scene started cleanly.
        ASSERT_FALSE(journal.empty());
        const auto firstArrival = std::find(journal.begin(), journal.end(), "Arrival.Awake");
        ASSERT_NE(firstArrival, journal.end());
        EXPECT_EQ(*(firstArrival - 1), "Neighbour.OnDestroy");
        const std::string lastNeighbourUpdate = "Neighbour.Update";
        EXPECT_NE(std::find(journal.begin(), firstArrival, lastNeighbourUpdate), firstArrival);
    }
}

TEST_F(Lifetimes, StartFollowsExecutionOrderThenCreationOrder) {
    Node& waiting = h.root("Waiting");
    waiting.setActive(false);
    auto* early = waiting.addComponent<Recorder>(); // made first, enabled last
    early->label = "early";
    h.root("Worker").addComponent<Recorder>()->label = "worker";
    h.root("Boss").addComponent<Manager>()->label = "boss";
    waiting.setActive(true);
    h.frame();
    std::vector<std::string> starts;
    for (const auto& j : journal)
        if (j.ends_with(".Start")) starts.push_back(j);
    EXPECT_EQ(starts, (std::vector<std::string>{"Boss.boss.Start", "Waiting.early.Start", "Worker.worker.Start"}));
}

TEST_F(Lifetimes, ACallbackDestroyingItsComponentSkipsNoNeighbour) {
    struct Case {
        const char* moment;
        bool deactivate; // the moment comes when the node goes inactive
        const char* neighbourSees;
    } cases[] = {
        {"Awake", false, "N.after.Awake"},
        {"OnEnable", false, "N.after.OnEnable"},
        {"OnDisable", true, "N.after.OnDisable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        journal.clear();
        SelfDestroyer::when = c.moment;
        Node& n = h.root("N");
        n.setActive(false);
        n.addComponent<SelfDestroyer>()->label = "self";
        n.addComponent<Recorder>()->label = "after";
        n.addComponent<Recorder>()->label = "last";
        n.setActive(true);
        if (c.deactivate) n.setActive(false);
        EXPECT_NE(std::find(journal.begin(), journal.end(), c.neighbourSees), journal.end());
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "N.after.Awake"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "N.last.Awake"), 1);
        h.engine().destroyImmediate(&n);
    }
}

// The middle child destroys itself while waking; its younger sibling still wakes, once.
TEST_F(Lifetimes, AChildDestroyingItsNodeWhileWakingSkipsNoSibling) {
    Node& parent = h.root("P");
    parent.setActive(false);
    parent.addChild("C0").addComponent<Recorder>();
    parent.addChild("C1").addComponent<NodeDestroyer>();
    parent.addChild("C2").addComponent<Recorder>();
    parent.setActive(true);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C0.Awake"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C1.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C2.Awake"), 1);
    EXPECT_EQ(parent.childCount(), 2u);
}

TEST_F(Lifetimes, AComponentAddedByAwakeWakesOnce) {
    Node& n = h.root("N");
    n.setActive(false);
    n.addComponent<Adder>()->label = "adder";
    n.setActive(true);
    h.frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "N.Awake"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "N.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "N.adder.Start"), 1);
}

// A node switched off by one of its own components while waking wakes nothing more, neither its
// later components nor its children, until it is switched on again.
TEST_F(Lifetimes, ANodeSwitchedOffWhileWakingWakesNothingMore) {
    Node& n = h.root("N");
    n.setActive(false);
    n.addComponent<SelfDeactivator>()->label = "off";
    n.addComponent<Recorder>()->label = "after";
    n.addChild("C").addComponent<Recorder>();
    n.setActive(true);
    EXPECT_FALSE(n.activeInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"N.off.Awake"}));
    n.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"N.off.Awake", "N.off.OnEnable", "N.after.Awake", "N.after.OnEnable",
                                                 "C.Awake", "C.OnEnable"}));
}

// A child taken away by an older sibling while their parent wakes (here under a node that is
// off) is not woken with the parent: it follows its new place.
TEST_F(Lifetimes, AChildMovedAwayWhileItsParentWakesFollowsItsNewPlace) {
    Node& shelf = h.root("Shelf");
    shelf.setActive(false);
    SiblingMover::to = &shelf;
    Node& p = h.root("P");
    p.setActive(false);
    p.addChild("C0").addComponent<SiblingMover>();
    Node& moved = p.addChild("C1");
    moved.addComponent<Recorder>();
    p.setActive(true);
    EXPECT_EQ(moved.parent(), &shelf);
    EXPECT_FALSE(moved.activeInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"C0.Awake", "C0.OnEnable"}));
    SiblingMover::to = nullptr;
}

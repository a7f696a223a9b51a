/*
 * Checks which listeners an event calls after they are added twice, removed, added during a call
 * or destroyed. Listeners keep what they receive, and the tests compare that record after
 * invoke().
 */
#include "platform/core/Event.h"

#include "platform/testing/Harness.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct Listener {
    std::vector<int> seen;
    void onValue(int v) { seen.push_back(v); }
    // Stores the negated value, so a record of -1 shows that this method ran and not onValue.
    void onOther(int v) { seen.push_back(-v); }
};

struct ComponentListener : Component {
    std::string_view className() const override { return "ComponentListener"; }
    // Static, so the count can still be read after the component's memory is freed.
    static inline int calls = 0;
    void onValue(int) { ++calls; }
};

} // namespace

TEST(Event, AListenerAddedTwiceRunsTwice) {
    Event<int> e;
    Listener l;
    e.add(&l, &Listener::onValue);
    e.add(&l, &Listener::onValue);
    e.invoke(4);
    EXPECT_EQ(l.seen, (std::vector<int>{4, 4}));
}

TEST(Event, RemovalByObjectAndMethod) {
    Event<int> e;
    Listener a, b;
    e.add(&a, &Listener::onValue);
    e.add(&a, &Listener::onOther);
    e.add(&b, &Listener::onValue);
    e.remove(&a, &Listener::onValue);
    e.invoke(1);
    EXPECT_EQ(a.seen, (std::vector<int>{-1}));
    EXPECT_EQ(b.seen, (std::vector<int>{1}));
    e.removeAll();
    e.invoke(2);
    EXPECT_EQ(b.seen.size(), 1u);
}

TEST(Event, ListenersChangedDuringInvokeApplyNextTime) {
    Event<int> e;
    Listener l;
    // This listener has no owner object. It adds l on both invokes, yet l sees the 2 once, because
    // the second addition waits for a later invoke.
    e.add(nullptr, [&](int) { e.add(&l, &Listener::onValue); });
    e.invoke(1);
    EXPECT_TRUE(l.seen.empty());
    e.invoke(2);
    EXPECT_EQ(l.seen, (std::vector<int>{2}));
}

TEST(Event, DestroyedComponentsAreSkipped) {
    engine::testing::Harness h;
    auto* c = h.root("L").addComponent<ComponentListener>();
    ComponentListener::calls = 0;
    Event<int> e;
    e.add(c, &ComponentListener::onValue);
    e.invoke(1);
    h.engine().destroyImmediate(&c->node());
    e.invoke(2);
    h.frame(); // the memory is gone now; the listener must not be touched
    e.invoke(3);
    EXPECT_EQ(ComponentListener::calls, 1);
}

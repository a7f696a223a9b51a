#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

struct Steerable {
    virtual ~Steerable() = default;
    int steer = 1;
};
struct Glowing {
    virtual ~Glowing() = default;
    int glow = 2;
};
struct Ambiguous {
    virtual ~Ambiguous() = default;
};
struct LeftWing : Ambiguous {};
struct RightWing : Ambiguous {};

// The same interfaces at other offsets in each class, and one class with no interface at all.
class Plain : public Component {
    ENGINE_COMPONENT(Plain)
};
class GlowOnly : public Component, public Glowing {
    ENGINE_COMPONENT(GlowOnly)
};
class SteerThenGlow : public Component, public Steerable, public Glowing {
    ENGINE_COMPONENT(SteerThenGlow)
};
class GlowThenSteer : public Component, public Glowing, public Steerable {
    ENGINE_COMPONENT(GlowThenSteer)
};
class TwoWings : public Component, public LeftWing, public RightWing {
    ENGINE_COMPONENT(TwoWings)
};

} // namespace

// Lookups by type give what dynamic_cast gives, the first time a class is asked and every time
// after, whatever other classes were asked before.
TEST(ComponentCast, LookupsByTypeAgreeWithDynamicCastForEveryClass) {
    Harness h;
    Node& n = h.root("Parts");
    std::vector<Component*> parts = {n.addComponent<Plain>(), n.addComponent<GlowOnly>(),
                                     n.addComponent<SteerThenGlow>(), n.addComponent<GlowThenSteer>(),
                                     n.addComponent<TwoWings>(), n.addComponent<SteerThenGlow>()};
    for (int round = 0; round < 2; ++round)
        for (Component* c : parts) {
            SCOPED_TRACE(std::string(c->className()) + " round " + std::to_string(round));
            EXPECT_EQ(componentCast<Glowing>(c), dynamic_cast<Glowing*>(c));
            EXPECT_EQ(componentCast<Steerable>(c), dynamic_cast<Steerable*>(c));
            EXPECT_EQ(componentCast<Ambiguous>(c), nullptr); // two of them in TwoWings: none
            EXPECT_EQ(componentCast<GlowThenSteer>(c), dynamic_cast<GlowThenSteer*>(c));
            EXPECT_EQ(componentCast<Component>(c), c);
            if (Glowing* g = componentCast<Glowing>(c)) {
                EXPECT_EQ(g->glow, 2);
            }
            if (Steerable* s = componentCast<Steerable>(c)) {
                EXPECT_EQ(s->steer, 1);
            }
        }
    EXPECT_EQ(n.getComponent<Steerable>(), dynamic_cast<Steerable*>(parts[2]));
    EXPECT_EQ(n.getComponents<Glowing>().size(), 4u);
    EXPECT_EQ(n.getComponentInChildren<GlowThenSteer>(), parts[3]);
}

// A reference to an interface finds the object behind it and reads back that interface, from
// whichever of its places in a class the interface was taken, and also after reflection
// pointed it at the object alone.
TEST(ComponentCast, InterfaceReferencesFindTheirObjectAndReadBackTheInterface) {
    Harness h;
    Node& n = h.root("Parts");
    auto* steerGlow = n.addComponent<SteerThenGlow>();
    auto* glowSteer = n.addComponent<GlowThenSteer>();
    auto* wings = n.addComponent<TwoWings>();
    auto* plain = n.addComponent<Plain>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (Component* c : {static_cast<Component*>(steerGlow), static_cast<Component*>(glowSteer)}) {
            Ref<Glowing> glowing = dynamic_cast<Glowing*>(c);
            EXPECT_EQ(glowing.object(), c);
            EXPECT_EQ(glowing.get(), dynamic_cast<Glowing*>(c));
            Ref<Steerable> steering;
            steering.rebindUnchecked(c);
            EXPECT_EQ(steering.get(), dynamic_cast<Steerable*>(c));
        }
        Ambiguous* left = static_cast<LeftWing*>(wings);
        Ambiguous* right = static_cast<RightWing*>(wings);
        ASSERT_NE(left, right);
        Ref<Ambiguous> fromLeft = left, fromRight = right;
        EXPECT_EQ(fromLeft.object(), wings);
        EXPECT_EQ(fromRight.object(), wings);
        EXPECT_EQ(fromLeft.get(), left);
        EXPECT_EQ(fromRight.get(), right);
        Ref<Steerable> none;
        none.rebindUnchecked(plain);
        EXPECT_EQ(none.get(), nullptr);
    }
    h.engine().destroyImmediate(steerGlow);
    Ref<Glowing> gone = static_cast<Glowing*>(glowSteer);
    h.engine().destroyImmediate(glowSteer);
    EXPECT_EQ(gone.get(), nullptr);
}

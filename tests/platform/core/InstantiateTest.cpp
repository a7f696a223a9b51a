#include "platform/core/ComponentRegistry.h"
#include "platform/core/Reflection.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

enum class Mode { Idle = 0, Flying = 3 };

struct Tuning {
    float gain = 1.0f;
    std::string label;
    void reflect(Reflector& r) {
        r.field("gain", gain);
        r.field("label", label);
    }
};

class Linker : public Component {
    ENGINE_COMPONENT(Linker)
public:
    float speed = 1.0f;
    Mode mode = Mode::Idle;
    glm::vec3 offset{0.0f};
    std::vector<int> numbers;
    Tuning tuning;
    Ref<Node> inside;
    Ref<Node> outside;
    Ref<Linker> peer;
    std::vector<Ref<Node>> list;
    int awakes = 0;

    void reflect(Reflector& r) override {
        r.field("speed", speed);
        r.field("mode", mode);
        r.field("offset", offset);
        r.field("numbers", numbers);
        r.field("tuning", tuning);
        r.ref("inside", inside);
        r.ref("outside", outside);
        r.ref("peer", peer);
        r.field("list", list);
    }
    void Awake() override { ++awakes; }
};

class Instantiate : public ::testing::Test {
protected:
    void SetUp() override { ComponentRegistry::global().add<Linker>(); }
    Harness h;
};

} // namespace

TEST_F(Instantiate, RemapsReferencesIntoTheCopyAndKeepsTheOthers) {
    Node& world = h.root("World");
    Node& original = h.root("Drone");
    Node& model = original.addChild("Model");
    Node& prop = model.addChild("Prop");
    prop.setTag("fan");
    prop.setLocalPosition({1, 2, 3});
    auto* a = original.addComponent<Linker>();
    auto* b = model.addComponent<Linker>();
    a->speed = 7.5f;
    a->mode = Mode::Flying;
    a->offset = {1, 0, -1};
    a->numbers = {4, 5};
    a->tuning = {2.5f, "fast"};
    a->inside = &prop;
    a->outside = &world;
    a->peer = b;
    a->list = {&model, &world};
    b->peer = a;

    Node& copy = h.engine().instantiate(original);
    EXPECT_EQ(copy.name(), "Drone(Clone)");
    ASSERT_EQ(copy.childCount(), 1u);
    Node* copyModel = copy.child(0);
    Node* copyProp = copyModel->child(0);
    EXPECT_EQ(copyModel->name(), "Model");
    EXPECT_EQ(copyProp->tag(), "fan");
    EXPECT_EQ(copyProp->localPosition(), glm::vec3(1, 2, 3));

    auto* ca = copy.getComponent<Linker>();
    auto* cb = copyModel->getComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_FLOAT_EQ(ca->speed, 7.5f);
    EXPECT_EQ(ca->mode, Mode::Flying);
    EXPECT_EQ(ca->offset, glm::vec3(1, 0, -1));
    EXPECT_EQ(ca->numbers, (std::vector<int>{4, 5}));
    EXPECT_FLOAT_EQ(ca->tuning.gain, 2.5f);
    EXPECT_EQ(ca->tuning.label, "fast");
    EXPECT_EQ(ca->inside.get(), copyProp); // into the copy
    EXPECT_EQ(ca->outside.get(), &world);  // kept
    EXPECT_EQ(ca->peer.get(), cb);
    EXPECT_EQ(cb->peer.get(), ca);
    ASSERT_EQ(ca->list.size(), 2u);
    EXPECT_EQ(ca->list[0].get(), copyModel);
    EXPECT_EQ(ca->list[1].get(), &world);
    EXPECT_EQ(ca->awakes, 1); // copies get their creation callbacks
}

TEST_F(Instantiate, UnderAParentKeepsTheLocalTransform) {
    Node& original = h.root("Gate");
    original.setLocalPosition({5, 0, 0});
    Node& parent = h.root("Track");
    parent.setLocalPosition({100, 0, 0});
    Node& copy = h.engine().instantiate(original, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copy.localPosition(), glm::vec3(5, 0, 0));
    EXPECT_NEAR(copy.position().x, 105.0f, 1e-4);
}

TEST_F(Instantiate, DisabledComponentsAndInactiveNodesStaySo) {
    Node& original = h.root("T");
    auto* l = original.addComponent<Linker>();
    l->setEnabled(false);
    Node& hidden = original.addChild("Hidden");
    hidden.setActive(false);
    Node& copy = h.engine().instantiate(original);
    EXPECT_FALSE(copy.getComponent<Linker>()->enabled());
    EXPECT_FALSE(copy.child(0)->activeSelf());
}

TEST_F(Instantiate, TemplatesAreBuiltOnceAndCopiedIntoTheScene) {
    int builds = 0;
    h.engine().resources().registry().addTemplate("Blocks/Move", [&](Node& root) {
        ++builds;
        root.addChild("Header").addComponent<Linker>()->speed = 3.0f;
    });
    Node* tpl = h.engine().resources().loadTemplate("Blocks/Move");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->name(), "Move");
    EXPECT_EQ(h.engine().resources().loadTemplate("Blocks/Move"), tpl);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(tpl->activeInHierarchy()); // templates run no callbacks
    EXPECT_EQ(tpl->child(0)->getComponent<Linker>()->awakes, 0);

    Node& copy = h.engine().instantiate(*tpl);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.child(0)->getComponent<Linker>()->awakes, 1);
    EXPECT_FLOAT_EQ(copy.child(0)->getComponent<Linker>()->speed, 3.0f);
    EXPECT_EQ(h.engine().resources().loadTemplate("Blocks/Nothing"), nullptr);
}

namespace {
// Remembers where its node stood when it was created.
class PoseAtAwake : public Component {
    ENGINE_COMPONENT(PoseAtAwake)
public:
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    void Awake() override {
        position = node().position();
        rotation = node().rotation();
    }
};
} // namespace

TEST_F(Instantiate, WithAPoseTheCreationCallbacksSeeThatPose) {
    ComponentRegistry::global().add<PoseAtAwake>();
    Node& original = h.root("Drone");
    original.setLocalPosition({1, 2, 3});
    original.addComponent<PoseAtAwake>();
    Node& parent = h.root("Track");
    parent.setLocalPosition({100, 0, 0});
    parent.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.setLocalScale({2, 2, 2});

    const glm::vec3 at{10, 5, -4};
    const glm::quat east = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    struct Case {
        const char* what;
        Node* parent;
    } cases[] = {{"at the root", nullptr}, {"under a turned, scaled parent", &parent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& copy = h.engine().instantiate(original, at, east, c.parent);
        EXPECT_EQ(copy.parent(), c.parent);
        const PoseAtAwake& seen = *copy.getComponent<PoseAtAwake>();
        EXPECT_LT(glm::distance(seen.position, at), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(seen.rotation, east)), 1.0f - 1e-5f);
        EXPECT_LT(glm::distance(copy.position(), at), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(copy.rotation(), east)), 1.0f - 1e-5f);
        EXPECT_EQ(copy.localScale(), glm::vec3(1, 1, 1));
    }
}

/*
 * Checks that instantiating a node tree gives an independent copy: field values carried over,
 * references into the tree pointed at the copied objects, references to the outside left as they
 * were. Components list their fields in reflect(), and the engine copies them either through a
 * FieldPlan or by running reflect() itself; several tests hold one way against the other.
 * Component classes have to be in the global registry before they are copied, so the fixture adds
 * Linker and other tests add their own. Unlisted members such as counters keep their starting
 * values in a copy, which shows what the copy did by itself.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldAccess.h"
#include "platform/core/FieldSnapshot.h"
#include "platform/core/Reflection.h"
#include "platform/testing/Harness.h"
#include "platform/ui/WatchedField.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

// The values leave gaps on purpose of the tests below, where 2 and 9 are stored as numbers that
// name no mode.
enum class Mode { Idle = 0, Flying = 3 };

// A plain structure with its own reflect(), so its fields are copied as a nested part of the
// component that lists it.
struct Tuning {
    float gain = 1.0f;
    std::string label;
    void reflect(Reflector& r) {
        r.field("gain", gain);
        r.field("label", label);
    }
};

// Holds plain values, a nested structure and references that tests point inside or outside the
// copied tree. The single references are listed through ref(), the list of them through field().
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
    // Not listed in reflect(), so a copy starts from 0 and a count of 1 comes from its own Awake.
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
    // Runs before each test, so the registry must accept the same class again.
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
    // One entry lies inside the tree and one outside, so list entries must be remapped one by one.
    a->list = {&model, &world};
    // The two components point at each other across nodes. Whichever copy is made first refers to
    // one that doesn't exist yet, so references can be settled only when both exist.
    b->peer = a;

    Node& copy = h.engine().instantiate(original);
    // The root's name gets the suffix; the nodes below it keep theirs.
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
    // The local position of 5 is kept under a parent at 100, so the copy stands at 105 in the
    // world and not where the original was.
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
    // The builder runs when the template is first loaded, not when it is added. It captures the
    // counter by reference, so repeated loads would show up as further builds.
    h.engine().resources().registry().addTemplate("Blocks/Move", [&](Node& root) {
        ++builds;
        root.addChild("Header").addComponent<Linker>()->speed = 3.0f;
    });
    Node* tpl = h.engine().resources().loadTemplate("Blocks/Move");
    ASSERT_NE(tpl, nullptr);
    // The template is named after the last part of its path.
    EXPECT_EQ(tpl->name(), "Move");
    EXPECT_EQ(h.engine().resources().loadTemplate("Blocks/Move"), tpl);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(tpl->activeInHierarchy()); // templates run no callbacks
    EXPECT_EQ(tpl->child(0)->getComponent<Linker>()->awakes, 0);

    Node& copy = h.engine().instantiate(*tpl);
    // The template itself is inactive in the hierarchy, but a copy placed in the scene is active
    // and gets its Awake at once.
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
    // Neither member is listed in reflect(), so the values in a copy come from its own Awake and
    // not from the original.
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
    // The original stands somewhere else than the requested pose. A copy that was created first
    // and moved afterwards would record this position in Awake.
    original.setLocalPosition({1, 2, 3});
    original.addComponent<PoseAtAwake>();
    Node& parent = h.root("Track");
    parent.setLocalPosition({100, 0, 0});
    // Turned, scaled and moved, so a world pose stored as a local one without conversion would
    // come out in the wrong place.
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
        // A quaternion and its negative describe the same rotation, so the size of the dot product
        // is compared with 1 and its sign is ignored.
        EXPECT_GT(std::abs(glm::dot(seen.rotation, east)), 1.0f - 1e-5f);
        EXPECT_LT(glm::distance(copy.position(), at), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(copy.rotation(), east)), 1.0f - 1e-5f);
        // The pose covers position and rotation only. The local scale stays that of the original,
        // even under the parent scaled by 2.
        EXPECT_EQ(copy.localScale(), glm::vec3(1, 1, 1));
    }
}

namespace {
// A field of every kind a component can reflect, lists of texts and of structures among them,
// and a field that is only listed while another says so.
class Keepsake : public Component {
    ENGINE_COMPONENT(Keepsake)
public:
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    Mode mode = Mode::Idle;
    float gain = 0.0f;
    double precise = 0.0;
    std::string note;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{0.0f};
    glm::quat turn{1, 0, 0, 0};
    std::vector<std::string> words;
    std::vector<Tuning> tunings;
    std::vector<std::vector<int>> grid;
    std::vector<bool> switches;
    bool hasExtra = false;
    std::string extra;

    void reflect(Reflector& r) override {
        r.copyFieldByField(); // "extra" is listed for some values only
        r.field("flag", flag);
        r.field("count", count);
        r.field("small", small);
        r.field("mode", mode);
        r.field("gain", gain);
        r.field("precise", precise);
        r.field("note", note);
        r.field("size", size);
        r.field("offset", offset);
        r.field("colour", colour);
        r.field("turn", turn);
        r.field("words", words);
        r.field("tunings", tunings);
        r.field("grid", grid);
        r.field("switches", switches);
        // The flag must be listed before the field that depends on it. When a copy is filled, the
        // flag has then already been written by the time the condition below is tested.
        r.field("hasExtra", hasExtra);
        if (hasExtra) r.field("extra", extra);
    }
};
} // namespace

// Copies made one after another share their working lists: each is its original again, field
// for field, whatever the copy before it held (longer texts, more list entries, an extra field).
TEST_F(Instantiate, EveryKindOfFieldIsCopiedWhateverTheCopyBeforeHeld) {
    ComponentRegistry::global().add<Keepsake>();
    // Forty characters exceed the inline buffer of the common string implementations, so these
    // texts use heap memory.
    const std::string longText(40, 'x');
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can't capture anything; the long text is handed
        // in as an argument.
        void (*fill)(Keepsake&, const std::string&);
    } cases[] = {
        {"everything set, long texts",
         [](Keepsake& k, const std::string& text) {
             k.flag = true;
             k.count = -42;
             // Above 127, so a detour through a signed byte would change the value.
             k.small = 200;
             k.mode = Mode::Flying;
             k.gain = 0.25f;
             k.precise = 1e-12;
             k.note = text + "note";
             k.size = {1, 2};
             k.offset = {3, 4, 5};
             k.colour = {0.1f, 0.2f, 0.3f, 0.4f};
             k.turn = glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 2, 3)));
             // The empty text between two long ones shows whether an entry picks up content from
             // its neighbours or from an earlier copy.
             k.words = {text + "a", "", text + "b"};
             k.tunings = {{2.0f, text + "fast"}, {0.5f, "slow"}};
             k.grid = {{1, 2, 3}, {}, {4}};
             k.switches = {true, false, true};
             k.hasExtra = true;
             k.extra = text + "extra";
         }},
        {"fewer and shorter",
         [](Keepsake& k, const std::string&) {
             k.count = 7;
             k.note = "short";
             k.words = {"one"};
             k.tunings = {{1.5f, ""}};
             k.grid = {{9}};
             k.switches = {false};
         }},
        {"as made", [](Keepsake&, const std::string&) {}},
    };
    // Going round twice also puts the fullest case right after the emptiest one. The second round
    // disables the originals, and their copies must come out disabled too.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Node& original = h.root("Box");
            Keepsake& k = *original.addComponent<Keepsake>();
            c.fill(k, longText);
            if (pass == 1) k.setEnabled(false);
            Node& copy = h.engine().instantiate(original);
            Keepsake* made = copy.getComponent<Keepsake>();
            ASSERT_NE(made, nullptr);
            // Comparing the JSON of both objects covers the listed fields together. The checks
            // below repeat some of them directly, so they don't depend on the conversion to text.
            EXPECT_EQ(fieldsToJson(*made).dump(), fieldsToJson(k).dump());
            EXPECT_EQ(made->enabled(), pass == 0);
            EXPECT_EQ(made->note, k.note);
            EXPECT_EQ(made->words, k.words);
            EXPECT_EQ(made->extra, k.extra);
            // Compares the bytes, so a rotation that was normalised again or rounded on the way
            // would fail.
            EXPECT_EQ(std::memcmp(&made->turn, &k.turn, sizeof(glm::quat)), 0);
        }
    }
}

namespace {
// Lists a field only when a flag that is not reflected says so: a fresh copy lacks the flag,
// so the copy's walk meets the original's values one place off.
class Legacy : public Component {
    ENGINE_COMPONENT(Legacy)
public:
    // Deliberately missing from reflect(). The original lists count and target, while a fresh
    // copy, where this is false, lists target alone.
    bool legacy = false;
    int count = -1;
    Ref<Node> target;
    void reflect(Reflector& r) override {
        r.copyFieldByField();
        if (legacy) r.field("count", count);
        r.ref("target", target);
    }
};
} // namespace

TEST_F(Instantiate, AValueOfAnotherKindThanItsFieldLeavesTheFieldAlone) {
    ComponentRegistry::global().add<Legacy>();
    Node& original = h.root("Old");
    Legacy& l = *original.addComponent<Legacy>();
    l.legacy = true;
    // The copy meets this number where it expects the reference. The kinds differ, so target stays
    // null, and count keeps its -1 because the copy doesn't list it.
    l.count = 12345; // read as a reference it would point nowhere
    l.target = &original;
    Node& copy = h.engine().instantiate(original);
    const Legacy& made = *copy.getComponent<Legacy>();
    EXPECT_EQ(made.target.get(), nullptr);
    EXPECT_EQ(made.count, -1);
}

// A tree of many objects, each pointing at the next one down and at the one above the tree:
// every reference into the tree reads as the copy's own, the outside one stays.
TEST_F(Instantiate, ALargeTreeRemapsEveryReferenceIntoItself) {
    Node& above = h.root("Above");
    Node& original = h.root("Chain");
    // Holds the root and 150 links, 151 nodes in a single line. The last one gets no Linker, since
    // it has no next node to point at.
    std::vector<Node*> nodes{&original};
    for (int i = 0; i < 150; ++i)
        nodes.push_back(&nodes.back()->addChild("Link" + std::to_string(i)));
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        Linker* l = nodes[i]->addComponent<Linker>();
        l->inside = nodes[i + 1];
        l->outside = &above;
    }
    // A separate loop, because the next node's Linker must exist before it can be pointed at. It
    // ends one node earlier than the loop above, as the last Linker has no successor.
    for (std::size_t i = 0; i + 2 < nodes.size(); ++i)
        nodes[i]->getComponent<Linker>()->peer = nodes[i + 1]->getComponent<Linker>();

    Node& copy = h.engine().instantiate(original);
    Node* at = &copy;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        Linker* l = at->getComponent<Linker>();
        ASSERT_NE(l, nullptr);
        // Stops the test if the chain is broken, because child(0) is read from here on.
        ASSERT_EQ(at->childCount(), 1u);
        EXPECT_EQ(l->inside.get(), at->child(0));
        EXPECT_EQ(l->outside.get(), &above);
        // The last Linker in the chain was given no peer, so the check leaves it out.
        if (i + 2 < nodes.size()) {
            EXPECT_EQ(l->peer.get(), at->child(0)->getComponent<Linker>());
        }
        at = at->child(0);
    }
}

namespace {
// Nested inside Awkward with a number, a text and an enum, so a copy has to reach fields that lie
// within another field.
struct Gauge {
    float level = 0.0f;
    std::string label;
    Mode mode = Mode::Idle;
    void reflect(Reflector& r) {
        r.field("level", level);
        r.field("label", label);
        r.field("mode", mode);
    }
};

// What the copied component is looked up as, listed first so that the component part does not
// lie at the start of its object.
class Counted {
public:
    virtual ~Counted() = default;
    // Belongs to the base class and isn't listed, so a copy must still show 5. Another value would
    // mean that bytes outside the listed fields were overwritten.
    std::int64_t tally = 5;
};

// An owner that waits in a queue once however often it is told before the queue is read.
struct Queue {
    // Tells the copying code that several writes may be reported to this owner as one. The test
    // below expects one call from a planned copy and two from a reflected one, for the two fields
    // that report here.
    static constexpr bool kWritesRepeatAsOne = true;
    int told = 0;
    void tell() { ++told; }
};

// Every kind of field a copy takes straight by its place in the object, fields that tell their
// owner when written, and members that are not listed.
class Awkward : public Counted, public Component {
    // Counted comes first among the bases, so the address of the Component part differs from that
    // of the whole object. Places of fields must be worked out with that shift in mind.
    ENGINE_COMPONENT(Awkward)
public:
    // Called by the watched fields level and caption when they are written, so the count shows
    // whether a copy went past the notification.
    void written() { ++writes; }

    bool flag = false;
    std::uint8_t small = 0;
    int count = 0;
    Mode mode = Mode::Idle;
    float gain = 0.0f;
    double precise = 0.0;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{0.0f};
    glm::quat turn{1, 0, 0, 0};
    std::string note;
    Gauge gauge;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<std::string> words;
    Ref<Node> inside;
    Ref<Node> outside;
    Ref<Awkward> peer;
    // Refers to another Awkward through its base class. After remapping it must point at the
    // Counted part of the copied object, not at the object's Component part.
    Ref<Counted> counted;
    std::vector<Ref<Node>> nodes;
    // Each watched field is given its owner when it is built. A copied object's fields must go on
    // telling that object and not the original.
    WatchedField<int, Awkward, &Awkward::written> level{this, 0};
    WatchedField<std::string, Awkward, &Awkward::written> caption{this};
    Queue queue;
    WatchedField<float, Queue, &Queue::tell> width{&queue, 0.0f};
    WatchedField<bool, Queue, &Queue::tell> wide{&queue, false};
    int writes = 0;    // not listed: a copy counts the writes to itself
    int unlisted = 99; // not listed: a copy keeps what it was made with

    void reflect(Reflector& r) override {
        r.field("flag", flag);
        r.field("small", small);
        r.field("count", count);
        r.field("mode", mode);
        r.field("gain", gain);
        r.field("precise", precise);
        r.field("size", size);
        r.field("offset", offset);
        r.field("colour", colour);
        r.field("turn", turn);
        r.field("note", note);
        r.field("gauge", gauge);
        r.field("numbers", numbers);
        r.field("switches", switches);
        r.field("words", words);
        r.ref("inside", inside);
        r.ref("outside", outside);
        r.ref("peer", peer);
        r.ref("counted", counted);
        r.field("nodes", nodes);
        r.field("level", level);
        r.field("caption", caption);
        r.field("width", width);
        r.field("wide", wide);
    }
};

// Copies `original` twice, through the plans of its classes and through their reflects.
struct TwoCopies {
    Node* planned;
    Node* reflected;
};
// The switch between the two ways is global and has to be turned on again after the second copy.
// Left off, later copies would go through reflect() and the comparison would hold two reflected
// copies against each other.
TwoCopies copyBothWays(Engine& engine, Node& original, Node* parent = nullptr) {
    Node& planned = engine.instantiate(original, parent);
    FieldPlan::useForCopies(false);
    Node& reflected = engine.instantiate(original, parent);
    FieldPlan::useForCopies(true);
    return {&planned, &reflected};
}
} // namespace

// Both copies are roots of the same name, so a reference written as a path reads the same in
// both when each points into its own copy, and shows the original's root when it was not remapped.
TEST_F(Instantiate, APlannedCopyIsTheReflectedCopyFieldForField) {
    ComponentRegistry::global().add<Awkward>();
    Node& world = h.root("World");
    struct Case {
        const char* what;
        void (*fill)(Awkward& a, Awkward& b, Node& box, Node& lid, Node& world);
    } cases[] = {
        {"everything set",
         [](Awkward& a, Awkward& b, Node& box, Node& lid, Node& world) {
             a.flag = true;
             a.small = 200;
             a.count = -42;
             a.mode = Mode::Flying;
             a.gain = 0.25f;
             a.precise = 1e-12;
             a.size = {1, 2};
             a.offset = {3, 4, 5};
             a.colour = {0.1f, 0.2f, 0.3f, 0.4f};
             a.turn = glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 2, 3)));
             a.note = std::string(40, 'n');
             a.gauge = {0.75f, "full", Mode::Flying};
             a.numbers = {4, 5, 6};
             a.switches = {true, false, true};
             a.words = {"one", std::string(30, 'w'), ""};
             a.inside = &lid;
             a.outside = &world;
             a.peer = &b;
             a.counted = &b;
             a.nodes = {&box, &world, nullptr, &lid};
             a.level = 7;
             a.caption = "Lid";
             a.width = 2.5f;
             a.wide = true;
             // The original differs from the default here, so a copy that took the whole object
             // and not just the listed fields would show 1 where 99 is expected.
             a.unlisted = 1;
             b.peer = &a;
             b.counted = &a;
             // box is the root of the copied tree, so this reference must lead to the root of the
             // new copy although it's set on a child.
             b.outside = &box;
             b.setEnabled(false);
         }},
        {"as made", [](Awkward&, Awkward&, Node&, Node&, Node&) {}},
        {"a number that names no mode, a destroyed target",
         [](Awkward& a, Awkward& b, Node&, Node&, Node& world) {
             // These numbers name no mode. Both ways of copying must end up with the same stored
             // value and the same text form.
             a.mode = static_cast<Mode>(2);
             b.gauge.mode = static_cast<Mode>(9);
             Node& gone = world.addChild("Gone");
             a.inside = &gone;
             a.nodes = {&gone, &world};
             // Destroyed after the references were taken, so they read as null when the tree is
             // copied. The list keeps its two entries, the first of them null.
             gone.engine().destroyImmediate(&gone);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& box = h.root("Box");
        Node& lid = box.addChild("Lid");
        Awkward& a = *box.addComponent<Awkward>();
        Awkward& b = *lid.addComponent<Awkward>();
        c.fill(a, b, box, lid, world);
        const auto [planned, reflected] = copyBothWays(h.engine(), box);
        ASSERT_EQ(planned->name(), reflected->name());
        // An owner that takes repeated tellings as one is told once by a planned copy.
        EXPECT_EQ(planned->getComponent<Awkward>()->queue.told, 1);
        // The fields width and wide both report to the queue. The reflected copy writes them one
        // by one and tells it twice.
        EXPECT_EQ(reflected->getComponent<Awkward>()->queue.told, 2);
        for (Node* at : {planned, planned->child(0)})
            ASSERT_NE(at->getComponent<Awkward>(), nullptr);
        const Awkward* pa = planned->getComponent<Awkward>();
        const Awkward* ra = reflected->getComponent<Awkward>();
        const Awkward* pb = planned->child(0)->getComponent<Awkward>();
        const Awkward* rb = reflected->child(0)->getComponent<Awkward>();
        // Compares the root's components first and then those on the lid, each planned copy with
        // its reflected counterpart.
        for (auto [p, r] : {std::pair{pa, ra}, std::pair{pb, rb}}) {
            // The cast is needed because the conversion goes through reflect(), which isn't const
            // as it serves for writing too.
            EXPECT_EQ(fieldsToJson(const_cast<Awkward&>(*p)).dump(), fieldsToJson(const_cast<Awkward&>(*r)).dump());
            EXPECT_EQ(p->enabled(), r->enabled());
            EXPECT_EQ(p->mode, r->mode);
            EXPECT_EQ(p->gauge.mode, r->gauge.mode);
            EXPECT_EQ(std::memcmp(&p->turn, &r->turn, sizeof(glm::quat)), 0);
            EXPECT_EQ(p->switches, r->switches);
            EXPECT_EQ(p->writes, r->writes); // each write told its owner
            EXPECT_EQ(p->unlisted, 99);
            EXPECT_EQ(p->tally, 5);
        }
        // References into the copy, kept outside it, and to the copy as an interface.
        EXPECT_EQ(pa->peer.get(), a.peer ? pb : nullptr);
        EXPECT_EQ(pb->peer.get(), b.peer ? pa : nullptr);
        // The cast to the base class moves the pointer to the Counted part, so this checks the
        // address as well as the object.
        EXPECT_EQ(pa->counted.get(), a.counted ? static_cast<const Counted*>(pb) : nullptr);
        EXPECT_EQ(pb->counted.get(), b.counted ? static_cast<const Counted*>(pa) : nullptr);
        EXPECT_EQ(pa->outside.get(), a.outside.get());
        EXPECT_EQ(pb->outside.get(), b.outside ? planned : nullptr);
        ASSERT_EQ(pa->nodes.size(), a.nodes.size());
        for (std::size_t i = 0; i < a.nodes.size(); ++i) {
            // Works out the expected entry: the original root becomes the copied root, the lid
            // becomes the copied child, and the outside node or a null stays as it is.
            Node* want = a.nodes[i].get() == &box ? planned : a.nodes[i].get() == &lid ? planned->child(0) : a.nodes[i].get();
            EXPECT_EQ(pa->nodes[i].get(), want) << i;
        }
        EXPECT_EQ(pa->inside.get(), a.inside ? planned->child(0) : nullptr);
    }
    Node& probe = h.root("Probe");
    // Makes sure that a plan exists for this class. Without one, both copies above would have gone
    // through reflect() and the comparison would prove nothing.
    EXPECT_NE(FieldPlan::of(*probe.addComponent<Awkward>(), *probe.addComponent<Awkward>(), sizeof(Awkward)), nullptr)
        << "the class is copied through a plan";
}

namespace {
// A field worked out from others, and one held outside the object.
class Computed : public Component {
    ENGINE_COMPONENT(Computed)
public:
    float half = 1.0f;
    std::unique_ptr<int> held = std::make_unique<int>(3);
    void reflect(Reflector& r) override {
        // A local variable, so it has no place inside the object that a plan could copy from. half
        // is worked out again after the field call, which is how a value written into whole
        // reaches the copy.
        float whole = half * 2.0f;
        r.field("whole", whole);
        half = whole / 2.0f;
        // The number lives in its own allocation. Each object must keep its own pointer, and only
        // the number behind it may be copied.
        r.field("held", *held);
    }
};
// Lists a field while a flag that is not listed says so, and does not say it does.
class Switchy : public Component {
    ENGINE_COMPONENT(Switchy)
public:
    // Not listed, and reflect() doesn't announce that its fields vary. The difference shows only
    // when two objects with different flags are compared.
    bool on = false;
    int count = -1;
    void reflect(Reflector& r) override {
        if (on) r.field("count", count);
    }
};
// Tells someone of every write it receives through its reflect.
class Noisy : public Component {
    ENGINE_COMPONENT(Noisy)
public:
    int value = 0;
    int heard = 0;
    void reflect(Reflector& r) override {
        // Asks for copying through reflect() even though the single field would suit a plan.
        r.copyFieldByField();
        r.field("value", value);
        // Counts the runs of reflect(), whether they read or write. It isn't listed, so a copy
        // starts again from 0.
        ++heard;
    }
};
} // namespace

// A class a plan cannot describe is copied through its reflect, as before plans.
TEST_F(Instantiate, ClassesAPlanCannotDescribeAreCopiedThroughTheirReflect) {
    ComponentRegistry::global().add<Keepsake>();
    ComponentRegistry::global().add<Legacy>();
    ComponentRegistry::global().add<Computed>();
    ComponentRegistry::global().add<Noisy>();
    ComponentRegistry::global().add<Switchy>();
    Node& original = h.root("Odd");
    auto* keepsake = original.addComponent<Keepsake>();
    keepsake->tunings = {{2.0f, "fast"}};
    auto* legacy = original.addComponent<Legacy>();
    legacy->legacy = true;
    legacy->count = 5;
    auto* computed = original.addComponent<Computed>();
    computed->half = 4.0f;
    *computed->held = 8;
    auto* noisy = original.addComponent<Noisy>();
    noisy->value = 6;
    auto* switchy = original.addComponent<Switchy>();
    switchy->on = true;
    switchy->count = 3;

    Node& copy = h.engine().instantiate(original);
    EXPECT_EQ(copy.getComponent<Keepsake>()->tunings.size(), 1u);
    // The flag didn't travel with the copy, so the copy doesn't list count and keeps its default
    // of -1, whatever the original held.
    EXPECT_EQ(copy.getComponent<Legacy>()->count, -1);
    // The original's 4 is passed on as whole = 8, and the copy halves that back to 4.
    EXPECT_FLOAT_EQ(copy.getComponent<Computed>()->half, 4.0f);
    EXPECT_EQ(*copy.getComponent<Computed>()->held, 8);
    EXPECT_EQ(copy.getComponent<Noisy>()->value, 6);
    // Exactly one run of reflect() filled the copy. Checked before the probes below, which are
    // separate objects.
    EXPECT_EQ(copy.getComponent<Noisy>()->heard, 1);
    EXPECT_EQ(copy.getComponent<Switchy>()->count, -1);

    Node& probe = h.root("Probe");
    // Each case pairs two objects of one class. For Switchy the original has its flag on and the
    // fresh one has it off, so the two list different fields; the empty plan pointer means that
    // the class falls back to reflect().
    struct Case {
        const char* what;
        Component* a;
        Component* b;
        std::size_t size;
    } cases[] = {
        {"fields listed for some values, said", keepsake, probe.addComponent<Keepsake>(), sizeof(Keepsake)},
        {"fields listed for some values, seen", switchy, probe.addComponent<Switchy>(), sizeof(Switchy)},
        {"a field read the wrong way", legacy, probe.addComponent<Legacy>(), sizeof(Legacy)},
        {"computed and held elsewhere", probe.addComponent<Computed>(), probe.addComponent<Computed>(), sizeof(Computed)},
        {"says so itself", probe.addComponent<Noisy>(), probe.addComponent<Noisy>(), sizeof(Noisy)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldPlan::of(*c.a, *c.b, c.size), nullptr) << c.what;
}

// One copy's originals are forgotten by the next: a reference to a node copied before points at
// that node itself in a later copy, however many copies came between.
TEST_F(Instantiate, ACopyForgetsTheTreeCopiedBeforeIt) {
    Node& gate = h.root("Gate");
    Node& post = gate.addChild("Post");
    Node& track = h.root("Track");
    auto* l = track.addComponent<Linker>();
    l->outside = &post;
    // The list refers to the same tree as the single reference, so both kinds are checked for
    // leftovers from the copy of the gate.
    l->list = {&gate, &post};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The gate is copied right before the track that points at it. If the pairs of originals
        // and copies from this step were kept, the references of the track's copy would lead into
        // gateCopy.
        Node& gateCopy = h.engine().instantiate(gate);
        ASSERT_NE(gateCopy.child(0), &post);
        Node& trackCopy = h.engine().instantiate(track);
        const Linker* made = trackCopy.getComponent<Linker>();
        // From the track's point of view the gate and its post lie outside the copied tree, so the
        // references stay on the originals in all three rounds.
        EXPECT_EQ(made->outside.get(), &post);
        ASSERT_EQ(made->list.size(), 2u);
        EXPECT_EQ(made->list[0].get(), &gate);
        EXPECT_EQ(made->list[1].get(), &post);
    }
}

#include "UiTestKit.h"

using namespace engine;
using engine::testing::Harness;
using uitest::expectNear;

namespace {

// A group node hanging from its top-left corner at the origin of a plain root.
template <class G> G& group(Harness& h, glm::vec2 size, const std::string& name = "Group") {
    registerUiComponents();
    Node& n = h.root(name);
    setRect(n, RectData{{0, 0}, {0, 0}, {0, 0}, size, {0, 1}});
    return *n.addComponent<G>();
}

Node& child(Node& parent, const std::string& name, glm::vec2 size) {
    Node& n = parent.addChild(name);
    setRect(n, RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, {0.5f, 0.5f}});
    return n;
}

Node& sized(Node& parent, const std::string& name, float preferredWidth, float preferredHeight) {
    Node& n = child(parent, name, {10, 10});
    auto* e = n.addComponent<LayoutElement>();
    e->preferredWidthValue = preferredWidth;
    e->preferredHeightValue = preferredHeight;
    return n;
}

// The top-left corner of a child in its group's space (the group's pivot is its top left).
glm::vec2 topLeft(const Node& n) {
    const auto c = worldCorners(n);
    return glm::vec2(c[1]) - glm::vec2(n.parent()->position());
}

// Counts how often a rebuild measures it.
class MeasureCounter : public Component, public ILayoutElement {
    ENGINE_COMPONENT(MeasureCounter)
public:
    int measured = 0;
    void calculateLayoutInputHorizontal() override { ++measured; }
};

} // namespace

TEST(LayoutGroup, AVerticalGroupStacksItsChildrenWithItsSpacing) {
    struct Case {
        float spacing;
        int top, bottom;
        int children;
        float preferredHeight;
    } cases[] = {
        {-10, 0, 0, 3, 130},                     // nested blocks overlap their neighbours by 10
        {5, 3, 7, 3, 170},   {-10, 0, 0, 1, 50}, // one child: no spacing at all
        {20, 4, 6, 0, 10},                       // no children: the padding alone
        {-200, 0, 0, 2, 0},                      // overlapping past each other: never below zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        Harness h;
        auto& g = group<VerticalLayoutGroup>(h, {200, 400});
        g.spacing = c.spacing;
        g.padding.edit().top = c.top;
        g.padding.edit().bottom = c.bottom;
        g.childControlHeight = false;
        for (int i = 0; i < c.children; ++i)
            child(g.node(), "C" + std::to_string(i), {100, 50});
        forceRebuildLayoutImmediate(g.node());
        EXPECT_FLOAT_EQ(g.preferredHeight(), c.preferredHeight);
        EXPECT_FLOAT_EQ(preferredLayoutHeight(g.node()), c.preferredHeight);
    }
}

TEST(LayoutGroup, OverlappingBlocksSitTenUnitsIntoEachOther) {
    Harness h;
    auto& g = group<VerticalLayoutGroup>(h, {200, 400});
    g.spacing = -10;
    g.childControlWidth = g.childControlHeight = false;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    Node& a = child(g.node(), "A", {100, 50});
    Node& b = child(g.node(), "B", {120, 50});
    Node& c = child(g.node(), "C", {80, 50});
    h.frame();
    expectNear(topLeft(a), {0, 0});
    expectNear(topLeft(b), {0, -40});
    expectNear(topLeft(c), {0, -80});
    expectNear(rectSize(b), {120, 50});
}

TEST(LayoutGroup, AHorizontalGroupsPreferredWidthAddsPaddingAndSpacing) {
    struct Case {
        int left, right;
        float spacing;
        std::vector<float> widths;
        float preferredWidth;
    } cases[] = {
        {15, 15, 15, {60, 80, 70}, 270}, // a block header: 15 around and between the items
        {0, 0, 0, {60, 80, 70}, 210},
        {5, 10, -5, {20, 30}, 60},
        {15, 15, 15, {}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferredWidth);
        Harness h;
        auto& g = group<HorizontalLayoutGroup>(h, {500, 40});
        g.padding.edit().left = c.left;
        g.padding.edit().right = c.right;
        g.spacing = c.spacing;
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            sized(g.node(), "I" + std::to_string(i), c.widths[i], 40);
        forceRebuildLayoutImmediate(g.node());
        EXPECT_FLOAT_EQ(g.preferredWidth(), c.preferredWidth);
    }
}

TEST(LayoutGroup, ChildAlignmentAndForceExpandPlaceTheChildren) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool control, expand;
        float firstX, secondX, width;
    } cases[] = {
        {"left", TextAnchor::UpperLeft, false, false, 0, 50, 50},
        {"centre", TextAnchor::UpperCenter, false, false, 100, 150, 50},
        {"right", TextAnchor::UpperRight, false, false, 200, 250, 50},
        {"expanded cells, left in each", TextAnchor::UpperLeft, false, true, 0, 150, 50},
        {"expanded cells, centred in each", TextAnchor::MiddleCenter, false, true, 50, 200, 50},
        {"controlled and expanded", TextAnchor::UpperLeft, true, true, 0, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        auto& g = group<HorizontalLayoutGroup>(h, {300, 100});
        g.childAlignment = c.alignment;
        g.childControlWidth = c.control;
        g.childControlHeight = false;
        g.childForceExpandWidth = c.expand;
        g.childForceExpandHeight = false;
        Node& a = c.control ? sized(g.node(), "A", 50, 20) : child(g.node(), "A", {50, 20});
        Node& b = c.control ? sized(g.node(), "B", 50, 20) : child(g.node(), "B", {50, 20});
        forceRebuildLayoutImmediate(g.node());
        EXPECT_NEAR(topLeft(a).x, c.firstX, 1e-3f);
        EXPECT_NEAR(topLeft(b).x, c.secondX, 1e-3f);
        EXPECT_NEAR(rectSize(b).x, c.width, 1e-3f);
    }
}

TEST(LayoutGroup, ControlledChildrenShrinkFromPreferredTowardsMinimum) {
    Harness h;
    auto& g = group<HorizontalLayoutGroup>(h, {150, 40});
    g.childForceExpandWidth = false;
    for (const char* name : {"A", "B"}) {
        Node& n = sized(g.node(), name, 100, 40);
        n.getComponent<LayoutElement>()->minWidthValue = 50;
    }
    forceRebuildLayoutImmediate(g.node());
    // 150 lies halfway between the minimum (100) and the preferred (200) total.
    EXPECT_NEAR(rectSize(*g.node().child(0)).x, 75, 1e-3f);
    EXPECT_NEAR(topLeft(*g.node().child(1)).x, 75, 1e-3f);
}

namespace {
// Grows the first child of its group in Update and notes where the second one is at LateUpdate.
class Grower : public Component {
    ENGINE_COMPONENT(Grower)
public:
    Node* group = nullptr;
    float secondTopSeenInLateUpdate = 0;
    void Update() override { setSizeDelta(*group->child(0), {100, 80}); }
    void LateUpdate() override { secondTopSeenInLateUpdate = topLeft(*group->child(1)).y; }
};
} // namespace

TEST(LayoutGroup, TheRebuildRunsAfterTheFramesUpdates) {
    Harness h;
    auto& g = group<VerticalLayoutGroup>(h, {200, 400});
    g.childControlHeight = g.childForceExpandHeight = false;
    child(g.node(), "A", {100, 50});
    Node& b = child(g.node(), "B", {100, 50});
    h.frame();
    EXPECT_NEAR(topLeft(b).y, -50, 1e-3f);

    auto* grower = h.root("Driver").addComponent<Grower>();
    grower->group = &g.node();
    h.frame();
    EXPECT_NEAR(grower->secondTopSeenInLateUpdate, -50, 1e-3f);
    EXPECT_NEAR(topLeft(b).y, -80, 1e-3f);
}

TEST(LayoutGroup, AForcedRebuildPlacesAtOnce) {
    Harness h;
    auto& g = group<VerticalLayoutGroup>(h, {200, 400});
    g.childControlHeight = g.childForceExpandHeight = false;
    child(g.node(), "A", {100, 30});
    Node& b = child(g.node(), "B", {100, 30});
    forceRebuildLayoutImmediate(g.node());
    EXPECT_NEAR(topLeft(b).y, -30, 1e-3f);
    setSizeDelta(*g.node().child(0), {100, 60});
    EXPECT_NEAR(topLeft(b).y, -30, 1e-3f); // marked, not yet rebuilt
    forceRebuildLayoutImmediate(g.node());
    EXPECT_NEAR(topLeft(b).y, -60, 1e-3f);
}

TEST(LayoutGroup, NestedGroupsReportTheirPreferredSizesUpwards) {
    Harness h;
    auto& outer = group<VerticalLayoutGroup>(h, {400, 400}, "Block");
    outer.childForceExpandHeight = false;
    Node& header = child(outer.node(), "Header", {10, 10});
    auto* row = header.addComponent<HorizontalLayoutGroup>();
    row->padding.edit().left = row->padding.edit().right = 15;
    row->spacing = 15;
    row->childForceExpandHeight = false;
    for (const char* word : {"move", "steps"}) {
        Node& label = child(header, word, {10, 10});
        auto* t = label.addComponent<Text>();
        t->text = word;
        t->fontSize = 20;
        t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    }
    Node& body = child(outer.node(), "Body", {10, 10});
    auto* column = body.addComponent<VerticalLayoutGroup>();
    column->spacing = -10;
    column->childControlHeight = column->childForceExpandHeight = false;
    child(body, "Nested1", {100, 50});
    child(body, "Nested2", {100, 50});
    h.frame();

    const float words = TextMetrics::width("move", 20) + TextMetrics::width("steps", 20);
    EXPECT_NEAR(row->preferredWidth(), 15 + words + 15 + 15, 1e-3f);
    EXPECT_NEAR(row->preferredHeight(), TextMetrics::lineHeight(20), 1e-3f);
    EXPECT_NEAR(column->preferredHeight(), 90, 1e-3f);
    EXPECT_NEAR(outer.preferredHeight(), TextMetrics::lineHeight(20) + 90, 1e-3f);
    EXPECT_NEAR(rectSize(body).y, 90, 1e-3f);
    EXPECT_NEAR(topLeft(body).y, -TextMetrics::lineHeight(20), 1e-3f);
}

TEST(LayoutGroup, InactiveAndIgnoringChildrenAreLeftOut) {
    Harness h;
    auto& g = group<VerticalLayoutGroup>(h, {200, 400});
    g.childControlHeight = g.childForceExpandHeight = false;
    child(g.node(), "A", {100, 50});
    Node& hidden = child(g.node(), "Hidden", {100, 50});
    Node& loose = child(g.node(), "Loose", {100, 50});
    loose.addComponent<LayoutElement>()->ignoreLayoutFlag = true;
    Node& b = child(g.node(), "B", {100, 50});
    hidden.setActive(false);
    h.frame();
    EXPECT_FLOAT_EQ(g.preferredHeight(), 100);
    EXPECT_NEAR(topLeft(b).y, -50, 1e-3f);

    hidden.setActive(true);
    h.frame();
    EXPECT_NEAR(topLeft(b).y, -100, 1e-3f);

    // Hidden once laid out: the node is out of the hierarchy, its group is not.
    hidden.setActive(false);
    h.frame();
    EXPECT_NEAR(topLeft(b).y, -50, 1e-3f);
}

TEST(LayoutGroup, DestroyingAChildRebuildsTheGroup) {
    Harness h;
    auto& g = group<VerticalLayoutGroup>(h, {200, 400});
    g.childControlHeight = g.childForceExpandHeight = false;
    Node& a = child(g.node(), "A", {100, 50});
    Node& b = child(g.node(), "B", {100, 50});
    h.frame();
    h.engine().destroy(&a);
    h.frame();
    h.frame();
    EXPECT_NEAR(topLeft(b).y, 0, 1e-3f);
    EXPECT_EQ(g.rectChildren(), (std::vector<Node*>{&b}));
}

TEST(LayoutGroup, FieldsWrittenDirectlyRebuildAtTheNextFrame) {
    Harness h;
    auto& g = group<VerticalLayoutGroup>(h, {200, 400});
    g.childControlHeight = g.childForceExpandHeight = false;
    child(g.node(), "A", {100, 50});
    Node& b = child(g.node(), "B", {100, 50});
    h.frame();
    g.spacing = 25;
    h.frame();
    EXPECT_NEAR(topLeft(b).y, -75, 1e-3f);
}

TEST(LayoutGroup, ReparentingAChildOutRebuildsTheGroupItLeft) {
    Harness h;
    auto& g = group<VerticalLayoutGroup>(h, {200, 400});
    g.childControlHeight = g.childForceExpandHeight = false;
    Node& a = child(g.node(), "A", {100, 50});
    Node& b = child(g.node(), "B", {100, 50});
    Node& elsewhere = h.root("Elsewhere");
    h.frame();
    a.setParent(&elsewhere, true);
    h.frame();
    EXPECT_NEAR(topLeft(b).y, 0, 1e-3f);
}

TEST(LayoutGroup, ASizeFitterWrapsItsGroup) {
    Harness h;
    auto& g = group<HorizontalLayoutGroup>(h, {10, 10});
    g.padding.edit().left = 4;
    g.padding.edit().right = 6;
    g.spacing = 2;
    auto* fit = g.node().addComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    sized(g.node(), "A", 30, 12);
    sized(g.node(), "B", 40, 18);
    h.frame();
    expectNear(rectSize(g.node()), {82, 18});
}

// A root rebuilt at once is not rebuilt again by the frame unless it changes afterwards; the
// other roots waiting are still rebuilt by the frame.
TEST(LayoutGroup, AForcedRebuildLeavesTheOtherWaitingRootsToTheFrame) {
    Harness h;
    auto& first = group<VerticalLayoutGroup>(h, {200, 400}, "First");
    auto& second = group<VerticalLayoutGroup>(h, {200, 400}, "Second");
    for (auto* g : {&first, &second}) {
        g->spacing = 5;
        g->childControlWidth = g->childControlHeight = false;
        g->childForceExpandWidth = g->childForceExpandHeight = false;
    }
    h.frame();
    child(first.node(), "A", {100, 50});
    Node& b = child(first.node(), "B", {100, 50});
    child(second.node(), "C", {100, 50});
    Node& d = child(second.node(), "D", {100, 50});
    forceRebuildLayoutImmediate(first.node());
    expectNear(topLeft(b), {0, -55});
    first.spacing = 20; // changed after its rebuild: it waits again
    h.frame();
    expectNear(topLeft(b), {0, -70});
    expectNear(topLeft(d), {0, -55});
}

// A child resized deep inside nested groups: the layout above its group is rebuilt only when
// that group's size follows its children, and what the frame leaves is what laying out
// everything from the top gives.
TEST(LayoutGroup, AResizedChildRebuildsOnlyTheLayoutsThatFollowIt) {
    struct Case {
        const char* name;
        bool outerControlsHeight;
        bool middleFits;
        bool outerRebuilt;
    } cases[] = {
        {"neither follows", false, false, false},
        {"outer sizes its children", true, false, true},
        {"middle fits its content", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        auto& outer = group<VerticalLayoutGroup>(h, {300, 600}, "Outer");
        outer.spacing = 5;
        outer.childControlWidth = false;
        outer.childControlHeight = c.outerControlsHeight;
        outer.childForceExpandWidth = outer.childForceExpandHeight = false;
        Node& middle = child(outer.node(), "Middle", {200, 100});
        auto* column = middle.addComponent<VerticalLayoutGroup>();
        column->spacing = -10;
        column->childControlWidth = column->childControlHeight = false;
        column->childForceExpandWidth = column->childForceExpandHeight = false;
        if (c.middleFits) middle.addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        Node& leaf = child(middle, "Leaf", {100, 50});
        Node& below = child(middle, "Below", {100, 50});
        Node& sibling = child(outer.node(), "Sibling", {100, 40});
        auto* counter = outer.node().addComponent<MeasureCounter>();
        h.frames(2);
        const int measured = counter->measured;

        setSize(leaf, {100, 80});
        h.frame();
        EXPECT_EQ(counter->measured > measured, c.outerRebuilt);
        EXPECT_NEAR(topLeft(below).y - topLeft(leaf).y, -70, 1e-3f);
        const glm::vec2 middleSize = rectSize(middle), siblingAt = topLeft(sibling), belowAt = topLeft(below);
        EXPECT_NEAR(middleSize.y, c.outerRebuilt ? 120.0f : 100.0f, 1e-3f);
        forceRebuildLayoutImmediate(outer.node());
        expectNear(rectSize(middle), middleSize);
        expectNear(topLeft(below), belowAt);
        // A fitted group's neighbours follow its new size one rebuild later.
        if (!c.middleFits) expectNear(topLeft(sibling), siblingAt);
    }
}

// A group inside one that only moves its children still re-places its own children when its
// fields or its size change.
TEST(LayoutGroup, AGroupInsideAMovingGroupLaysItsOwnChildrenOut) {
    Harness h;
    auto& outer = group<VerticalLayoutGroup>(h, {300, 600}, "Outer");
    outer.childControlWidth = outer.childControlHeight = false;
    outer.childForceExpandWidth = outer.childForceExpandHeight = false;
    Node& middle = child(outer.node(), "Middle", {200, 200});
    auto* column = middle.addComponent<VerticalLayoutGroup>();
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    column->childAlignment = TextAnchor::UpperCenter;
    child(middle, "A", {100, 50});
    Node& b = child(middle, "B", {100, 50});
    h.frame();
    expectNear(topLeft(b), {-50, 50});
    column->spacing = 10;
    h.frame();
    expectNear(topLeft(b), {-50, 40});
    setSize(middle, {300, 200});
    h.frame();
    expectNear(topLeft(b), {-50, 40});
    EXPECT_NEAR(worldCorners(b)[1].x, 100, 1e-3f);
}

// A child that only changes size moves its neighbours only when some come after it along the
// group, or when it is aligned or hangs from other than its leading edge: only then is its
// group laid out again, and the group ends where laying it out from the top puts it.
TEST(LayoutGroup, AResizedChildRelaysItsGroupOnlyWhenThatMovesSomething) {
    struct Case {
        const char* name;
        int resized;      // which of the three children
        glm::vec2 size;   // its new size
        TextAnchor align; // the group's
        glm::vec2 pivot;  // the children's
        bool relaid;
    } cases[] = {
        {"the first grows: the others move down", 0, {100, 80}, TextAnchor::UpperLeft, {0, 1}, true},
        {"the last grows: nothing moves", 2, {100, 80}, TextAnchor::UpperLeft, {0, 1}, false},
        {"the first widens: nothing moves", 0, {160, 50}, TextAnchor::UpperLeft, {0, 1}, false},
        {"the first widens, centred: it moves", 0, {160, 50}, TextAnchor::UpperCenter, {0, 1}, true},
        {"the last grows, hung from its middle", 2, {100, 80}, TextAnchor::UpperLeft, {0.5f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        auto& g = group<VerticalLayoutGroup>(h, {300, 600});
        g.spacing = -10;
        g.childAlignment = c.align;
        g.childControlWidth = g.childControlHeight = false;
        g.childForceExpandWidth = g.childForceExpandHeight = false;
        auto* counter = g.node().addComponent<MeasureCounter>();
        std::vector<Node*> children;
        for (const char* name : {"A", "B", "C"}) {
            Node& n = child(g.node(), name, {100, 50});
            setPivot(n, c.pivot);
            children.push_back(&n);
        }
        h.frames(2);
        const int measured = counter->measured;
        setSize(*children[c.resized], c.size);
        h.frame();
        EXPECT_EQ(counter->measured > measured, c.relaid);
        std::vector<glm::vec2> placed;
        for (Node* n : children)
            placed.push_back(topLeft(*n));
        forceRebuildLayoutImmediate(g.node());
        for (std::size_t i = 0; i < children.size(); ++i)
            expectNear(topLeft(*children[i]), placed[i]);
    }
}

namespace {

// A panel as templates are stored: laid out when built, outside the scene. A vertical group whose
// children are a text it sizes to its preferred width, a row of two boxes it only moves, and a
// box stretched over the panel's width.
Node& laidOutPanel(Harness& h, const std::string& name) {
    registerUiComponents();
    Node& root = h.engine().assetScene().createNode(name);
    setRect(root, RectData{{0, 1}, {0, 1}, {0, 0}, {300, 200}, {0, 1}});
    auto* g = root.addComponent<VerticalLayoutGroup>();
    g->spacing = 5;
    g->childControlWidth = true;
    g->childControlHeight = g->childForceExpandWidth = g->childForceExpandHeight = false;
    Node& label = child(root, "Label", {10, 30});
    label.addComponent<Text>()->text = "a label";
    Node& row = child(root, "Row", {200, 40});
    auto* across = row.addComponent<HorizontalLayoutGroup>();
    across->spacing = 10;
    across->childControlWidth = across->childControlHeight = false;
    across->childForceExpandWidth = across->childForceExpandHeight = false;
    child(row, "Left", {50, 40});
    child(row, "Right", {70, 40});
    Node& strip = child(root, "Strip", {0, 10});
    setAnchors(strip, {0, 0}, {1, 0});
    strip.addComponent<LayoutElement>()->ignoreLayoutFlag = true;
    layOutDetached(root);
    return root;
}

// Where every part of a tree stands, in scene order.
std::vector<std::array<glm::vec2, 3>> placements(const Node& root) {
    std::vector<std::array<glm::vec2, 3>> out;
    std::vector<const Node*> todo{&root};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        if (const RectData* r = n->rect()) out.push_back({r->anchoredPosition, r->sizeDelta, rectSize(*n)});
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
            todo.push_back(it->get());
    }
    return out;
}

} // namespace

// A copy of a tree laid out when it was built already stands as a rebuild would leave it: the
// rebuild is left out, and only then. Whatever changed in the tree before it was copied, or in
// the copy since, the copy ends up as a full rebuild leaves it.
TEST(LayoutGroup, ACopyOfATreeLaidOutWhenBuiltIsRebuiltOnlyWhenSomethingChanged) {
    struct Case {
        const char* name;
        void (*edit)(Node& tree); // on the tree before it is copied, or on both copies
        bool onCopy;
        bool rebuilt;
    } cases[] = {
        {"a copy as made", [](Node&) {}, false, false},
        {"a box of the tree resized after it was laid out", [](Node& t) { setSize(*t.child(1)->child(0), {90, 40}); },
         false, true},
        {"the tree's spacing written after it was laid out",
         [](Node& t) { t.getComponent<VerticalLayoutGroup>()->spacing = 25; }, false, true},
        {"a longer label in the tree", [](Node& t) { t.child(0)->getComponent<Text>()->text = "a far longer label"; },
         false, true},
        {"a longer label in the copy", [](Node& t) { t.child(0)->getComponent<Text>()->setText("a far longer label"); },
         true, true},
        {"the copy's label hidden", [](Node& t) { t.child(0)->setActive(false); }, true, true},
        {"the copy's row no longer arranging", [](Node& t) { t.child(1)->getComponent<HorizontalLayoutGroup>()->setEnabled(false); },
         true, true},
        {"the copy made narrower than its label", [](Node& t) { setSize(t, {30, 200}); }, true, true},
        {"the copy's boxes swapped", [](Node& t) { t.child(1)->child(1)->setSiblingIndex(0); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Node& canvas = uitest::overlayCanvas(h);
        setRect(canvas, RectData{{0, 0}, {0, 0}, {0, 0}, {1000, 1000}, {0, 0}});
        Node& tree = laidOutPanel(h, "Panel");
        if (!c.onCopy) c.edit(tree);
        Node& skipped = h.engine().instantiate(tree, &canvas);
        Node& full = h.engine().instantiate(tree, &canvas);
        if (c.onCopy) {
            c.edit(skipped);
            c.edit(full);
        }
        const auto before = placements(full);
        EXPECT_EQ(rebuildLayoutUnlessSettled(skipped), c.rebuilt);
        forceRebuildLayoutImmediate(full);
        EXPECT_EQ(placements(skipped), placements(full));
        // A change the full rebuild moves nothing for would show no wrong skip.
        if (c.rebuilt) {
            EXPECT_NE(before, placements(full));
        }
        // Laid out whole either way: a rebuild after it finds nothing to move.
        forceRebuildLayoutImmediate(skipped);
        EXPECT_EQ(placements(skipped), placements(full));
    }
}

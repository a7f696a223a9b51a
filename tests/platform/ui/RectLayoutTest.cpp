/*
 * Checks how a rectangle given by anchors, pivot, offset and size delta becomes a local position,
 * a size and four corners. Most tests hang a child under a parent that spans −200 to 200 by −150
 * to 150, which keeps the expected numbers easy to work out by hand. The sums run both ways:
 * setRect and the setters place the node, while writing its position or changing its parent has
 * the anchored position derived back.
 */
#include "UiTestKit.h"
#include "platform/math/Euler.h"

using namespace engine;
using engine::testing::Harness;
using uitest::expectNear;

namespace {

// A 400 × 300 parent centred on the world origin.
Node& parent400x300(Harness& h, const std::string& name = "Parent") {
    Node& p = h.root(name);
    setRect(p, RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}, {0.5f, 0.5f}});
    return p;
}

} // namespace

TEST(RectLayout, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* name;
        // In order: anchor minimum, anchor maximum, anchored position, size delta, pivot. The size
        // is the parent's size times the anchor span, plus the size delta, so "stretched with
        // insets" gets 400 − 20 = 380 by 300 − 40 = 260.
        RectData data;
        // For "top left" the anchor is at (−200, 150), the offset brings the pivot to (−170, 130),
        // and pivot (0, 1) makes the box extend right and down from there. A negative width ends
        // as 0, so both x edges coincide in the last case.
        glm::vec2 localPosition, size, worldMin, worldMax;
    } cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {0.5f, 0.5f}},
         {10, 20},
         {100, 50},
         {-40, -5},
         {60, 45}},
        {"stretched with insets",
         {{0, 0}, {1, 1}, {0, 0}, {-20, -40}, {0.5f, 0.5f}},
         {0, 0},
         {380, 260},
         {-190, -130},
         {190, 130}},
        {"top left",
         {{0, 1}, {0, 1}, {30, -20}, {60, 40}, {0, 1}},
         {-170, 130},
         {60, 40},
         {-170, 90},
         {-110, 130}},
        {"right edge, full height",
         {{1, 0}, {1, 1}, {-25, 0}, {50, 0}, {0.5f, 0.5f}},
         {175, 0},
         {50, 300},
         {150, -150},
         {200, 150}},
        {"negative width",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-30, 20}, {0.5f, 0.5f}},
         {0, 0},
         {0, 20},
         {0, -10},
         {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Node& child = parent400x300(h).addChild("Child");
        setRect(child, c.data);
        expectNear(glm::vec2(child.localPosition()), c.localPosition);
        expectNear(rectSize(child), c.size);
        const auto w = worldCorners(child);
        expectNear(glm::vec2(w[0]), c.worldMin);
        expectNear(glm::vec2(w[2]), c.worldMax);
    }
}

TEST(RectLayout, LocalCornersStartBottomLeftAndGoClockwise) {
    Harness h;
    Node& n = parent400x300(h).addChild("Map");
    // The offset of 70 must not show in the result, because local corners are measured from the
    // node's own pivot, here its centre.
    setRect(n, RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {70, 0}, {100, 80}, {0.5f, 0.5f}});
    const auto c = localCorners(n);
    expectNear(c[0], {-50, -40, 0});
    expectNear(c[1], {-50, 40, 0});
    expectNear(c[2], {50, 40, 0});
    expectNear(c[3], {50, -40, 0});
}

TEST(RectLayout, WorldCornersFollowTheParentsRotationAndScale) {
    Harness h;
    Node& p = parent400x300(h);
    p.setLocalEulerAngles({0, 0, 90});
    p.setLocalScale({2, 2, 2});
    Node& n = p.addChild("Child");
    setRect(n, RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}});
    // (x, y) turns into (−y, x) and doubles.
    const auto w = worldCorners(n);
    // Corner 0 stays the child's own lower left, (−50, −25): turned it is (25, −50), doubled (50,
    // −100), though in the world it now lies at the lower right.
    expectNear(w[0], {50, -100, 0});
    expectNear(w[2], {-50, 100, 0});
}

TEST(RectLayout, ResizingTheParentMovesAnchoredChildren) {
    Harness h;
    Node& p = parent400x300(h);
    Node& corner = p.addChild("Corner");
    setRect(corner, RectData{{1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1}});
    Node& fill = p.addChild("Fill");
    setRect(fill, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    Node& inner = fill.addChild("Inner");
    setRect(inner, RectData{{0, 0}, {0, 0}, {5, 5}, {10, 10}, {0, 0}});

    // The children were placed against 400 × 300, so the results below hold only if they follow
    // the new size. The corner's anchor moves to (300, 50), and its offset of −10 gives (290, 40).
    setSizeDelta(p, {600, 100});
    expectNear(glm::vec2(worldCorners(corner)[2]), {290, 40});
    expectNear(rectSize(fill), {600, 100});
    // Grandchildren of a stretched child follow its new lower-left corner.
    expectNear(glm::vec2(worldCorners(inner)[0]), {-295, -45});
}

TEST(RectLayout, WritingTheLocalPositionMovesTheAnchoredPosition) {
    Harness h;
    Node& child = parent400x300(h).addChild("Child");
    setRect(child, RectData{{0, 0}, {0, 0}, {50, 50}, {10, 10}, {0.5f, 0.5f}});
    child.setLocalPosition({0, 0, 7});
    // The anchor is the parent's lower left, (−200, −150), so local (0, 0) reads back as (200,
    // 150).
    expectNear(anchoredPosition(child), {200, 150});
    child.setPosition({-100, 0, 7});
    expectNear(anchoredPosition(child), {100, 150});
    EXPECT_FLOAT_EQ(child.localPosition().z, 7.0f);
}

TEST(RectLayout, ReparentingKeepsTheWorldPlaceOrTheAnchoredPosition) {
    Harness h;
    Node& a = parent400x300(h, "A");
    Node& b = h.root("B");
    setRect(b, RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}});
    b.setLocalPosition({1000, 0, 0});
    Node& child = a.addChild("Child");
    setRect(child, RectData{{0, 0}, {0, 0}, {40, 30}, {20, 20}, {0.5f, 0.5f}});
    const auto before = worldCorners(child);

    child.setParent(&b, true);
    const auto after = worldCorners(child);
    expectNear(after[0], before[0]);
    // The child's pivot stays at world (−160, −120), but its anchor is now B's lower left. B's
    // pivot is (0, 0), which puts that corner at (1000, 0), hence −160 − 1000 = −1160.
    expectNear(anchoredPosition(child), {-1160, -120});

    setAnchoredPosition(child, {40, 30});
    // With false the offset is carried over instead of the world place, so (40, 30) leads back to
    // the starting point under A.
    child.setParent(&a, false);
    expectNear(anchoredPosition(child), {40, 30});
    expectNear(glm::vec3(worldCorners(child)[0]), before[0]);
}

TEST(RectLayout, CopiesUnderAnotherParentKeepTheAnchoredPosition) {
    Harness h;
    registerUiComponents();
    Node& small = h.root("Small");
    setRect(small, RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 0.5f}});
    Node& big = parent400x300(h, "Big");
    Node& item = small.addChild("Item");
    setRect(item, RectData{{0, 1}, {0, 1}, {10, -10}, {30, 30}, {0, 1}});
    Node& label = item.addChild("Label");
    setRect(label, RectData{{0, 0}, {1, 1}, {0, 0}, {-4, -4}, {0.5f, 0.5f}});

    Node& copy = instantiate(item, &big);
    expectNear(anchoredPosition(copy), {10, -10});
    // Big's top left is (−200, 150), and the offset (10, −10) is applied from there. The label is
    // 4 smaller than the item each way and centred, so its corner lies 2 further in.
    expectNear(glm::vec2(worldCorners(copy)[1]), {-190, 140});
    Node* copiedLabel = copy.find("Label");
    ASSERT_NE(copiedLabel, nullptr);
    expectNear(glm::vec2(worldCorners(*copiedLabel)[1]), {-188, 138});
}

TEST(RectLayout, SizeSettersWorkWhateverTheAnchors) {
    Harness h;
    Node& p = parent400x300(h);
    Node& n = p.addChild("N");
    setRect(n, RectData{{0, 0}, {1, 0}, {0, 0}, {0, 20}, {0.5f, 0.5f}});
    setSizeWithCurrentAnchors(n, RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rectSize(n).x, 100.0f);
    // Anchors that span the parent already give 400, so a width of 100 needs a delta of 100 − 400
    // = −300.
    EXPECT_FLOAT_EQ(sizeDelta(n).x, -300.0f);
    setSize(n, {-5, 40});
    expectNear(rectSize(n), {0, 40});

    setInsetAndSizeFromParentEdge(n, RectEdge::Top, 10, 30);
    // Each call sets one axis and must leave the other alone: the top call gives y from 110 to
    // 140, this one x from 145 to 195.
    setInsetAndSizeFromParentEdge(n, RectEdge::Right, 5, 50);
    const auto w = worldCorners(n);
    expectNear(glm::vec2(w[2]), {195, 140});
    expectNear(glm::vec2(w[0]), {145, 110});
}

TEST(RectLayout, ChangingThePivotMovesTheRectangleAroundTheSamePoint) {
    Harness h;
    Node& n = parent400x300(h).addChild("N");
    setRect(n, RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}});
    setPivot(n, {0, 1});
    expectNear(glm::vec2(n.localPosition()), {0, 0});
    // The pivot point stays at (0, 0) and the box shifts around it, so the top left corner now
    // lies there.
    expectNear(glm::vec2(worldCorners(n)[1]), {0, 0});
    expectNear(glm::vec2(worldCorners(n)[3]), {100, -50});
}

TEST(RectLayout, ValuesThatAreNotNumbersAreRefusedWithALogLine) {
    Harness h;
    Node& n = parent400x300(h).addChild("N");
    setRect(n, RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {5, 5}, {10, 10}, {0.5f, 0.5f}});
    setSizeDelta(n, {NAN, 3});
    // The whole pair is refused, not just the bad half: the height stays 10 and does not become 3.
    expectNear(rectSize(n), {10, 10});
    EXPECT_TRUE(h.logged("RectTransform: ignored a value that is not a number on N"));
}

TEST(RectLayout, UnderAPlainNodeTheAnchoredPositionIsTheLocalPosition) {
    Harness h;
    Node& plain = h.root("Plain");
    plain.setLocalPosition({3, 4, 5});
    Node& n = plain.addChild("N");
    setRect(n, RectData{{0, 0}, {1, 1}, {7, 8}, {10, 10}, {0.5f, 0.5f}});
    expectNear(glm::vec2(n.localPosition()), {7, 8});
    // With no parent rectangle to span, the stretching anchors add nothing and the size is the
    // size delta itself.
    expectNear(rectSize(n), {10, 10});
}

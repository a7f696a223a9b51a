/*
 * Drives a scroll view with simulated pointer input and checks where its content ends up. The
 * fixture builds a canvas, an event system, a masked view and taller content; its drag helper then
 * plays press, moves and release with a frame after each. Content position is read as the anchored
 * y, which is 0 at the top and 400 at the bottom. The fixture is a template so that a derived
 * scroll class can run on the same scene.
 */
#include "UiTestKit.h"

using namespace engine;
using engine::testing::Harness;
using uitest::expectNear;

namespace {

// Scrolls only with the middle button (or two fingers), as the block palette does.
class TwoFingerScroll : public ScrollRect {
    ENGINE_COMPONENT(TwoFingerScroll)
public:
    void OnBeginDrag(PointerEventData& d) override {
        if (asLeft(d)) ScrollRect::OnBeginDrag(d);
    }
    void OnDrag(PointerEventData& d) override {
        if (asLeft(d)) ScrollRect::OnDrag(d);
    }
    void OnEndDrag(PointerEventData& d) override {
        if (asLeft(d)) ScrollRect::OnEndDrag(d);
    }

private:
    // Changes the event itself, so the base handler sees a left drag. Each callback needs the
    // button to read Middle on arrival: an event that already says Left is turned away.
    static bool asLeft(PointerEventData& d) {
        if (d.button != PointerEventData::Middle) return false;
        d.button = PointerEventData::Left;
        return true;
    }
};

// A 200 × 200 view at (300, 300) over a 200 × 600 content whose top starts at the view's top.
template <class Scroll = ScrollRect> struct ScrollView : ::testing::Test {
    Harness h;
    Scroll* scroll = nullptr;
    Node* content = nullptr;
    void SetUp() override {
        Node& canvas = uitest::overlayCanvas(h);
        uitest::eventSystem(h);
        Node& view = uitest::imageBox(canvas, "View", {300, 300}, {200, 200});
        view.addComponent<RectMask2D>();
        content = &view.addChild("Content");
        // Anchored to the view's top edge with the pivot at its own top, so y is the distance
        // scrolled. The range is 600 − 200 = 400.
        setRect(*content, RectData{{0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1}});
        uitest::imageBox(*content, "Row", {100, 300}, {200, 600});
        scroll = view.addComponent<Scroll>();
        scroll->content = content;
        scroll->horizontal = false;
        h.frame();
    }
    void drag(glm::vec2 from, glm::vec2 to, int button = 0, int steps = 4) {
        h.pointerDown(button, from);
        h.frame();
        for (int i = 1; i <= steps; ++i) {
            // From y 300 to 400 in four steps the pointer visits 325, 350, 375 and 400. The last
            // move lands on the target, so the release adds no distance.
            h.pointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            h.frame();
        }
        h.pointerUp(button, to);
        h.frame();
    }
};

using ScrollRectView = ScrollView<>;
using CustomScrollView = ScrollView<TwoFingerScroll>;

} // namespace

TEST_F(ScrollRectView, DraggingMovesTheContentAlongEnabledDirections) {
    scroll->inertia = false;
    drag({300, 300}, {340, 400});
    expectNear(anchoredPosition(*content), {0, 100});
    // The y value counts down from 1 at the top: 1 − 100 / 400 = 0.75. The 40 sideways is dropped
    // because horizontal is off.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.75f, 1e-4f);
}

TEST_F(ScrollRectView, ClampedContentStopsAtItsEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    drag({300, 300}, {300, 900});
    expectNear(anchoredPosition(*content), {0, 400});
    // Each drag starts where the last one left the content: 400 − 200 = 200, and then 200 − 300
    // stops at 0.
    drag({300, 300}, {300, 100});
    expectNear(anchoredPosition(*content), {0, 200});
    drag({300, 300}, {300, 0});
    expectNear(anchoredPosition(*content), {0, 0});
}

TEST_F(ScrollRectView, ElasticContentSpringsBackAfterAPull) {
    scroll->inertia = false;
    drag({300, 300}, {300, 200});
    const float pulled = anchoredPosition(*content).y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f); // pulled past the edge, it gives less than the pointer moved
    // Inertia is off, so the return has to come from the elastic pull alone.
    h.seconds(2);
    EXPECT_NEAR(anchoredPosition(*content).y, 0.0f, 1e-3f);
}

TEST_F(ScrollRectView, InertiaKeepsItMovingUntilStopped) {
    // Ends near 100, well inside the 400 range, so no edge affects the motion that follows.
    drag({300, 200}, {300, 300}, 0, 2);
    const float released = anchoredPosition(*content).y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    h.frames(3);
    const float later = anchoredPosition(*content).y;
    EXPECT_GT(later, released);
    scroll->stopMovement();
    h.frames(3);
    EXPECT_FLOAT_EQ(anchoredPosition(*content).y, later);
}

TEST_F(ScrollRectView, ADisabledScrollViewIgnoresThePointer) {
    scroll->setEnabled(false);
    drag({300, 300}, {300, 400});
    expectNear(anchoredPosition(*content), {0, 0});
    scroll->setEnabled(true);
    scroll->inertia = false;
    // The same drag now works, which shows that the disabled state had blocked it.
    drag({300, 300}, {300, 400});
    expectNear(anchoredPosition(*content), {0, 100});
}

TEST_F(CustomScrollView, ASpecialisationDecidesWhichDragsScroll) {
    scroll->inertia = false;
    drag({300, 300}, {300, 400}, 0);
    expectNear(anchoredPosition(*content), {0, 0});
    // Button 2 is the middle one, which asLeft lets through; button 0 above is refused.
    drag({300, 300}, {300, 400}, 2);
    expectNear(anchoredPosition(*content), {0, 100});
}

TEST_F(ScrollRectView, SettingTheNormalizedPositionMovesTheContent) {
    scroll->setNormalizedPosition({0, 0});
    expectNear(anchoredPosition(*content), {0, 400});
    scroll->setNormalizedPosition({0, 1});
    expectNear(anchoredPosition(*content), {0, 0});
}

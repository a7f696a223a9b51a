#include "UiTestKit.h"

#include "platform/core/FieldAccess.h"

#include <climits>
#include <functional>
#include <set>

using namespace engine;
using engine::testing::Harness;
using uitest::frontAt;
using uitest::hitsAt;
using uitest::imageBox;

namespace {

using Names = std::vector<std::string>;

Camera& cameraAt(Harness& h, glm::vec3 position) {
    Node& n = h.root("Camera");
    n.setLocalPosition(position);
    return *n.addComponent<Camera>();
}

// Stands in for a raycaster of 3-D objects: one hit at a fixed distance from its camera.
class FakeWorldRaycaster : public BaseRaycaster {
    ENGINE_COMPONENT(FakeWorldRaycaster)
public:
    Camera* camera = nullptr;
    Node* target = nullptr;
    float distance = 0;
    Camera* eventCamera() const override { return camera; }
    void raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override {
        RaycastResult r;
        r.node = target;
        r.module = this;
        r.distance = distance;
        r.screenPosition = data.position;
        results.push_back(r);
    }
};

} // namespace

TEST(Raycast, LaterSiblingsAndChildrenAreInFront) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    Node& back = imageBox(c, "Back", {200, 200}, {200, 200});
    imageBox(back, "BackChild", {100, 100}, {50, 50});
    imageBox(c, "Front", {250, 200}, {200, 200});
    EXPECT_EQ(hitsAt(h, {210, 200}), (Names{"Front", "BackChild", "Back"}));
    EXPECT_EQ(hitsAt(h, {120, 200}), (Names{"Back"}));
    EXPECT_EQ(hitsAt(h, {400, 400}), (Names{}));

    // A change of order is seen by the next raycast.
    back.setAsLastSibling();
    EXPECT_EQ(frontAt(h, {210, 200}), "BackChild");
}

TEST(Raycast, TheFrontMostCanvasWinsAcrossCanvases) {
    struct Case {
        int firstOrder, secondOrder;
        const char* winner;
    } cases[] = {
        {0, 0, "InSecond"}, // same order: the later canvas draws over
        {5, 0, "InFirst"},
        {0, -1, "InFirst"},
        {-3, 2, "InSecond"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.firstOrder) + " vs " + std::to_string(k.secondOrder));
        Harness h;
        imageBox(uitest::overlayCanvas(h, "First", k.firstOrder), "InFirst", {100, 100}, {100, 100});
        imageBox(uitest::overlayCanvas(h, "Second", k.secondOrder), "InSecond", {100, 100}, {100, 100});
        EXPECT_EQ(frontAt(h, {100, 100}), k.winner);
        EXPECT_EQ(hitsAt(h, {100, 100}).size(), 2u);
    }
}

TEST(Raycast, OverlayAndCameraCanvasesAgreeOnWhatIsUnderThePointer) {
    const auto build = [](Harness& h, bool cameraMode) {
        Node& c = uitest::overlayCanvas(h);
        if (cameraMode) {
            auto* canvas = c.getComponent<Canvas>();
            canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = &cameraAt(h, {3, -2, -50});
            canvas->planeDistance = 10;
        }
        Node& panel = imageBox(c, "Panel", {640, 360}, {600, 400});
        Node& turned = imageBox(panel, "Turned", {300, 200}, {200, 40});
        turned.setLocalEulerAngles({0, 0, 90});
        imageBox(panel, "Corner", {50, 350}, {80, 80});
        Node& group = panel.addChild("Group");
        setRect(group, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        imageBox(group, "InGroup", {500, 60}, {100, 100});
    };
    const glm::vec2 points[] = {{640, 360}, {640, 440}, {640, 500}, {370, 700},
                                {390, 690}, {840, 260}, {10, 10},   {1270, 710}};
    Harness overlay, camera;
    build(overlay, false);
    build(camera, true);
    for (glm::vec2 p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(hitsAt(overlay, p), hitsAt(camera, p));
    }
    EXPECT_EQ(frontAt(camera, {640, 440}), "Turned");
    EXPECT_EQ(frontAt(camera, {840, 260}), "InGroup");
}

TEST(Raycast, ACanvasGroupThatBlocksNoRaycastsHidesItsSubtree) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    imageBox(c, "Behind", {100, 100}, {100, 100});
    Node& panel = imageBox(c, "Panel", {100, 100}, {100, 100});
    Node& inner = imageBox(panel, "Inner", {50, 50}, {40, 40});
    Node& own = imageBox(panel, "OwnGroup", {50, 50}, {20, 20});
    EXPECT_EQ(frontAt(h, {100, 100}), "OwnGroup");

    auto* group = panel.addComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"Behind"}));

    // A group below that ignores the groups above it catches the pointer again.
    auto* ownGroup = own.addComponent<CanvasGroup>();
    ownGroup->ignoreParentGroups = true;
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"OwnGroup", "Behind"}));

    group->blocksRaycasts = true;
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"OwnGroup", "Inner", "Panel", "Behind"}));
    group->setEnabled(false);
    ownGroup->setEnabled(false);
    inner.setActive(false);
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"OwnGroup", "Panel", "Behind"}));
}

TEST(Raycast, OnlyActiveEnabledRaycastTargetsInsideTheirMasksAreHit) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    Node& viewport = uitest::box(c, "Viewport", {200, 200}, {100, 100});
    viewport.addComponent<RectMask2D>();
    Node& content = uitest::box(viewport, "Content", {50, 50}, {100, 100});
    imageBox(content, "Inside", {50, 50}, {40, 40});
    imageBox(content, "Spilling", {120, 50}, {60, 40});
    Node& label = imageBox(c, "Label", {400, 400}, {50, 50});
    Node& off = imageBox(c, "Off", {400, 400}, {50, 50});

    EXPECT_EQ(frontAt(h, {200, 200}), "Inside");
    EXPECT_EQ(frontAt(h, {240, 200}), "Spilling");  // inside the viewport
    EXPECT_EQ(frontAt(h, {270, 200}), "(nothing)"); // outside it
    off.getComponent<Image>()->setEnabled(false);
    label.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(frontAt(h, {400, 400}), "(nothing)");
    viewport.getComponent<RectMask2D>()->setEnabled(false);
    EXPECT_EQ(frontAt(h, {270, 200}), "Spilling");
}

TEST(Raycast, ANestedCanvasIsHitByItsOwnRaycaster) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    imageBox(c, "Below", {100, 100}, {100, 100});
    Node& env = uitest::box(c, "Environment", {100, 100}, {100, 100});
    env.addComponent<Canvas>();
    Node& block = imageBox(env, "Block", {50, 50}, {50, 50});
    imageBox(c, "Above", {100, 100}, {20, 20});
    // Without its own raycaster the nested canvas's graphics are not hit.
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"Above", "Below"}));

    auto* raycaster = env.addComponent<GraphicRaycaster>();
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"Above", "Block", "Below"}));
    PointerEventData data;
    data.position = {100, 100};
    std::vector<RaycastResult> own;
    raycaster->raycast(data, own);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].node.get(), &block);
}

TEST(Raycast, EachRaycasterListsItsOwnHitsFrontMostFirst) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    for (int i = 0; i < 4; ++i)
        imageBox(c, "L" + std::to_string(i), {100, 100}, {100 - 10.0f * i, 100});
    PointerEventData data;
    data.position = {100, 100};
    std::vector<RaycastResult> results;
    c.getComponent<GraphicRaycaster>()->raycast(data, results);
    ASSERT_EQ(results.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(results[static_cast<std::size_t>(i)].node->name(), "L" + std::to_string(3 - i));
        EXPECT_EQ(results[static_cast<std::size_t>(i)].index, i);
    }
}

TEST(Raycast, WorldObjectsSortAgainstCanvasesByDistance) {
    struct Case {
        int canvasMode;
        float worldDistance;
        const char* winner;
    } cases[] = {
        {0, 1, "Widget"}, // an overlay draws over every camera
        {1, 5, "Object"}, // nearer than the canvas at 10
        {1, 20, "Widget"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.canvasMode) + " / " + std::to_string(k.worldDistance));
        Harness h;
        registerUiComponents();
        Camera& cam = cameraAt(h, {0, 0, -10});
        Node& c = uitest::overlayCanvas(h);
        if (k.canvasMode == 1) {
            auto* canvas = c.getComponent<Canvas>();
            canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = &cam;
            canvas->planeDistance = 10;
        }
        imageBox(c, "Widget", {640, 360}, {100, 100});
        auto* world = cam.node().addComponent<FakeWorldRaycaster>();
        world->camera = &cam;
        world->target = &h.root("Object");
        world->distance = k.worldDistance;
        EXPECT_EQ(world->sortOrderPriority(), INT_MIN);
        EXPECT_EQ(frontAt(h, {640, 360}), k.winner);
    }
}

// The pointer stays still while what is under it changes: every change is seen by the next
// raycast, even though nothing new was added to the canvas.
TEST(Raycast, AStillPointerSeesEveryMoveUnderIt) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    Node& holder = imageBox(c, "Holder", {200, 200}, {300, 300});
    Node& a = imageBox(holder, "A", {150, 150}, {40, 40});
    const glm::vec2 at{200, 200};
    const auto still = [&](const char* step, const std::string& expected) {
        SCOPED_TRACE(step);
        EXPECT_EQ(frontAt(h, at), expected);
        EXPECT_EQ(frontAt(h, at), expected); // asked twice at the same point
    };
    still("under the pointer", "A");
    a.setLocalPosition(a.localPosition() + glm::vec3(60, 0, 0));
    still("the graphic moved away", "Holder");
    a.setLocalPosition(a.localPosition() - glm::vec3(60, 0, 0));
    still("and back", "A");
    holder.setLocalPosition(holder.localPosition() + glm::vec3(0, 500, 0));
    still("its parent moved away", "(nothing)");
    holder.setLocalPosition(holder.localPosition() - glm::vec3(0, 500, 0));
    still("its parent came back", "A");
    setSizeDelta(a, {4, 4});
    a.setLocalPosition(a.localPosition() + glm::vec3(10, 0, 0));
    still("shrunk and nudged off the point", "Holder");
    setSizeDelta(a, {40, 40});
    still("grown over it again", "A");
    a.setLocalEulerAngles({0, 180, 0});
    still("turned its back to the pointer", "Holder");
    a.setLocalEulerAngles({0, 0, 0});
    a.getComponent<Image>()->raycastTarget = false;
    still("no longer a raycast target", "Holder");
}

namespace {

// A still pointer over a canvas that changes in every way a hit can change, frame by frame:
// what it hits each frame (names and drawing depths), asked twice a frame.
std::vector<std::vector<std::string>> stillPointerSession(bool reuseHits) {
    GraphicRaycaster::reuseHits = reuseHits;
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    uitest::eventSystem(h);
    Node& holder = imageBox(c, "Holder", {200, 200}, {300, 300});
    Node& a = imageBox(holder, "A", {150, 150}, {40, 40});
    Node& grouped = imageBox(holder, "Grouped", {150, 150}, {60, 60});
    auto* group = grouped.addComponent<CanvasGroup>();
    Node& clip = uitest::box(holder, "Clip", {150, 150}, {100, 100});
    auto* mask = clip.addComponent<RectMask2D>();
    imageBox(clip, "Clipped", {50, 50}, {80, 80});
    Node& plain = clip.addChild("Plain"); // no rectangle of its own
    Node& loose = imageBox(plain, "Loose", {0, 0}, {20, 20});
    const glm::vec2 at{200, 200};
    h.pointerMove(at);

    std::vector<std::vector<std::string>> seen;
    const auto step = [&](const std::function<void()>& change) {
        change();
        h.frame();
        for (int ask = 0; ask < 2; ++ask) {
            std::vector<std::string> row;
            PointerEventData data(EventSystem::current());
            data.position = at;
            std::vector<RaycastResult> results;
            EventSystem::current()->raycastAll(data, results);
            for (const RaycastResult& r : results)
                row.push_back(r.node->name() + "@" + std::to_string(r.depth));
            seen.push_back(row);
        }
    };
    std::string error;
    const auto noPaths = [](std::string_view) -> Node* { return nullptr; };
    step([] {});
    step([] {}); // idle
    step([&] { a.getComponent<Image>()->raycastTarget = false; });
    step([&] { writeField(*a.getComponent<Image>(), "raycastTarget", "true", noPaths, error); });
    step([&] { group->blocksRaycasts = false; });
    step([&] { group->blocksRaycasts = true; });
    step([&] { setSizeDelta(clip, {10, 10}); }); // the mask no longer covers the pointer
    step([&] { setSizeDelta(clip, {100, 100}); });
    step([&] { mask->setEnabled(false); });
    step([&] { mask->setEnabled(true); });
    step([&] { plain.setLocalPosition({50, 50, 0}); }); // moved from above by a plain node
    step([&] { plain.setLocalPosition({0, 0, 0}); });
    step([&] { loose.getComponent<Image>()->setEnabled(false); });
    step([&] { loose.getComponent<Image>()->setEnabled(true); });
    step([&] { a.setActive(false); });
    step([&] { a.setActive(true); });
    step([&] { a.setSiblingIndex(3); });
    step([&] { holder.setLocalPosition(holder.localPosition() + glm::vec3(0, 400, 0)); });
    step([&] { holder.setLocalPosition(holder.localPosition() - glm::vec3(0, 400, 0)); });
    step([&] { h.pointerMove({20, 20}); });
    step([&] { h.pointerMove(at); });
    step([&] { h.engine().destroyImmediate(&grouped); });
    step([] {});
    GraphicRaycaster::reuseHits = true;
    return seen;
}

} // namespace

TEST(Raycast, AStillPointerReusesItsHitsWithTheResultsOfLookingAgain) {
    const auto lookingAgain = stillPointerSession(false);
    const auto reusing = stillPointerSession(true);
    ASSERT_EQ(lookingAgain.size(), reusing.size());
    for (std::size_t i = 0; i < reusing.size(); ++i)
        EXPECT_EQ(reusing[i], lookingAgain[i]) << "step " << i / 2;
    // The session changed what is hit (a test of nothing would pass too).
    std::set<std::vector<std::string>> distinct(lookingAgain.begin(), lookingAgain.end());
    EXPECT_GE(distinct.size(), 6u);
}

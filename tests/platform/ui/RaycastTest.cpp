/*
 * Tests which UI graphics lie under a pointer position and in what order they are listed. Each
 * test builds canvases in a Harness with the uitest helpers, then compares the hits at chosen
 * points, front-most first; two tests also call a raycaster directly to see its own list. The last
 * test plays one long script of scene changes under four settings of two static switches and
 * compares every recorded row with the run that has both off. Positions given to imageBox and box
 * are centres, counted from the parent's corner with the smallest x and y.
 */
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
    // Adds its one hit whatever the pointer position is, and appends to the list without clearing
    // it. The camera and target are plain pointers that the test must set before the first
    // raycast.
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
    // Back covers x 100 to 300, its child 175 to 225 and Front 150 to 350. So x = 210 lies in all
    // three, while x = 120 lies in Back alone.
    Node& back = imageBox(c, "Back", {200, 200}, {200, 200});
    imageBox(back, "BackChild", {100, 100}, {50, 50});
    imageBox(c, "Front", {250, 200}, {200, 200});
    EXPECT_EQ(hitsAt(h, {210, 200}), (Names{"Front", "BackChild", "Back"}));
    EXPECT_EQ(hitsAt(h, {120, 200}), (Names{"Back"}));
    EXPECT_EQ(hitsAt(h, {400, 400}), (Names{}));

    // A change of order is seen by the next raycast.
    back.setAsLastSibling();
    // Back now comes after Front among the siblings, and its child moves forward with it, so the
    // child is the first hit.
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
        // A new harness for each case keeps the canvases of earlier cases out of the hits.
        Harness h;
        imageBox(uitest::overlayCanvas(h, "First", k.firstOrder), "InFirst", {100, 100}, {100, 100});
        imageBox(uitest::overlayCanvas(h, "Second", k.secondOrder), "InSecond", {100, 100}, {100, 100});
        EXPECT_EQ(frontAt(h, {100, 100}), k.winner);
        // Losing only changes the place in the list: the graphic of the canvas behind is still
        // reported as the second hit.
        EXPECT_EQ(hitsAt(h, {100, 100}).size(), 2u);
    }
}

TEST(Raycast, OverlayAndCameraCanvasesAgreeOnWhatIsUnderThePointer) {
    // Puts the same widgets in either harness, so the canvas mode is the one difference between
    // the two scenes.
    const auto build = [](Harness& h, bool cameraMode) {
        Node& c = uitest::overlayCanvas(h);
        if (cameraMode) {
            auto* canvas = c.getComponent<Canvas>();
            canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            // The camera stands off the origin on purpose: the canvas has to follow it for the
            // same screen points to hit the same widgets.
            canvas->worldCamera = &cameraAt(h, {3, -2, -50});
            canvas->planeDistance = 10;
        }
        Node& panel = imageBox(c, "Panel", {640, 360}, {600, 400});
        Node& turned = imageBox(panel, "Turned", {300, 200}, {200, 40});
        // Turned is centred at (340 + 300, 160 + 200) = (640, 360). Upright it covers y 260 to 460
        // and so holds (640, 440); unturned it would end at y 380.
        turned.setLocalEulerAngles({0, 0, 90});
        imageBox(panel, "Corner", {50, 350}, {80, 80});
        Node& group = panel.addChild("Group");
        // Stretched over the whole panel, so InGroup's position still counts from the panel's
        // corner: its centre is (840, 220), and it holds (840, 260). Group has no image and is
        // never a hit itself.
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
    // Two equal lists could both be wrong, so two points are also checked against a named widget.
    EXPECT_EQ(frontAt(camera, {640, 440}), "Turned");
    EXPECT_EQ(frontAt(camera, {840, 260}), "InGroup");
}

TEST(Raycast, ACanvasGroupThatBlocksNoRaycastsHidesItsSubtree) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    // All four images are centred on (100, 100), since a child at (50, 50) sits in the middle of
    // the 100 wide panel. What changes the list below is therefore only the groups and the active
    // state.
    imageBox(c, "Behind", {100, 100}, {100, 100});
    Node& panel = imageBox(c, "Panel", {100, 100}, {100, 100});
    Node& inner = imageBox(panel, "Inner", {50, 50}, {40, 40});
    Node& own = imageBox(panel, "OwnGroup", {50, 50}, {20, 20});
    EXPECT_EQ(frontAt(h, {100, 100}), "OwnGroup");

    auto* group = panel.addComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // The group takes out the panel's own image as well as its children; Behind is a sibling and
    // stays.
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"Behind"}));

    // A group below that ignores the groups above it catches the pointer again.
    auto* ownGroup = own.addComponent<CanvasGroup>();
    ownGroup->ignoreParentGroups = true;
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"OwnGroup", "Behind"}));

    group->blocksRaycasts = true;
    // With the outer group blocking again the whole subtree is back, in reverse drawing order.
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"OwnGroup", "Inner", "Panel", "Behind"}));
    // A disabled group must have no effect, so both images stay hit without one. Inner drops out
    // for another reason: its node is inactive.
    group->setEnabled(false);
    ownGroup->setEnabled(false);
    inner.setActive(false);
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"OwnGroup", "Panel", "Behind"}));
}

TEST(Raycast, OnlyActiveEnabledRaycastTargetsInsideTheirMasksAreHit) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    // The viewport covers x 150 to 250, and Content fills it exactly. Spilling is centred at 150 +
    // 120 = 270 and covers 240 to 300, so the mask cuts it at 250.
    Node& viewport = uitest::box(c, "Viewport", {200, 200}, {100, 100});
    viewport.addComponent<RectMask2D>();
    Node& content = uitest::box(viewport, "Content", {50, 50}, {100, 100});
    imageBox(content, "Inside", {50, 50}, {40, 40});
    imageBox(content, "Spilling", {120, 50}, {60, 40});
    Node& label = imageBox(c, "Label", {400, 400}, {50, 50});
    Node& off = imageBox(c, "Off", {400, 400}, {50, 50});

    EXPECT_EQ(frontAt(h, {200, 200}), "Inside");
    // Here x = 240 is the left edge of Spilling itself, so this also checks that a point on that
    // edge counts as a hit.
    EXPECT_EQ(frontAt(h, {240, 200}), "Spilling");  // inside the viewport
    EXPECT_EQ(frontAt(h, {270, 200}), "(nothing)"); // outside it
    // Label and Off lie on the same spot and are ruled out in different ways, one by a disabled
    // component and one by its flag. If either way failed, a name would come back.
    off.getComponent<Image>()->setEnabled(false);
    label.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(frontAt(h, {400, 400}), "(nothing)");
    viewport.getComponent<RectMask2D>()->setEnabled(false);
    // The same point as before now hits, which shows that the mask alone kept it out.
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
    // Hits of both raycasters are merged by drawing order: Block belongs to the nested canvas, yet
    // lands between siblings of the outer one.
    EXPECT_EQ(hitsAt(h, {100, 100}), (Names{"Above", "Block", "Below"}));
    PointerEventData data;
    data.position = {100, 100};
    std::vector<RaycastResult> own;
    // Asked directly, the nested canvas's raycaster gives only Block, although Above and Below
    // hold the point too.
    raycaster->raycast(data, own);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].node.get(), &block);
}

TEST(Raycast, EachRaycasterListsItsOwnHitsFrontMostFirst) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    // The widths are 100, 90, 80 and 70 around one centre, so the point lies in all four.
    for (int i = 0; i < 4; ++i)
        imageBox(c, "L" + std::to_string(i), {100, 100}, {100 - 10.0f * i, 100});
    PointerEventData data;
    data.position = {100, 100};
    std::vector<RaycastResult> results;
    c.getComponent<GraphicRaycaster>()->raycast(data, results);
    ASSERT_EQ(results.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The last one drawn comes first: place 0 holds L3 and place 3 holds L0. The index of a
        // hit equals its place in the raycaster's list.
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
            // Puts the canvas 10 units from the camera, the distance that the cases set their 5
            // and 20 against.
            canvas->planeDistance = 10;
        }
        imageBox(c, "Widget", {640, 360}, {100, 100});
        auto* world = cam.node().addComponent<FakeWorldRaycaster>();
        world->camera = &cam;
        world->target = &h.root("Object");
        world->distance = k.worldDistance;
        // The fake does not override the priority, so this is the value of the base class, the
        // lowest an int can hold. The overlay therefore wins even over an object at distance 1.
        EXPECT_EQ(world->sortOrderPriority(), INT_MIN);
        EXPECT_EQ(frontAt(h, {640, 360}), k.winner);
    }
}

// Just inside and just outside the edges and corners of turned, scaled and stretched widgets,
// a widget is hit exactly where its rectangle holds the point.
TEST(Raycast, PointsAtTheEdgesOfTurnedAndScaledWidgetsHitAsTheirRectanglesSay) {
    struct Case {
        float turn, scale;
        glm::vec2 size;
    } cases[] = {{0, 1, {80, 40}}, {30, 1, {80, 40}}, {90, 2.5f, {30, 10}}, {-45, 0.3f, {300, 120}}, {180, 1, {7, 300}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.turn) + " degrees, scale " + std::to_string(k.scale));
        Harness h;
        Node& c = uitest::overlayCanvas(h);
        Node& w = imageBox(c, "W", {400, 300}, k.size);
        w.setLocalEulerAngles({0, 0, k.turn});
        w.setLocalScale({k.scale, k.scale, 1});
        int inside = 0, outside = 0;
        // The corners run around the rectangle, so neighbours i and i + 1 span an edge, and 0 and
        // 2 are opposite ends of a diagonal whose middle is the centre.
        const auto corners = worldCorners(w);
        for (std::size_t i = 0; i < 4; ++i) {
            const glm::vec2 a(corners[i]), b(corners[(i + 1) % 4]);
            const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
            // Takes the corner itself, a point close to each end and the middle of the edge. The
            // far corner is left out, as the next edge starts with it.
            for (float along : {0.0f, 0.02f, 0.5f, 0.98f}) {
                const glm::vec2 onEdge = a + (b - a) * along;
                const glm::vec2 outward = glm::normalize(onEdge - centre);
                // Steps 0.05 units towards the centre and away from it. Exactly on the edge,
                // rounding could decide the answer.
                for (float off : {-0.05f, 0.05f}) {
                    const glm::vec2 p = onEdge + outward * off;
                    // The expected answer is computed from the rectangle and not taken from the
                    // sign of the step. No camera is passed, as the canvas is an overlay.
                    const bool holds = rectangleContainsScreenPoint(w, p, nullptr);
                    (holds ? inside : outside)++;
                    EXPECT_EQ(frontAt(h, p) == "W", holds) << p.x << "," << p.y;
                }
            }
        }
        // Each case asks 4 edges x 4 places x 2 sides = 32 points. Both counts must pass 8, or the
        // comparison could hold with nearly all points on one side.
        EXPECT_GT(inside, 8);
        EXPECT_GT(outside, 8);
    }
}

// The pointer stays still while what is under it changes: every change is seen by the next
// raycast, even though nothing new was added to the canvas.
TEST(Raycast, AStillPointerSeesEveryMoveUnderIt) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    // Holder covers 50 to 350 and A covers 180 to 220 on both axes, so the pointer at (200, 200)
    // starts on A with Holder behind it.
    Node& holder = imageBox(c, "Holder", {200, 200}, {300, 300});
    Node& a = imageBox(holder, "A", {150, 150}, {40, 40});
    const glm::vec2 at{200, 200};
    const auto still = [&](const char* step, const std::string& expected) {
        SCOPED_TRACE(step);
        EXPECT_EQ(frontAt(h, at), expected);
        EXPECT_EQ(frontAt(h, at), expected); // asked twice at the same point
    };
    still("under the pointer", "A");
    // A moves to x 240 to 280, clear of the pointer, and Holder behind it becomes the front hit.
    a.setLocalPosition(a.localPosition() + glm::vec3(60, 0, 0));
    still("the graphic moved away", "Holder");
    a.setLocalPosition(a.localPosition() - glm::vec3(60, 0, 0));
    still("and back", "A");
    // Only the parent's position is written. A must be missed too, although nothing on A itself
    // was touched.
    holder.setLocalPosition(holder.localPosition() + glm::vec3(0, 500, 0));
    still("its parent moved away", "(nothing)");
    holder.setLocalPosition(holder.localPosition() - glm::vec3(0, 500, 0));
    still("its parent came back", "A");
    setSizeDelta(a, {4, 4});
    // A is now 4 wide around x = 210, covering 208 to 212. At 40 wide again it covers 190 to 230
    // and holds the pointer without having moved back.
    a.setLocalPosition(a.localPosition() + glm::vec3(10, 0, 0));
    still("shrunk and nudged off the point", "Holder");
    setSizeDelta(a, {40, 40});
    still("grown over it again", "A");
    // Turned about its vertical axis A still covers the point, so it is missed because of the way
    // it faces, not because of its place.
    a.setLocalEulerAngles({0, 180, 0});
    still("turned its back to the pointer", "Holder");
    a.setLocalEulerAngles({0, 0, 0});
    a.getComponent<Image>()->raycastTarget = false;
    still("no longer a raycast target", "Holder");
}

namespace {

// A block as the editor has them: a panel, a label and an input in its header, and a body that
// holds further blocks.
Node& blockBox(Node& parent, const std::string& name, glm::vec2 center) {
    // The order of the children matters: label, input, then body, since bodyOf finds the body by
    // its index. The body is a bare box without an image, so it is not hit itself until one is
    // added.
    Node& b = imageBox(parent, name, center, {120, 60});
    imageBox(b, name + ".Label", {30, 45}, {50, 20});
    imageBox(b, name + ".Input", {90, 45}, {40, 20});
    uitest::box(b, name + ".Body", {70, 15}, {100, 30});
    return b;
}
// Works only for nodes made by blockBox or copied from one, where the body is the third child.
// Nested blocks go under the body and so leave that index alone.
Node& bodyOf(Node& block) {
    return *block.child(2);
}

// One setting of the two static switches that a session runs under.
struct Session {
    bool reuseHits, followChanges;
};

// A still pointer over a canvas that changes in every way a hit can change, frame by frame,
// with every change the block editor makes (blocks made, loaded, dragged, dropped, deleted):
// what is hit each frame (names and drawing depths), under the pointer asked twice, and over a
// grid of points that covers the canvas.
std::vector<std::vector<std::string>> stillPointerSession(Session mode, std::vector<std::string>* labels = nullptr) {
    // The switches are static and so shared by every canvas. They are set before the scene is
    // built and put back to true at the end, so tests that run later have both on.
    GraphicRaycaster::reuseHits = mode.reuseHits;
    DrawingOrders::followChanges = mode.followChanges;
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

    // A pop-up on a canvas of its own, drawn before the environment.
    Node& popup = imageBox(c, "Popup", {500, 150}, {120, 120});
    auto* popupCanvas = popup.addComponent<Canvas>();
    popup.addComponent<GraphicRaycaster>();
    imageBox(popup, "PopupItem", {60, 60}, {60, 60});
    // A programming environment: a nested canvas with its own raycaster, a canvas group and a
    // mask, whose content holds the blocks; and the container that carries what is dragged.
    Node& envArea = imageBox(c, "Environment", {550, 200}, {300, 380});
    envArea.addComponent<Canvas>();
    envArea.addComponent<GraphicRaycaster>();
    auto* envGroup = envArea.addComponent<CanvasGroup>();
    envArea.addComponent<RectMask2D>();
    Node& content = uitest::box(envArea, "Content", {150, 190}, {300, 380});
    Node& first = blockBox(content, "First", {70, 330});
    Node& second = blockBox(bodyOf(first), "Second", {60, 0});
    Node& third = blockBox(content, "Third", {70, 200});
    // Lies directly under the outer canvas and after Environment, so blocks moved into it leave
    // the nested canvas and its mask and are drawn in front.
    Node& dragged = uitest::box(c, "Dragged", {0, 0}, {0, 0});
    Node& templates = h.root("Templates");
    // Only the parent is switched off: the template is never hit, and its copies under an active
    // parent can be.
    templates.setActive(false);
    Node& tpl = blockBox(templates, "Made", {70, 90});
    blockBox(bodyOf(tpl), "MadeInner", {60, 0});

    const glm::vec2 at{200, 200};
    h.pointerMove(at);

    std::vector<std::vector<std::string>> seen;
    // Records the depth and the raycaster's node beside each name. Two runs that list the same
    // names but number the drawing order differently would then still be told apart.
    const auto hitsAt = [&](glm::vec2 p) {
        std::vector<std::string> row;
        PointerEventData data(EventSystem::current());
        data.position = p;
        std::vector<RaycastResult> results;
        EventSystem::current()->raycastAll(data, results);
        for (const RaycastResult& r : results)
            row.push_back(r.node->name() + "@" + std::to_string(r.depth) + "/" + r.module->node().name());
        return row;
    };
    // Makes the change, runs one frame and records 142 rows: two at the pointer and 14 x 10 on the
    // grid (x 25 to 675, y 15 to 375). A label is pushed with each row, so both lists share their
    // indices.
    const auto step = [&](const char* label, const std::function<void()>& change) {
        change();
        h.frame();
        for (int ask = 0; ask < 2; ++ask) {
            seen.push_back(hitsAt(at));
            if (labels) labels->push_back(std::string(label) + " (under the pointer)");
        }
        for (float x = 25; x < 720; x += 50)
            for (float y = 15; y < 400; y += 40) {
                seen.push_back(hitsAt({x, y}));
                if (labels) labels->push_back(std::string(label) + " at " + std::to_string(x) + "," + std::to_string(y));
            }
    };
    // Copies the template with its nested block, then names the copy so that the rows can tell the
    // blocks apart.
    const auto made = [&](Node& parent, const std::string& name, glm::vec2 where) -> Node& {
        Node& b = h.engine().instantiate(tpl, &parent);
        b.setName(name);
        setAnchoredPosition(b, where);
        return b;
    };
    std::string error;
    // Resolves no node path, which is enough here because the field written is a bool.
    const auto noPaths = [](std::string_view) -> Node* { return nullptr; };
    step("first frame", [] {});
    step("idle", [] {});
    step("raycast target off", [&] { a.getComponent<Image>()->raycastTarget = false; });
    // Sets the flag by field name instead of by assignment, a second way in which a change can
    // arrive and must be noticed.
    step("raycast target written back", [&] { writeField(*a.getComponent<Image>(), "raycastTarget", "true", noPaths, error); });
    step("group blocks no raycasts", [&] { group->blocksRaycasts = false; });
    step("group blocks raycasts", [&] { group->blocksRaycasts = true; });
    step("mask shrunk", [&] { setSizeDelta(clip, {10, 10}); });
    step("mask grown", [&] { setSizeDelta(clip, {100, 100}); });
    step("mask off", [&] { mask->setEnabled(false); });
    step("mask on", [&] { mask->setEnabled(true); });
    // Plain has no rectangle, but Loose hangs below it, so the move must still carry through to
    // the hits.
    step("plain parent moved", [&] { plain.setLocalPosition({50, 50, 0}); });
    step("plain parent back", [&] { plain.setLocalPosition({0, 0, 0}); });
    step("image off", [&] { loose.getComponent<Image>()->setEnabled(false); });
    step("image on", [&] { loose.getComponent<Image>()->setEnabled(true); });
    step("node off", [&] { a.setActive(false); });
    step("node on", [&] { a.setActive(true); });
    step("sibling index", [&] { a.setSiblingIndex(3); });
    step("holder moved away", [&] { holder.setLocalPosition(holder.localPosition() + glm::vec3(0, 400, 0)); });
    step("holder back", [&] { holder.setLocalPosition(holder.localPosition() - glm::vec3(0, 400, 0)); });
    step("pointer away", [&] { h.pointerMove({20, 20}); });
    step("pointer back", [&] { h.pointerMove(at); });
    // This also destroys the CanvasGroup on that node, so group must not be used in any step after
    // this one.
    step("destroyed", [&] { h.engine().destroyImmediate(&grouped); });
    step("idle after destroy", [] {});

    // What making, loading, dragging and deleting blocks does.
    step("a block made", [&] { made(content, "M1", {70, 90}); });
    step("many blocks made", [&] {
        for (int i = 0; i < 12; ++i)
            made(content, "Many" + std::to_string(i), {20.0f + 20.0f * static_cast<float>(i), 60.0f});
    });
    step("made into a body and a nested one", [&] {
        Node& outer = made(bodyOf(third), "Nested", {60, 0});
        made(bodyOf(outer), "Deeper", {60, -10});
    });
    // Creation, a change of parent and a new position all fall in one frame, so only their
    // combined outcome is recorded.
    step("loaded: made loose, then moved into bodies", [&] {
        Node& loadedTop = made(content, "Loaded", {200, 330});
        Node& loadedChild = made(content, "LoadedChild", {0, 0});
        loadedChild.setParent(&bodyOf(loadedTop), false);
        setAnchoredPosition(loadedChild, {60, 0});
    });
    // Second changes canvas here, and with it the raycaster that reports it.
    step("picked up: moved under the dragged container", [&] { second.setParent(&dragged, true); });
    // Moves the container and not the block, so the block's place changes only through its parent.
    step("dragged along", [&] { dragged.setLocalPosition(dragged.localPosition() + glm::vec3(480, 100, 0)); });
    step("dragged further", [&] { dragged.setLocalPosition(dragged.localPosition() + glm::vec3(20, 40, 0)); });
    step("dropped into another body", [&] {
        second.setParent(&bodyOf(third), false);
        setAnchoredPosition(second, {60, -20});
    });
    step("dropped loose at the front", [&] {
        // Third is already a child of content, so the change that counts is its place among the
        // siblings.
        third.setParent(&content, true);
        third.setAsFirstSibling();
    });
    step("moved to the end", [&] { first.setAsLastSibling(); });
    step("moved to the middle", [&] { first.setSiblingIndex(4); });
    // Second now sits inside Third, so the image switched off is part of the subtree that moves in
    // the same frame. The next step does the two in the opposite order.
    step("a body's child changed, then its block moved", [&] {
        second.child(0)->getComponent<Image>()->setEnabled(false);
        third.setParent(&bodyOf(first), false);
    });
    step("a block moved, then its child changed", [&] {
        third.setParent(&content, false);
        setAnchoredPosition(third, {70, 200});
        second.child(0)->getComponent<Image>()->setEnabled(true);
    });
    step("a stack switched off", [&] { first.setActive(false); });
    // First is inactive, so switching its body off and on must bring nothing back until First
    // itself is on.
    step("a child switched on inside it", [&] { bodyOf(first).setActive(false); bodyOf(first).setActive(true); });
    step("the stack switched on", [&] { first.setActive(true); });
    step("an image added", [&] { bodyOf(first).addComponent<Image>(); });
    step("an image removed", [&] { h.engine().destroyImmediate(bodyOf(first).getComponent<Image>()); });
    step("a block gets a group that lets the pointer through", [&] {
        third.addComponent<CanvasGroup>()->blocksRaycasts = false;
    });
    step("a group inside that catches it again", [&] {
        auto* own = bodyOf(third).addComponent<CanvasGroup>();
        own->ignoreParentGroups = true;
    });
    // Removes the outer group only; the one on the body stays and has nothing left above it to
    // ignore.
    step("the group removed", [&] { h.engine().destroyImmediate(third.getComponent<CanvasGroup>()); });
    step("a body gets a mask", [&] { bodyOf(third).addComponent<RectMask2D>(); });
    step("the environment hidden", [&] { envGroup->blocksRaycasts = false; });
    step("the environment shown", [&] { envGroup->blocksRaycasts = true; });
    // As a canvas of its own, First is out of the environment raycaster's reach until the next
    // step gives it a raycaster.
    step("a block of its own canvas", [&] { first.addComponent<Canvas>(); });
    step("a raycaster for it", [&] { first.addComponent<GraphicRaycaster>(); });
    // The raycaster stays on the node after its canvas is gone, so First has to be found through
    // the environment's canvas again.
    step("its canvas gone", [&] { h.engine().destroyImmediate(first.getComponent<Canvas>()); });
    step("the pop-up sorts by itself", [&] {
        popupCanvas->overrideSorting = true;
        popupCanvas->sortingOrder = -1;
    });
    step("in front", [&] { popupCanvas->sortingOrder = 3; });
    // The sorting order still holds 3 here, and with the override off it must no longer count.
    step("the pop-up sorts with its canvas again", [&] { popupCanvas->overrideSorting = false; });
    step("a block moved to another canvas", [&] { made(content, "Travel", {100, 100}).setParent(&popup, true); });
    step("duplicated", [&] { h.engine().instantiate(third, &content).setName("Copy"); });
    // Second goes with it, being inside Third's body, so neither reference may be used from here
    // on.
    step("deleted", [&] { h.engine().destroyImmediate(&third); });
    step("deleted at the end of the frame", [&] { h.engine().destroy(&first); });
    step("deleted while switched off", [&] {
        Node& gone = *content.child(0);
        gone.setActive(false);
        h.engine().destroyImmediate(&gone);
    });
    step("everything cleared", [&] {
        // The pointers are gathered before anything is destroyed, because each removal shifts the
        // indices of the siblings after it.
        for (Node* n : std::vector<Node*>{content.child(0), content.child(1), content.child(2)})
            h.engine().destroyImmediate(n);
    });
    step("the environment switched off", [&] { envArea.setActive(false); });
    step("the environment switched on", [&] { envArea.setActive(true); });
    GraphicRaycaster::reuseHits = true;
    DrawingOrders::followChanges = true;
    return seen;
}

} // namespace

// Reusing the hits of a still pointer and following what changed in the drawing order give the
// hits that a look at every graphic of a drawing order walked afresh every frame gives.
TEST(Raycast, AStillPointerReusesItsHitsWithTheResultsOfLookingAgain) {
    std::vector<std::string> labels;
    // This run, with both switches off, is the reference. Labels are taken only here, since every
    // session plays the same steps in the same order.
    const auto lookingAgain = stillPointerSession({false, false}, &labels);
    // Each switch is also tried alone, so that a wrong result can be traced to one of them or to
    // the pair.
    for (Session mode : {Session{true, true}, Session{false, true}, Session{true, false}}) {
        SCOPED_TRACE(std::string("reusing hits ") + (mode.reuseHits ? "on" : "off") + ", following changes " +
                     (mode.followChanges ? "on" : "off"));
        const auto other = stillPointerSession(mode);
        // The rows are compared by index, so a difference in length has to stop the test first.
        ASSERT_EQ(lookingAgain.size(), other.size());
        int wrong = 0;
        for (std::size_t i = 0; i < other.size() && wrong < 5; ++i)
            if (other[i] != lookingAgain[i]) {
                // One wrong step can spoil many grid points, so reporting ends after five rows for
                // each setting.
                ++wrong;
                ADD_FAILURE() << labels[i] << "\n  looking again: " << ::testing::PrintToString(lookingAgain[i])
                              << "\n  this way:      " << ::testing::PrintToString(other[i]);
            }
    }
    // The session changed what is hit (a test of nothing would pass too).
    std::set<std::vector<std::string>> distinct(lookingAgain.begin(), lookingAgain.end());
    // Rows with equal hits collapse into one in the set, so this asks for at least 60 different
    // hit lists over the session.
    EXPECT_GE(distinct.size(), 60u);
}

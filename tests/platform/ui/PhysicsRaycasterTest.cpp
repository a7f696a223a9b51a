/*
 * Presses a pointer over a box collider and checks that the box's handlers are called, then that a
 * UI image lying over the box takes the press instead. World builds the scene inside the harness,
 * and its Presses component counts the calls. Each test sets pointer input, runs frames, and only
 * then reads the counts.
 */
#include "platform/ui/PhysicsRaycaster.h"

#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Presses : Component, IPointerDownHandler, IDragHandler {
    std::string_view className() const override { return "Presses"; }
    int downs = 0, drags = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnDrag(PointerEventData&) override { ++drags; }
};

// A camera looking at a box 10 units ahead, an event system, and a pointer at the screen centre.
struct World {
    explicit World(engine::testing::Harness& h) {
        h.input().screen().width = 800;
        h.input().screen().height = 600;
        h.root("EventSystem").addComponent<EventSystem>();
        Node& cam = h.root("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        cam.addComponent<PhysicsRaycaster>();
        Node& box = h.root("Box");
        box.setPosition({0, 0, 10});
        box.addComponent<BoxCollider>()->setSize({2, 2, 2});
        presses = box.addComponent<Presses>();
    }
    // Belongs to the box's node in the harness, so each test declares its World after the Harness.
    Presses* presses;
};

} // namespace

TEST(PhysicsRaycaster, ABoxUnderThePointerReceivesDownAndDrag) {
    engine::testing::Harness h;
    World w(h);
    h.frame();
    h.pointerDown(0, {400, 300});
    h.frames(2);
    EXPECT_EQ(w.presses->downs, 1);
    h.pointerMove({400, 340});
    h.frames(2);
    // Two frames run after the move, so only a lower bound on the drags is asserted.
    EXPECT_GE(w.presses->drags, 1);
    h.pointerUp(0, {400, 340});
    h.frame();

    h.pointerDown(0, {20, 20}); // beside the box: nothing
    h.frames(2);
    EXPECT_EQ(w.presses->downs, 1);
    h.pointerUp(0, {20, 20});
    h.frame();
}

TEST(PhysicsRaycaster, AnOverlayCanvasInFrontTakesThePress) {
    engine::testing::Harness h;
    World w(h);
    Node& canvas = h.root("Canvas");
    rectData(canvas);
    canvas.addComponent<Canvas>();
    canvas.addComponent<GraphicRaycaster>();
    Node& cover = canvas.addChild("Cover");
    rectData(cover);
    // Anchors from 0 to 1 with no size delta stretch the cover over the whole canvas, so it holds
    // (400, 300).
    setAnchors(cover, {0, 0}, {1, 1});
    setSizeDelta(cover, {0, 0});
    cover.addComponent<Image>();
    h.frame();
    h.pointerDown(0, {400, 300});
    h.frames(2);
    EXPECT_EQ(w.presses->downs, 0);
    // Only the second press can raise the count from 0 to 1, with the cover now inactive.
    cover.setActive(false);
    h.pointerUp(0, {400, 300});
    h.frame();
    h.pointerDown(0, {400, 300});
    h.frames(2);
    EXPECT_EQ(w.presses->downs, 1);
}

/*
 * Tests how pointer and touch input becomes events on components. The small handler classes append
 * the event and node name to a log that the fixture owns, and the press, move and release helpers
 * each inject one input and run one frame. Comparing the whole log checks order as well as
 * content. The tests cover the click and drag threshold, the climb to the nearest handler,
 * hovering, several pointers, handlers that throw or destroy their node, selection and the choice
 * between event systems.
 */
#include "UiTestKit.h"

#include <stdexcept>

using namespace engine;
using engine::testing::Harness;
using uitest::Recorder;

namespace {

using Events = std::vector<std::string>;

// Takes presses and clicks but no drags, so a drag that begins on it has to find its handler
// further up or gets none.
class ClickOnly : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
    ENGINE_COMPONENT(ClickOnly)
public:
    // Must be set before the first event arrives, as listen() does, because the handlers write
    // straight through it.
    Events* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("Down@" + node().name()); }
    void OnPointerUp(PointerEventData&) override { log->push_back("Up@" + node().name()); }
    void OnPointerClick(PointerEventData&) override { log->push_back("Click@" + node().name()); }
};

// Counterpart of ClickOnly: hears drags but not the press that starts them.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT(DragOnly)
public:
    Events* log = nullptr;
    void OnBeginDrag(PointerEventData&) override { log->push_back("BeginDrag@" + node().name()); }
    void OnDrag(PointerEventData&) override { log->push_back("Drag@" + node().name()); }
    void OnEndDrag(PointerEventData&) override { log->push_back("EndDrag@" + node().name()); }
};

class Hover : public Component, public IPointerEnterHandler, public IPointerExitHandler {
    ENGINE_COMPONENT(Hover)
public:
    Events* log = nullptr;
    void OnPointerEnter(PointerEventData&) override { log->push_back("Enter@" + node().name()); }
    void OnPointerExit(PointerEventData&) override { log->push_back("Exit@" + node().name()); }
};

class Thrower : public Component, public IPointerDownHandler {
    ENGINE_COMPONENT(Thrower)
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
};

class SelfDestroyer : public Component, public IPointerDownHandler, public IPointerClickHandler {
    ENGINE_COMPONENT(SelfDestroyer)
public:
    // The component is gone when this returns, together with its node, so the event system may use
    // neither afterwards.
    void OnPointerDown(PointerEventData&) override { destroyImmediate(&node()); }
    void OnPointerClick(PointerEventData&) override { ADD_FAILURE() << "a destroyed target heard a click"; }
};

// An overlay canvas with an event system and a 100 × 100 target centred at (200, 200).
struct Pointer : ::testing::Test {
    Harness h;
    Events log;
    Node* canvas = nullptr;
    Node* target = nullptr;
    EventSystem* events = nullptr;

    void SetUp() override {
        canvas = &uitest::overlayCanvas(h);
        events = &uitest::eventSystem(h);
        target = &uitest::imageBox(*canvas, "Target", {200, 200}, {100, 100});
        h.frame();
    }
    // Adds a handler and points it at the shared log; T needs a log member.
    template <class T> T* listen(Node& n) {
        T* t = n.addComponent<T>();
        t->log = &log;
        return t;
    }
    void press(glm::vec2 at, int button = 0) {
        h.pointerDown(button, at);
        h.frame();
    }
    void move(glm::vec2 at) {
        h.pointerMove(at);
        h.frame();
    }
    void release(glm::vec2 at, int button = 0) {
        h.pointerUp(button, at);
        h.frame();
    }
};

} // namespace

TEST_F(Pointer, AClickIsPressAndReleaseWithinTheDragThreshold) {
    // The threshold lies between 9.5 and 11 pixels. The target spans x 150 to 250 and the press is
    // at 180, so even the 40-pixel move ends on it, at 220: the click is missing because of the
    // drag, not because the pointer left.
    struct Case {
        float moveBy;
        Events expected;
    } cases[] = {
        {0, {"Down@Target", "Up@Target", "Click@Target"}},
        {5, {"Down@Target", "Up@Target", "Click@Target"}},
        {9.5f, {"Down@Target", "Up@Target", "Click@Target"}},
        {11, {"Down@Target", "BeginDrag@Target", "Drag@Target", "Up@Target", "EndDrag@Target"}},
        {40, {"Down@Target", "BeginDrag@Target", "Drag@Target", "Up@Target", "EndDrag@Target"}},
    };
    listen<Recorder>(*target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveBy);
        log.clear();
        press({180, 200});
        move({180 + c.moveBy, 200});
        release({180 + c.moveBy, 200});
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(Pointer, EveryMoveOfADragIsADragEvent) {
    listen<Recorder>(*target);
    press({180, 200});
    // 5 pixels from the press is still below the threshold. The next move, 20 away, gives
    // BeginDrag and the first Drag together, and the one after it the second Drag.
    move({185, 200});
    move({200, 200});
    move({210, 210});
    move({210, 210}); // no movement, no drag event
    release({210, 210});
    EXPECT_EQ(log, (Events{"Down@Target", "BeginDrag@Target", "Drag@Target", "Drag@Target", "Up@Target",
                           "EndDrag@Target"}));
}

TEST_F(Pointer, EventsGoUpTheHierarchyToTheFirstHandler) {
    listen<Recorder>(*target);
    Node& label = uitest::imageBox(*target, "Label", {50, 50}, {60, 20});
    Node& icon = uitest::imageBox(*target, "Icon", {80, 80}, {20, 20});
    listen<ClickOnly>(icon);
    // The label covers this point but has no handler, so the events climb to the target. The icon,
    // centred at 150 + 80 = 230, has its own handler and keeps them.
    press({200, 200});
    release({200, 200});
    press({230, 230});
    release({230, 230});
    EXPECT_EQ(log,
              (Events{"Down@Target", "Up@Target", "Click@Target", "Down@Icon", "Up@Icon", "Click@Icon"}));

    // A switched-off handler does not count: the event goes on up.
    log.clear();
    icon.getComponent<ClickOnly>()->setEnabled(false);
    press({230, 230});
    release({230, 230});
    EXPECT_EQ(log, (Events{"Down@Target", "Up@Target", "Click@Target"}));
    (void)label;
}

TEST_F(Pointer, APressHolderThatIsNotDraggedHearsUpWhenTheDragStarts) {
    listen<DragOnly>(*target);
    Node& button = uitest::imageBox(*target, "Button", {50, 50}, {40, 40});
    listen<ClickOnly>(button);
    press({200, 200});
    // 30 pixels start the drag. The button holds the press but the target takes the drag, so the
    // button hears Up right after BeginDrag and gets no Click; the release then brings only
    // EndDrag.
    move({230, 200});
    move({240, 200});
    release({240, 200});
    EXPECT_EQ(log, (Events{"Down@Button", "BeginDrag@Target", "Up@Button", "Drag@Target", "Drag@Target",
                           "EndDrag@Target"}));
}

TEST_F(Pointer, ReleasingOverSomethingElseIsNoClick) {
    listen<ClickOnly>(*target);
    Node& other = uitest::imageBox(*canvas, "Other", {500, 200}, {100, 100});
    listen<ClickOnly>(other);
    press({200, 200});
    move({500, 200});
    // Up goes to the node that was pressed, not to the one under the pointer; a click needs the
    // two to be the same.
    release({500, 200});
    EXPECT_EQ(log, (Events{"Down@Target", "Up@Target"}));
}

TEST_F(Pointer, TheFrontMostHitTakesThePressEvenWithoutAHandler) {
    listen<Recorder>(*target);
    // Added later, so it lies in front of the target, from 175 to 225. Events climb to parents,
    // not to siblings behind, and so the press reaches nobody; (240, 240) is outside the cover.
    uitest::imageBox(*canvas, "Cover", {200, 200}, {50, 50});
    press({200, 200});
    release({200, 200});
    EXPECT_TRUE(log.empty());
    press({240, 240});
    release({240, 240});
    EXPECT_EQ(log, (Events{"Down@Target", "Up@Target", "Click@Target"}));
}

TEST_F(Pointer, TheMiddleButtonDragsAsItsOwnPointer) {
    auto* r = listen<Recorder>(*target);
    press({180, 200}, 2);
    move({220, 200});
    release({220, 200}, 2);
    EXPECT_EQ(log, (Events{"Down@Target", "BeginDrag@Target", "Drag@Target", "Up@Target", "EndDrag@Target"}));
    // Five events, each carrying button 2.
    EXPECT_EQ(r->buttons, (std::vector<int>{2, 2, 2, 2, 2}));
}

TEST_F(Pointer, FingersArePointersOfTheirOwn) {
    listen<Recorder>(*target);
    Node& other = uitest::imageBox(*canvas, "Other", {500, 200}, {100, 100});
    listen<Recorder>(other);
    // Finger 1 stays still and ends in a click while finger 2 moves 30 pixels and drags. Both lift
    // in the same frame, and neither gesture disturbs the other.
    h.input().injectTouch(1, TouchPhase::Began, {200, 200});
    h.frame();
    h.input().injectTouch(2, TouchPhase::Began, {500, 200});
    h.frame();
    h.input().injectTouch(2, TouchPhase::Moved, {530, 200});
    h.frame();
    h.input().injectTouch(1, TouchPhase::Ended, {200, 200});
    h.input().injectTouch(2, TouchPhase::Ended, {530, 200});
    h.frame();
    h.frame();
    EXPECT_EQ(log, (Events{"Down@Target", "Down@Other", "BeginDrag@Other", "Drag@Other", "Up@Target",
                           "Click@Target", "Up@Other", "EndDrag@Other"}));
}

TEST_F(Pointer, EnterAndExitFollowTheHoveredNodes) {
    listen<Hover>(*target);
    Node& inner = uitest::imageBox(*target, "Inner", {50, 50}, {20, 20});
    listen<Hover>(inner);
    // The target spans 150 to 250 and the inner node 190 to 210. Moving onto the inner node gives
    // no Exit for the target, because hovering a child still counts as hovering its parent; only
    // the move to 600 leaves it.
    move({160, 160});
    move({200, 200});
    move({170, 170});
    move({600, 600});
    EXPECT_EQ(log, (Events{"Enter@Target", "Enter@Inner", "Exit@Inner", "Exit@Target"}));
}

TEST_F(Pointer, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    // Added ahead of the recorder on the same node, so an exception that ended the round could
    // leave the recorder without its Down.
    target->addComponent<Thrower>();
    listen<Recorder>(*target);
    press({200, 200});
    release({200, 200});
    EXPECT_EQ(log, (Events{"Down@Target", "Up@Target", "Click@Target"}));
    EXPECT_TRUE(h.logged("event handler on Target: boom"));
}

TEST_F(Pointer, AHandlerMayDestroyItsOwnNode) {
    Node& doomed = uitest::imageBox(*canvas, "Doomed", {500, 200}, {100, 100});
    doomed.addComponent<SelfDestroyer>();
    listen<Recorder>(*target);
    press({500, 200});
    // The pressed node is already destroyed, so this 30-pixel move and the release must cope
    // without it. The later press on the target shows that the pointer still works.
    move({530, 200});
    release({530, 200});
    press({200, 200});
    release({200, 200});
    EXPECT_EQ(log, (Events{"Down@Target", "Up@Target", "Click@Target"}));
    EXPECT_EQ(uitest::frontAt(h, {500, 200}), "(nothing)");
}

TEST_F(Pointer, PressingSelectsAndPressingElsewhereClearsTheSelection) {
    auto* button = target->addComponent<Button>();
    press({200, 200});
    release({200, 200});
    EXPECT_EQ(events->currentSelectedGameObject(), target);
    EXPECT_EQ(button->currentState(), Selectable::State::Selected);
    // No widget is under this point, so the press clears the selection and the button goes back to
    // Normal.
    press({700, 600});
    release({700, 600});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);

    button->select();
    EXPECT_EQ(events->currentSelectedGameObject(), target);
    events->setSelectedGameObject(nullptr);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(Pointer, OnlyTheFirstEventSystemWorks) {
    Node& second = h.root("Second");
    auto* other = second.addComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), events);
    listen<ClickOnly>(*target);
    press({200, 200});
    release({200, 200});
    EXPECT_EQ(log, (Events{"Down@Target", "Up@Target", "Click@Target"}));
    // The second system takes over once the first is off. A single set of events in both halves
    // shows that the two do not handle the same input twice.
    events->setEnabled(false);
    EXPECT_EQ(EventSystem::current(), other);
    log.clear();
    press({200, 200});
    release({200, 200});
    EXPECT_EQ(log, (Events{"Down@Target", "Up@Target", "Click@Target"}));
}

TEST_F(Pointer, ATargetOnACameraCanvasIsPressedAtItsScreenPlace) {
    Node& camNode = h.root("Camera");
    camNode.setLocalPosition({0, 0, -10});
    auto* cam = camNode.addComponent<Camera>();
    auto* c = canvas->getComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    c->worldCamera = cam;
    c->planeDistance = 10;
    listen<Recorder>(*target);
    // Lets the canvas move to the camera's plane before the press. The plane fills the view, so
    // the target keeps its place on the screen.
    h.frame();
    press({200, 200});
    move({230, 200});
    release({230, 200});
    EXPECT_EQ(log, (Events{"Down@Target", "BeginDrag@Target", "Drag@Target", "Up@Target", "EndDrag@Target"}));
    EXPECT_TRUE(events->isPointerOverGameObject());
}

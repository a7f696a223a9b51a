/*
 * Drags blocks with a simulated pointer and checks where they end up: in a body, after another
 * block, in an operation's input, loose in the environment, or destroyed. A press can become a
 * drag, a context menu request or a plain click, depending on movement, time and button. The
 * results are read from the node tree, as a block's place in a program is its parent and its
 * sibling index. While a drag is under way the drag manager holds the current drag and the spot it
 * would drop on, and both are expected to be empty afterwards.
 */
#include "EditorFixture.h"
#include "EngineCore/ZR_Block.h"
#include "editor/ZR_DragOperation.h"
#include "editor/ZR_SpotBlockInput.h"
#include "platform/ui/Outline.h"

using namespace engine;
using namespace avicle;
using avicle::testing::EditorFixture;

namespace {
// Stands in as a listener that counts how often the drag event is raised.
struct MoveCount {
    int moves = 0;
    void count() { ++moves; }
};
} // namespace

TEST_F(EditorFixture, AClickNeverMovesABlock) {
    Node& loop = block("ZR_Ins_Repeat", nullptr, {60, -60});
    Node& move = block("ZR_Ins_MoveForward", &body(loop));
    h.frames(3);
    const glm::vec3 before = move.position();
    MoveCount counter;
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnDrag, &counter, &MoveCount::count);
    click(topLeft(move) + glm::vec2(12, -12));
    EXPECT_EQ(counter.moves, 0); // a still pointer is no drag
    // The manager outlives this test while the counter is a local, so it has to be taken off the
    // list before it goes out of scope.
    ZR_MainEventsManager::Instance().StopListening(ZREventTypes::OnDrag, &counter, &MoveCount::count);
    EXPECT_EQ(move.parent(), &body(loop));
    // Being back under the same parent isn't enough: exact equality shows that the block didn't
    // shift by even a pixel.
    EXPECT_EQ(move.position(), before);
    EXPECT_FALSE(manager().isDragging);
    EXPECT_EQ(manager().CurrentDrag(), nullptr);
}

TEST_F(EditorFixture, HoldingStillAsksForTheContextMenuEvery06Seconds) {
    Node& move = block("ZR_Ins_MoveForward");
    h.frames(2);
    const glm::vec2 grip = topLeft(move) + glm::vec2(12, -12);
    h.pointerDown(0, grip);
    // Times count from the press and the requests add up. The hold fires at 0.6 and again at 1.2,
    // so there is still one at 1.15 and there are two at 1.30.
    struct Step {
        double until; // seconds since the press
        int requests;
    } steps[] = {{0.55, 0}, {0.65, 1}, {1.15, 1}, {1.30, 2}};
    // Not reset between steps, since it is all one unbroken press.
    double held = 0.0;
    for (const Step& s : steps) {
        while (held < s.until) {
            h.frame();
            held += h.frameTime();
        }
        SCOPED_TRACE(s.until);
        EXPECT_EQ(menus().requestCount, s.requests);
    }
    // Index 0 is the block menu.
    EXPECT_EQ(menus().lastRequestedMenu, 0);
    EXPECT_EQ(menus().lastRequestTarget(), move.getComponent<ZR_Block>());
    h.pointerUp(0, grip);
    h.frames(2);
    EXPECT_EQ(move.parent(), env);
}

TEST_F(EditorFixture, MovingBeforeTheHoldEndsAsksForNoMenu) {
    Node& move = block("ZR_Ins_MoveForward");
    h.frames(2);
    const glm::vec2 grip = topLeft(move) + glm::vec2(12, -12);
    h.pointerDown(0, grip);
    // This wait has to be shorter than the 0.6 second hold and the one after the move longer, or
    // the test would show nothing. At 60 frames a second they are 0.33 and 1 second.
    h.frames(20);
    h.pointerMove(grip + glm::vec2(30, 0));
    h.frames(60);
    EXPECT_EQ(menus().requestCount, 0);
    h.pointerUp(0, grip + glm::vec2(30, 0));
    h.frames(2);
}

TEST_F(EditorFixture, TheSecondaryButtonAsksAtOnce) {
    Node& move = block("ZR_Ins_MoveForward");
    h.frames(2);
    const glm::vec2 grip = topLeft(move) + glm::vec2(12, -12);
    h.pointerDown(1, grip);
    // One frame is enough: the secondary button doesn't wait for the hold and starts no drag.
    h.frame();
    EXPECT_EQ(menus().requestCount, 1);
    EXPECT_EQ(menus().lastRequestTarget(), move.getComponent<ZR_Block>());
    EXPECT_EQ(manager().CurrentDrag(), nullptr);
    h.pointerUp(1, grip);
    h.frame();
}

TEST_F(EditorFixture, BlocksDropFirstIntoABodyOrRightAfterABlock) {
    Node& loop = block("ZR_Ins_Repeat", nullptr, {40, -40});
    Node& first = block("ZR_Ins_MoveUp", nullptr, {40, -400});
    Node& second = block("ZR_Ins_MoveDown", nullptr, {300, -400});
    Node& third = block("ZR_Ins_MoveBackward", nullptr, {300, -500});
    h.frames(3);
    Node& inside = body(loop);
    // Into an empty body.
    dragBlockTo(first, topLeft(inside));
    ASSERT_EQ(first.parent(), &inside);
    // Into a body that holds one: before it.
    dragBlockTo(second, topLeft(inside) + glm::vec2(5, 0));
    ASSERT_EQ(second.parent(), &inside);
    EXPECT_EQ(second.siblingIndex(), 0);
    EXPECT_EQ(first.siblingIndex(), 1);
    h.frames(3);
    // On the strip below `second`: right after it, `first` one place down.
    Node& strip = *second.child(second.childCount() - 1);
    dragBlockTo(third, topLeft(strip));
    ASSERT_EQ(third.parent(), &inside);
    EXPECT_EQ(second.siblingIndex(), 0);
    EXPECT_EQ(third.siblingIndex(), 1);
    EXPECT_EQ(first.siblingIndex(), 2);
    // The ghost that marks the drop place is taken out of the tree, so it doesn't count as a
    // sibling in the body.
    EXPECT_EQ(h.find("GhostBlock")->parent(), nullptr);
}

TEST_F(EditorFixture, ABlockOverItsOwnBodyShowsNoGhost) {
    Node& loop = block("ZR_Ins_Repeat", nullptr, {40, -40});
    h.frames(3);
    // Where the body lies relative to the block's own corner, measured before the drag because
    // both move together.
    const glm::vec2 offset = topLeft(body(loop)) - topLeft(loop);
    // Dragged so that its corner lies where its own body was: the body moves along.
    dragBlockTo(loop, topLeft(loop) + offset, false);
    Node* ghost = h.find("GhostBlock");
    // The ghost may be missing, inactive or elsewhere; only an active ghost inside the dragged
    // block's own body is wrong. A drop there would make the block its own descendant.
    EXPECT_FALSE(ghost && ghost->activeSelf() && ghost->parent() == &body(loop));
    EXPECT_EQ(manager().CurrentSpot(), nullptr);
    // The drag above was left unreleased so that the state in mid-drag could be checked; here it
    // ends where the pointer already is.
    h.pointerUp(0, h.input().mousePosition());
    h.frames(2);
    EXPECT_EQ(loop.parent(), env);
}

TEST_F(EditorFixture, ABlockTakesItsNestedBlocksAlongAndLeavesTheRest) {
    Node& t = block("ZR_Ins_WhenPlayClicked", nullptr, {40, -40});
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    Node& nested = block("ZR_Ins_MoveUp", &body(loop));
    // Follows the loop in the same body, so it shows that a drag takes what is inside a block but
    // not what comes after it.
    Node& after = block("ZR_Ins_MoveDown", &body(t));
    h.frames(4);
    dragBlockTo(loop, {700, 300});
    EXPECT_EQ(loop.parent(), env);
    EXPECT_EQ(nested.parent(), &body(loop));
    EXPECT_EQ(after.parent(), &body(t));
    // The dropped block lies at depth 0 in its parent, level with the other blocks.
    EXPECT_EQ(loop.localPosition().z, 0.0f);
}

TEST_F(EditorFixture, DroppedOutsideEveryEnvironmentABlockIsGone) {
    Node& loop = block("ZR_Ins_Repeat", nullptr, {40, -40});
    // These references turn false when their nodes are destroyed. The nested one must go too, as
    // it is part of the block that was dropped.
    Ref<Node> nested = &block("ZR_Ins_MoveUp", &body(loop));
    Ref<Node> gone = &loop;
    h.frames(3);
    // Over the palette.
    dragBlockTo(loop, {100, 300});
    EXPECT_FALSE(gone);
    EXPECT_FALSE(nested);
}

TEST_F(EditorFixture, ATriggerNeverSnaps) {
    Node& loop = block("ZR_Ins_Repeat", nullptr, {40, -40});
    Node& t = block("ZR_Ins_WhenPlayClicked", nullptr, {40, -400});
    h.frames(3);
    // Exactly the point where an ordinary block would snap into the body, so only the block's kind
    // makes the difference.
    const glm::vec2 target = topLeft(body(loop));
    dragBlockTo(t, target, false);
    Node* ghost = h.find("GhostBlock");
    EXPECT_TRUE(!ghost->activeInHierarchy() || ghost->parent() == nullptr);
    h.pointerUp(0, h.input().mousePosition());
    h.frames(2);
    EXPECT_EQ(t.parent(), env);
    // Where it was let go (the first move's pixels aside), not 20 in like a nested block.
    EXPECT_NEAR(topLeft(t).x, target.x, 3.0f);
}

TEST_F(EditorFixture, AnOperationStandsInItsInputAndGivesItBack) {
    Node& move = block("ZR_Ins_MoveForward", nullptr, {40, -40});
    Node& sum = block("ZR_Op_Sum", nullptr, {40, -300});
    h.frames(3);
    Node& input = *header(move).child(1);
    // The input's place among its siblings. The operation has to take over this index, and the
    // input has to return to it, or the header's parts would change order.
    const int index = input.siblingIndex();
    auto* outline = input.getComponent<Outline>();
    dragBlockTo(sum, topLeft(input), false);
    EXPECT_TRUE(outline->enabled()); // the target lights up while the operation is near
    h.pointerUp(0, h.input().mousePosition());
    h.frames(3);
    ASSERT_EQ(sum.parent(), &header(move));
    EXPECT_EQ(sum.siblingIndex(), index);
    // The input is only switched off, not destroyed, so it can come back later.
    EXPECT_FALSE(input.activeSelf());
    EXPECT_FALSE(outline->enabled());
    // The operation remembers which input it replaced; that is how it can give it back.
    EXPECT_EQ(sum.getComponent<ZR_DragOperation>()->UsedSpot(), input.getComponent<ZR_SpotBlockInput>());

    // Pulled out again: the input is back where the operation stood.
    dragBlockTo(sum, {700, 200});
    EXPECT_EQ(sum.parent(), env);
    EXPECT_TRUE(input.activeSelf());
    EXPECT_EQ(input.siblingIndex(), index);

    // Put back in and deleted: the input is back too.
    dragBlockTo(sum, topLeft(input));
    ASSERT_EQ(sum.parent(), &header(move));
    // Destroyed without a drag, so the input has to be restored by the operation's removal itself
    // and not by the pointer handling.
    h.engine().destroy(&sum);
    h.frames(2);
    EXPECT_TRUE(input.activeSelf());
    EXPECT_EQ(input.siblingIndex(), index);
}

TEST_F(EditorFixture, TheLoaderPlacesAnOperationWithoutAMove) {
    Node& move = block("ZR_Ins_MoveForward", nullptr, {40, -40});
    Node& sum = block("ZR_Op_Sum", nullptr, {40, -300});
    h.frames(3);
    Node& input = *header(move).child(1);
    const int index = input.siblingIndex();
    // Set by hand in place of the search that a pointer move would do.
    manager().SetCurrentSpot(input.getComponent<ZR_SpotBlockInput>());
    auto* drag = sum.getComponent<ZR_DragOperation>();
    // Down and up follow each other with no move and no frame between them. The operation must go
    // into the current spot all the same, and at once, as the checks below also run without a
    // frame.
    drag->OnPointerDown();
    drag->OnPointerUp();
    EXPECT_EQ(sum.parent(), &header(move));
    EXPECT_EQ(sum.siblingIndex(), index);
    EXPECT_FALSE(input.activeSelf());
    // The spot is used up by the drop; if it stayed set, the next block placed this way could land
    // in the same input.
    EXPECT_EQ(manager().CurrentSpot(), nullptr);
}

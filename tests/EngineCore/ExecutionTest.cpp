/*
 * Builds small block programs, plays them on a drone and steps the engine frame by frame to pin
 * down how a stack runs. A tree of blocks is flattened into an array that a pointer walks; jumps
 * between entries make the loops, conditions and breaks. The tests build the blocks first and run
 * a frame so that this array exists, then play, and step frames to let the program act. Results
 * are read from the drone's position, the stack's pointer and active flag, the outlines and the
 * instructions' own counters. The drone starts at height 1, so one default upward move shows as y
 * = 2.
 */
#include "BlockFixture.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_If.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Repeat.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SlideForward.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Wait.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_TargetObject.h"
#include "EngineCore/ZR_TargetObjectSpacecraft3D.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Outline.h"

using namespace engine;
using namespace avicle;
using avicle::testing::BlockFixture;

namespace {
// Counts how often each event arrives. The block passed along is ignored, because the tests ask
// only whether a run announces its start and end exactly once.
struct Events {
    int starts = 0, ends = 0;
    void start(I_ZR_Block*) { ++starts; }
    void end(I_ZR_Block*) { ++ends; }
};
} // namespace

// Pins the layout the rest of execution depends on: a loop takes one entry before its body and a
// second one after it, so that control comes back to the loop once its last child has run.
TEST_F(BlockFixture, FlattensTheWorkedExample) {
    Node& t = block("ZR_Ins_WhenPlayClicked", nullptr, "T");
    Node& a = block("ZR_Ins_MoveForward", &body(t), "A");
    Node& r = block("ZR_Ins_Repeat", &body(t), "R");
    Node& b = block("ZR_Ins_MoveUp", &body(r), "B");
    Node& c = block("ZR_Ins_MoveDown", &body(r), "C");
    Node& d = block("ZR_Ins_MoveBackward", &body(t), "D");
    h.frame();
    const auto& array = stack(t).InstructionsArray();
    std::vector<std::string> names;
    for (const auto& i : array)
        names.push_back(dynamic_cast<Component*>(i.get())->node().name());
    EXPECT_EQ(names, (std::vector<std::string>{"T", "A", "R", "B", "C", "R", "D"}));
    // A location is the array index to go to next. R stands at 2 and 5: its first location, 3,
    // enters the body at B, and its last, 6, leaves for D. A plain block has one location, the
    // entry after it, so D at index 6 gives 7, which is the array's size and means the end. The
    // trigger's last location is 0, back to the start.
    struct Case {
        Node* n;
        std::vector<int> locations;
        int last;
    } cases[] = {{&t, {1, 0}, 0}, {&a, {2}, 2}, {&r, {3, 6}, 6}, {&b, {4}, 4}, {&c, {5}, 5}, {&d, {7}, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n->name());
        EXPECT_EQ(instruction(*k.n).LocationsArray(), k.locations);
        EXPECT_EQ(instruction(*k.n).lastLocation(), k.last);
    }
}

// The trigger and three moves need four calls, well inside the 101 that one step may chain, so
// start, movement and end fall in the same frame.
TEST_F(BlockFixture, ThreeMovesFinishInTheFirstStepWithBothEvents) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    for (int i = 0; i < 3; ++i)
        block("ZR_Ins_MoveForward", &body(t));
    h.frame();
    Events ev;
    ZR_MainEventsManager::Instance().StartListening(ZREventTypesBlock::OnStackExecutionStart, &ev,
                                                    &Events::start);
    ZR_MainEventsManager::Instance().StartListening(ZREventTypesBlock::OnStackExecutionEnd, &ev,
                                                    &Events::end);
    play();
    // Play only marks the stack as active. The blocks run in the next frame's step, which is why
    // the position is read after another frame.
    EXPECT_TRUE(stack(t).IsActive());
    h.frame();
    EXPECT_NEAR(drone->position().z, 3.0f, 1e-4);
    EXPECT_EQ(ev.starts, 1);
    EXPECT_EQ(ev.ends, 1);
    EXPECT_FALSE(stack(t).IsActive());
    // A finished run leaves the pointer at the trigger, ready for the next Play.
    EXPECT_EQ(stack(t).Pointer(), 0);
}

// A loop without an end must not hang the frame: the step gives up after its quota of calls and
// carries on from the same place in the next frame.
TEST_F(BlockFixture, AForeverLoopRunsAtMost101CallsAFrameUntilStop) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& loop = block("ZR_Ins_RepeatForever", &body(t));
    block("ZR_Ins_MoveForward", &body(loop));
    h.frame();
    play();
    float before = drone->position().z;
    for (int frame = 0; frame < 6; ++frame) {
        h.frame();
        // 101 calls a frame: the step's own and 100 chained, half of them moves.
        const float moved = drone->position().z - before;
        // Loop and move calls alternate. The trigger takes one call of the first frame, leaving
        // 100 for 50 moves; later frames have 101 calls and so give 50 or 51 moves, depending on
        // which of the two comes first. The bounds allow for both, plus rounding.
        EXPECT_GE(moved, 49.9f);
        EXPECT_LE(moved, 51.1f);
        before = drone->position().z;
    }
    EXPECT_TRUE(stack(t).IsActive());
    stop();
    h.frame();
    EXPECT_FALSE(stack(t).IsActive());
    EXPECT_NEAR(drone->position().z, before, 1e-4);
}

TEST_F(BlockFixture, AWaitOfOneSecondEndsAbout61FramesAfterItIsReached) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_Wait", &body(t));
    block("ZR_Ins_MoveForward", &body(t));
    h.frame();
    play();
    h.frame(); // the wait is reached in this step
    int frames = 0;
    // The move covers one unit, so passing 0.5 means it has run. The limit of 200 frames makes a
    // wait that does not end fail the test instead of hanging it.
    while (drone->position().z < 0.5f && frames < 200) {
        h.frame();
        ++frames;
    }
    // The frame that reaches the wait loads the counter. Sixty more frames of 1/60 s bring it to
    // about zero, and the move follows one or two frames later, depending on rounding.
    EXPECT_GE(frames, 61);
    EXPECT_LE(frames, 62);
}

TEST_F(BlockFixture, PlayWhileRunningChangesNothingAndStopResets) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& wait = block("ZR_Ins_Wait", &body(t));
    type(wait, 0, "5");
    block("ZR_Ins_MoveForward", &body(t));
    h.frame();
    play();
    h.frames(30);
    auto& w = *wait.getComponent<ZR_Ins_Wait>();
    // The first of the 30 frames loads 5 and the other 29 count down, so about 4.52 seconds are
    // left here.
    const float left = w._counter;
    EXPECT_LT(left, 5.0f);
    play(); // neither restarts nor disturbs the run
    h.frame();
    // A restart would have loaded 5 again, so a smaller value proves that the second Play left the
    // countdown alone.
    EXPECT_LT(w._counter, left);
    EXPECT_EQ(stack(t).Pointer(), 1);

    // Stop takes effect at once, with no frame in between: the pointer returns to the trigger and
    // the wait is armed to load its counter afresh.
    stop();
    EXPECT_FALSE(stack(t).IsActive());
    EXPECT_EQ(stack(t).Pointer(), 0);
    EXPECT_TRUE(w._firstPlay);
    EXPECT_FLOAT_EQ(w._counter, 0.0f);
    play();
    h.frame();
    h.frame();
    // The first frame after Play reaches the wait and loads 5; the second takes off 1/60, leaving
    // about 4.983.
    EXPECT_NEAR(w._counter, 5.0f - 1.0f / 60.0f, 1e-3); // from the first instruction again
}

// The break sits in an if inside the loop and jumps out of both. The if has been entered by then,
// so its first-play flag must be set again on the way out, or the next arrival would find it in
// its entered state.
TEST_F(BlockFixture, BreakReArmsEnclosingIfsAndLeavesTheLoop) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    Node& cond = block("ZR_Ins_If", &body(loop));
    type(cond, 0, "1");
    block("ZR_Ins_BreakLoop", &body(cond));
    block("ZR_Ins_MoveForward", &body(loop)); // never reached
    block("ZR_Ins_MoveUp", &body(t));         // right after the loop
    h.frame();
    play();
    h.frame();
    // No forward movement shows that the rest of the loop body was skipped, and one upward move
    // that the program resumed right after the loop.
    EXPECT_NEAR(drone->position().z, 0.0f, 1e-4);
    EXPECT_NEAR(drone->position().y, 2.0f, 1e-4);
    EXPECT_TRUE(cond.getComponent<ZR_Ins_If>()->_isFirstPlay);
    EXPECT_FALSE(stack(t).IsActive());
}

// The return sits inside an if, with a further move behind it. Only the move before the return may
// count, so a run adds exactly 1 to z.
TEST_F(BlockFixture, StopThisProgramEndsTheRunAndPlayRunsItAgain) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& cond = block("ZR_Ins_If", &body(t));
    type(cond, 0, "1");
    block("ZR_Ins_MoveForward", &body(cond));
    Node& ret = block("ZR_Ins_Return", &body(cond));
    block("ZR_Ins_MoveForward", &body(t));
    h.frame();
    Events ev;
    ZR_MainEventsManager::Instance().StartListening(ZREventTypesBlock::OnStackExecutionEnd, &ev,
                                                    &Events::end);
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
    EXPECT_FALSE(stack(t).IsActive());
    EXPECT_EQ(stack(t).Pointer(), 0);
    // The block that ended the run must not stay lit, although the run did not reach the end of
    // the array by itself.
    EXPECT_FALSE(outlined(ret));
    EXPECT_EQ(ev.ends, 1);
    play(); // no Stop needed: the next Play runs it from the start
    h.frame();
    // One unit from the first run and one from the second. The if is entered again, so leaving it
    // through the return has not left it in its entered state.
    EXPECT_NEAR(drone->position().z, 2.0f, 1e-4);
    EXPECT_FALSE(stack(t).IsActive());
}

TEST_F(BlockFixture, StopThisProgramEndsEvenAVeryLongProgram) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_Return", &body(t));
    h.frame();
    // A program longer than the return's far jump: it must not land inside it.
    std::vector<Ref<I_ZR_Instruction>> array = stack(t).InstructionsArray();
    // The return entry is repeated up to 10001 entries. A step makes 101 calls, so it could not
    // walk to the end one entry at a time; a stack that is inactive after one frame was ended by
    // the jump itself.
    array.resize(10001, array.back());
    stack(t).SetInstructionsArray(array);
    play();
    h.frame();
    EXPECT_FALSE(stack(t).IsActive());
    EXPECT_NEAR(drone->position().z, 0.0f, 1e-4);
}

// Both stacks act on the same drone in the same frame, so the forward move of one and the upward
// move of the other add up.
TEST_F(BlockFixture, TwoTriggersRunAsTwoStacks) {
    Node& first = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_MoveForward", &body(first));
    Node& second = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_MoveUp", &body(second));
    h.frame();
    EXPECT_EQ(manager().blocksStacksArray.size(), 2u);
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
    EXPECT_NEAR(drone->position().y, 2.0f, 1e-4);
}

TEST_F(BlockFixture, ATriggerAddedLaterRunsOnlyOnceAdded) {
    // This frame runs before the trigger exists, so the trigger is not on the manager's run list
    // when Play comes. The stack becomes active but is not stepped until it is added.
    h.frame();
    Node& t = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_MoveForward", &body(t));
    h.frame();
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 0.0f, 1e-4);
    manager().AddToBlocksStackArray(&stack(t), manager()._targetObjectsList.front().get());
    manager().AddToBlocksStackArray(&stack(t), nullptr); // already there: nothing
    EXPECT_EQ(manager().blocksStacksArray.size(), 1u);
    release(); // the drop that added it re-flattens the stack with its target
    h.frame(); // still active from the Play above
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
}

// The pointer is an index, so a block added behind it changes the array's length but not what the
// stack is waiting on. The new block must take on the look of a running stack.
TEST_F(BlockFixture, ABlockDroppedIntoARunningStackLightsUp) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& wait = block("ZR_Ins_Wait", &body(t));
    type(wait, 0, "10");
    h.frame();
    play();
    h.frame();
    Node& late = block("ZR_Ins_MoveForward", &body(t));
    // Gives the new block a frame to start up before the release makes the stack flatten itself
    // again.
    h.frame();
    release();
    EXPECT_EQ(stack(t).InstructionsArray().size(), 3u);
    EXPECT_EQ(stack(t).Pointer(), 1); // keeps its index
    EXPECT_TRUE(header(late).getComponent<Outline>()->enabled());
}

TEST_F(BlockFixture, ASpacecraftShootsACopyOfItsBullet) {
    Node& craft = h.root("Craft");
    craft.setLocalEulerAngles({0, 90, 0}); // facing +x
    Node& bullet = craft.addChild("Bullet");
    // The craft is turned by 90 degrees about Y, so one unit along its own z puts the bullet one
    // unit along the world's x.
    bullet.setLocalPosition({0, 0, 1});
    bullet.addComponent<Rigidbody>()->useGravity = false;
    // The bullet in the scene is only a model to copy. It stays inactive, and the copy has to be
    // activated when it is shot.
    bullet.setActive(false);
    auto* target = craft.addComponent<ZR_TargetObjectSpacecraft3D>();
    h.frame();
    target->Shoot();
    Node* shot = h.engine().findByName("Bullet(Clone)");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->activeSelf());
    // Read before another frame runs, while the push has not yet moved the copy away from the
    // original.
    EXPECT_NEAR(glm::distance(shot->position(), bullet.position()), 0.0f, 1e-4);
    h.frames(3);
    EXPECT_GT(shot->getComponent<Rigidbody>()->velocity().x, 1.0f); // pushed along the craft's forward
    // The copy is destroyed about a second after the shot. A Ref then reads as empty, whereas the
    // plain pointer would be left dangling.
    Ref<Node> ref = shot;
    h.seconds(1.1);
    EXPECT_FALSE(ref);
}

TEST_F(BlockFixture, AWaitInsideALoopWaitsEveryPass) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    type(loop, 0, "3");
    Node& wait = block("ZR_Ins_Wait", &body(loop));
    type(wait, 0, "0.5");
    block("ZR_Ins_MoveForward", &body(loop));
    h.frame();
    play();
    std::vector<int> movedAt;
    for (int frame = 1; frame <= 200 && movedAt.size() < 3; ++frame) {
        const float before = drone->position().z;
        h.frame();
        // A frame in which z grows by more than half a unit is one in which the move ran, so the
        // list holds the frame number of every pass's move.
        if (drone->position().z > before + 0.5f) movedAt.push_back(frame);
    }
    ASSERT_EQ(movedAt.size(), 3u);
    // Half a second at 60 frames a second before every move, not only the first.
    EXPECT_GE(movedAt[0], 31);
    // The gaps prove that the wait is armed again on each pass. If it kept its spent counter, the
    // second and third moves would follow the first almost at once.
    EXPECT_GE(movedAt[1] - movedAt[0], 30);
    EXPECT_GE(movedAt[2] - movedAt[1], 30);
    EXPECT_LE(movedAt[2], 100);
    h.frames(2);
    EXPECT_NEAR(drone->position().z, 3.0f, 1e-4);
    EXPECT_FALSE(stack(t).IsActive());
}

TEST_F(BlockFixture, AStepRunsExactly101InstructionCalls) {
    // forever { move 1; move 1 }: the calls run T, then F M M F M M ... 101 of them a frame.
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& loop = block("ZR_Ins_RepeatForever", &body(t));
    block("ZR_Ins_MoveForward", &body(loop));
    block("ZR_Ins_MoveForward", &body(loop));
    h.frame();
    play();
    for (int frame = 1; frame <= 4; ++frame) {
        h.frame();
        const int calls = 101 * frame - 1; // after the trigger's own call
        // The loop's call opens each group of three, so its share is a third of the calls, rounded
        // up. Frame 1 has 100 calls after the trigger: 34 for the loop and 66 moves. By frame 2
        // there are 201 calls: 67 and 134.
        const int loops = (calls + 2) / 3;
        EXPECT_FLOAT_EQ(drone->position().z, static_cast<float>(calls - loops)) << "frame " << frame;
    }
}

TEST_F(BlockFixture, AProgramOf100ChainedCallsEndsInItsFirstStepAnd101DoNot) {
    // The trigger's call counts too. With 100 moves a program needs 101 calls and just fits into a
    // step; with 101 moves it needs 102, and the last move waits for the next frame.
    struct Case {
        int moves;
        bool endsInOneStep;
    } cases[] = {{100, true}, {101, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        drone->setPosition({0, 1, 0});
        Node& t = trigger();
        for (int i = 0; i < c.moves; ++i)
            block("ZR_Ins_MoveForward", &body(t));
        h.frame();
        play();
        h.frame();
        EXPECT_EQ(!stack(t).IsActive(), c.endsInOneStep);
        // Both programs stand at 100 after one step. The next frame adds the missing move to the
        // longer one and must add nothing to the shorter.
        EXPECT_FLOAT_EQ(drone->position().z, 100.0f);
        h.frame();
        EXPECT_FLOAT_EQ(drone->position().z, static_cast<float>(c.moves));
        EXPECT_FALSE(stack(t).IsActive());
        // Destroying the trigger takes its body with it, so the next case's Play does not start
        // this program as well.
        h.engine().destroyImmediate(&t);
    }
}

TEST_F(BlockFixture, StopResetsIfRepeatAndSlide) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    type(loop, 0, "5");
    Node& cond = block("ZR_Ins_If", &body(loop));
    type(cond, 0, "1");
    Node& slide = block("ZR_Ins_SlideForward", &body(cond));
    type(slide, 0, "3");
    h.frame();
    play();
    h.frames(20); // inside the first pass: the if entered, the slide half-way through a unit
    auto& repeat = *loop.getComponent<ZR_Ins_Repeat>();
    auto& ifIns = *cond.getComponent<ZR_Ins_If>();
    auto& slideIns = *slide.getComponent<ZR_Ins_SlideForward>();
    // These checks come first because the ones after the stop prove something only if the counters
    // and flags had really left their resting values.
    ASSERT_EQ(repeat._counter, 1);
    ASSERT_FALSE(ifIns._isFirstPlay);
    ASSERT_FALSE(slideIns._firstPlay);
    ASSERT_GT(slideIns._timer, 0.0f);
    stop();
    // Stop must reach the blocks nested in the stack and not only the current one. A loop that
    // kept its count would run too few passes on the next Play.
    EXPECT_EQ(repeat._counter, 0);
    EXPECT_TRUE(ifIns._isFirstPlay);
    EXPECT_TRUE(slideIns._firstPlay);
    EXPECT_FLOAT_EQ(slideIns._timer, 0.0f);
    EXPECT_EQ(slideIns._counter, 0);
    EXPECT_EQ(stack(t).Pointer(), 0);
    EXPECT_FALSE(outlined(slide));
}

TEST_F(BlockFixture, BreakLeavesOnlyTheInnermostLoop) {
    // if 1 { repeat 3 { break; move up 1 }; move 1 }: the if outside the loop is left alone.
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& cond = block("ZR_Ins_If", &body(t));
    type(cond, 0, "1");
    Node& loop = block("ZR_Ins_Repeat", &body(cond));
    block("ZR_Ins_BreakLoop", &body(loop));
    block("ZR_Ins_MoveUp", &body(loop));
    block("ZR_Ins_MoveForward", &body(cond));
    h.frame();
    play();
    h.frame();
    // The forward move behind the loop ran, so the if's body went on after the break. The height
    // is still 1, so the block behind the break did not run.
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
    EXPECT_NEAR(drone->position().y, 1.0f, 1e-4);
    EXPECT_FALSE(stack(t).IsActive());
}

TEST_F(BlockFixture, ALoopLeftByBreakCountsAfreshWhenEnteredAgain) {
    // repeat 2 { repeat 3 { move 1; if 1 { break } } }: one move per inner entry.
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& outer = block("ZR_Ins_Repeat", &body(t));
    type(outer, 0, "2");
    Node& inner = block("ZR_Ins_Repeat", &body(outer));
    type(inner, 0, "3");
    block("ZR_Ins_MoveForward", &body(inner));
    Node& cond = block("ZR_Ins_If", &body(inner));
    type(cond, 0, "1");
    block("ZR_Ins_BreakLoop", &body(cond));
    h.frame();
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 2.0f, 1e-4);
    // The break clears the count on leaving. Otherwise the second entry would carry on from the
    // first one's count instead of starting its three passes anew.
    EXPECT_EQ(inner.getComponent<ZR_Ins_Repeat>()->_counter, 0);
    EXPECT_FALSE(stack(t).IsActive());
}

// With no loop around it the break has nothing to leave: control passes to the next block, still
// inside the if, and then on past the if.
TEST_F(BlockFixture, BreakOutsideALoopGoesOn) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& cond = block("ZR_Ins_If", &body(t));
    type(cond, 0, "1");
    block("ZR_Ins_BreakLoop", &body(cond));
    block("ZR_Ins_MoveForward", &body(cond));
    block("ZR_Ins_MoveUp", &body(t));
    h.frame();
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
    EXPECT_NEAR(drone->position().y, 2.0f, 1e-4);
    EXPECT_FALSE(stack(t).IsActive());
}

TEST_F(BlockFixture, ABlockDraggedOutOfARunningStackLosesItsOutline) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& wait = block("ZR_Ins_Wait", &body(t));
    type(wait, 0, "10");
    Node& move = block("ZR_Ins_MoveForward", &body(t));
    h.frame();
    play();
    h.frame();
    // The outline marks the blocks of a running stack, not just the current one: the stack is
    // still held by the wait, yet the move behind it is lit.
    ASSERT_TRUE(outlined(move));
    // Moving the block to the environment takes it out of the trigger's body. The release then
    // flattens the stack again, which leaves [trigger, wait].
    move.setParent(env);
    release();
    EXPECT_FALSE(outlined(move));
    EXPECT_TRUE(outlined(wait));
    EXPECT_EQ(stack(t).InstructionsArray().size(), 2u);
}

TEST_F(BlockFixture, TakingBlocksBeforeThePointerOutOfARunningStackEndsIt) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& first = block("ZR_Ins_MoveForward", &body(t));
    Node& second = block("ZR_Ins_MoveForward", &body(t));
    Node& wait = block("ZR_Ins_Wait", &body(t));
    type(wait, 0, "10");
    Node& last = block("ZR_Ins_MoveUp", &body(t));
    h.frame();
    play();
    h.frame();
    ASSERT_EQ(stack(t).Pointer(), 3); // waiting
    h.engine().destroyImmediate(&first);
    h.engine().destroyImmediate(&second);
    h.engine().destroyImmediate(&last);
    release(); // the array is now [trigger, wait]: the pointer is past its end
    // Index 3 no longer exists in an array of two entries. The step must notice this before it
    // uses the pointer, end the run and clear the outlines.
    h.frame();
    EXPECT_FALSE(stack(t).IsActive());
    EXPECT_EQ(stack(t).Pointer(), 0);
    EXPECT_FALSE(outlined(wait));
    play(); // and Play works again
    h.frame();
    EXPECT_TRUE(stack(t).IsActive());
    EXPECT_EQ(stack(t).Pointer(), 1);
}

TEST_F(BlockFixture, ADisabledStackLeavesTheRunList) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_MoveForward", &body(t));
    Node& other = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_MoveUp", &body(other));
    h.frame();
    ASSERT_EQ(manager().blocksStacksArray.size(), 2u);
    t.setActive(false);
    // The stack leaves the list as soon as its node is disabled, without waiting for a frame, so
    // the following Play moves the drone only upwards.
    ASSERT_EQ(manager().blocksStacksArray.size(), 1u);
    EXPECT_EQ(manager().blocksStacksArray.front().get(), &stack(other));
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 0.0f, 1e-4);
    EXPECT_NEAR(drone->position().y, 2.0f, 1e-4);
}

TEST_F(BlockFixture, ATriggerNestedInAnotherStacksBodyIsAStackOfItsOwn) {
    Node& outer = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_MoveForward", &body(outer));
    Node& inner = block("ZR_Ins_WhenPlayClicked", &body(outer));
    block("ZR_Ins_MoveUp", &body(inner));
    block("ZR_Ins_MoveForward", &body(outer));
    h.frame();
    // The outer program holds neither the inner trigger nor its body.
    EXPECT_EQ(stack(outer).InstructionsArray().size(), 3u);
    EXPECT_EQ(instruction(inner).BlocksStack(), &stack(inner));
    // Gives the inner stack its place on the run list and a target. The release then flattens the
    // stacks again before Play.
    manager().AddToBlocksStackArray(&stack(inner), manager()._targetObjectsList.front().get());
    release();
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 2.0f, 1e-4);
    EXPECT_NEAR(drone->position().y, 2.0f, 1e-4);
    EXPECT_FALSE(stack(outer).IsActive());
    EXPECT_FALSE(stack(inner).IsActive());
}

TEST_F(BlockFixture, TwoProgrammingEnvironmentsMoveTheirOwnTargets) {
    // A second drone with an environment of its own, both in place before the first frame.
    Node& drone2 = h.root("Drone2");
    drone2.setPosition({5, 1, 0});
    auto* target2 = drone2.addComponent<ZR_TargetObject>();
    Node& env2 = h.find("Canvas/Environment")->addChild("Content2");
    rectData(env2);
    env2.addComponent<ZR_ProgrammingEnv>()->targetObject = target2;
    Node& first = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_MoveForward", &body(first));
    Node& second = block("ZR_Ins_WhenPlayClicked", &env2);
    block("ZR_Ins_MoveUp", &body(second));
    // The second drone and its environment were added after the fixture set up the scene, so the
    // manager's lists are gathered again: targets, environments, then stacks. A stack's target is
    // the one named by the environment it lies in.
    manager().UpdateTargetObjects();
    manager().UpdateProgrammingEnvsList();
    manager().UpdateBlocksStackList();
    h.frame();
    ASSERT_EQ(manager().blocksStacksArray.size(), 2u);
    EXPECT_EQ(stack(first).TargetObject(), drone->getComponent<ZR_TargetObject>());
    EXPECT_EQ(stack(second).TargetObject(), target2);
    play();
    h.frame();
    // Each drone has moved along one axis only. A mix-up of targets would show as a drone that
    // moved along both axes or not at all.
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
    EXPECT_NEAR(drone->position().y, 1.0f, 1e-4);
    EXPECT_NEAR(drone2.position().z, 0.0f, 1e-4);
    EXPECT_NEAR(drone2.position().y, 2.0f, 1e-4);
}

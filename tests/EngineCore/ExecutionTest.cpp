#include "BlockFixture.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_If.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Wait.h"
#include "EngineCore/ZR_TargetObjectSpacecraft3D.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Outline.h"

using namespace engine;
using namespace avicle;
using avicle::testing::BlockFixture;

namespace {
struct Events {
    int starts = 0, ends = 0;
    void start(I_ZR_Block*) { ++starts; }
    void end(I_ZR_Block*) { ++ends; }
};
} // namespace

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
    EXPECT_TRUE(stack(t).IsActive());
    h.frame();
    EXPECT_NEAR(drone->position().z, 3.0f, 1e-4);
    EXPECT_EQ(ev.starts, 1);
    EXPECT_EQ(ev.ends, 1);
    EXPECT_FALSE(stack(t).IsActive());
    EXPECT_EQ(stack(t).Pointer(), 0);
}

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
    while (drone->position().z < 0.5f && frames < 200) {
        h.frame();
        ++frames;
    }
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
    const float left = w._counter;
    EXPECT_LT(left, 5.0f);
    play(); // neither restarts nor disturbs the run
    h.frame();
    EXPECT_LT(w._counter, left);
    EXPECT_EQ(stack(t).Pointer(), 1);

    stop();
    EXPECT_FALSE(stack(t).IsActive());
    EXPECT_EQ(stack(t).Pointer(), 0);
    EXPECT_TRUE(w._firstPlay);
    EXPECT_FLOAT_EQ(w._counter, 0.0f);
    play();
    h.frame();
    h.frame();
    EXPECT_NEAR(w._counter, 5.0f - 1.0f / 60.0f, 1e-3); // from the first instruction again
}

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
    EXPECT_NEAR(drone->position().z, 0.0f, 1e-4);
    EXPECT_NEAR(drone->position().y, 2.0f, 1e-4);
    EXPECT_TRUE(cond.getComponent<ZR_Ins_If>()->_isFirstPlay);
    EXPECT_FALSE(stack(t).IsActive());
}

TEST_F(BlockFixture, ReturnHaltsTheStackUntilStop) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    block("ZR_Ins_MoveForward", &body(t));
    block("ZR_Ins_Return", &body(t));
    block("ZR_Ins_MoveForward", &body(t));
    h.frame();
    play();
    h.frames(5);
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
    EXPECT_TRUE(stack(t).IsActive());
    EXPECT_EQ(stack(t).Pointer(), 9999);
    stop();
    EXPECT_FALSE(stack(t).IsActive());
}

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

TEST_F(BlockFixture, ABlockDroppedIntoARunningStackLightsUp) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& wait = block("ZR_Ins_Wait", &body(t));
    type(wait, 0, "10");
    h.frame();
    play();
    h.frame();
    Node& late = block("ZR_Ins_MoveForward", &body(t));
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
    bullet.setLocalPosition({0, 0, 1});
    bullet.addComponent<Rigidbody>()->useGravity = false;
    bullet.setActive(false);
    auto* target = craft.addComponent<ZR_TargetObjectSpacecraft3D>();
    h.frame();
    target->Shoot();
    Node* shot = h.engine().findByName("Bullet(Clone)");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_NEAR(glm::distance(shot->position(), bullet.position()), 0.0f, 1e-4);
    h.frames(3);
    EXPECT_GT(shot->getComponent<Rigidbody>()->velocity().x, 1.0f); // pushed along the craft's forward
    Ref<Node> ref = shot;
    h.seconds(1.1);
    EXPECT_FALSE(ref);
}

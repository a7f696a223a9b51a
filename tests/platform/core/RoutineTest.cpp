/*
 * Checks when a component's coroutines run, what wakes them and what ends them. The routines of
 * Waiter add an entry to one shared list at the points they reach, often with the frame number,
 * and the tests start them with startRoutine, advance the Harness frame by frame and compare that
 * list. Where silence alone proves too little, they also ask the engine how many routines it still
 * holds.
 */
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::Harness;

namespace {

class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
public:
    std::vector<std::string> steps;
    bool flag = false;

    Routine seconds() {
        steps.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds{0.5f};
        steps.push_back("after@" + std::to_string(Time::frameCount()));
    }
    Routine frames() {
        co_await NextFrame{};
        steps.push_back("next@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        steps.push_back("end@" + std::to_string(Time::frameCount()));
        // Awaited at an end of frame, this must wait for the end of the next frame and not resume
        // within the same one.
        co_await EndOfFrame{};
        steps.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Routine until() {
        // The lambda reads flag through this each time it is called, so a test can set it after
        // the routine has started.
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("flag@" + std::to_string(Time::frameCount()));
    }
    Routine child() {
        co_await NextFrame{};
        steps.push_back("child");
    }
    Routine parent() {
        steps.push_back("parent-begin");
        co_await child();
        steps.push_back("parent-end");
    }
    Routine forever() {
        // Has no end of its own, so it goes quiet only when something stops it.
        while (true) {
            co_await NextFrame{};
            steps.push_back("tick");
        }
    }
    Routine realtime() {
        co_await WaitForSecondsRealtime{1.0f};
        steps.push_back("real@" + std::to_string(Time::frameCount()));
    }
};

class Routines : public ::testing::Test {
protected:
    // Must stay above w, whose initializer already uses it to create the node.
    Harness h;
    Waiter* w = h.root("W").addComponent<Waiter>();
};

} // namespace

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
    w->startRoutine(w->seconds());
    // No frame has run yet, so the entry was written inside startRoutine itself.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin@0"}));
}

TEST_F(Routines, WaitForSecondsResumesOnTheFirstFrameAfterTheTime) {
    h.setFrameTime(0.1);
    h.frame();
    w->startRoutine(w->seconds()); // at time 0.1, so it wakes at 0.6
    // Frames 2 to 5 bring the time to 0.5, still too early; frame 6 reaches 0.6.
    h.frames(4);
    EXPECT_EQ(w->steps.size(), 1u);
    h.frame();
    EXPECT_EQ(w->steps.back(), "after@6");
}

TEST_F(Routines, NextFrameAndEndOfFrame) {
    h.frame();
    w->startRoutine(w->frames()); // between frames 1 and 2
    h.frame();
    // A single frame serves both waits, first NextFrame and then EndOfFrame.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"next@2", "end@2"}));
    h.frame();
    EXPECT_EQ(w->steps.back(), "end@3");
}

TEST_F(Routines, WaitUntilChecksOncePerFrame) {
    w->startRoutine(w->until());
    h.frames(3);
    EXPECT_TRUE(w->steps.empty());
    w->flag = true;
    h.frame();
    EXPECT_EQ(w->steps, (std::vector<std::string>{"flag@4"}));
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
    w->startRoutine(w->parent());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"parent-begin"}));
    h.frame();
    // The parent goes on in the same frame in which the child ends, without losing another one.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"parent-begin", "child", "parent-end"}));
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST_F(Routines, DeactivatingTheNodeStopsThem) {
    w->startRoutine(w->forever());
    h.frames(2);
    EXPECT_EQ(w->steps.size(), 2u);
    w->node().setActive(false);
    // Activating the node again must not revive the routine, so the steps stay at two through the
    // next three frames.
    w->node().setActive(true);
    h.frames(3);
    EXPECT_EQ(w->steps.size(), 2u);
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST_F(Routines, DisablingTheComponentKeepsThemRunning) {
    w->startRoutine(w->forever());
    w->setEnabled(false);
    h.frames(2);
    EXPECT_EQ(w->steps.size(), 2u);
}

TEST_F(Routines, StopOneLeavesTheOthers) {
    RoutineHandle a = w->startRoutine(w->forever());
    w->startRoutine(w->until());
    // Stopped before its first tick, so the empty list below shows that it is silent, and the
    // single entry at the end can only come from until().
    w->stopRoutine(a);
    h.frames(2);
    EXPECT_TRUE(w->steps.empty());
    w->flag = true;
    h.frame();
    EXPECT_EQ(w->steps.size(), 1u);
}

TEST_F(Routines, DieWithTheirComponent) {
    w->startRoutine(w->forever());
    h.engine().destroyImmediate(w);
    // The component is gone, so from here on only the engine is asked, never w.
    h.frames(2);
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveNode) {
    w->node().setActive(false);
    EXPECT_FALSE(w->startRoutine(w->forever()));
    EXPECT_EQ(h.errorCount(), 1);
}

TEST_F(Routines, RealtimeWaitIgnoresTheTimeScale) {
    Time::setTimeScale(0.0f);
    // Game time stands still at scale 0, while four frames of 0.25 make up the one real second.
    h.setFrameTime(0.25);
    w->startRoutine(w->realtime());
    h.frames(4);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"real@4"}));
}

TEST_F(Routines, DeactivatingStopsThoseLeftAfterOthersEnded) {
    // One ends, one is left; then all end and a new one starts: deactivating stops the one left.
    Waiter* other = h.root("Other").addComponent<Waiter>();
    other->startRoutine(other->forever());
    w->startRoutine(w->child());
    w->startRoutine(w->forever());
    // In these frames child() ends and both forever() routines go on, which leaves one for each
    // component.
    h.frames(2);
    ASSERT_EQ(h.engine().routines().count(), 2u);
    w->node().setActive(false);
    w->node().setActive(true);
    EXPECT_EQ(h.engine().routines().count(), 1u);
    w->startRoutine(w->child());
    // Lets child() run to its end, so w has no routine left when the next one starts.
    h.frame();
    w->startRoutine(w->forever());
    const std::size_t ticks = w->steps.size();
    w->node().setActive(false);
    h.frames(2);
    EXPECT_EQ(w->steps.size(), ticks);
    EXPECT_EQ(h.engine().routines().count(), 1u); // the other component's
    other->node().setActive(false);
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

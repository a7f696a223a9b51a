/*
 * Builds a small program in the block editor through a real window and plays it to move the drone.
 * Each simulated mouse event goes through the front end's input bridge and is followed by a frame,
 * so the editor sees presses and moves one at a time. Drags and clicks are made from these single
 * events.
 */
#include "EngineCore/ZR_MainEventsManager.h"
#include "XvfbDisplay.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/FrontEnd.h"
#include "platform/window/InputBridge.h"
#include "scenes/Scenes.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

// The block editor in the game's window, worked with the mouse as a player at a desk does.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        avicle::registerAll();
        // The events manager's state is shared by the whole process, so it is cleared before and
        // after each test.
        avicle::ZR_MainEventsManager::Reset();
        FrontEndOptions o;
        o.window.width = kWidth;
        o.window.height = kHeight;
        o.window.vsync = false;
        o.window.resizable = false;
        o.audio = false;
        std::string error;
        front = FrontEnd::open(h.engine(), o, error);
        ASSERT_TRUE(front) << error;
        windowtest::XvfbDisplay::pinGlDriver();
        h.loadScene("Programming");
        h.frames(3);
    }
    void TearDown() override { avicle::ZR_MainEventsManager::Reset(); }

    // Mouse events at game pixels (origin bottom left), as the window sends them.
    void mouse(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            // Window y runs down from the top: game y 525 becomes 720 - 525 = 195.
            e.motion.y = kHeight - static_cast<int>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = kHeight - static_cast<int>(at.y);
        }
        front->input().handle(e, {{kWidth, kHeight}, {kWidth, kHeight}, {0, 0, kWidth, kHeight}});
        h.frame();
    }
    void drag(glm::vec2 from, glm::vec2 to) {
        mouse(SDL_MOUSEMOTION, from);
        mouse(SDL_MOUSEBUTTONDOWN, from);
        mouse(SDL_MOUSEMOTION, from + glm::vec2(2, -1));
        // Travels in eighths with a frame at each stop: from (50, 525) to (480, 640) the first
        // stop is (103.75, 539.375), cut to whole pixels.
        for (int i = 1; i <= 8; ++i)
            mouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 8.0f));
        h.frame();
        mouse(SDL_MOUSEBUTTONUP, to);
        h.frames(2);
    }
    void click(const char* path) {
        const glm::vec3 c = worldCenter(*h.find(path));
        mouse(SDL_MOUSEMOTION, {c.x, c.y});
        mouse(SDL_MOUSEBUTTONDOWN, {c.x, c.y});
        mouse(SDL_MOUSEBUTTONUP, {c.x, c.y});
        h.frames(2);
    }

    static constexpr int kWidth = 1280, kHeight = 720;
    Harness h;
    // Declared after the harness so that it is destroyed first, while the engine it was opened on
    // still exists.
    std::unique_ptr<FrontEnd> front;
};

} // namespace

TEST_F(EditorWindowTest, TheMouseBuildsAProgramThatFliesTheDrone) {
    // Every palette item lies at the top of its panel: taken by (50, 525).
    drag({50, 525}, {480, 640});
    Node* trigger = h.find("Canvas/Environment/Content/ZR_Ins_WhenPlayClicked");
    ASSERT_NE(trigger, nullptr);
    click("Canvas/Palette/Categories/Motion");
    // Dropped 50 pixels below the first block's drop point, which nests it in that block's body.
    drag({50, 525}, {480, 590});
    ASSERT_NE(h.find("Canvas/Environment/Content/ZR_Ins_WhenPlayClicked/Section0/Body/ZR_Ins_MoveForward"), nullptr);
    Node* drone = h.engine().findByName("Drone");
    const float before = drone->position().z;
    click("DroneCanvas/Bar/Play");
    h.frames(3);
    EXPECT_NEAR(drone->position().z - before, 1.0f, 1e-4f);
    EXPECT_EQ(h.errorCount(), 0);
}

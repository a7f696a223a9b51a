#pragma once

#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <string>

namespace avicle::testing {

// A fresh engine with the whole game registered, a scene of it loaded through its builder, and
// a player's hand: clicks at the centre of a widget, touches in screen pixels.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { registerAll(); }

    void open(const std::string& scene, int frames = 2) {
        ASSERT_TRUE(h.loadScene(scene)) << scene;
        h.frames(frames);
    }
    engine::Node& at(const std::string& path) {
        engine::Node* n = h.find(path);
        if (!n) n = h.engine().findByName(path, true);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    template <class T> T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // Presses and releases the pointer over the widget, as the scenario runner's `click` does.
    void click(const std::string& path) {
        glm::vec2 centre;
        ASSERT_TRUE(engine::screenCentreOf(at(path), centre)) << path;
        h.pointerDown(0, centre);
        h.frame();
        h.pointerUp(0, centre);
        h.frame();
    }
    void tap(glm::vec2 at) {
        h.input().injectTouch(9, engine::TouchPhase::Began, at);
        h.frame();
        h.input().injectTouch(9, engine::TouchPhase::Ended, at);
        h.frame();
    }
    std::string scene() { return h.engine().activeSceneName(); }

    // Whether two widgets of overlay canvases cover a common piece of the screen.
    bool overlap(const std::string& a, const std::string& b) {
        auto box = [](const engine::Node& n) {
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const glm::vec3& c : engine::worldCorners(n)) {
                lo = glm::min(lo, glm::vec2(c));
                hi = glm::max(hi, glm::vec2(c));
            }
            return std::pair{lo, hi};
        };
        const auto [alo, ahi] = box(at(a));
        const auto [blo, bhi] = box(at(b));
        return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
    }

    engine::testing::Harness h;
};

} // namespace avicle::testing

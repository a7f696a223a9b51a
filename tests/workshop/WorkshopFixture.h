#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "workshop/WorkShopManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace avicle::testing {

// The real "workshop" scene, loaded through its builder, with the player's hands.
class WorkshopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll();
        h.loadScene("workshop");
        h.frames(2);
        manager = h.find("WorkShopManager")->getComponent<WorkShopManager>();
    }
    std::string text() const { return manager->TopText->text; }
    glm::vec2 screenPoint(const engine::Node& n) const {
        return glm::vec2(engine::Camera::main()->worldToScreenPoint(n.position()));
    }
    glm::vec2 widgetPoint(const char* path) const { return glm::vec2(engine::worldCenter(*h.find(path))); }
    void tap(glm::vec2 at) {
        h.pointerDown(0, at);
        h.frame();
        h.pointerUp(0, at);
        h.frame();
    }
    void click(const char* path) { tap(widgetPoint(path)); }
    // Presses at `from`, moves in steps towards `to` and lets go there, or as soon as `taken`
    // says the dragged thing was taken out of the hand.
    void drag(
        glm::vec2 from, glm::vec2 to, const std::function<bool()>& taken = [] { return false; }) {
        h.pointerDown(0, from);
        h.frame();
        glm::vec2 at = from;
        for (int i = 1; i <= 20 && !taken(); ++i) {
            at = from + (to - from) * (i / 20.0f);
            h.pointerMove(at);
            h.frame();
        }
        h.pointerUp(0, at);
        h.frame();
    }
    void swipe(glm::vec2 from, glm::vec2 to) {
        h.input().injectTouch(1, engine::TouchPhase::Began, from);
        h.frame();
        h.input().injectTouch(1, engine::TouchPhase::Moved, (from + to) * 0.5f);
        h.frame();
        h.input().injectTouch(1, engine::TouchPhase::Ended, to);
        h.frames(2);
    }

    engine::testing::Harness h;
    WorkShopManager* manager = nullptr;
};

} // namespace avicle::testing

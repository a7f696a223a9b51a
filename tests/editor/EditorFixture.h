#pragma once

#include "EngineCore/ZR_BlocksStack.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_Raycaster.h"
#include "editor/ZR_UI_ContextMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BlockTemplates.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <string>

namespace avicle::testing {

// The real "Programming" scene with its editor, driven by the pointer like a player does.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll();
        ZR_MainEventsManager::Reset();
        h.loadScene("Programming");
        env = h.find("Canvas/Environment/Content");
        h.frames(2);
    }
    void TearDown() override {
        EXPECT_EQ(h.errorCount(), 0);
        ZR_MainEventsManager::Reset();
    }

    // A block of that instruction class under `parent` (the environment when null), its top
    // left corner `at` in the environment.
    engine::Node& block(const std::string& cls, engine::Node* parent = nullptr, glm::vec2 at = {40, -40},
                        const std::string& name = "") {
        engine::Node* tpl = h.engine().resources().loadTemplate(blockTemplatePath(cls));
        EXPECT_NE(tpl, nullptr) << cls;
        engine::Node& b = h.engine().instantiate(*tpl, parent ? parent : env);
        b.setName(name.empty() ? cls : name);
        if (!parent) {
            engine::setAnchors(b, {0, 1}, {0, 1});
            engine::setAnchoredPosition(b, at);
        }
        return b;
    }
    engine::Node& body(engine::Node& b, int section = 0) { return *b.child(section)->child(1); }
    engine::Node& header(engine::Node& b, int section = 0) { return *b.child(section)->child(0); }
    glm::vec2 topLeft(const engine::Node& n) { return {n.position().x, n.position().y}; }

    // A press held a tenth of a second and released without moving.
    void click(glm::vec2 at) {
        h.pointerMove(at); // the mouse comes to rest there first
        h.frame();
        h.pointerDown(0, at);
        h.frames(6);
        h.pointerUp(0, at);
        h.frames(2);
    }
    // Press at `from`, a small first move, then to `to`; `release` lets go there.
    void drag(glm::vec2 from, glm::vec2 to, bool release = true) {
        h.pointerDown(0, from);
        h.frame();
        h.pointerMove(from + glm::vec2(2, -1));
        h.frame();
        h.pointerMove((from + to) * 0.5f);
        h.frame();
        h.pointerMove(to);
        h.frames(2);
        if (!release) return;
        h.pointerUp(0, to);
        h.frames(2);
    }
    // Drags a block by a point of its header so that its top left corner ends at `corner`.
    void dragBlockTo(engine::Node& b, glm::vec2 corner, bool release = true) {
        const glm::vec2 grip = topLeft(b) + glm::vec2(12, -12);
        drag(grip, corner + glm::vec2(12, -12), release);
    }

    ZR_DragDropManager& manager() { return *ZR_DragDropManager::Instance(); }
    ZR_Raycaster& raycaster() { return *dynamic_cast<ZR_Raycaster*>(manager().Raycaster()); }
    ZR_UI_ContextMenuManager& menus() { return *ZR_UI_ContextMenuManager::instance(); }
    ZR_ExecutionManager& execution() { return *ZR_ExecutionManager::Instance(); }
    bool runs(engine::Node& trigger) {
        auto* s = trigger.getComponent<ZR_BlocksStack>();
        for (const auto& r : execution().blocksStacksArray)
            if (r.get() == s) return true;
        return false;
    }
    int registrations(engine::Node& trigger) {
        auto* s = trigger.getComponent<ZR_BlocksStack>();
        int n = 0;
        for (const auto& r : execution().blocksStacksArray)
            n += r.get() == s;
        return n;
    }

    engine::testing::Harness h;
    engine::Node* env = nullptr;
};

} // namespace avicle::testing

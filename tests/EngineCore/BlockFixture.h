#pragma once

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_BlocksStack.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BlockTemplates.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <string>

namespace avicle::testing {

// The real "Programming" scene, and blocks made from the real templates.
class BlockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll();
        ZR_MainEventsManager::Reset();
        h.loadScene("Programming");
        env = h.find("Canvas/Environment/Content");
        drone = h.engine().findByName("Drone");
    }
    void TearDown() override { ZR_MainEventsManager::Reset(); }

    // A block of that instruction class, under `parent` (the environment when null).
    engine::Node& block(const std::string& cls, engine::Node* parent = nullptr,
                        const std::string& name = "") {
        engine::Node* tpl = h.engine().resources().loadTemplate(blockTemplatePath(cls));
        EXPECT_NE(tpl, nullptr) << cls;
        engine::Node& b = h.engine().instantiate(*tpl, parent ? parent : env);
        if (!name.empty()) b.setName(name);
        return b;
    }
    // A trigger dropped into the environment: the execution manager takes its stack, as it
    // does for a trigger the editor drops.
    engine::Node& trigger(const std::string& cls = "ZR_Ins_WhenPlayClicked") {
        engine::Node& t = block(cls);
        if (ZR_ExecutionManager* m = ZR_ExecutionManager::Instance())
            m->AddToBlocksStackArray(t.getComponent<ZR_BlocksStack>(),
                                     m->_targetObjectsList.empty() ? nullptr
                                                                   : m->_targetObjectsList.front().get());
        return t;
    }
    // Body `section` of a block.
    engine::Node& body(engine::Node& b, int section = 0) { return *b.child(section)->child(1); }
    engine::Node& header(engine::Node& b, int section = 0) { return *b.child(section)->child(0); }
    // The n-th input of the block's first header, typed in like a player does.
    void type(engine::Node& b, int n, const std::string& text) {
        int seen = 0;
        for (const auto& item : header(b).children()) {
            auto* field = item->getComponent<engine::InputField>();
            if (!field) continue;
            if (seen++ == n) {
                ASSERT_TRUE(field->typeAndEndEdit(text));
                return;
            }
        }
        FAIL() << "no input " << n << " on " << b.name();
    }
    // An operation of class `cls` dropped into input `n` of the block's first header, the way the
    // editor drops it: in the input's place, the input hidden.
    engine::Node& dropOperation(engine::Node& host, int n, const std::string& cls) {
        engine::Node& head = header(host);
        engine::Node* input = nullptr;
        int seen = 0;
        for (const auto& item : head.children())
            if (item->activeSelf() && item->getComponent<I_ZR_BlockSectionHeaderInput>() && seen++ == n)
                input = item.get();
        EXPECT_NE(input, nullptr) << "no input " << n << " on " << host.name();
        engine::Node& op = block(cls, &head);
        if (input) {
            op.setSiblingIndex(input->siblingIndex());
            input->setActive(false);
        }
        auto* h = head.getComponent<ZR_BlockSectionHeader>();
        h->UpdateItemsArray();
        h->UpdateInputsArray();
        return op;
    }
    // Whether the block shows the running outline.
    bool outlined(engine::Node& b) {
        auto* o = header(b).getComponent<engine::Outline>();
        return o && o->enabled();
    }
    ZR_BlocksStack& stack(engine::Node& trigger) { return *trigger.getComponent<ZR_BlocksStack>(); }
    ZR_InstructionBase& instruction(engine::Node& b) { return *b.getComponent<ZR_InstructionBase>(); }
    ZR_ExecutionManager& manager() { return *ZR_ExecutionManager::Instance(); }
    glm::vec2 size(engine::Node& n) { return engine::rectSize(n); }
    void play() { manager().Play(); }
    void stop() { manager().Stop(); }
    // A release somewhere: every stack re-flattens, every block re-links.
    void release() { ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd); }

    engine::testing::Harness h;
    engine::Node* env = nullptr;
    engine::Node* drone = nullptr;
};

} // namespace avicle::testing

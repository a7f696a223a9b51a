/*
 * Lets a placeholder pass wherever code handles blocks through I_ZR_Block. Awake caches its node
 * and layout; the section, drag and stack references are not set by this class, and their getters
 * return null while they are unset.
 */
#pragma once

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "editor/I_ZR_Drag.h"
#include "platform/core/Component.h"

namespace avicle {

class I_ZR_BlocksStack;

// The placeholder the editor shows where a dragged block would land: a block of no kind, with
// no instruction and no outline.
class ZR_GhostBlock : public engine::Component, public I_ZR_Block {
    ENGINE_COMPONENT(ZR_GhostBlock)
public:
    engine::Ref<I_ZR_BlockSection> parentSection;
    engine::Ref<I_ZR_Drag> drag;
    engine::Ref<I_ZR_BlocksStack> blocksStack;

    void Awake() override;

    // Before Awake this still gives the component's own node, while Layout returns null until
    // then.
    engine::Node* Transform() override { return _transform ? _transform.get() : &node(); }
    BlockTypeEnum Type() const override { return BlockTypeEnum::none; }
    void SetType(BlockTypeEnum) override {}
    I_ZR_BlockLayout* Layout() override { return _layout.get(); }
    // Callers that walk blocks have to check for null before they use the instruction.
    I_ZR_Instruction* Instruction() override { return nullptr; }
    I_ZR_BlockSection* ParentSection() override { return parentSection.get(); }
    I_ZR_Drag* Drag() override { return drag.get(); }
    void SetShadowActive(bool) override {}
    I_ZR_BlocksStack* BlocksStack() { return blocksStack.get(); }

private:
    engine::Ref<engine::Node> _transform;
    engine::Ref<I_ZR_BlockLayout> _layout;
};

} // namespace avicle

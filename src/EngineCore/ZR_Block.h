#pragma once

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "editor/I_ZR_Drag.h"
#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace avicle {

class I_ZR_Spot;

// A block of a program: the node that carries its layout, its instruction, its drag handle and
// (for triggers) its stack. Its sections are its children; the last child is the outer area.
class ZR_Block : public engine::Component, public I_ZR_Block {
    ENGINE_COMPONENT(ZR_Block)
public:
    BlockTypeEnum _type = BlockTypeEnum::simple;
    engine::Ref<engine::Component> _dragDropManager;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Node* Transform() override { return _transform ? _transform.get() : &node(); }
    BlockTypeEnum Type() const override { return _type; }
    void SetType(BlockTypeEnum type) override;
    I_ZR_BlockLayout* Layout() override { return _layout.get(); }
    // An instruction attached after the block was made (the block workbench does so) is found too.
    I_ZR_Instruction* Instruction() override {
        if (!_instruction) _instruction = getComponent<I_ZR_Instruction>();
        return _instruction.get();
    }
    I_ZR_BlockSection* ParentSection() override { return _parentSection.get(); }
    I_ZR_Drag* Drag() override { return _drag.get(); }
    void SetShadowActive(bool value) override;

    void GetParentSection();
    void AddSpotsToManager();
    void RemoveSpotsFromManager();

    // How spots reach the drag-and-drop manager (the editor installs it).
    static std::function<void(engine::Component& manager, I_ZR_Spot& spot, bool add)> spotRegistrar;

private:
    // The drop spots of the block: its bodies', its header inputs', its outer area's.
    template <class Fn> void forEachSpot(Fn fn);

    engine::Ref<engine::Node> _transform;
    engine::Ref<I_ZR_BlockLayout> _layout;
    engine::Ref<I_ZR_Instruction> _instruction;
    engine::Ref<I_ZR_BlockSection> _parentSection;
    engine::Ref<I_ZR_Drag> _drag;
};

} // namespace avicle

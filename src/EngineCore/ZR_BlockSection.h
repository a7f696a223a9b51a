/*
 * Declares the component through which a block's layout reaches one header and its body. Awake
 * must have run before the accessors give anything but null; Size and UpdateLayout then work on
 * the links it found.
 */
#pragma once

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_BlockSectionHeader.h"
#include "platform/core/Component.h"

namespace avicle {

// One section of a block: a header (child 0) and, for blocks that hold others, a body (child 1).
class ZR_BlockSection : public engine::Component, public I_ZR_BlockSection {
    ENGINE_COMPONENT(ZR_BlockSection)
public:
    // The node's place among its siblings when Awake ran; a later move does not update it here.
    int index = 0;

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    engine::Node* RectTransform() override { return &node(); }
    I_ZR_BlockSectionHeader* Header() override { return _header.get(); }
    I_ZR_BlockSectionBody* Body() override { return _body.get(); }
    glm::vec2 Size() override;
    I_ZR_Block* Block() override { return _block.get(); }
    void UpdateLayout() override;
    I_ZR_BlockLayout* blockLayout() { return _blockLayout.get(); }

private:
    // Null where the expected node lacks the part, so callers check before use.
    engine::Ref<I_ZR_BlockLayout> _blockLayout;
    engine::Ref<I_ZR_BlockSectionHeader> _header;
    engine::Ref<I_ZR_BlockSectionBody> _body;
    engine::Ref<I_ZR_Block> _block;
};

} // namespace avicle

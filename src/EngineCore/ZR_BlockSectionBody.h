/*
 * Declares the body of a section: a cached list of its nested blocks, and a size worked out from
 * them. UpdateLayout refreshes the list itself; other readers see it as it was at the last
 * refresh.
 */
#pragma once

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "editor/I_ZR_Spot.h"
#include "platform/core/Component.h"

namespace engine {
class Image;
}

namespace avicle {

// The part of a section that holds nested blocks, in execution order; its height grows with them
// (they overlap by 10 units).
class ZR_BlockSectionBody : public engine::Component, public I_ZR_BlockSectionBody {
    ENGINE_COMPONENT(ZR_BlockSectionBody)
public:
    void reflect(engine::Reflector& r) override;
    void Awake() override;

    engine::Node* RectTransform() override { return &node(); }
    glm::vec2 Size() override;
    // An entry can turn null when its block is destroyed before the next refresh, so check each
    // one.
    const std::vector<engine::Ref<I_ZR_Block>>& ChildBlocksArray() override { return _childBlocks; }
    I_ZR_Spot* Spot() override { return _spot.get(); }
    // Replaces the spot that Awake found on the node.
    void SetSpot(I_ZR_Spot* spot) override { _spot = spot; }
    I_ZR_BlockSection* BlockSection() override { return _section.get(); }
    int ChildBlocksCount() const override { return _childBlocksCount; }
    engine::Outline* Shadow() override;
    void UpdateChildBlocksList() override;
    void UpdateLayout() override;

private:
    engine::Ref<I_ZR_BlockSection> _section;
    engine::Ref<I_ZR_BlockLayout> _blockLayout;
    engine::Ref<engine::Image> _image;
    engine::Ref<I_ZR_Spot> _spot;
    // Empty until Shadow() is first called, which finds or adds the outline.
    engine::Ref<engine::Outline> _shadow;
    std::vector<engine::Ref<I_ZR_Block>> _childBlocks;
    // Equals the list's length after every UpdateChildBlocksList.
    int _childBlocksCount = 0;
};

} // namespace avicle

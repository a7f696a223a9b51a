#pragma once

#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionHeader.h"
#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlockSectionHeaderItem.h"
#include "platform/core/Component.h"

namespace engine {
class Image;
}

namespace avicle {

// The top row of a section: its labels, inputs and the operations dropped into them, side by
// side with 15 units around and between them.
class ZR_BlockSectionHeader : public engine::Component, public I_ZR_BlockSectionHeader {
    ENGINE_COMPONENT(ZR_BlockSectionHeader)
public:
    float minHeight = 50.0f;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    const std::vector<engine::Ref<I_ZR_BlockSectionHeaderItem>>& ItemsArray() override { return _itemsArray; }
    const std::vector<engine::Ref<I_ZR_BlockSectionHeaderInput>>& InputsArray() override {
        return _inputsArray;
    }
    glm::vec2 Size() override;
    engine::Outline* Shadow() override;
    void UpdateLayout() override;
    void UpdateItemsArray() override;
    void UpdateInputsArray() override;

private:
    engine::Ref<I_ZR_BlockSection> _section;
    engine::Ref<I_ZR_BlockLayout> _blockLayout;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Outline> _shadow;
    std::vector<engine::Ref<I_ZR_BlockSectionHeaderItem>> _itemsArray;
    std::vector<engine::Ref<I_ZR_BlockSectionHeaderInput>> _inputsArray;
};

// The outline that shows a running stack's blocks: opaque green, 6 units out (made on first use).
engine::Outline* blockShadow(engine::Node& node, engine::Ref<engine::Outline>& cache);

} // namespace avicle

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

    // The number of input `i`, as instructions read it on every call (0 when there is none): a
    // text or drop-down input gives the number it parsed at its last edit, an operation in the
    // input works it out now.
    float InputNumber(int i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= _inputSlots.size()) return 0.0f;
        const InputSlot& s = _inputSlots[static_cast<std::size_t>(i)];
        if (!s.live || !s.live->object) return 0.0f;
        return s.number ? *s.number : s.input->FloatValue();
    }

private:
    // `_inputsArray` as the hot path reads it, rebuilt with it.
    struct InputSlot {
        engine::Liveness* live = nullptr;
        I_ZR_BlockSectionHeaderInput* input = nullptr;
        const float* number = nullptr;
    };
    std::vector<InputSlot> _inputSlots;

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

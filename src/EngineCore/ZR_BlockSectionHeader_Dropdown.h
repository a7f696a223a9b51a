#pragma once

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlockSectionHeaderItem.h"
#include "editor/I_ZR_Spot.h"
#include "platform/core/Component.h"

namespace engine {
class Dropdown;
}

namespace avicle {

// A drop-down input on a block's header: the text of the chosen option, and its number.
class ZR_BlockSectionHeader_Dropdown : public engine::Component,
                                       public I_ZR_BlockSectionHeaderItem,
                                       public I_ZR_BlockSectionHeaderInput {
    ENGINE_COMPONENT(ZR_BlockSectionHeader_Dropdown)
public:
    engine::Ref<engine::Dropdown> _dropdown;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    engine::Node* Transform() override { return &node(); }
    glm::vec2 Size() override;
    I_ZR_Spot* Spot() override { return _spot.get(); }
    float FloatValue() override { return _floatValue; }
    // The number as parsed at the last edit, where instructions read it without a call.
    const float* storedNumber() const { return &_floatValue; }
    std::string StringValue() override { return _stringValue; }
    ZR_InputValues InputValues() override { return {_stringValue, _floatValue, _isText}; }
    void UpdateValues() override;

private:
    engine::Ref<I_ZR_Spot> _spot;
    std::string _stringValue;
    float _floatValue = 0.0f;
    bool _isText = true;
};

// After a drop-down's options or choice were set without notifying: the block's input and the
// drop-down's width follow the choice.
void refreshDropdownInput(engine::Dropdown& dropdown);

} // namespace avicle

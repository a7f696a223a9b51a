#pragma once

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlockSectionHeaderItem.h"
#include "editor/I_ZR_Spot.h"
#include "editor/ZR_Text.h"
#include "platform/core/Component.h"

#include <memory>

namespace avicle {

// The name of a variable on a variable block: an input whose value is that name, as text.
class ZR_BlockSectionHeader_VariableLabel : public engine::Component,
                                            public I_ZR_BlockSectionHeaderItem,
                                            public I_ZR_BlockSectionHeaderInput {
    ENGINE_COMPONENT(ZR_BlockSectionHeader_VariableLabel)
public:
    void Awake() override;
    void OnEnable() override;

    engine::Node* Transform() override { return &node(); }
    glm::vec2 Size() override;
    I_ZR_Spot* Spot() override { return _spot.get(); }
    float FloatValue() override { return 0.0f; }
    std::string StringValue() override { return _stringValue; }
    ZR_InputValues InputValues() override { return {_stringValue, 0.0f, true}; }
    void UpdateValues() override;

private:
    std::unique_ptr<ZR_Text> _text;
    engine::Ref<I_ZR_Spot> _spot;
    std::string _stringValue;
};

// Shows a variable's name on the label item of a variable block (or of its picture), the item as
// wide as the name, so that the header around it grows with it.
void showVariableName(engine::Node& item, const std::string& name);

} // namespace avicle

#pragma once

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlockSectionHeaderItem.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "platform/core/Component.h"

namespace avicle {

// An operation block dropped into an input: it stands for that input, and every read evaluates
// the operation afresh, once.
class ZR_BlockSectionHeader_Operation : public engine::Component,
                                        public I_ZR_BlockSectionHeaderItem,
                                        public I_ZR_BlockSectionHeaderInput {
    ENGINE_COMPONENT(ZR_BlockSectionHeader_Operation)
public:
    bool _isText = true;

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    engine::Node* Transform() override { return &node(); }
    glm::vec2 Size() override;
    I_ZR_Spot* Spot() override { return nullptr; }
    float FloatValue() override;
    std::string StringValue() override;
    ZR_InputValues InputValues() override;
    void UpdateValues() override {}

private:
    engine::Ref<I_ZR_Block> _block;
    engine::Ref<I_ZR_Instruction> _instruction;
};

} // namespace avicle

#pragma once

#include "EngineCore/I_ZR_BlockSectionHeaderItem.h"
#include "editor/ZR_Text.h"
#include "platform/core/Component.h"

#include <memory>

namespace avicle {

// A word or two on a block's header ("move forward"); not an input.
class ZR_BlockSectionHeader_Label : public engine::Component, public I_ZR_BlockSectionHeaderItem {
    ENGINE_COMPONENT(ZR_BlockSectionHeader_Label)
public:
    void Awake() override;
    engine::Node* Transform() override { return &node(); }
    glm::vec2 Size() override;
    std::string text() const { return _text ? _text->text() : std::string(); }

private:
    std::unique_ptr<ZR_Text> _text;
};

} // namespace avicle

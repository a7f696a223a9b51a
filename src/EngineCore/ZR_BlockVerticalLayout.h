#pragma once

#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "platform/core/Component.h"

namespace avicle {

// Sizes a block around its sections: as wide as the widest, as tall as all of them. It runs after
// every frame's updates, so a block follows its sections one frame later.
class ZR_BlockVerticalLayout : public engine::Component, public I_ZR_BlockLayout {
    ENGINE_COMPONENT(ZR_BlockVerticalLayout)
public:
    glm::vec4 blockColor{1.0f, 1.0f, 1.0f, 1.0f};

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    engine::Node* RectTransform() override { return &node(); }
    const std::vector<engine::Ref<I_ZR_BlockSection>>& SectionsArray() override { return _sectionsArray; }
    glm::vec4 Color() const override { return blockColor; }
    void SetColor(const glm::vec4& color) override { blockColor = color; }
    glm::vec2 Size() override;
    void UpdateLayout() override;
    void collectSections();

private:
    std::vector<engine::Ref<I_ZR_BlockSection>> _sectionsArray;
};

} // namespace avicle

#pragma once

#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "platform/core/Component.h"

namespace avicle {

// Sizes a block around its sections: as wide as the widest, as tall as all of them. It runs after
// every frame's updates and sizes the sections first, so a block follows its sections in the same
// frame; a block holding it follows it in that frame too when its own pass comes later.
//
// Only blocks whose content changed are laid out: a block is marked dirty when it is made, moved,
// edited (items, inputs, colour) or when a block it holds changes size, and it stays dirty while
// its own pass still changes a size. A frame in which nothing changed costs no layout at all, and
// the sizes are those that laying every block out every frame gives.
class ZR_BlockVerticalLayout final : public engine::Component, public I_ZR_BlockLayout {
    ENGINE_COMPONENT(ZR_BlockVerticalLayout)
public:
    glm::vec4 blockColor{1.0f, 1.0f, 1.0f, 1.0f};

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Node* RectTransform() override { return &node(); }
    const std::vector<engine::Ref<I_ZR_BlockSection>>& SectionsArray() override { return _sectionsArray; }
    glm::vec4 Color() const override { return blockColor; }
    void SetColor(const glm::vec4& color) override;
    glm::vec2 Size() override;
    void UpdateLayout() override;
    void collectSections();

    // The block's sizes must be worked out again after this frame's updates.
    void MarkDirty() { _dirty = true; }
    bool IsDirty() const { return _dirty; }
    // Marks the block that `part` belongs to (the nearest block at or above it).
    static void MarkDirtyAt(engine::Node& part);
    // Notices a move to another parent: the block it left and the one it joined are marked.
    void CheckPlacement();

    // Lays every block out every frame, dirty or not: the reference the marks are held to.
    static bool layoutEveryFrame;
    // Rebuilds every block whole when it starts, laid out already or not: the reference the
    // rebuilds left out are held to.
    static bool rebuildEveryStart;

private:
    void markEnclosingDirty();

    std::vector<engine::Ref<I_ZR_BlockSection>> _sectionsArray;
    bool _dirty = true;
    engine::Ref<engine::Node> _placedUnder;
    // The block whose body or header holds this one: it follows this block's size.
    engine::Ref<ZR_BlockVerticalLayout> _enclosing;
};

} // namespace avicle

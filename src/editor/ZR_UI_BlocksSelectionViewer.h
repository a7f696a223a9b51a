#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace engine {
class ScrollRect;
}

namespace avicle {

class ZR_UI_SelectionPanel;

// The palette's scroll view: one panel per category below it. It lets the palette scroll again
// after every gesture (taking a block out of it stops the scrolling).
class ZR_UI_BlocksSelectionViewer : public engine::Component {
    ENGINE_COMPONENT(ZR_UI_BlocksSelectionViewer)
public:
    std::vector<engine::Ref<ZR_UI_SelectionPanel>> selectionPanelsList;
    // Authoring: when `addBlock` is set, the next frame adds that block to panel `panelIndex`.
    engine::Ref<engine::Node> blockToAddTransform;
    int panelIndex = 0;
    bool addBlock = false;

    static ZR_UI_BlocksSelectionViewer* Instance();

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void UpdateSelectionPanels();
    void AddBlockToPanel(engine::Node& block, ZR_UI_SelectionPanel& panel);
    void EnableScroll();

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
    static engine::Ref<ZR_UI_BlocksSelectionViewer> _instance;
};

} // namespace avicle

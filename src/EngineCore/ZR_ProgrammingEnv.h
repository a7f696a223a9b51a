#pragma once

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "platform/core/Component.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/CanvasGroup.h"

namespace avicle {

class ZR_TargetObject;

// The canvas area that holds the blocks of one target object.
class ZR_ProgrammingEnv : public engine::Component, public I_ZR_ProgrammingEnv {
    ENGINE_COMPONENT(ZR_ProgrammingEnv)
public:
    engine::Ref<ZR_TargetObject> targetObject;
    bool _visible = true;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    engine::Node* Transform() override { return &node(); }
    const std::vector<engine::Ref<I_ZR_Block>>& BlocksList() override { return _blocksList; }
    I_ZR_TargetObject* TargetObject() override;
    bool Visible() const override { return _visible; }
    void SetVisible(bool visible) override;
    void UpdateBlocksList() override;
    void ClearBlocks() override;
    // Opens the editor's save/load menu (menu 1) for this environment; its button calls it.
    void OpenContextMenu();
    engine::CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }

private:
    std::vector<engine::Ref<I_ZR_Block>> _blocksList;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::BaseRaycaster> _raycaster;
};

} // namespace avicle

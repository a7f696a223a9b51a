#pragma once

#include "editor/I_ZR_Raycaster.h"
#include "platform/core/Component.h"
#include "platform/ui/EventData.h"

#include <memory>
#include <unordered_map>

namespace engine {
class EventSystem;
}

namespace avicle {

class ZR_DragDropManager;
class ZR_ProgrammingEnv;

// Hit tests for the editor: the drag or the spot under a screen point, asked of the canvases'
// raycasters in their order here; and the registered spot nearest to a dragged thing.
class ZR_Raycaster : public engine::Component, public I_ZR_Raycaster {
    ENGINE_COMPONENT(ZR_Raycaster)
public:
    std::vector<engine::Ref<engine::BaseRaycaster>> raycasters;
    engine::Ref<engine::EventSystem> eventSystem;

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    const std::vector<engine::Ref<engine::BaseRaycaster>>& AddRaycaster(engine::BaseRaycaster* raycaster) override;
    const std::vector<engine::Ref<engine::BaseRaycaster>>& RemoveRaycaster(engine::BaseRaycaster* raycaster) override;
    I_ZR_Drag* GetDragAtPosition(glm::vec2 position) override;
    I_ZR_Spot* GetSpotAtPosition(glm::vec3 position) override;
    I_ZR_Spot* FindClosestSpotOfType(I_ZR_Drag& drag, float maxDistance,
                                     const std::function<bool(I_ZR_Spot&)>& isKind) override;
    template <class T> I_ZR_Spot* FindClosestSpotOfType(I_ZR_Drag& drag, float maxDistance) {
        return FindClosestSpotOfType(drag, maxDistance,
                                     [](I_ZR_Spot& s) { return dynamic_cast<T*>(&s) != nullptr; });
    }
    I_ZR_Spot* FindClosestSpotForBlock(I_ZR_Drag& drag, float maxDistance) override;

    const engine::PointerEventData* pointerEventData() const { return _pointerEventData.get(); }

private:
    const std::vector<engine::RaycastResult>& hitsAt(glm::vec2 position);
    // The nearest environment at or above a node; remembered along the way for one search.
    ZR_ProgrammingEnv* envOf(engine::Node* node);

    engine::Ref<ZR_DragDropManager> _dragDropManager;
    std::unique_ptr<engine::PointerEventData> _pointerEventData;
    std::vector<engine::RaycastResult> _hits;
    std::unordered_map<const engine::Node*, ZR_ProgrammingEnv*> _envMemo;
};

} // namespace avicle

/*
 * Answers two kinds of question for dragging. Point queries run the registered raycasters through
 * hitsAt and take the first hit that leads to a drag or a spot. Nearest-spot searches cast no ray:
 * they walk the drag-and-drop manager's spot list, measure from the drag's ray point, and drop
 * spots whose owner is the drag itself or whose environment is missing or not visible. The manager
 * is looked up in Awake; without it those searches find nothing.
 */
#include "editor/ZR_Raycaster.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_Inspector.h"
#include "editor/ZR_Pointer.h"
#include "editor/ZR_Spot.h"
#include "editor/ZR_SpotBlockBody.h"
#include "editor/ZR_SpotOuterArea.h"
#include "platform/core/Reflection.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace avicle {

using namespace engine;

void ZR_Raycaster::reflect(Reflector& r) {
    r.field("raycasters", raycasters);
    r.ref("eventSystem", eventSystem);
}

void ZR_Raycaster::Awake() {
    _dragDropManager = getComponent<ZR_DragDropManager>();
}

const std::vector<Ref<BaseRaycaster>>& ZR_Raycaster::AddRaycaster(BaseRaycaster* raycaster) {
    // Null and repeats are ignored: a raycaster listed twice would be asked twice and report its
    // hits twice.
    if (raycaster && std::find(raycasters.begin(), raycasters.end(), raycaster) == raycasters.end())
        raycasters.emplace_back(raycaster);
    return raycasters;
}

const std::vector<Ref<BaseRaycaster>>& ZR_Raycaster::RemoveRaycaster(BaseRaycaster* raycaster) {
    auto it = std::find(raycasters.begin(), raycasters.end(), raycaster);
    if (raycaster && it != raycasters.end()) raycasters.erase(it);
    return raycasters;
}

// The result is the shared hit buffer: the next call clears it, so a caller must be done with the
// list before asking again.
const std::vector<RaycastResult>& ZR_Raycaster::hitsAt(glm::vec2 position) {
    _pointerEventData = std::make_unique<PointerEventData>(eventSystem.get());
    // Under a camera the pointer's own node says where it is on screen.
    if (ZR_Inspector::RenderModeOfScene() != 0)
        if (ZR_Pointer* pointer = ZR_Pointer::Instance())
            position = worldToScreenPoint(ZR_Inspector::CameraOfScene(), pointer->node().position());
    _pointerEventData->position = position;
    _hits.clear();
    // Each raycaster's hits come front-most first; the lists follow the order of `raycasters`.
    for (const auto& r : raycasters)
        if (r && r->isActiveAndEnabled()) r->raycast(*_pointerEventData, _hits);
    return _hits;
}

I_ZR_Drag* ZR_Raycaster::GetDragAtPosition(glm::vec2 position) {
    // A hit that leads to no drag is passed over, so a thing behind it can still be found.
    for (const RaycastResult& hit : hitsAt(position))
        if (Node* n = hit.gameObject())
            if (I_ZR_Drag* drag = n->getComponentInParent<I_ZR_Drag>(true)) return drag;
    return nullptr;
}

I_ZR_Spot* ZR_Raycaster::GetSpotAtPosition(glm::vec3 position) {
    for (const RaycastResult& hit : hitsAt({position.x, position.y})) {
        Node* n = hit.gameObject();
        if (!n || !n->activeSelf()) continue;
        // Unlike the drag query, only the hit node itself is asked, not its ancestors.
        if (I_ZR_Spot* spot = n->getComponent<I_ZR_Spot>()) return spot;
    }
    return nullptr;
}

// Climbs from the node until it meets a remembered answer or an environment, then stores that
// answer for each node passed. After a climb A, B, C with the environment on C, a later climb from
// D under B stops at B. Finding none is remembered as well, as null.
ZR_ProgrammingEnv* ZR_Raycaster::envOf(Node* node) {
    std::vector<const Node*> path;
    ZR_ProgrammingEnv* env = nullptr;
    for (Node* n = node; n; n = n->parent()) {
        auto it = _envMemo.find(n);
        if (it != _envMemo.end()) {
            env = it->second;
            break;
        }
        path.push_back(n);
        if ((env = n->getComponent<ZR_ProgrammingEnv>())) break;
    }
    for (const Node* n : path)
        _envMemo.emplace(n, env);
    return env;
}

namespace {
// The owner of a spot: the drag of the block it belongs to.
I_ZR_Drag* ownerOf(I_ZR_Spot& spot) {
    // A ZR_Spot caches its owner, which spares the climb; other spots are searched from their node
    // upward.
    if (auto* s = dynamic_cast<ZR_Spot*>(&spot)) return s->Owner();
    Node* n = spot.Transform();
    return n ? n->getComponentInParent<I_ZR_Drag>(true) : nullptr;
}
} // namespace

I_ZR_Spot* ZR_Raycaster::FindClosestSpotForBlock(I_ZR_Drag& drag, float maxDistance) {
    if (!_dragDropManager) return nullptr;
    const auto& spots = _dragDropManager->SpotsList();
    const std::size_t n = spots.size();
    const glm::vec2 ray = drag.RayPoint();
    float best = std::numeric_limits<float>::infinity();
    I_ZR_Spot* result = nullptr;
    // Answers hold for one search only, since blocks may be given another parent or destroyed
    // between searches.
    _envMemo.clear();
    for (std::size_t i = 0; i < n; ++i) {
        I_ZR_Spot* spot = spots[i].get();
        if (!spot) continue;
        const bool body = dynamic_cast<ZR_SpotBlockBody*>(spot) != nullptr;
        if (!body) {
            // The strip below a loose block is no target: only blocks inside a section are followed.
            if (!dynamic_cast<ZR_SpotOuterArea*>(spot) || !spot->Block() || !spot->Block()->ParentSection())
                continue;
        }
        Node* node = spot->Transform();
        if (!node || !node->activeSelf()) continue;
        // A spot too far, or no nearer than the best so far, can never win: the distance is
        // cheap and the two searches up the tree are not, so it is measured first.
        const float d = glm::distance(ray, spot->DropPosition());
        // Strictly nearer wins, so of two equal distances the earlier in the list stays. With
        // maxDistance 50 and distances 60, 40, 30, 30, the second and then the third are taken,
        // given that their owners pass.
        if (!(d < best && d <= maxDistance)) continue;
        I_ZR_Drag* owner = ownerOf(*spot);
        if (!owner || owner == &drag) continue;
        ZR_ProgrammingEnv* env = envOf(owner->Transform());
        if (!env || !env->Visible()) continue;
        // Lowered only once the spot has passed every check: a nearer spot that is refused must
        // not shut out a farther valid one.
        best = d;
        result = spot;
    }
    return result;
}

I_ZR_Spot* ZR_Raycaster::FindClosestSpotOfType(I_ZR_Drag& drag, float maxDistance,
                                               const std::function<bool(I_ZR_Spot&)>& isKind) {
    if (!_dragDropManager) return nullptr;
    const auto& spots = _dragDropManager->SpotsList();
    const std::size_t n = spots.size();
    const glm::vec2 ray = drag.RayPoint();
    const auto& carried = drag.ChildBlocks();
    float best = std::numeric_limits<float>::infinity();
    I_ZR_Spot* result = nullptr;
    _envMemo.clear();
    for (std::size_t i = 0; i < n; ++i) {
        I_ZR_Spot* spot = spots[i].get();
        // The caller's test alone picks the kind, so the section rule of FindClosestSpotForBlock
        // does not apply here.
        if (!spot || !isKind(*spot)) continue;
        Node* node = spot->Transform();
        if (!node || !node->activeSelf()) continue;
        const float d = glm::distance(ray, spot->DropPosition());
        if (!(d < best && d <= maxDistance)) continue;
        I_ZR_Drag* owner = ownerOf(*spot);
        if (!owner || owner == &drag) continue;
        // An operation never goes into its own inputs, nor into those of the operations in it.
        I_ZR_Block* ownerBlock = owner->Block();
        if (ownerBlock && std::find(carried.begin(), carried.end(), ownerBlock) != carried.end()) continue;
        ZR_ProgrammingEnv* env = envOf(owner->Transform());
        if (!env || !env->Visible()) continue;
        best = d;
        result = spot;
    }
    return result;
}

} // namespace avicle

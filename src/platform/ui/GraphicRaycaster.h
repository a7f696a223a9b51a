#pragma once

#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/DrawingOrder.h"

#include <cstdint>
#include <optional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Canvas;
class Graphic;

// Hits the graphics of the canvas on its node whose raycast target is on: active and enabled,
// not hidden by a canvas group that lets the pointer through, inside every RectMask2D above
// them, facing the camera. Its hits come in drawing order, front-most first: later in the
// hierarchy draws in front. Graphics of a nested canvas belong to that canvas's own raycaster.
// The raycasters of one sorting group share the group's drawing order, which follows what
// changes in the hierarchy.
class GraphicRaycaster : public BaseRaycaster {
    ENGINE_COMPONENT(GraphicRaycaster)
public:
    bool ignoreReversedGraphics = true;
    // Off, every raycast walks all the graphics (for tests that compare the two ways).
    static inline bool reuseHits = true;

    void reflect(Reflector& r) override;
    void Awake() override;

    void raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    Canvas* canvas() const;

private:
    struct RayKey {
        glm::vec2 point{0.0f};
        glm::vec3 origin{0.0f}, dir{0.0f}, forward{0.0f};
        bool camera = false, ignoreReversed = false;
        bool operator==(const RayKey&) const = default;
    };
    // Where the ray meets an entry's rectangle, if it does.
    static bool meets(const DrawingOrder::Placement& at, const RayKey& ray, float& t, glm::vec3& hit,
                      glm::vec3& normal);

    // The hits of the last raycast and what they were worked out from: the same ray over a
    // canvas where no graphic, filter or rectangle changed since gets them again without a look
    // at each graphic. Whatever could change a hit bumps one of these counters or changes the
    // ray or a filter's verdict.
    struct HitsBasis {
        RayKey ray;
        std::uint64_t order = 0, rectMoves = 0, raycastFields = 0;
        int sortingOrder = 0;
        bool operator==(const HitsBasis&) const = default;
    };

    std::vector<signed char> verdicts_, lastVerdicts_;
    std::optional<HitsBasis> lastBasis_;
    std::vector<RaycastResult> lastHits_;
};

} // namespace engine

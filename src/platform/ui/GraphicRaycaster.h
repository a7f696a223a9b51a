#pragma once

#include "platform/ui/BaseRaycaster.h"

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
    // One graphic in drawing order, with the nearest of the filters (canvas groups and masks)
    // that govern it.
    struct Entry {
        Graphic* graphic;
        Node* node;
        int depth;
        int filter;
    };
    struct Filter {
        Component* component;
        bool isGroup;
        int parent;
    };
    void rebuildCache(Canvas& canvas);
    void collect(Node& node, Canvas& canvas, int filter, int& depth);
    int addFilters(Node& node, int filter);

    // Where the ray meets each entry's rectangle, kept while the ray is the same and the node
    // neither moved nor changed its rectangle (a node's version is bumped by every change that
    // reaches its matrix once that matrix was worked out): a still pointer over an idle canvas
    // costs a look at each graphic's flags only.
    struct Geometry {
        std::uint64_t version = 0;
        bool known = false, inside = false;
        float t = 0.0f;
        glm::vec3 hit{0.0f}, normal{0.0f};
    };
    struct RayKey {
        glm::vec2 point{0.0f};
        glm::vec3 origin{0.0f}, dir{0.0f}, forward{0.0f};
        bool camera = false, ignoreReversed = false;
        bool operator==(const RayKey&) const = default;
    };
    void measure(const Entry& e, const RayKey& ray, Geometry& out) const;

    // The hits of the last raycast and what they were worked out from: the same ray over a
    // canvas where no graphic, filter or rectangle changed since gets them again without a look
    // at each graphic. Whatever could change a hit bumps one of these counters or changes the
    // ray or a filter's verdict.
    struct HitsBasis {
        RayKey ray;
        std::uint64_t structure = 0, rectMoves = 0, raycastFields = 0;
        int sortingOrder = 0;
        std::vector<signed char> verdicts;
        bool operator==(const HitsBasis&) const = default;
    };

    std::vector<Entry> entries_;
    std::vector<Geometry> geometry_;
    RayKey geometryRay_;
    std::vector<Filter> filters_;
    std::vector<signed char> verdicts_;
    std::optional<HitsBasis> lastBasis_;
    std::vector<RaycastResult> lastHits_;
    std::uint64_t cachedVersion_ = 0;
    const Canvas* cachedCanvas_ = nullptr;
    const Canvas* sortingGroup_ = nullptr;
    Canvas* collectOwner_ = nullptr;
};

} // namespace engine

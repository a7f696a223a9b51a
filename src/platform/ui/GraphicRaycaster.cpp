/*
 * Finds which graphics of one canvas lie under a pointer and appends them front-most first.
 * raycast turns the pointer into a ray, straight along z when the canvas has no event camera,
 * settles a verdict for each group and mask filter, then walks the sorting group's drawing order
 * backwards and tests rectangles with meets. The verdicts are worked out before the previous hits
 * can be reused, because they are part of what decides whether those hits still hold.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
constexpr signed char Pass = 1, Reject = -1; // a filter not yet asked reads 0

// A disabled or destroyed canvas reads as no canvas at all, so eventCamera then gives null, the
// priorities give INT_MIN and raycast adds nothing.
Canvas* enabledCanvasOn(const Node& n) {
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component* c = n.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* canvas = ui::componentAs<Canvas>(c)) return canvas;
    }
    return nullptr;
}
} // namespace

void GraphicRaycaster::reflect(Reflector& r) {
    r.field("ignoreReversedGraphics", ignoreReversedGraphics);
}

void GraphicRaycaster::Awake() {
    rectData(node());
}

Canvas* GraphicRaycaster::canvas() const {
    return enabledCanvasOn(node());
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    // Only a screen canvas without an event camera reports its sorting order; for the others the
    // lowest int stands in.
    if (c && c->effectiveRenderMode() != Canvas::RenderMode::WorldSpace && !c->eventCamera())
        return c->drawingSortingOrder();
    return INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    // Asks for the root canvas's place, so nested canvases report the same value as their root.
    if (c && c->effectiveRenderMode() != Canvas::RenderMode::WorldSpace && !c->eventCamera())
        return UiSystem::of(engine()).canvasOrder(*c->rootCanvas());
    return INT_MIN;
}

// Intersects the ray with the rectangle's plane, then expresses the hit in the rectangle's own
// axes. The output arguments are meaningful only when it returns true.
bool GraphicRaycaster::meets(const DrawingOrder::Placement& at, const RayKey& ray, float& t, glm::vec3& hit,
                             glm::vec3& normal) {
    // Without a camera the ray runs along z, so x and y alone rule a rectangle out before any
    // plane arithmetic.
    if (!ray.camera && (ray.point.x < at.lo.x || ray.point.y < at.lo.y || ray.point.x > at.hi.x || ray.point.y > at.hi.y))
        return false;
    const glm::vec3 &ex = at.ex, &ey = at.ey;
    normal = glm::cross(ex, ey);
    // Axes (1,0,0) and (0,1,0) give the normal (0,0,1); against a forward of (0,0,1) the dot is 1
    // and the graphic faces the viewer. Mirrored in x it is -1 and the graphic is skipped.
    if (ray.ignoreReversed && glm::dot(ray.forward, normal) <= 0.0f) return false;
    const float denom = glm::dot(ray.dir, normal);
    // The ray runs along the plane, or an axis has collapsed to zero; dividing would give no
    // usable distance.
    if (std::abs(denom) < 1e-20f) return false;
    t = glm::dot(at.origin - ray.origin, normal) / denom;
    // Behind the camera. Without one a negative distance is kept, since the ray starts at z = 0
    // and a rectangle may lie on either side.
    if (ray.camera && t < 0.0f) return false;
    hit = ray.origin + ray.dir * t;
    const glm::vec3 d = hit - at.origin;
    const float a = glm::dot(ex, ex), b = glm::dot(ex, ey), c = glm::dot(ey, ey);
    const float det = a * c - b * b;
    if (std::abs(det) < 1e-20f) return false;
    const float pu = glm::dot(d, ex), pv = glm::dot(d, ey);
    // Solves d = u * ex + v * ey, which also holds for skewed axes. With ex = (2,0,0), ey =
    // (0,3,0) and d = (4,3,0): det = 36, u = 8 * 9 / 36 = 2, v = 4 * 9 / 36 = 1.
    const glm::vec2 local((pu * c - pv * b) / det, (a * pv - b * pu) / det);
    return at.rect.contains(local);
}

void GraphicRaycaster::raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled()) return;
    own->rootCanvas()->placeOnScreen();
    UiSystem& ui = UiSystem::of(engine());
    const Canvas* sorting = own->sortingCanvas();
    DrawingOrder& order = engine().module<DrawingOrders>().orderOf(*sorting);

    const Camera* cam = eventCamera();
    const glm::vec2 p = data.position;
    glm::vec3 origin{p.x, p.y, 0.0f}, dir{0.0f, 0.0f, 1.0f}, forward{0.0f, 0.0f, 1.0f};
    if (cam) {
        const glm::vec4 pr = cam->pixelRect();
        if (p.x < pr.x || p.y < pr.y || p.x > pr.x + pr.z || p.y > pr.y + pr.w) return;
        const Ray ray = cam->screenPointToRay(p);
        origin = ray.origin;
        dir = ray.direction;
        forward = cam->node().forward();
    }

    // Filters come after the filters they sit in, so one pass settles them all.
    const std::vector<DrawingOrder::Filter>& filters = order.filters();
    // Values from an earlier call may remain here, but each slot is written before a filter inside
    // it reads it.
    verdicts_.resize(filters.size());
    for (std::size_t f = 0; f < filters.size(); ++f) {
        const DrawingOrder::Filter& fl = filters[f];
        const signed char inherited = fl.parent < 0 ? Pass : verdicts_[static_cast<std::size_t>(fl.parent)];
        signed char v = inherited;
        // A filter that is not active hands on the verdict it inherited.
        if (fl.component->isActiveAndEnabled()) {
            if (fl.isGroup) {
                const auto& g = static_cast<const CanvasGroup&>(*fl.component);
                v = !g.blocksRaycasts ? Reject : g.ignoreParentGroups ? Pass : inherited;
            } else if (inherited == Pass) {
                // Asked only while nothing above has rejected the pointer, which spares the
                // containment test.
                v = static_cast<const RectMask2D&>(*fl.component).containsScreenPoint(p, cam) ? Pass : Reject;
            }
        }
        verdicts_[f] = v;
    }

    const RayKey key{p, origin, dir, forward, cam != nullptr, ignoreReversedGraphics};
    const int sortingOrder = own->drawingSortingOrder();
    const HitsBasis basis{key, order.revision(), engine().rectMoves(), ui.raycastFieldsVersion(), sortingOrder};
    if (reuseHits && lastBasis_ == basis && lastVerdicts_ == verdicts_) {
        // The kept hits count their index from this raycaster's own first hit, so they fit behind
        // whatever the list already holds.
        results.insert(results.end(), lastHits_.begin(), lastHits_.end());
        return;
    }

    // The entries come in drawing order; the hits go front-most first. Where the ray meets a
    // kept rectangle is asked first: most graphics are missed, and then neither the graphic nor
    // its node need be read. A rectangle to be worked out again is worked out only for a graphic
    // that can be hit.
    const auto canBeHit = [](const DrawingOrder::Entry& e) {
        const Graphic* g = e.graphic;
        return g->raycastTarget && g->enabled() && e.node->activeInHierarchy() && !g->isDestroyed() && e.node->rect();
    };
    const std::size_t first = results.size();
    const std::vector<DrawingOrder::Entry>& entries = order.entries();
    const std::uint64_t moves = engine().rectMoves();
    for (std::size_t i = entries.size(); i-- > 0;) {
        const DrawingOrder::Entry& e = entries[i];
        if (e.owner != own || (e.filter >= 0 && verdicts_[static_cast<std::size_t>(e.filter)] != Pass)) continue;
        // Decides where canBeHit is asked: before the work for a stale rectangle, after the test
        // for a kept one. Either way a hit has passed it once.
        const bool kept = order.placementKept(i, moves);
        if (!kept && !canBeHit(e)) continue;
        const DrawingOrder::Placement& at = order.placement(i, moves);
        float t = 0.0f;
        glm::vec3 hit{0.0f}, normal{0.0f};
        if (!meets(at, key, t, hit, normal)) continue;
        if (kept && !canBeHit(e)) continue;
        RaycastResult r;
        r.node = e.node;
        r.module = this;
        r.distance = cam ? t : 0.0f;
        // Larger is nearer the front, while `index` counts from the front: if entries 2 and 5 are
        // hit, 5 gets index 0 and 2 gets index 1.
        r.depth = static_cast<int>(i);
        r.sortingOrder = sortingOrder;
        r.sortingGroup = sorting;
        r.index = static_cast<int>(results.size() - first);
        r.screenPosition = p;
        r.worldPosition = hit;
        // The normal of a facing graphic points along the view, so it is negated to point back at
        // the viewer.
        r.worldNormal = -glm::normalize(normal);
        results.push_back(std::move(r));
    }
    lastBasis_ = basis;
    lastVerdicts_ = verdicts_;
    lastHits_.assign(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

} // namespace engine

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
constexpr signed char Unknown = 0, Pass = 1, Reject = -1;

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
    if (c && c->effectiveRenderMode() != Canvas::RenderMode::WorldSpace && !c->eventCamera())
        return c->drawingSortingOrder();
    return INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->effectiveRenderMode() != Canvas::RenderMode::WorldSpace && !c->eventCamera())
        return UiSystem::of(engine()).canvasOrder(*c->rootCanvas());
    return INT_MIN;
}

int GraphicRaycaster::addFilters(Node& n, int filter) {
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component* c = n.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        const bool group = ui::componentAs<CanvasGroup>(c) != nullptr;
        if (group || ui::componentAs<RectMask2D>(c)) {
            filters_.push_back({c, group, filter});
            filter = static_cast<int>(filters_.size()) - 1;
        }
    }
    return filter;
}

// Walks the sorting group in drawing order. Every graphic counts for the depth, also those of
// nested canvases that draw with this group; only this canvas's own graphics are kept.
void GraphicRaycaster::collect(Node& n, Canvas& own, int filter, int& depth) {
    if (n.isDestroyed() || !n.activeInHierarchy()) return;
    Canvas* here = enabledCanvasOn(n);
    if (here && here->overrideSorting && here != sortingGroup_) return;
    filter = addFilters(n, filter);
    collectOwner_ = here ? here : collectOwner_;
    Canvas* owner = collectOwner_;
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component* c = n.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = ui::componentAs<Graphic>(c)) {
            if (owner == &own) entries_.push_back({g, &n, depth, filter});
            ++depth;
        }
    }
    for (const auto& child : n.children()) {
        collect(*child, own, filter, depth);
        collectOwner_ = owner;
    }
}

void GraphicRaycaster::rebuildCache(Canvas& own) {
    entries_.clear();
    filters_.clear();
    const Canvas* sorting = own.sortingCanvas();
    sortingGroup_ = sorting;
    Node& top = sorting->node();
    // Groups and masks above the sorting canvas govern all of it; outermost first.
    std::vector<Node*> above;
    for (Node* p = top.parent(); p; p = p->parent())
        above.push_back(p);
    int filter = -1;
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        filter = addFilters(**it, filter);
    int depth = 0;
    collectOwner_ = const_cast<Canvas*>(sorting);
    collect(top, own, filter, depth);
    cachedCanvas_ = &own;
    cachedVersion_ = UiSystem::of(engine()).structureVersion();
    geometry_.clear();
}

void GraphicRaycaster::measure(const Entry& e, const RayKey& ray, Geometry& out) const {
    out = Geometry{};
    out.known = true;
    const glm::mat4& m = e.node->localToWorld();
    out.version = e.node->rectVersion();
    const glm::vec3 o(m[3]), ex(m[0]), ey(m[1]);
    const glm::vec3 normal = glm::cross(ex, ey);
    if (ray.ignoreReversed && glm::dot(ray.forward, normal) <= 0.0f) return;
    const float denom = glm::dot(ray.dir, normal);
    if (std::abs(denom) < 1e-20f) return;
    const float t = glm::dot(o - ray.origin, normal) / denom;
    if (ray.camera && t < 0.0f) return;
    const glm::vec3 hit = ray.origin + ray.dir * t;
    const glm::vec3 d = hit - o;
    const float a = glm::dot(ex, ex), b = glm::dot(ex, ey), c = glm::dot(ey, ey);
    const float det = a * c - b * b;
    if (std::abs(det) < 1e-20f) return;
    const float pu = glm::dot(d, ex), pv = glm::dot(d, ey);
    const glm::vec2 local((pu * c - pv * b) / det, (a * pv - b * pu) / det);
    if (!localRect(*e.node).contains(local)) return;
    out.inside = true;
    out.t = t;
    out.hit = hit;
    out.normal = -glm::normalize(normal);
}

void GraphicRaycaster::raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled()) return;
    own->rootCanvas()->placeOnScreen();
    UiSystem& ui = UiSystem::of(engine());
    if (cachedVersion_ != ui.structureVersion() || cachedCanvas_ != own) rebuildCache(*own);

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

    verdicts_.assign(filters_.size(), Unknown);
    const auto verdictOf = [&](int f) {
        // Filters come before their children, so a chain is resolved root-first once.
        std::vector<int> chain;
        for (int i = f; i >= 0 && verdicts_[static_cast<std::size_t>(i)] == Unknown;
             i = filters_[static_cast<std::size_t>(i)].parent)
            chain.push_back(i);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Filter& fl = filters_[static_cast<std::size_t>(*it)];
            const signed char inherited =
                fl.parent < 0 ? Pass : verdicts_[static_cast<std::size_t>(fl.parent)];
            signed char v = inherited;
            if (fl.component->isActiveAndEnabled()) {
                if (fl.isGroup) {
                    const auto& g = static_cast<const CanvasGroup&>(*fl.component);
                    v = !g.blocksRaycasts ? Reject : g.ignoreParentGroups ? Pass : inherited;
                } else if (inherited == Pass) {
                    v = static_cast<const RectMask2D&>(*fl.component).containsScreenPoint(p, cam) ? Pass
                                                                                                  : Reject;
                }
            }
            verdicts_[static_cast<std::size_t>(*it)] = v;
        }
        return f < 0 ? Pass : verdicts_[static_cast<std::size_t>(f)];
    };

    const RayKey key{p, origin, dir, forward, cam != nullptr, ignoreReversedGraphics};
    const int sortingOrder = own->drawingSortingOrder();
    for (std::size_t f = 0; f < filters_.size(); ++f)
        verdictOf(static_cast<int>(f));
    HitsBasis basis{key, cachedVersion_, engine().rectMoves(), ui.raycastFieldsVersion(), sortingOrder, verdicts_};
    if (reuseHits && lastBasis_ == basis) {
        results.insert(results.end(), lastHits_.begin(), lastHits_.end());
        return;
    }
    if (!(geometryRay_ == key) || geometry_.size() != entries_.size()) {
        geometry_.assign(entries_.size(), Geometry{});
        geometryRay_ = key;
    }

    const std::size_t first = results.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const Graphic* g = e.graphic;
        if (!g->raycastTarget || !g->enabled() || !e.node->activeInHierarchy() || g->isDestroyed()) continue;
        if (!e.node->rect()) continue;
        Geometry& at = geometry_[i];
        if (!at.known || at.version != e.node->rectVersion()) measure(e, key, at);
        if (!at.inside) continue;
        if (verdictOf(e.filter) != Pass) continue;
        RaycastResult r;
        r.node = e.node;
        r.module = this;
        r.distance = cam ? at.t : 0.0f;
        r.depth = e.depth;
        r.sortingOrder = sortingOrder;
        r.sortingGroup = sortingGroup_;
        r.screenPosition = p;
        r.worldPosition = at.hit;
        r.worldNormal = at.normal;
        results.push_back(std::move(r));
    }
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                     [](const RaycastResult& x, const RaycastResult& y) { return x.depth > y.depth; });
    for (std::size_t i = first; i < results.size(); ++i)
        results[i].index = static_cast<int>(i - first);
    lastBasis_ = std::move(basis);
    lastHits_.assign(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

} // namespace engine

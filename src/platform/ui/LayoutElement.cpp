/*
 * Turns the competing size opinions on a node into one minimum, preferred and flexible size per
 * axis, and supplies a component that states such sizes by hand. While enabled, the component is
 * watched by the interface layer, which compares its stamp after field writes. layoutSizes gathers
 * all three sizes in one walk, and the single-size functions run that whole walk and keep one
 * result, so a caller needing several should call layoutSizes once.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutKinds.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <climits>

namespace engine {

void LayoutElement::reflect(Reflector& r) {
    r.field("ignoreLayout", ignoreLayoutFlag);
    r.field("minWidth", minWidthValue);
    r.field("minHeight", minHeightValue);
    r.field("preferredWidth", preferredWidthValue);
    r.field("preferredHeight", preferredHeightValue);
    r.field("flexibleWidth", flexibleWidthValue);
    r.field("flexibleHeight", flexibleHeightValue);
    r.field("layoutPriority", priority);
}

void LayoutElement::Awake() {
    rectData(node());
}

void LayoutElement::OnEnable() {
    UiSystem::of(engine()).watch(*this, *this);
    markLayoutForRebuild(node());
}

// Once unwatched, field writes go unnoticed, so the mark here is what makes layouts drop this
// element's sizes.
void LayoutElement::OnDisable() {
    UiSystem::of(engine()).unwatch(*this);
    markLayoutForRebuild(node());
}

// A field left out of this hash could change without causing a rebuild.
std::size_t LayoutElement::layoutStamp() const {
    return ui::detail::stamp(ignoreLayoutFlag, minWidthValue, minHeightValue, preferredWidthValue,
                             preferredHeightValue, flexibleWidthValue, flexibleHeightValue, priority);
}

namespace {

// The winning opinion per size: the highest priority among non-negative values, the largest
// value within that priority.
struct Opinion {
    float value;
    int priority = INT_MIN;
    void offer(float v, int p) {
        // Offers of 50 and 80 at priority 1, -1 at 5, then 20 at 2 end at 20: the negative is
        // skipped before its priority counts, and the higher priority beats the larger value.
        if (v < 0.0f || p < priority) return;
        if (p > priority) {
            value = v;
            priority = p;
        } else if (v > value) {
            value = v;
        }
    }
};

} // namespace

LayoutSizes layoutSizes(const Node& node, RectAxis axis) {
    const bool h = axis == RectAxis::Horizontal;
    Opinion min{0.0f}, preferred{0.0f}, flexible{0.0f};
    ui::anyLayoutPart<ILayoutElement>(node, ui::LayoutKind::Element, [&](ILayoutElement* e) {
        const int p = e->layoutPriority();
        min.offer(h ? e->minWidth() : e->minHeight(), p);
        preferred.offer(h ? e->preferredWidth() : e->preferredHeight(), p);
        flexible.offer(h ? e->flexibleWidth() : e->flexibleHeight(), p);
        // False lets the walk go on, so later elements are offered too.
        return false;
    });
    // A minimum of 100 with a preferred 40 reports 100 for both. A size without opinions stays 0.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float minLayoutSize(const Node& node, RectAxis axis) {
    return layoutSizes(node, axis).min;
}
float preferredLayoutSize(const Node& node, RectAxis axis) {
    return layoutSizes(node, axis).preferred;
}
float flexibleLayoutSize(const Node& node, RectAxis axis) {
    return layoutSizes(node, axis).flexible;
}
float preferredLayoutWidth(const Node& node) {
    return layoutSizes(node, RectAxis::Horizontal).preferred;
}
float preferredLayoutHeight(const Node& node) {
    return layoutSizes(node, RectAxis::Vertical).preferred;
}

bool ignoresLayout(const Node& node) {
    return ui::anyLayoutPart<ILayoutIgnorer>(node, ui::LayoutKind::Ignorer,
                                             [](ILayoutIgnorer* ig) { return ig->ignoreLayout(); });
}

} // namespace engine

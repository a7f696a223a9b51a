/*
 * Lays out a node's children in a row or a column, one axis at a time, with axis 0 for x and 1 for
 * y. A measuring step gathers the children and stores the group's totals; a placing step then
 * reads those totals and the group's actual size to set each child's rectangle. The child list is
 * shared by both axes, and the totals are kept per axis with the layout pass they were worked out
 * in, so a placing step reached without its measurement runs it first.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine {

namespace {
// Clamps like a slider does when the bounds cross: below the minimum gives the minimum.
float clampTo(float v, float lo, float hi) {
    // The lower bound is tested first because the bounds may cross, where std::clamp is undefined:
    // 80 held between 120 and 100 gives 120.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
} // namespace

void RectOffset::reflect(Reflector& r) {
    r.field("left", left);
    r.field("right", right);
    r.field("top", top);
    r.field("bottom", bottom);
}

void LayoutGroup::reflect(Reflector& r) {
    r.field("padding", padding);
    r.field("spacing", spacing);
    r.field("childAlignment", childAlignment);
    r.field("childControlWidth", childControlWidth);
    r.field("childControlHeight", childControlHeight);
    r.field("childForceExpandWidth", childForceExpandWidth);
    r.field("childForceExpandHeight", childForceExpandHeight);
    r.field("childScaleWidth", childScaleWidth);
    r.field("childScaleHeight", childScaleHeight);
}

void LayoutGroup::Awake() {
    rectData(node());
}

void LayoutGroup::OnEnable() {
    UiSystem::of(engine()).watch(*this, *this);
    setDirty();
}

void LayoutGroup::OnDisable() {
    UiSystem::of(engine()).unwatch(*this);
    setDirty();
}

void LayoutGroup::setDirty() {
    markLayoutForRebuild(node());
}

// Tells whether resizing the group can move or resize children on this axis. With no control, no
// expansion and alignment 0, they keep their own sizes and stack from the left or top padding,
// whatever the group's size.
bool LayoutGroup::placementFollowsSize(int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    return control || expand || alignmentOnAxis(axis) != 0.0f;
}

std::size_t LayoutGroup::layoutStamp() const {
    const RectOffset& p = padding;
    return ui::detail::stamp(p.left, p.right, p.top, p.bottom, spacing, static_cast<int>(childAlignment.get()), childControlWidth, childControlHeight,
                             childForceExpandWidth, childForceExpandHeight, childScaleWidth,
                             childScaleHeight);
}

// Builds a separate list, leaving the one the layout steps share untouched.
std::vector<Node*> LayoutGroup::rectChildren() const {
    std::vector<Node*> out;
    collectInto(out);
    return out;
}

void LayoutGroup::collectInto(std::vector<Node*>& out) const {
    out.clear();
    for (const auto& c : node().children()) {
        Node& child = *c;
        // Children without a rectangle must be dropped here, since childSizes and placeChild
        // dereference it unchecked.
        if (child.isDestroyed() || !ui::takesPartInLayout(child) || !child.rect()) continue;
        if (ignoresLayout(child)) continue;
        out.push_back(&child);
    }
}

void LayoutGroup::collectChildren() {
    collectInto(rectChildren_);
}

void LayoutGroup::calculateLayoutInputHorizontal() {
    collectChildren();
    calcAlongAxis(0);
}

void LayoutGroup::calculateLayoutInputVertical() {
    // The horizontal step normally gathers the children for both axes; if it did not run in this
    // pass, the list may be out of date.
    if (calculatedIn_[0] != ui::layoutPass()) collectChildren();
    calcAlongAxis(1);
}

// A group reached only by the controlling walk (below a size fitter) measures itself first.
void LayoutGroup::setLayoutHorizontal() {
    if (calculatedIn_[0] != ui::layoutPass()) calculateLayoutInputHorizontal();
    setChildrenAlongAxis(0);
}

void LayoutGroup::setLayoutVertical() {
    if (calculatedIn_[1] != ui::layoutPass()) calculateLayoutInputVertical();
    setChildrenAlongAxis(1);
}

// A controlled child is asked for its layout sizes; otherwise its present size, never below 0,
// serves as both minimum and preferred. Expansion raises flexible to at least 1, so an
// uncontrolled child 80 wide still claims a share of spare room, though only its slot grows.
LayoutSizes LayoutGroup::childSizes(const Node& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (control) {
        s = layoutSizes(child, static_cast<RectAxis>(axis));
    } else {
        s.min = std::max(0.0f, child.rect()->sizeDelta[axis]);
        s.preferred = s.min;
        s.flexible = 0.0f;
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void LayoutGroup::calcAlongAxis(int axis) {
    const float padding2 = static_cast<float>(axis == 0 ? padding->horizontal() : padding->vertical());
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    // True on the axis the children are not stacked along: x for a vertical group, y for a
    // horizontal one. There the largest child decides the total; along the stack the sizes add up.
    const bool across = isVertical() != (axis == 1);
    float totalMin = padding2, totalPreferred = padding2, totalFlexible = 0.0f;
    for (Node* child : rectChildren_) {
        LayoutSizes s = childSizes(*child, axis);
        if (useScale) {
            const float f = child->localScale()[axis];
            s.min *= f;
            s.preferred *= f;
            s.flexible *= f;
        }
        if (across) {
            totalMin = std::max(s.min + padding2, totalMin);
            totalPreferred = std::max(s.preferred + padding2, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop adds a spacing after each child, so the last one comes off. Three children of 50
    // with spacing 10 and padding 10 in total make 10 + 180 - 10 = 180.
    if (!across && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Negative spacing or scale can pull the sums below 0 or put preferred under the minimum.
    totalMin = std::max(totalMin, 0.0f);
    totalPreferred = std::max(totalMin, totalPreferred);
    totals_[axis] = {totalMin, totalPreferred, totalFlexible};
    // Recording the pass lets the placing step know these totals are current.
    calculatedIn_[axis] = ui::layoutPass();
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    // The alignment value is read as a cell in a grid of three columns: 5 is column 2, row 1,
    // giving 1.0 on x and 0.5 on y.
    const int a = static_cast<int>(childAlignment.get());
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding->horizontal() : padding->vertical());
    // A group 300 wide with padding 10 on each side and 180 of content has 100 spare; centred, the
    // content starts at 10 + 50 = 60. When the content is too large the surplus is negative, and
    // any alignment but 0 moves the start back past the padding.
    const float surplus = rectSize(node())[axis] - required;
    return static_cast<float>(axis == 0 ? padding->left : padding->top) + surplus * alignmentOnAxis(axis);
}

// Anchors the child to the group's left (x) or top (y) edge, `pos` in from it.
void LayoutGroup::placeChild(Node& child, int axis, float pos, float size, float scale) {
    RectData r = *child.rect();
    const float anchor = axis == 0 ? 0.0f : 1.0f;
    r.anchorMin[axis] = anchor;
    r.anchorMax[axis] = anchor;
    // With both anchors on one edge, sizeDelta is the size itself.
    r.sizeDelta[axis] = size;
    // The position is that of the pivot, and y grows upwards, hence the minus signs. For pos 20,
    // size 40, pivot 0.5 and scale 1, x becomes 40 and y becomes -40.
    r.anchoredPosition[axis] =
        axis == 0 ? pos + size * r.pivot[axis] * scale : -pos - size * (1.0f - r.pivot[axis]) * scale;
    // Most children of a rebuilt group stay where they were.
    const RectData& now = *child.rect();
    // Only this axis needs comparing, as the copy's other axis was not changed.
    if (now.anchorMin[axis] == anchor && now.anchorMax[axis] == anchor && now.sizeDelta[axis] == r.sizeDelta[axis] &&
        now.anchoredPosition[axis] == r.anchoredPosition[axis])
        return;
    setRect(child, r);
}

// Needs the child list and this axis's totals from the measuring step, and the group's own size
// already settled.
void LayoutGroup::setChildrenAlongAxis(int axis) {
    const float size = rectSize(node())[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const float alignment = alignmentOnAxis(axis);
    const float padding2 = static_cast<float>(axis == 0 ? padding->horizontal() : padding->vertical());
    const bool across = isVertical() != (axis == 1);

    if (across) {
        const float inner = size - padding2;
        for (Node* child : rectChildren_) {
            const LayoutSizes s = childSizes(*child, axis);
            const float scale = useScale ? child->localScale()[axis] : 1.0f;
            // A flexible child may fill the inner space, others stop at their preferred size. In a
            // group of 200 with padding 20 in total, a child preferring 120 gets 180 or 120.
            const float required = clampTo(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            const float start = startOffset(axis, required * scale);
            if (control) {
                placeChild(*child, axis, start, required, scale);
            } else {
                const float own = std::max(0.0f, child->rect()->sizeDelta[axis]);
                // The child keeps its size and is aligned within its slot: 80 in a slot of 180,
                // centred, moves in by 50.
                placeChild(*child, axis, start + (required - own) * alignment, own, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding->left : padding->top);
    float flexibleShare = 0.0f;
    const LayoutSizes& t = totals_[axis];
    const float surplus = size - t.preferred;
    if (surplus > 0.0f) {
        // Spare room goes to flexible children if there are any, otherwise to alignment. Padding
        // is taken off the total because startOffset adds it again.
        if (t.flexible == 0.0f)
            pos = startOffset(axis, t.preferred - padding2);
        else if (t.flexible > 0.0f)
            flexibleShare = surplus / t.flexible;
    }
    float minToPreferred = 0.0f;
    // Between minimum and preferred, children grow by the same fraction: with totals 100 and 200
    // and a size of 150 it is 0.5, so a child of 40 to 80 gets 60. The test avoids dividing by
    // zero.
    if (t.min != t.preferred) minToPreferred = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);

    for (Node* child : rectChildren_) {
        const LayoutSizes s = childSizes(*child, axis);
        const float scale = useScale ? child->localScale()[axis] : 1.0f;
        float childSize = s.min + (s.preferred - s.min) * minToPreferred;
        // Spare room of 60 over a total flexible of 3 gives 20 per unit, so a child with flexible
        // 2 gains 40.
        childSize += s.flexible * flexibleShare;
        childSize = std::max(childSize, 0.0f);
        if (control) {
            placeChild(*child, axis, pos, childSize, scale);
        } else {
            const float own = std::max(0.0f, child->rect()->sizeDelta[axis]);
            placeChild(*child, axis, pos + (childSize - own) * alignment, own, scale);
        }
        // Advances by the slot rather than the child's own size, scaled to match the scaled
        // totals.
        pos += childSize * scale + spacing;
    }
}

} // namespace engine

#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <vector>

namespace engine {

// Puts its node's children side by side (horizontal) or under each other (vertical), top-left
// first. The children it arranges are the active rect children that do not ignore layout.
//
// Along the group's direction each child gets its preferred size plus a share of the room left
// (by flexible size); children with `childControl...` off keep their own size and only move.
// Across, a child fills the room inside the padding up to its preferred size (all of it when
// flexible), aligned by `childAlignment`. `childForceExpand...` makes every child flexible.
// Spacing may be negative: neighbours then overlap. The group's own minimum, preferred and
// flexible sizes are its children's summed along its direction (with padding and spacing) and
// the largest across it.
class LayoutGroup : public Component,
                    public ILayoutElement,
                    public ILayoutController,
                    public LayoutFieldWatch {
public:
    LayoutField<RectOffset> padding{this};
    LayoutField<float> spacing{this, 0.0f};
    LayoutField<TextAnchor> childAlignment{this, TextAnchor::UpperLeft};
    LayoutField<bool> childControlWidth{this, true};
    LayoutField<bool> childControlHeight{this, true};
    LayoutField<bool> childForceExpandWidth{this, true};
    LayoutField<bool> childForceExpandHeight{this, true};
    LayoutField<bool> childScaleWidth{this, false};
    LayoutField<bool> childScaleHeight{this, false};

    void reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    float minWidth() const override { return totals_[0].min; }
    float preferredWidth() const override { return totals_[0].preferred; }
    float flexibleWidth() const override { return totals_[0].flexible; }
    float minHeight() const override { return totals_[1].min; }
    float preferredHeight() const override { return totals_[1].preferred; }
    float flexibleHeight() const override { return totals_[1].flexible; }
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
    std::size_t layoutStamp() const override;

    // The children it arranges now: active rect children that do not ignore layout.
    std::vector<Node*> rectChildren() const;
    virtual bool isVertical() const = 0;
    // Rebuilds the layout at the end of this frame's updates.
    void setDirty();
    // Whether the children are placed differently when the group's own size along `axis`
    // changes: they are when it sizes or stretches them there, or aligns them away from its
    // left (x) or top (y) edge.
    bool placementFollowsSize(int axis) const;

private:
    void collectChildren();
    void collectInto(std::vector<Node*>& out) const;
    void calcAlongAxis(int axis);
    void setChildrenAlongAxis(int axis);
    LayoutSizes childSizes(const Node& child, int axis) const;
    float startOffset(int axis, float requiredSpaceWithoutPadding) const;
    float alignmentOnAxis(int axis) const;
    void placeChild(Node& child, int axis, float pos, float size, float scale);

    LayoutSizes totals_[2];
    std::uint64_t calculatedIn_[2] = {0, 0};
    std::vector<Node*> rectChildren_;
};

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    bool isVertical() const override { return true; }
};

} // namespace engine

#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutField.h"
#include "platform/ui/RectTransform.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

// Something on a node that tells layouts how big the node would like to be. A negative value
// means "no opinion"; among the opinions of one node the highest priority wins, and within one
// priority the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the sizes are read, horizontal first, then vertical.
    virtual void calculateLayoutInputHorizontal() {}
    virtual void calculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// Something that sets sizes and places: a layout group sets its children's, a size fitter its
// own node's. Called top-down, horizontal first, then vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void setLayoutHorizontal() = 0;
    virtual void setLayoutVertical() = 0;
};

// A controller of its own node's size; it runs before the node's other controllers.
class ILayoutSelfController : public ILayoutController {};

// A child that layout groups leave alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

// Explicit sizes for a node in a layout group, or an opt-out of the group.
class LayoutElement : public Component,
                      public ILayoutElement,
                      public ILayoutIgnorer,
                      public LayoutFieldWatch {
    ENGINE_COMPONENT(LayoutElement)
public:
    LayoutField<bool> ignoreLayoutFlag{this, false};
    LayoutField<float> minWidthValue{this, -1.0f};
    LayoutField<float> minHeightValue{this, -1.0f};
    LayoutField<float> preferredWidthValue{this, -1.0f};
    LayoutField<float> preferredHeightValue{this, -1.0f};
    LayoutField<float> flexibleWidthValue{this, -1.0f};
    LayoutField<float> flexibleHeightValue{this, -1.0f};
    LayoutField<int> priority{this, 1};

    void reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool ignoreLayout() const override { return ignoreLayoutFlag; }
    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    std::size_t layoutStamp() const override;
};

// The three sizes a layout reads of a node along one axis.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};
LayoutSizes layoutSizes(const Node& node, RectAxis axis);

// What layouts read of a node: the winning opinion of its enabled layout elements. The
// preferred size is never below the minimum.
float minLayoutSize(const Node& node, RectAxis axis);
float preferredLayoutSize(const Node& node, RectAxis axis);
float flexibleLayoutSize(const Node& node, RectAxis axis);
float preferredLayoutWidth(const Node& node);
float preferredLayoutHeight(const Node& node);
// True when an enabled ILayoutIgnorer on the node opts out.
bool ignoresLayout(const Node& node);

namespace ui::detail {
// A hash of the values a layout reads, for LayoutFieldWatch::layoutStamp.
inline void mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
template <class T> std::size_t hashOf(const T& value) {
    // Numbers by their bits, 0 and -0 alike: the library's hash runs a byte hash for each.
    if constexpr (std::is_same_v<T, float>)
        return value == 0.0f ? 0u : std::bit_cast<std::uint32_t>(value);
    else if constexpr (std::is_same_v<T, double>)
        return value == 0.0 ? 0u : std::bit_cast<std::uint64_t>(value);
    else
        return std::hash<T>{}(value);
}
template <class T, class O, void (O::*W)()> std::size_t hashOf(const WatchedField<T, O, W>& field) {
    return hashOf(field.get());
}
template <class... T> std::size_t stamp(const T&... values) {
    std::size_t h = 0;
    (mix(h, hashOf(values)), ...);
    return h;
}
} // namespace ui::detail

} // namespace engine

#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutElement.h"

namespace engine {

// Sizes its own node to the node's minimum or preferred layout size, per axis (a panel that
// wraps its layout group's items exactly).
class ContentSizeFitter : public Component, public ILayoutSelfController, public LayoutFieldWatch {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    LayoutField<FitMode> horizontalFit{this, FitMode::Unconstrained};
    LayoutField<FitMode> verticalFit{this, FitMode::Unconstrained};

    void reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
    std::size_t layoutStamp() const override;

private:
    void fit(RectAxis axis, FitMode mode);
};

} // namespace engine

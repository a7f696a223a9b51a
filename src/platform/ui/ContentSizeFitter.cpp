/*
 * Resizes its own node to its minimum or preferred layout size, separately for each axis. While
 * enabled it is watched by the UiSystem, with layoutStamp combining both fit modes into one value.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void ContentSizeFitter::reflect(Reflector& r) {
    r.field("horizontalFit", horizontalFit);
    r.field("verticalFit", verticalFit);
}

void ContentSizeFitter::Awake() {
    rectData(node());
}

void ContentSizeFitter::OnEnable() {
    UiSystem::of(engine()).watch(*this, *this);
    markLayoutForRebuild(node());
}

void ContentSizeFitter::OnDisable() {
    UiSystem::of(engine()).unwatch(*this);
    // The rebuild is requested on disabling too, as the layout must then be worked out without
    // this fitter.
    markLayoutForRebuild(node());
}

std::size_t ContentSizeFitter::layoutStamp() const {
    return ui::detail::stamp(static_cast<int>(horizontalFit.get()), static_cast<int>(verticalFit.get()));
}

void ContentSizeFitter::setLayoutHorizontal() {
    fit(RectAxis::Horizontal, horizontalFit);
}
void ContentSizeFitter::setLayoutVertical() {
    fit(RectAxis::Vertical, verticalFit);
}

void ContentSizeFitter::fit(RectAxis axis, FitMode mode) {
    // Unconstrained, like a value outside the enum, matches neither branch and leaves the size
    // alone.
    if (mode == FitMode::MinSize)
        setSizeWithCurrentAnchors(node(), axis, minLayoutSize(node(), axis));
    else if (mode == FitMode::PreferredSize)
        setSizeWithCurrentAnchors(node(), axis, preferredLayoutSize(node(), axis));
}

} // namespace engine

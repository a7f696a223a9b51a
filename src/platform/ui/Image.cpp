/*
 * Lists an image's reflected fields and works out the scale of its sprite against the canvas.
 */
#include "platform/ui/Image.h"

#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::reflect(Reflector& r) {
    r.field("sprite", sprite);
    r.field("color", color);
    r.field("type", type);
    r.field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    r.field("raycastTarget", raycastTarget);
}

float Image::pixelsPerUnit() const {
    constexpr float kSpritePixelsPerUnit = 100.0f;
    const Canvas* c = canvas();
    const float reference = c && c->referencePixelsPerUnit > 0.0f ? c->referencePixelsPerUnit : 100.0f;
    // A multiplier that is not finite counts as 1, and zero or less becomes 0.01. With a reference
    // of 50 and a multiplier of 2 the result is 100 / 50 * 2 = 4.
    const float multiplier =
        std::isfinite(pixelsPerUnitMultiplier) ? std::max(pixelsPerUnitMultiplier, 0.01f) : 1.0f;
    return kSpritePixelsPerUnit / reference * multiplier;
}

} // namespace engine

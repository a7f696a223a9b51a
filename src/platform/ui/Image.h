#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

// A picture, by sprite name, tinted by its colour. Sliced images keep their sprite's borders
// unscaled (nine-slice); the pixels-per-unit multiplier scales those borders.
class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Type : int { Simple = 0, Sliced = 1 };

    std::string sprite;
    Type type = Type::Simple;
    float pixelsPerUnitMultiplier = 1.0f;

    void reflect(Reflector& r) override;

    bool hasSprite() const { return !sprite.empty(); }
    // Sprite pixels per canvas unit: sprites are drawn at 100 pixels per unit, measured against
    // the canvas's reference, times the multiplier (never below a hundredth).
    float pixelsPerUnit() const;
};

} // namespace engine

#pragma once

#include <string_view>

namespace engine {

// Easing curves: how far along its way (0…1) a tween is at a point of its time (0…1). `Unset`
// takes the kit's default, OutQuad unless changed.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// 0 at 0 and 1 at 1 for every curve; Back and Elastic overshoot in between.
float evaluateEase(Ease ease, float t);

} // namespace engine

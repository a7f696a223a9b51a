/*
 * Maps a tween's linear progress to eased progress. evaluateEase settles both ends first and then
 * picks a formula; the power and bounce families are built from one basic curve each by mirroring
 * and by joining two half-size copies. Back and elastic curves leave the range 0 to 1 on the way,
 * so callers must accept such values.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Sets how far the back curves overshoot: OutBack peaks at about 1.1 and InBack dips to about
// -0.1.
constexpr float kBack = 1.70158f;
// The in-out form halves each part's height, so a larger constant is needed to keep the overshoot
// near 0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness that meet at 1, with low points 0.75, 0.9375 and 0.984375,
// each rebound a quarter as deep as the last. For t = 0.5 the second applies: about -0.045 squared
// times 7.5625, plus 0.75, is 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float power(float t, int p) {
    float r = 1.0f;
    for (int i = 0; i < p; ++i)
        r *= t;
    return r;
}

float inPow(float t, int p) {
    return power(t, p);
}
float outPow(float t, int p) {
    return 1.0f - power(1.0f - t, p);
}
float inOutPow(float t, int p) {
    return t < 0.5f ? 0.5f * power(2.0f * t, p) : 1.0f - 0.5f * power(2.0f - 2.0f * t, p);
}

} // namespace

float evaluateEase(Ease ease, float t) {
    // Written as a negation so that NaN also returns 0. The two early returns make the ends exact,
    // where InExpo would start at about 0.001 and OutExpo stop at about 0.999; they also keep the
    // square roots below in their domain.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float pi = glm::pi<float>();
    switch (ease) {
    case Ease::Unset:
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * pi * 0.5f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(pi * t) - 1.0f);
    case Ease::InQuad:
        return inPow(t, 2);
    case Ease::OutQuad:
        return outPow(t, 2);
    case Ease::InOutQuad:
        return inOutPow(t, 2);
    case Ease::InCubic:
        return inPow(t, 3);
    case Ease::OutCubic:
        return outPow(t, 3);
    case Ease::InOutCubic:
        return inOutPow(t, 3);
    case Ease::InQuart:
        return inPow(t, 4);
    case Ease::OutQuart:
        return outPow(t, 4);
    case Ease::InOutQuart:
        return inOutPow(t, 4);
    case Ease::InQuint:
        return inPow(t, 5);
    case Ease::OutQuint:
        return outPow(t, 5);
    case Ease::InOutQuint:
        return inOutPow(t, 5);
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                        : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                        : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    case Ease::InBack:
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
        // Shifts the second half from 1…2 to -1…0, the range in which the out form works.
        u -= 2.0f;
        return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case Ease::InElastic:
        // The period is 0.3 and the extra 0.075 a quarter of it, which puts the sine at -1 for t =
        // 1, so the curve arrives at 1.
        return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.075f) * (2.0f * pi) / 0.3f);
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * pi) / 0.3f) + 1.0f;
    case Ease::InOutElastic: {
        const float u = 2.0f * t - 1.0f;
        // Here the period is 0.45 and the quarter 0.1125: at u = 0 the sine is -1 and both
        // branches give 0.5.
        const float s = std::sin((u - 0.1125f) * (2.0f * pi) / 0.45f);
        return u < 0.0f ? -0.5f * std::pow(2.0f, 10.0f * u) * s
                        : 0.5f * std::pow(2.0f, -10.0f * u) * s + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - outBounce(1.0f - 2.0f * t))
                        : 0.5f * outBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the cases above, which then runs linearly.
    return t;
}

} // namespace engine

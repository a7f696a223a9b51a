/*
 * Sizes and places root screen-space canvases, and works out which canvas, mode, camera and scale
 * apply to a nested one. Nested canvases climb through canvasOf: the effective mode and event
 * camera come from the root, the sorting order from the nearest canvas that overrides it.
 * placeOnScreen divides the pixel size by the effective scale factor and scales the node up again,
 * so the two steps must use the same factor. That factor comes from an enabled CanvasScaler on the
 * node, else from the canvas's own field.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool nearlyEqual(const glm::vec3& a, const glm::vec3& b) {
    return std::abs(a.x - b.x) <= 1e-4f && std::abs(a.y - b.y) <= 1e-4f && std::abs(a.z - b.z) <= 1e-4f;
}
bool nearlyEqual(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}
} // namespace

void Canvas::reflect(Reflector& r) {
    r.field("renderMode", renderMode);
    r.ref("worldCamera", worldCamera);
    r.field("planeDistance", planeDistance);
    r.field("sortingOrder", sortingOrder);
    r.field("overrideSorting", overrideSorting);
    r.field("scaleFactor", scaleFactor);
    r.field("referencePixelsPerUnit", referencePixelsPerUnit);
}

void Canvas::Awake() {
    rectData(node());
}

void Canvas::OnEnable() {
    UiSystem& ui = UiSystem::of(engine());
    ui.addCanvas(*this);
    ui.canvasesChanged();
    placeOnScreen();
}

void Canvas::OnDisable() {
    UiSystem& ui = UiSystem::of(engine());
    ui.removeCanvas(*this);
    ui.canvasesChanged();
}

Canvas* canvasOf(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        for (std::size_t i = 0; i < n->componentCount(); ++i) {
            Component* c = n->componentAt(i);
            // A disabled canvas is passed over, so what lies below it belongs to the next enabled
            // canvas further up.
            if (c->isDestroyed() || !c->enabled()) continue;
            if (auto* canvas = ui::componentAs<Canvas>(c)) return canvas;
        }
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    const Node* parent = node().parent();
    return !parent || !canvasOf(*parent);
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    // A canvas that is not a root has a parent with an enabled canvas at or above it, so neither
    // dereference meets null.
    while (!c->isRootCanvas())
        c = canvasOf(*c->node().parent());
    return c;
}

Canvas* Canvas::rootCanvas() {
    return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas());
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting && !c->isRootCanvas())
        c = canvasOf(*c->node().parent());
    return c;
}

Canvas::RenderMode Canvas::effectiveRenderMode() const {
    const RenderMode m = rootCanvas()->renderMode;
    const int v = static_cast<int>(m);
    return v >= 0 && v <= 2 ? m : RenderMode::WorldSpace;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (effectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return root->worldCamera.get();
    case RenderMode::WorldSpace:
        return root->worldCamera ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

float Canvas::effectiveScaleFactor() const {
    float f = scaleFactor;
    if (auto* scaler = node().getComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        const Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
        const glm::vec4 pr = cam ? cam->pixelRect()
                                 : glm::vec4(0.0f, 0.0f, static_cast<float>(Screen::width()),
                                             static_cast<float>(Screen::height()));
        f = scaler->scaleFor({pr.z, pr.w});
    }
    // placeOnScreen divides by this factor, so zero, negative and non-finite values become 1.
    return std::isfinite(f) && f > 0.0f ? f : 1.0f;
}

void Canvas::placeOnScreen() {
    if (!isRootCanvas() || isDestroyed()) return;
    const int mode = static_cast<int>(renderMode);
    if (mode < 0 || mode > 2) {
        if (!warnedMode_) {
            warnedMode_ = true;
            engine().log().write(LogLevel::Warning, "Canvas " + node().name() + ": unknown render mode " +
                                                        std::to_string(mode) +
                                                        ", placed as a world-space canvas");
        }
        return;
    }
    if (renderMode == RenderMode::WorldSpace) return;
    Node& n = node();
    const float s = effectiveScaleFactor();
    const Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;

    glm::vec2 pixels;
    glm::vec3 position;
    // The identity rotation, kept when there is no camera to face.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float worldScale = s;
    if (cam) {
        const glm::vec4 pr = cam->pixelRect();
        pixels = {pr.z, pr.w};
        const float d = planeDistance;
        position = cam->node().position() + cam->node().forward() * d;
        rotation = cam->node().rotation();
        const float worldHeight = cam->orthographic
                                      ? 2.0f * cam->orthographicSize
                                      : 2.0f * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        // Canvas height times this scale gives the height of the view at the plane. With
        // orthographicSize 5, 1000 pixels and s = 2, the canvas is 500 units high and the scale 10
        // * 2 / 1000 = 0.02, which makes 10 world units. A view without height gets 1 instead of a
        // division by zero.
        worldScale = pixels.y > 0.0f ? worldHeight * s / pixels.y : 1.0f;
    } else {
        pixels = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        // The pivot is the centre, so a 1920 by 1080 screen puts it at (960, 540) and the lower
        // left corner at the world origin.
        position = {pixels.x * 0.5f, pixels.y * 0.5f, 0.0f};
    }
    RectData r;
    r.anchorMin = r.anchorMax = glm::vec2(0.0f);
    r.pivot = glm::vec2(0.5f);
    r.sizeDelta = pixels / s;
    // The old anchored position is carried over because the place is set in world space by
    // setPosition below.
    r.anchoredPosition = rectData(n).anchoredPosition;
    setRect(n, r);

    const glm::vec3 parentScale = n.parent() ? n.parent()->lossyScale() : glm::vec3(1.0f);
    // worldScale is meant in world space, so the parent's scale is divided out; the lower bound
    // avoids dividing by zero.
    const glm::vec3 local = glm::vec3(worldScale) / glm::max(parentScale, glm::vec3(1e-12f));
    // Each value is written only when it differs noticeably, so placing an unmoved canvas again
    // leaves its transform alone.
    if (!nearlyEqual(n.localScale(), local)) n.setLocalScale(local);
    if (!nearlyEqual(n.rotation(), rotation)) n.setRotation(rotation);
    if (!nearlyEqual(n.position(), position)) n.setPosition(position);
}

// --- the scaler -----------------------------------------------------------------------------

void CanvasScaler::reflect(Reflector& r) {
    r.field("uiScaleMode", uiScaleMode);
    r.field("scaleFactor", scaleFactor);
    r.field("referenceResolution", referenceResolution);
    r.field("screenMatchMode", screenMatchMode);
    r.field("matchWidthOrHeight", matchWidthOrHeight);
    r.field("referencePixelsPerUnit", referencePixelsPerUnit);
}

float CanvasScaler::scaleFor(glm::vec2 screen) const {
    float f = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        f = scaleFactor;
    } else if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screen.x > 0.0f &&
               screen.y > 0.0f) {
        const float wx = screen.x / referenceResolution.x, wy = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the canvas at least as large as the reference: 1600 by 600
            // pixels against 800 by 600 gives min(2, 1) = 1, so 1600 by 600 units. Shrink would
            // give 2, so 800 by 300 units.
            f = std::min(wx, wy);
            break;
        case ScreenMatchMode::Shrink:
            f = std::max(wx, wy);
            break;
        default: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms lets opposite ratios cancel: wx = 2, wy = 0.5 and m = 0.5 give
            // 2^0 = 1, where a plain average would give 1.25.
            f = std::exp2(std::log2(wx) * (1.0f - m) + std::log2(wy) * m);
        }
        }
    }
    return std::isfinite(f) && f > 0.0f ? f : 1.0f;
}

} // namespace engine

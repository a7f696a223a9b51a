#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {

class Camera;

// The root of a piece of interface. In screen-space overlay mode (0) the canvas covers the
// screen in pixels, origin bottom left, so world x and y are screen pixels. In screen-space
// camera mode (1) it stands `planeDistance` in front of `worldCamera`, facing it, scaled to
// fill the camera's view exactly, so the same pixel finds the same widget as in overlay mode;
// without a camera it behaves as an overlay. In world-space mode (2) it is a rectangle in the
// scene like any other and is placed by its node.
//
// Screen-space canvases measure the screen divided by the scale factor (a CanvasScaler's on the
// same node, else `scaleFactor`) and are scaled back up by it. A canvas below another canvas is
// nested: it keeps its own rectangle, takes the root's mode, and draws with the root's sorting
// order unless it overrides it.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;

    void reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    const Canvas* rootCanvas() const;
    // The canvas whose sorting order this one draws with: itself when root or overriding.
    const Canvas* sortingCanvas() const;
    int drawingSortingOrder() const { return sortingCanvas()->sortingOrder; }
    // The root's mode; an unknown mode counts as world space.
    RenderMode effectiveRenderMode() const;
    // The camera that sees this canvas: none for overlays (and camera canvases without a
    // camera), the canvas camera or else the main camera for world-space canvases.
    Camera* eventCamera() const;
    float effectiveScaleFactor() const;
    // Takes the screen's or the camera's size and place (root screen-space canvases only).
    void placeOnScreen();

private:
    bool warnedMode_ = false;
};

// The nearest enabled canvas at or above the node; null when there is none.
Canvas* canvasOf(const Node& node);

// Screen-space canvases that fit a reference resolution, or grow by a constant factor.
class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, between blends them (on a log scale).
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    void reflect(Reflector& r) override;
    // The factor for a screen (or camera view) of this many pixels; 1 for bad settings.
    float scaleFor(glm::vec2 screenPixels) const;
};

} // namespace engine
